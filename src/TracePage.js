// Plays a recorded run over dot's drawing, whose vertices and edges carry
// the ids v<N> and e<N>. The run is the JSON of the element "trace-data",
// written by writeSteps() in TracePage.cpp:
//
//   algorithm    "dfs" | "bfs" | "prim" | "kruskal" | "dijkstra"
//   directed     edges are those of the directed view
//   vertexCount, edgeCount   start, target: -1 for none
//   code         the pseudo-code, a line per entry
//   hiddenLines  lines of code this run cannot reach, left out of the list
//   columns, cellNames   the table's headings and the short names of its cells
//   edgeNames    "Kante 0-1 [7]" per edge; ends: [v, w] per edge
//   table        the table's cells before the first step, a row per vertex
//   steps        the steps, each
//     t  its line, "Schritt 3: ..."      c  the queue or stack line, "" when unchanged
//     v, e   the vertex and edge in focus, -1 for none   l  its line of code
//     d  [kind, id, on] drawing changes: kind m marked, p waiting (vertices),
//        b tree, w queued, g dropped, k cycle (edges)
//     x  [vertex, column, text] table changes   n  the line below the table
//     q  the question exercise mode asks before the step, or null:
//        {kind: "vertex" | "edge" | "choice", answer, choices: [texts of a
//         decision], ties: [as good as answer], rule: why answer came first
//         among them, reason: what decides the answer}
//   result       the menu's result text; resultEdges, resultVertices, cycle: what it shows
//
// A whole page to open without the program is docs/page-sample.html
// (scripts/pictures.sh makes it anew); the data of a small run:
//
//   {"algorithm":"bfs","directed":false,"vertexCount":2,"edgeCount":1,
//    "start":0,"target":-1,"code":["markiere s, reihe s ein",
//    "  markiere w, reihe w ein"],"hiddenLines":[],"columns":["marked"],
//    "cellNames":["marked"],"edgeNames":["Kante 0-1 [7]"],"ends":[[0,1]],
//    "table":[["0"],["0"]],"steps":[
//    {"t":"Schritt 1: 0 ist der Startknoten","c":"Warteschlange: 0","v":0,
//     "e":-1,"l":0,"d":[["m",0,true]],"x":[[0,0,"1"]],"n":"","q":null},
//    {"t":"Schritt 2: 0-1 [7]: 1 neu markiert","c":"","v":1,"e":0,"l":1,
//     "d":[["m",1,true],["b",0,true]],"x":[[1,0,"1"]],"n":"",
//     "q":{"kind":"vertex","answer":1,"choices":[],"ties":[],"rule":"",
//          "reason":"Die Liste von 0: 1."}}],
//    "result":"","resultEdges":[0],"resultVertices":[0,1],"cycle":[]}
//
// Each step lists how the drawing and the table differ from the step
// before, as replay() in C++ computes them, so the page only sets what it
// is told; it never reads meaning out of the drawing's text.
"use strict";
(function () {
  const run = JSON.parse(document.getElementById("trace-data").textContent);
  const steps = run.steps;
  const resultStep = steps.length + 1;  // the result, after the last step
  const svgNs = "http://www.w3.org/2000/svg";
  const el = id => document.getElementById(id);
  const byPrefix = (prefix, count) => {
    const found = new Map();
    for (let k = 0; k < count; ++k) {
      const g = document.getElementById(prefix + k);
      if (g) found.set(k, g);
    }
    return found;
  };
  const vertices = byPrefix("v", run.vertexCount);
  const edges = byPrefix("e", run.edgeCount);
  const ends = run.ends || [];
  const vertexName = v => "Knoten " + v;
  const edgeName = e => run.edgeNames[e] || "Kante " + e;
  const svg = document.querySelector("#drawing svg");
  document.body.classList.add("algorithm-" + run.algorithm);
  const make = (name, attributes) => {
    const node = document.createElementNS(svgNs, name);
    for (const [key, value] of Object.entries(attributes || {})) node.setAttribute(key, value);
    return node;
  };

  // The drawing gets room around dot's box, so that the rings of start and
  // target and the focus ring stay inside it.
  const margin = 14;
  const whole = svg ? svg.getAttribute("viewBox").trim().split(/[\s,]+/).map(Number) : null;
  if (whole) {
    whole[0] -= margin;
    whole[1] -= margin;
    whole[2] += 2 * margin;
    whole[3] += 2 * margin;
    svg.setAttribute("viewBox", whole.join(" "));
    svg.setAttribute("width", whole[2] + "pt");
    svg.setAttribute("height", whole[3] + "pt");
    svg.setAttribute("preserveAspectRatio", "xMidYMin meet");
  }

  // Kruskal's trees: a colour and a pattern each, apart in greyscale and
  // for red-green colour blindness (Okabe and Ito's colours).
  const treeLooks = [["#0072b2", "solid"], ["#e69f00", "stripes"], ["#009e73", "dots"], ["#cc79a7", "cross"],
                     ["#56b4e9", "rings"], ["#d55e00", "grid"]];
  if (svg) {
    const defs = make("defs");
    treeLooks.forEach(([colour, kind], k) => {
      const pattern = make("pattern", { id: "tree-look-" + k, width: 8, height: 8, patternUnits: "userSpaceOnUse" });
      pattern.appendChild(make("rect", { width: 8, height: 8, fill: kind === "solid" ? colour : "#fff" }));
      const line = attributes => pattern.appendChild(make("path", Object.assign({ stroke: colour, "stroke-width": 3, fill: "none" }, attributes)));
      if (kind === "stripes") line({ d: "M-2,10 L10,-2 M-2,2 L2,-2 M6,10 L10,6" });
      if (kind === "dots") pattern.appendChild(make("circle", { cx: 4, cy: 4, r: 2.6, fill: colour }));
      if (kind === "cross") line({ d: "M0,0 L8,8 M8,0 L0,8", "stroke-width": 2 });
      if (kind === "rings") pattern.appendChild(make("circle", { cx: 4, cy: 4, r: 2.2, fill: "none", stroke: colour, "stroke-width": 1.6 }));
      if (kind === "grid") line({ d: "M4,0 L4,8 M0,4 L8,4", "stroke-width": 2.4 });
      defs.appendChild(pattern);
    });
    svg.insertBefore(defs, svg.firstChild);
  }

  // Start and target get a ring of their own, every vertex a focus ring,
  // both drawn from dot's ellipse; Dijkstra's vertices a label for d.
  const distLabels = new Map();
  for (const [v, g] of vertices) {
    const shape = g.querySelector("ellipse");
    if (!shape) continue;
    shape.classList.add("shape");
    const ring = (grow, kind) => {
      const r = make("ellipse", { cx: shape.getAttribute("cx"), cy: shape.getAttribute("cy"),
                                  rx: Number(shape.getAttribute("rx")) + grow, ry: Number(shape.getAttribute("ry")) + grow,
                                  class: kind });
      g.insertBefore(r, g.firstChild);
    };
    if (v === run.start) ring(5, "ring start");
    if (v === run.target) ring(5, "ring target");
    ring(10, "focus-ring");
    if (run.algorithm === "dijkstra") {
      const label = make("text", { x: Number(shape.getAttribute("cx")) + Number(shape.getAttribute("rx")) + 1,
                                   y: Number(shape.getAttribute("cy")) - Number(shape.getAttribute("ry")) + 2,
                                   class: "dist" });
      g.appendChild(label);
      distLabels.set(v, label);
    }
  }
  // Each edge: a wide invisible band along its line that takes the clicks
  // (and shows the focus), and its weight on the line's middle, on a halo.
  for (const [, g] of edges) {
    const line = g.querySelector("path");
    if (!line) continue;
    const band = line.cloneNode(false);
    band.setAttribute("class", "hit");
    g.insertBefore(band, line);
    const label = g.querySelector("text");
    if (label && line.getTotalLength) {
      const middle = line.getPointAtLength(line.getTotalLength() / 2);
      label.setAttribute("x", middle.x);
      label.setAttribute("y", middle.y);
      label.setAttribute("dominant-baseline", "central");
      label.setAttribute("text-anchor", "middle");
      label.classList.add("weight");
    }
  }
  // d beside its vertex, at the first corner where it covers no weight,
  // no other vertex and no other d (the table stays the reference).
  const boxes = [];
  const meets = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  function placeDistance(v, label) {
    if (!boxes.length) {
      for (const [, g] of edges) { const t = g.querySelector("text.weight"); if (t) boxes.push([-1, t.getBBox()]); }
      for (const [u, g] of vertices) { const e = g.querySelector("ellipse.shape"); if (e) boxes.push([u, e.getBBox()]); }
    }
    const shape = vertices.get(v).querySelector("ellipse.shape");
    const [cx, cy, rx, ry] = ["cx", "cy", "rx", "ry"].map(name => Number(shape.getAttribute(name)));
    const corners = [[cx + rx + 1, cy - ry + 2, "start"], [cx - rx - 1, cy - ry + 2, "end"],
                     [cx + rx + 1, cy + ry + 8, "start"], [cx - rx - 1, cy + ry + 8, "end"]];
    for (const [x, y, anchor] of corners) {
      label.setAttribute("x", x);
      label.setAttribute("y", y);
      label.setAttribute("text-anchor", anchor);
      const box = label.getBBox();
      const free = boxes.every(([u, other]) => u === v || !meets(box, other)) &&
        [...distLabels].every(([u, l]) => u === v || !l.textContent || !meets(box, l.getBBox()));
      if (free) return;
    }
    label.setAttribute("x", corners[0][0]);
    label.setAttribute("y", corners[0][1]);
    label.setAttribute("text-anchor", "start");
  }

  // Vertices and edges can be reached by keyboard and named by screen
  // readers; exercise mode puts them into the tab order.
  for (const [v, g] of vertices) {
    g.setAttribute("role", "button");
    g.setAttribute("aria-label", vertexName(v) + (v === run.start ? " (Start)" : v === run.target ? " (Ziel)" : ""));
  }
  for (const [e, g] of edges) {
    g.setAttribute("role", "button");
    g.setAttribute("aria-label", edgeName(e));
  }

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
  }
  const stepShown = () => (at >= 1 && at <= steps.length ? steps[at - 1] : null);
  el("zoom-in").addEventListener("click", () => { zoomStep = Math.min(zoomStep + 1, zoomSteps.length - 1); zoom(stepShown()); keepFocus(); });
  el("zoom-out").addEventListener("click", () => { zoomStep = Math.max(zoomStep - 1, 0); zoom(stepShown()); keepFocus(); });
  el("follow").addEventListener("change", () => zoom(stepShown()));

  let at = 0;  // the step shown: 0 before the first, resultStep for the result
  let timer = null;

  // The drawing and the table after the first k steps: m marked, p waiting
  // (vertices); b tree, w queued, g dropped, k cycle (edges).
  function stateAfter(k) {
    const s = { m: new Set(), p: new Set(), b: new Set(), w: new Set(), g: new Set(), k: new Set(),
                cells: run.table.map(row => row.slice()), note: "" };
    for (let i = 0; i < k && i < steps.length; ++i) {
      for (const [kind, id, on] of steps[i].d) {
        if (on) s[kind].add(id); else s[kind].delete(id);
      }
      for (const [v, column, text] of steps[i].x) s.cells[v][column] = text;
      s.note = steps[i].n;
    }
    return s;
  }

  // Kruskal's trees by the name the table gives them (their smallest
  // vertex): the look of a tree is fixed when it first has two vertices,
  // so that a growing tree keeps it.
  const treeLook = new Map();
  if (run.algorithm === "kruskal") {
    for (const step of steps) {
      for (const [, column, text] of step.x) {
        if (column !== 0) continue;
        if (!treeLook.has(text)) treeLook.set(text, treeLook.size % treeLooks.length);
      }
    }
  }

  // Exercise mode: a round asks the questions from the step it began at.
  // A question passed by any way forward (Weiter, Ende, playing, the
  // address) counts as skipped; answers and skips stay with their step.
  let practising = false;
  let roundFrom = 0;
  const answers = new Map();  // step index -> {value, right, verdict}
  const skipped = new Set();
  let hint = null;            // {at, text}: a word on the student's last click, for this step only
  const questionAt = k => (practising && k >= roundFrom && k < steps.length ? steps[k].q : null);
  const questionOpen = () => !!questionAt(at) && !answers.has(at) && !skipped.has(at);

  function go(k) {
    const target = Math.max(0, Math.min(resultStep, k));
    for (let j = at; j < target; ++j) {
      if (questionAt(j) && !answers.has(j)) skipped.add(j);
    }
    show(target);
  }

  function score() {
    let total = 0;
    let right = 0;
    let passed = 0;
    for (let k = roundFrom; k < steps.length; ++k) {
      if (!steps[k].q) continue;
      ++total;
      if (answers.has(k)) { ++passed; if (answers.get(k).right) ++right; } else if (skipped.has(k)) ++passed;
    }
    const end = at >= steps.length;  // no question follows the last step
    const asked = end ? total : passed;
    if (asked === 0) return end ? "Ende der Übung: hier gab es keine Frage." : "";
    const skips = asked - [...answers.keys()].filter(k => k >= roundFrom).length;
    return (end ? "Ende der Übung: " : "Bisher ") + right + " von " + asked + " richtig, " + skips + " übersprungen";
  }

  function show(k) {
    at = Math.max(0, Math.min(resultStep, k));
    if (hint && hint.at !== at) hint = null;
    const atResult = at === resultStep;
    const s = stateAfter(Math.min(at, steps.length));
    const step = stepShown();
    let container = "";
    for (let i = Math.min(at, steps.length); i >= 1 && !atResult; --i) {
      if (steps[i - 1].c) { container = steps[i - 1].c; break; }
    }
    const resultEdges = new Set(run.resultEdges);
    const resultVertices = new Set(run.resultVertices);
    const cycle = new Set(run.cycle);
    const scanned = run.algorithm === "dijkstra" && step && step.e >= 0 && ends[step.e] ? ends[step.e][0] : -1;
    const open = questionOpen();
    for (const [v, g] of vertices) {
      g.classList.toggle("marked", atResult ? resultVertices.has(v) : s.m.has(v));
      g.classList.toggle("waiting", !atResult && s.p.has(v));
      g.classList.toggle("current", !!step && step.v === v);
      g.classList.toggle("scanned", scanned === v);
      for (let t = 0; t < treeLooks.length; ++t) g.classList.remove("tree-" + t);
      if (treeLook.size && !atResult && s.m.has(v) && treeLook.has(s.cells[v][0])) g.classList.add("tree-" + treeLook.get(s.cells[v][0]));
      if (treeLook.size && atResult && treeLook.has(s.cells[v][0])) g.classList.add("tree-" + treeLook.get(s.cells[v][0]));
    }
    for (const [v, label] of distLabels) {
      const d = s.cells[v][0];
      const text = d && d !== "∞" ? d : "";
      if (label.textContent === text) continue;
      label.textContent = text;
      if (text) placeDistance(v, label);
    }
    for (const [e, g] of edges) {
      g.classList.toggle("tree", atResult ? resultEdges.has(e) : s.b.has(e));
      g.classList.toggle("queued", !atResult && s.w.has(e));
      g.classList.toggle("dropped", !atResult && s.g.has(e));
      g.classList.toggle("cycle", atResult ? cycle.has(e) : s.k.has(e));
      g.classList.toggle("current", !!step && step.e === e);
      // The edge a decision asks about.
      g.classList.toggle("asked", open && steps[at].q.kind === "choice" && steps[at].e === e);
    }
    const fresh = new Set((step ? step.x : []).map(([v, column]) => v + "," + column));
    cells.forEach((row, v) => row.forEach((td, column) => {
      td.textContent = s.cells[v][column];
      if (column === 0 && treeLook.has(s.cells[v][0]) && (atResult || s.m.has(v))) {
        const swatch = document.createElement("span");
        swatch.className = "swatch tree-" + treeLook.get(s.cells[v][0]);
        swatch.setAttribute("aria-hidden", "true");
        td.insertBefore(swatch, td.firstChild);
      }
      const changed = fresh.has(v + "," + column);
      td.classList.toggle("fresh", changed);
      if (changed) td.setAttribute("aria-describedby", "changed"); else td.removeAttribute("aria-describedby");
    }));
    el("note").textContent = s.note;
    const names = (step ? step.x : []).map(([v, column]) => run.cellNames[column] + "[" + v + "]");
    el("changed").textContent = names.length ? "Geändert: " + names.join(", ") : "";
    codeLines.forEach((li, line) => {
      if (step && step.l === line) li.setAttribute("aria-current", "step"); else li.removeAttribute("aria-current");
    });
    el("number").textContent = atResult ? "Ergebnis" : "Schritt " + at + " von " + steps.length;
    el("text").textContent = step ? step.t : atResult ? "Das Ergebnis, wie das Menü es ausgibt:" : "Der Graph vor dem ersten Schritt";
    el("container").textContent = container;
    el("result").hidden = !atResult;
    el("result").textContent = atResult ? run.result : "";
    el("first").disabled = el("back").disabled = at === 0;
    el("next").disabled = el("last").disabled = at === resultStep;
    // The controls that would pass an open question say so.
    el("next").textContent = open ? "Überspringen ▶" : "Weiter ▶";
    el("next").setAttribute("aria-label", open ? "Frage überspringen, sie zählt als übersprungen (Pfeil rechts)" : "Einen Schritt weiter (Pfeil rechts)");
    el("last").setAttribute("aria-label", practising ? "Zum Ergebnis, offene Fragen zählen als übersprungen (Ende)" : "Zum Ergebnis (Ende)");
    showQuestion();
    zoom(step);
    showLine();
    const address = practising ? (at === 0 ? "#ueben" : "#ueben-schritt-" + at) : "#schritt-" + at;
    if (location.hash !== address) {
      try { history.replaceState(null, "", address); } catch (error) { location.hash = address; }
    }
    if (atResult) halt();
    keepFocus();
  }

  // The marked line is scrolled into its panel's view; the page stays.
  function showLine() {
    const box = el("code-box");
    const li = el("code").querySelector('li[aria-current="step"]');
    const target = li || (at === resultStep ? el("result") : null);
    if (!target) { if (at === 0) box.scrollTop = 0; return; }
    const top = target.getBoundingClientRect().top - box.getBoundingClientRect().top + box.scrollTop;
    const bottom = top + target.offsetHeight;
    if (top < box.scrollTop + 4) box.scrollTop = Math.max(0, top - 8);
    else if (bottom > box.scrollTop + box.clientHeight - 4) box.scrollTop = bottom - box.clientHeight + 8;
  }

  // A control that a step disables (Zurück at step 1, Weiter at the end)
  // hands the focus on to its neighbour instead of dropping it to the page.
  function keepFocus() {
    const active = document.activeElement;
    if (active && active !== document.body && !active.disabled && active.isConnected &&
        !(active.closest && active.closest("[hidden]"))) return;
    const choice = el("choices").querySelector("button");
    const other = [choice, el("next"), el("back"), el("first"), el("practice-switch"), el("zoom-in"), el("zoom-out")]
      .find(b => b && !b.disabled && !b.closest("[hidden]"));
    if (other) other.focus({ preventScroll: true });
  }

  function showQuestion() {
    el("practice").hidden = !practising;
    for (const g of [...vertices.values(), ...edges.values()]) g.setAttribute("tabindex", practising ? "0" : "-1");
    el("choices").textContent = "";
    el("score").textContent = practising ? score() : "";
    if (!practising) return;
    const before = answers.get(at - 1);
    el("verdict").textContent = hint ? hint.text
      : before ? before.verdict
      : skipped.has(at - 1) ? "Übersprungen: dieser Schritt zeigt, was die Antwort gewesen wäre."
      : at === roundFrom ? "Üben: Vor jedem gefragten Schritt wählst du, was als Nächstes kommt."
      : "";
    const f = questionAt(at);
    if (!f) {
      el("question").textContent = at < steps.length ? "Hier wird nichts gefragt: weiter mit Weiter ▶." : "";
      return;
    }
    if (answers.has(at)) {
      el("question").textContent = "Deine Antwort hier: " + answerName(f, answers.get(at).value) + " (" +
        (answers.get(at).right ? "richtig" : "falsch") + "). Eine neue Runde fragt noch einmal.";
      return;
    }
    if (skipped.has(at)) {
      el("question").textContent = "Diese Frage hast du übersprungen. Eine neue Runde fragt noch einmal.";
      return;
    }
    if (f.kind === "vertex") {
      el("question").textContent = "Frage: Welcher Knoten kommt als Nächstes dran? Wähle ihn in der Zeichnung (Klick, oder Tab und Enter).";
    } else if (f.kind === "edge") {
      el("question").textContent = "Frage: Welche Kante kommt als Nächstes aus der Warteschlange? Wähle sie in der Zeichnung (Klick, oder Tab und Enter).";
    } else {
      el("question").textContent = "Frage: " + edgeName(steps[at].e) + ": " + f.choices.join(" oder ") + "?";
      f.choices.forEach((text, k) => {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = text;
        button.addEventListener("click", () => answer(k));
        el("choices").appendChild(button);
      });
    }
  }

  const answerName = (f, value) => (f.kind === "vertex" ? vertexName(value) : f.kind === "edge" ? edgeName(value) : f.choices[value]);

  // The student's answer to the open question; the step follows with the
  // verdict and, for a wrong answer, the reason the recorded run gives.
  function answer(value) {
    if (!questionOpen()) return;
    const f = steps[at].q;
    let verdict;
    let right = true;
    if (value === f.answer) {
      verdict = "Richtig: " + answerName(f, value) + ".";
    } else if (f.ties.includes(value)) {
      verdict = "Richtig, " + answerName(f, value) + " ist " + f.rule + ".";
    } else {
      right = false;
      const reason = [f.reason, standing(f, value)].filter(x => x).join(" ");
      verdict = "Falsch: " + answerName(f, value) + ". Richtig ist " + answerName(f, f.answer) +
        (f.ties.length ? " (" + f.rule + ")" : "") + "." + (reason ? " " + reason : "");
    }
    answers.set(at, { value, right, verdict });
    go(at + 1);
  }

  // Where the wrong answer stands at this step, from the recorded state:
  // an edge outside the queue, not yet queued or gone; a vertex's d.
  function standing(f, value) {
    const s = stateAfter(at);
    if (f.kind === "edge") {
      // A queued edge that is no tie is heavier than the one taken.
      if (s.w.has(value)) return edgeName(value) + " wartet zwar, ist aber schwerer als " + edgeName(f.answer) + ".";
      const gone = s.b.has(value) || s.g.has(value);
      return edgeName(value) + (gone ? " hat die Warteschlange schon verlassen." : " ist noch nicht in der Warteschlange.");
    }
    if (f.kind === "vertex" && run.algorithm === "dijkstra") {
      const [d, , where] = s.cells[value];
      return "Bei " + vertexName(value) + ": d[" + value + "] = " + d + (where ? " (" + where + ")" : " (nicht in der Warteschlange)") + ".";
    }
    return "";
  }

  function choose(kind, k) {
    if (!questionOpen()) return;
    const f = steps[at].q;
    if (f.kind !== kind) {
      hint = { at, text: f.kind === "vertex" ? "Gefragt ist ein Knoten." : f.kind === "edge" ? "Gefragt ist eine Kante." : "Gefragt ist eine Entscheidung: wähle sie bei der Frage." };
      showQuestion();
      return;
    }
    answer(k);
  }
  for (const [v, g] of vertices) g.addEventListener("click", event => { event.stopPropagation(); choose("vertex", v); });
  for (const [e, g] of edges) g.addEventListener("click", event => { event.stopPropagation(); choose("edge", e); });
  if (svg) {
    svg.addEventListener("click", () => {
      if (!questionOpen()) return;
      hint = { at, text: "Daneben: dort ist weder ein Knoten noch eine Kante. Klicke auf einen Kreis oder eine Linie." };
      showQuestion();
    });
  }

  // A new round: no answers, no skips, asked from `from` on.
  function startRound(from) {
    practising = true;
    roundFrom = from;
    answers.clear();
    skipped.clear();
    hint = null;
    halt();
    el("practice-switch").setAttribute("aria-pressed", "true");
    show(from);
  }
  function stopPractice() {
    practising = false;
    hint = null;
    el("practice-switch").setAttribute("aria-pressed", "false");
    show(at);
  }
  const switchPractice = () => (practising ? stopPractice() : startRound(at === resultStep ? 0 : at));

  function halt() {
    if (timer !== null) clearInterval(timer);
    timer = null;
    el("play").textContent = "▶ Abspielen";
    el("play").setAttribute("aria-label", "Abspielen (Leertaste)");
    el("play").setAttribute("aria-pressed", "false");
  }

  // Playing stops at an open question rather than passing it.
  function tick() {
    if (questionOpen()) { halt(); return; }
    go(at + 1);
  }
  function play() {
    if (questionOpen()) return;
    if (at === resultStep) show(practising ? roundFrom : 0);
    timer = setInterval(tick, 3000 / Number(el("speed").value));
    el("play").textContent = "⏸ Pause";
    el("play").setAttribute("aria-label", "Pause (Leertaste)");
    el("play").setAttribute("aria-pressed", "true");
  }
  const playOrHalt = () => (timer === null ? play() : halt());

  // "#schritt-N", "#ueben" and "#ueben-schritt-N".
  function fromAddress() {
    const found = /^#(ueben)?(?:-?schritt-(\d+))?$/.exec(location.hash);
    if (!found) return { practice: false, step: 0 };
    return { practice: !!found[1], step: found[2] ? Number(found[2]) : 0 };
  }
  function followAddress() {
    const { practice, step } = fromAddress();
    if (practice && !practising) startRound(step);
    else if (practice) go(step);
    else if (practising) { practising = false; el("practice-switch").setAttribute("aria-pressed", "false"); show(step); }
    else show(step);
  }

  // Print and picture. The worksheet shows the drawing at this step, an
  // empty table and the question; its answer key, on the next page, the
  // step that follows and the table after it.
  function printStep(worksheet) {
    halt();
    document.body.dataset.print = worksheet ? "worksheet" : "step";
    if (worksheet) fillWorksheet();
    window.print();
  }
  window.addEventListener("afterprint", () => { delete document.body.dataset.print; });
  function fillWorksheet() {
    const sheet = el("worksheet");
    sheet.textContent = "";
    const add = (tag, text, parent) => {
      const node = document.createElement(tag);
      if (text !== undefined) node.textContent = text;
      (parent || sheet).appendChild(node);
      return node;
    };
    const k = Math.min(at, steps.length - 1);
    const next = steps[k];
    const task = add("div", undefined);
    task.className = "task";
    add("h2", "Arbeitsblatt: " + document.querySelector("h1").textContent, task);
    add("p", k === 0 ? "Der Graph vor dem ersten Schritt." : "Stand nach " + steps[k - 1].t, task);
    const f = next && next.q;
    add("p", f && f.kind === "vertex" ? "Welcher Knoten kommt als Nächstes dran?"
      : f && f.kind === "edge" ? "Welche Kante kommt als Nächstes aus der Warteschlange?"
      : f ? edgeName(next.e) + ": " + f.choices.join(" oder ") + "?" : "Was geschieht im nächsten Schritt?", task);
    add("p", "Trage den Zustand nach dem nächsten Schritt (Schritt " + (k + 1) + ") in die Tabelle ein.", task);
    const empty = add("table", undefined, task);
    empty.createTHead();
    empty.createTBody();
    fillTable(empty);
    const key = add("div", undefined);
    key.className = "answer-key";
    add("h2", "Lösung", key);
    add("p", next ? next.t : "", key);
    if (next && codeLines[next.l]) add("p", "Zeile " + (next.l + 1) + ": " + run.code[next.l].trim(), key);
    const filled = add("table", undefined, key);
    filled.createTHead();
    filled.createTBody();
    const after = stateAfter(k + 1);
    fillTable(filled).forEach((row, v) => row.forEach((td, column) => { td.textContent = after.cells[v][column]; }));
    if (after.note) add("p", after.note, key);
  }

  // The drawing of this step as a file of its own: the styles the page
  // gives each shape are written onto it, with the step's line above and
  // the legend below, so that it looks the same anywhere.
  function drawingAsSvg() {
    const copy = svg.cloneNode(true);
    const shapes = "path, polygon, polyline, ellipse, circle, text, rect";
    const from = svg.querySelectorAll(shapes);
    const to = copy.querySelectorAll(shapes);
    const properties = ["fill", "fill-opacity", "stroke", "stroke-width", "stroke-dasharray", "stroke-opacity",
                        "stroke-linecap", "font-weight", "font-size", "font-family", "paint-order", "opacity"];
    from.forEach((shape, k) => {
      if (shape.closest("defs")) return;
      const style = getComputedStyle(shape);
      for (const name of properties) to[k].setAttribute(name, style.getPropertyValue(name));
      if (style.display === "none" || style.visibility === "hidden") to[k].setAttribute("display", "none");
    });
    copy.querySelectorAll(".hit, .focus-ring").forEach(node => node.remove());
    copy.querySelectorAll("[tabindex], [role], [aria-label]").forEach(node => {
      for (const name of ["tabindex", "role", "aria-label"]) node.removeAttribute(name);
    });
    const [x0, y0, w, h] = whole;
    copy.setAttribute("viewBox", whole.join(" "));
    const top = 50;
    const legendItems = [...el("legend").children];
    const rowHeight = 22;
    const legendHeight = 12 + legendItems.length * rowHeight;
    const width = Math.ceil(Math.max(w, 420, 16 + 7.5 * el("text").textContent.length));
    const height = Math.ceil(top + h + legendHeight);
    copy.setAttribute("x", (width - w) / 2);
    copy.setAttribute("y", top);
    copy.setAttribute("width", w);
    copy.setAttribute("height", h);
    copy.removeAttribute("style");
    const out = make("svg", { xmlns: svgNs, width, height, viewBox: `0 0 ${width} ${height}` });
    out.appendChild(make("rect", { width, height, fill: "#ffffff" }));
    const line = (text, y, size, weight) => {
      const t = make("text", { x: 8, y, "font-family": "sans-serif", "font-size": size, "font-weight": weight || "normal", fill: "#111111" });
      t.textContent = text;
      out.appendChild(t);
    };
    line(document.querySelector("h1").textContent + " – " + el("number").textContent, 18, 15, "bold");
    line(el("text").textContent, 38, 13);
    out.appendChild(copy);
    legendItems.forEach((li, k) => {
      const y = top + h + 12 + k * rowHeight;
      const picture = li.querySelector("svg").cloneNode(true);
      const fromParts = li.querySelectorAll("svg " + shapes.split(", ").join(", svg "));
      const toParts = picture.querySelectorAll(shapes);
      fromParts.forEach((shape, n) => {
        const style = getComputedStyle(shape);
        for (const name of properties) toParts[n].setAttribute(name, style.getPropertyValue(name));
      });
      picture.setAttribute("x", 8);
      picture.setAttribute("y", y);
      picture.setAttribute("width", 36);
      picture.setAttribute("height", 19);
      picture.removeAttribute("aria-hidden");
      out.appendChild(picture);
      const t = make("text", { x: 52, y: y + 14, "font-family": "sans-serif", "font-size": 13, fill: "#111111" });
      t.textContent = li.textContent.trim();
      out.appendChild(t);
    });
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(out) + "\n";
  }
  function saveSvg() {
    if (!svg) return;
    const blob = new Blob([drawingAsSvg()], { type: "image/svg+xml" });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = run.algorithm + "-" + (at === resultStep ? "ergebnis" : "schritt-" + at) + ".svg";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  el("first").addEventListener("click", () => show(0));
  el("back").addEventListener("click", () => show(at - 1));
  el("next").addEventListener("click", () => go(at + 1));
  el("last").addEventListener("click", () => go(resultStep));
  el("play").addEventListener("click", playOrHalt);
  el("practice-switch").addEventListener("click", switchPractice);
  el("new-round").addEventListener("click", () => startRound(0));
  el("print-step").addEventListener("click", () => printStep(false));
  el("print-worksheet").addEventListener("click", () => printStep(true));
  el("save-svg").addEventListener("click", saveSvg);
  el("speed").addEventListener("change", () => { if (timer !== null) { halt(); play(); } });
  window.addEventListener("hashchange", followAddress);

  // Keys: a focused control keeps Space and Enter for itself; the playing
  // keys act where the focus is on the drawing, on the step controls or on
  // nothing in particular.
  document.addEventListener("keydown", event => {
    // Alt+Left and the like belong to the browser (history, tabs).
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const target = event.target;
    const key = event.key;
    const inDrawing = target.closest && target.closest("#drawing");
    if ((key === "Enter" || key === " ") && inDrawing && target.getAttribute("role") === "button" && target.id) {
      event.preventDefault();
      choose(target.id[0] === "v" ? "vertex" : "edge", Number(target.id.slice(1)));
      return;
    }
    const typing = target.matches && target.matches("input, select, textarea");
    const control = target.matches && target.matches("button, input, select, textarea, a[href]");
    if (key === "Enter" && target.matches && target.matches("input[type=checkbox]")) {
      // Enter toggles the checkbox as Space does.
      event.preventDefault();
      target.click();
      return;
    }
    if (control && (key === " " || key === "Enter")) return;
    if (typing) return;
    if (key === "+" || key === "-") {
      event.preventDefault();
      el(key === "+" ? "zoom-in" : "zoom-out").click();
      return;
    }
    if (key === "u" || key === "U") {
      event.preventDefault();
      switchPractice();
      return;
    }
    const free = target === document.body || target === document.documentElement || inDrawing ||
                 (target.closest && target.closest("#step-controls"));
    if (!free) return;
    if (key === " ") {
      event.preventDefault();
      playOrHalt();
      return;
    }
    const moves = { Home: () => show(0), End: () => go(resultStep), ArrowLeft: () => show(at - 1), ArrowRight: () => go(at + 1) };
    if (!moves[key]) return;
    event.preventDefault();
    moves[key]();
  });
  el("next").focus({ preventScroll: true });
  if (fromAddress().practice) startRound(fromAddress().step); else show(fromAddress().step);
})();
