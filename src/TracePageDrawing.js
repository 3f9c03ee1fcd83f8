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
//
// The script is one closure over several files, joined by the build in the
// order CMakeLists.txt lists them: this one (the data and the drawing's
// set-up) opens it, TracePagePanels.js, TracePageStates.js,
// TracePageExercise.js and TracePageExport.js follow, TracePageReplay.js
// starts the page and closes it.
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
    const core = line.cloneNode(false);
    core.setAttribute("class", "path-core");
    g.insertBefore(core, line.nextSibling);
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
