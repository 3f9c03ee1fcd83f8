// The frame's end of the Werkbank's messages. The panel adds this script to
// the page of each run (the page itself stays the one --html writes) and
// shows the page in a sandboxed frame of no origin, so the page can reach
// the panel only through these messages, and the panel the page likewise.
//
// page → panel {protocol, kind: "ready", practising}   the page is shown
//              {protocol, kind: "practising", on}      exercise mode switched
//              {protocol, kind: "vertex", vertex}      a vertex clicked
//              {protocol, kind: "edge", v, w}          an edge clicked
// panel → page {protocol, kind: "practise"}            start exercise mode
"use strict";
(function () {
  const protocol = "kantenwerk-werkbank-1";
  const run = JSON.parse(document.getElementById("trace-data").textContent);
  const practiceSwitch = document.getElementById("practice-switch");
  const practising = () => practiceSwitch.getAttribute("aria-pressed") === "true";
  const tell = message => window.parent.postMessage(Object.assign({protocol}, message), "*");

  window.addEventListener("message", event => {
    const m = event.data;
    if (event.source !== window.parent || !m || typeof m !== "object" || m.protocol !== protocol) return;
    if (m.kind === "practise" && !practising()) practiceSwitch.click();
  });
  new MutationObserver(() => tell({kind: "practising", on: practising()}))
    .observe(practiceSwitch, {attributes: true, attributeFilter: ["aria-pressed"]});
  // Before the page's own handlers, which keep clicks to themselves.
  document.addEventListener("click", event => {
    const g = event.target.closest && event.target.closest("#drawing g.node, #drawing g.edge");
    if (!g) return;
    const found = /^([ve])(\d+)$/.exec(g.id);
    if (!found) return;
    const k = Number(found[2]);
    if (found[1] === "v" && k < run.vertexCount) tell({kind: "vertex", vertex: k});
    if (found[1] === "e" && run.ends && run.ends[k]) tell({kind: "edge", v: run.ends[k][0], w: run.ends[k][1]});
  }, true);
  tell({kind: "ready", practising: practising()});
})();
