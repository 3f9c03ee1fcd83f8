// The page's script, continued: print, the worksheet and the drawing as an
// SVG file.

  // Print and picture. The worksheet shows the drawing at this step, an
  // empty table and the question; its answer key, on the next page, the
  // step that follows and the table after it.
  function printStep(worksheet) {
    halt();
    preparePrint(worksheet);
    window.print();
  }
  // The worksheet asks for the step after the one it shows; at the last
  // step and the result it shows the step before the last, so that its
  // text and drawing agree.
  let shownBeforePrint = -1;
  function preparePrint(worksheet) {
    document.body.dataset.print = worksheet ? "worksheet" : "step";
    if (worksheet && at > steps.length - 1 && steps.length) {
      shownBeforePrint = at;
      show(steps.length - 1);
    }
    if (worksheet) fillWorksheet();
    fitLabels(true);
  }
  function afterPrint() {
    delete document.body.dataset.print;
    if (shownBeforePrint >= 0) show(shownBeforePrint);
    shownBeforePrint = -1;
    fitLabels();
  }
  window.addEventListener("beforeprint", () => { if (!document.body.dataset.print) preparePrint(false); });
  window.addEventListener("afterprint", afterPrint);
  function fillWorksheet() {
    const sheet = el("worksheet");
    sheet.textContent = "";
    document.body.style.setProperty("--rows", run.vertexCount);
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
    const queue = containerAfter(k);
    if (queue) add("p", queue, task).className = "queue";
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
    // The key marks what the step changed: its cells as on the screen, and
    // the queue or stack after it.
    const changed = new Set((next ? next.x : []).map(([v, column]) => v + "," + column));
    fillTable(filled).forEach((row, v) => row.forEach((td, column) => {
      td.textContent = after.cells[v][column];
      td.classList.toggle("fresh", changed.has(v + "," + column));
    }));
    if (changed.size) add("p", "Geändert (fett umrandet): " + next.x.map(([v, column]) => run.cellNames[column] + "[" + v + "]").join(", "), key);
    const queueAfter = containerAfter(k + 1);
    if (queueAfter) {
      const line = add("p", undefined, key);
      line.className = "queue";
      add("strong", next && next.c ? "Danach, geändert: " : "Danach, unverändert: ", line);
      line.appendChild(document.createTextNode(queueAfter));
    }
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
    // The widest line sets the width: the step's line, or a legend entry
    // after its picture (about 7.5 px a letter at 13 px, bold 15 px for the title).
    const longestEntry = Math.max(0, ...legendItems.map(li => li.textContent.trim().length));
    const width = Math.ceil(Math.max(w + 16, 420, 16 + 7.5 * el("text").textContent.length, 60 + 7.5 * longestEntry,
                                     16 + 9 * (document.querySelector("h1").textContent.length + 3 + el("number").textContent.length)));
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

