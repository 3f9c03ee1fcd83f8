// The page's script, continued: the drawing, the table and the lines in the
// state of the step shown.

  let at = 0;  // the step shown: 0 before the first, resultStep for the result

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

  // Kruskal's trees: a look per tree, not per name. The table names a tree
  // by its smallest vertex, which changes when a smaller one joins; the
  // look stays with the tree, and where two trees meet the larger keeps its
  // own. lookAfter[k][v] is v's look after the first k steps, -1 for none.
  const lookAfter = [];
  if (run.algorithm === "kruskal") {
    const names = run.table.map(row => row[0]);
    const inTree = new Set();
    let looks = new Map();  // tree's name -> look
    let fresh = 0;
    const snapshot = () => names.map((name, v) => (inTree.has(v) && looks.has(name) ? looks.get(name) : -1));
    lookAfter.push(snapshot());
    for (const step of steps) {
      const before = names.slice();
      const sizeBefore = new Map();
      before.forEach((name, v) => { if (inTree.has(v)) sizeBefore.set(name, (sizeBefore.get(name) || 0) + 1); });
      for (const [kind, id, on] of step.d) if (kind === "m") { if (on) inTree.add(id); else inTree.delete(id); }
      for (const [v, column, text] of step.x) if (column === 0) names[v] = text;
      const next = new Map();
      const members = new Map();
      names.forEach((name, v) => { if (inTree.has(v)) members.set(name, [...(members.get(name) || []), v]); });
      for (const [name, group] of members) {
        let best = -1;
        let bestSize = 0;
        for (const v of group) {
          const size = sizeBefore.get(before[v]) || 0;
          if (inTree.has(v) && looks.has(before[v]) && size > bestSize) { best = looks.get(before[v]); bestSize = size; }
        }
        next.set(name, best >= 0 ? best : fresh++ % treeLooks.length);
      }
      looks = next;
      lookAfter.push(snapshot());
    }
  }
  const lookOf = (k, v) => (lookAfter.length ? lookAfter[Math.min(k, lookAfter.length - 1)][v] : -1);

  // The queue or stack line after the first k steps: the last one a step wrote.
  function containerAfter(k) {
    for (let i = Math.min(k, steps.length); i >= 1; --i) if (steps[i - 1].c) return steps[i - 1].c;
    return "";
  }

  function show(k) {
    at = Math.max(0, Math.min(resultStep, k));
    if (hint && hint.at !== at) hint = null;
    const atResult = at === resultStep;
    const s = stateAfter(Math.min(at, steps.length));
    const step = stepShown();
    const container = atResult ? "" : containerAfter(at);
    const resultEdges = new Set(run.resultEdges);
    const resultVertices = new Set(run.resultVertices);
    const cycle = new Set(run.cycle);
    const scanned = run.algorithm === "dijkstra" && step && step.e >= 0 && ends[step.e] ? ends[step.e][0] : -1;
    const open = questionOpen();
    const dijkstraPath = run.algorithm === "dijkstra";
    for (const [v, g] of vertices) {
      // Dijkstra's result keeps the table's "heraus" and marks the path apart.
      g.classList.toggle("marked", atResult && !dijkstraPath ? resultVertices.has(v) : s.m.has(v));
      g.classList.toggle("waiting", (!atResult || dijkstraPath) && s.p.has(v));
      g.classList.toggle("current", !!step && step.v === v);
      g.classList.toggle("scanned", scanned === v);
      for (let t = 0; t < treeLooks.length; ++t) g.classList.remove("tree-" + t);
      if (lookOf(at, v) >= 0) g.classList.add("tree-" + lookOf(at, v));
      g.classList.toggle("path", atResult && dijkstraPath && resultVertices.has(v));
    }
    for (const [v, label] of distLabels) {
      const d = s.cells[v][0];
      const text = d && d !== "∞" ? d : "";
      if (label.textContent === text) continue;
      label.textContent = text;
      if (text) placeDistance(v, label);
    }
    for (const [e, g] of edges) {
      g.classList.toggle("tree", atResult && !dijkstraPath ? resultEdges.has(e) : s.b.has(e));
      g.classList.toggle("path", atResult && dijkstraPath && resultEdges.has(e));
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
      if (column === 0 && lookOf(at, v) >= 0) {
        const swatch = document.createElement("span");
        swatch.className = "swatch tree-" + lookOf(at, v);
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
