// The frame's end of the Werkbank's messages. The panel adds this script to
// the page of each run (the page itself stays the one --html writes) and
// shows the page in a sandboxed frame of no origin, so the page can reach
// the panel only through these messages, and the panel the page likewise.
//
// page → panel {protocol, kind: "ready", practising}   the page is shown
//              {protocol, kind: "practising", on}      exercise mode switched
//              {protocol, kind: "vertex", vertex}      a vertex clicked
//              {protocol, kind: "edge", v, w}          an edge clicked
//              {protocol, kind: "place", hash}         the page's own fragment
//                                                      (step, exercise mode)
// panel → page {protocol, kind: "practise"}            start exercise mode
//              {protocol, kind: "go", hash}            go to that fragment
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
    if (m.kind === "go" && typeof m.hash === "string" && /^#[a-z0-9-]*$/.test(m.hash)) location.hash = m.hash;
  });
  // The page keeps its step in its fragment without an event of its own:
  // told after whatever may have moved it.
  let toldHash = null;
  const tellPlace = () => setTimeout(() => {
    if (location.hash === toldHash) return;
    toldHash = location.hash;
    tell({kind: "place", hash: location.hash});
  }, 0);
  for (const kind of ["click", "keyup", "hashchange"]) window.addEventListener(kind, tellPlace);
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
  tellPlace();
})();
