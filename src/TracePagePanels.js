// The page's script, continued (the build joins the TracePage*.js files in the
// order CMakeLists.txt lists them, inside the closure TracePageDrawing.js
// opens): the state table, the pseudo-code, the legend and the zoom.

  // The state table: a row per vertex, the vertex in its first cell.
  function fillTable(table) {
    const head = document.createElement("tr");
    for (const heading of ["Knoten", ...run.columns]) {
      const th = document.createElement("th");
      th.scope = "col";
      th.textContent = heading;
      head.appendChild(th);
    }
    table.tHead.appendChild(head);
    const cells = [];
    for (let v = 0; v < run.vertexCount; ++v) {
      const row = document.createElement("tr");
      const th = document.createElement("th");
      th.scope = "row";
      th.textContent = v;
      row.appendChild(th);
      cells.push(run.columns.map(() => row.appendChild(document.createElement("td"))));
      table.tBodies[0].appendChild(row);
    }
    return cells;
  }
  const cells = fillTable(el("table"));
  const hidden = new Set(run.hiddenLines || []);
  const codeLines = run.code.map((text, k) => {
    const li = document.createElement("li");
    li.value = k + 1;
    li.textContent = text;
    if (!hidden.has(k)) el("code").appendChild(li);
    return li;
  });

  // The legend names only the states this algorithm has, in its words.
  const legends = {
    dfs: [["vertex marked waiting", "markiert, auf dem Stapel"], ["vertex marked", "fertig: vom Stapel genommen"],
          ["vertex current", "aktueller Knoten"], ["edge tree", "Baumkante: edgeTo"],
          ["edge dropped", "führt zu einem schon markierten Knoten"], ["edge current", "aktuelle Kante"],
          ["vertex start", "Startknoten (Ring)"]],
    bfs: [["vertex waiting", "in der Warteschlange"], ["vertex marked", "aus der Warteschlange genommen"],
          ["vertex current", "aktueller Knoten"], ["edge tree", "Baumkante: edgeTo"],
          ["edge dropped", "führt zu einem schon markierten Knoten"], ["edge current", "aktuelle Kante"],
          ["vertex start", "Startknoten (Ring)"]],
    prim: [["vertex marked", "im Baum"], ["vertex current", "aktueller Knoten"], ["edge tree", "Baumkante"],
           ["edge queued", "in der Warteschlange"], ["edge dropped", "verworfen: beide Enden im Baum"],
           ["edge current", "aktuelle Kante"], ["vertex start", "Startknoten (Ring)"]],
    kruskal: [["vertex tree-0", "Bäume des Waldes: Farbe und Muster je Baum, wie in der Tabelle"],
              ["edge tree", "Kante des Waldes"], ["edge queued", "in der Warteschlange"],
              ["edge dropped", "verworfen: schlösse einen Kreis"], ["edge current", "aktuelle Kante"]],
    dijkstra: [["vertex waiting", "in der Warteschlange"], ["vertex marked", "herausgenommen"],
               ["vertex scanned", "v: seine Kanten werden geprüft"], ["vertex current", "aktueller Knoten"],
               ["edge tree", "edgeTo: Kante des besten Wegs bisher"], ["edge current", "aktuelle Kante"],
               ["edge path", "Ergebnis: der kürzeste Weg"],
               ["edge cycle", "negativer Zyklus"], ["vertex start", "Startknoten (Ring)"],
               ["vertex target", "Ziel (gestrichelter Ring)"], ["vertex dist", "d neben dem Knoten"]],
  };
  for (const [look, text] of legends[run.algorithm] || []) {
    if (look === "edge cycle" && hidden.size) continue;  // no negative edge, no negative cycle
    const li = document.createElement("li");
    const picture = make("svg", { viewBox: "0 0 44 24", "aria-hidden": "true" });
    const [shape, ...states] = look.split(" ");
    const g = make("g", { class: (shape === "vertex" ? "node " : "edge ") + states.join(" ") });
    if (shape === "vertex") {
      if (states[0] === "start" || states[0] === "target") {
        g.appendChild(make("ellipse", { class: "ring " + states[0], cx: 22, cy: 12, rx: 20, ry: 11 }));
      }
      g.appendChild(make("ellipse", { class: "shape", cx: 22, cy: 12, rx: 15, ry: 8, fill: "none", stroke: "black" }));
      if (states[0] === "dist") {
        const d = make("text", { x: 30, y: 9, class: "dist" });
        d.textContent = "7";
        g.appendChild(d);
      }
    } else {
      g.appendChild(make("path", { d: "M2,12 L42,12", stroke: "black" }));
      if (states.includes("path")) g.appendChild(make("path", { d: "M2,12 L42,12", class: "path-core" }));
    }
    picture.appendChild(g);
    li.appendChild(picture);
    li.appendChild(document.createTextNode(" " + text));
    el("legend").appendChild(li);
  }

  // Zoom for large graphs: the drawing's viewBox shrinks around its middle,
  // or, when following, around the current edge or vertex.
  const zoomSteps = [1, 1.5, 2, 3, 4, 6];
  let zoomStep = 0;
  function middleOf(g) {
    // The element's box in the drawing's own coordinates (those of the viewBox).
    const box = g.getBBox();
    const m = svg.getScreenCTM().inverse().multiply(g.getScreenCTM());
    const point = (x, y) => ({ x: m.a * x + m.c * y + m.e, y: m.b * x + m.d * y + m.f });
    const a = point(box.x, box.y);
    const b = point(box.x + box.width, box.y + box.height);
    return [(a.x + b.x) / 2, (a.y + b.y) / 2];
  }
  function zoom(step) {
    if (!whole) return;
    const factor = zoomSteps[zoomStep];
    el("zoom-level").textContent = factor === 1 ? "ganzer Graph" : factor + "×";
    el("zoom-out").disabled = zoomStep === 0;
    el("zoom-in").disabled = zoomStep === zoomSteps.length - 1;
    const [x0, y0, w0, h0] = whole;
    let [cx, cy] = [x0 + w0 / 2, y0 + h0 / 2];
    const focus = step && (edges.get(step.e) || vertices.get(step.v));
    if (factor > 1 && el("follow").checked && focus) [cx, cy] = middleOf(focus);
    const w = w0 / factor;
    const h = h0 / factor;
    const x = Math.min(Math.max(cx - w / 2, x0), x0 + w0 - w);
    const y = Math.min(Math.max(cy - h / 2, y0), y0 + h0 - h);
    svg.setAttribute("viewBox", [x, y, w, h].join(" "));
    fitLabels();
  }

  // Vertex numbers and weights are never smaller on screen than the table's
  // text, however small the drawing is scaled: their font grows in the
  // drawing's units instead. Print takes dot's sizes.
  const labels = [...vertices.values(), ...edges.values()].map(g => g.querySelector("text:not(.dist)")).filter(t => t);
  const dotSize = new Map(labels.map(t => [t, Number(t.getAttribute("font-size")) || 14]));
  for (const [, g] of vertices) {
    const shape = g.querySelector("ellipse.shape");
    const label = g.querySelector("text:not(.dist)");
    if (!shape || !label) continue;
    label.setAttribute("y", shape.getAttribute("cy"));
    label.setAttribute("dominant-baseline", "central");
  }
  function fitLabels(printing) {
    if (!svg || !labels.length) return;
    const m = svg.getScreenCTM();
    const cell = el("table").querySelector("td") || el("table");
    const wanted = parseFloat(getComputedStyle(cell).fontSize);
    const scale = m && m.a > 0 ? m.a : 0;
    for (const t of labels) {
      const size = printing || !scale ? dotSize.get(t) : Math.max(dotSize.get(t), wanted / scale);
      t.style.fontSize = size.toFixed(2) + "px";
    }
  }

  // The step line keeps the height of the tallest step's line, so that the
  // drawing below keeps its size from step to step.
  function reserveStepLine() {
    const line = el("text");
    const probe = line.cloneNode(false);
    probe.removeAttribute("id");
    probe.removeAttribute("style");
    probe.style.cssText = "position: absolute; visibility: hidden; min-height: 0; left: 0; top: 0; width: " +
      line.getBoundingClientRect().width + "px";
    probe.style.font = getComputedStyle(line).font;
    line.parentNode.appendChild(probe);
    // The longest texts are the tallest; a long run need not lay out every one.
    const texts = [...new Set(steps.map(step => step.t))].sort((a, b) => b.length - a.length).slice(0, 40);
    let tallest = 0;
    for (const text of texts) {
      probe.textContent = text;
      tallest = Math.max(tallest, probe.getBoundingClientRect().height);
    }
    probe.remove();
    line.style.minHeight = Math.ceil(tallest) + "px";
  }
  // Beside the table, the drawing's column is as wide as the drawing can
  // use at its height (a tall graph leaves the rest to the table and the
  // code, a wide one takes more), between two fifths and seven tenths.
  function fitColumns() {
    const stage = document.querySelector(".stage");
    if (!whole || getComputedStyle(stage).display !== "grid") return;
    // From the same start every time, so that the same window gets the same share.
    stage.style.removeProperty("--drawing-share");
    for (let round = 0; round < 2; ++round) {
      const height = el("drawing").getBoundingClientRect().height;
      const share = Math.min(0.7, Math.max(0.4, height * whole[2] / whole[3] / stage.clientWidth));
      stage.style.setProperty("--drawing-share", (share / (1 - share)).toFixed(3) + "fr");
    }
  }
  function fitPage() {
    reserveStepLine();
    fitColumns();
    fitLabels();
  }
  window.addEventListener("resize", fitPage);
  const stepShown = () => (at >= 1 && at <= steps.length ? steps[at - 1] : null);
  el("zoom-in").addEventListener("click", () => { zoomStep = Math.min(zoomStep + 1, zoomSteps.length - 1); zoom(stepShown()); keepFocus(); });
  el("zoom-out").addEventListener("click", () => { zoomStep = Math.max(zoomStep - 1, 0); zoom(stepShown()); keepFocus(); });
  el("follow").addEventListener("change", () => zoom(stepShown()));
