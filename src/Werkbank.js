// The Werkbank's panel (WerkbankHandler.cpp serves it, kantenwerk.html holds
// it). The page of a run is the very page --html writes, shown in the
// sandboxed frame below the panel with WerkbankFrame.js added, the one way
// panel and page speak (messages); every change asks the handler for the new
// run and hands the frame the new page.
// The panel keeps the graph (both views of the menu) and the drawing's
// positions, and sends them with each request: the server keeps nothing.
"use strict";
(function () {
  // The one transport: the server over HTTP, its key in the address's query;
  // in kantenwerk.html (OnePage.js) the same handler built to WebAssembly in
  // the page, the address's state in its fragment.
  const host = window.kantenwerkInPage || {
    address: new URLSearchParams(location.search),
    async send(path, body) {
      const url = path + "?key=" + encodeURIComponent(key);
      const response = await fetch(url, body === undefined ? {} : {
        method: "POST",
        headers: {"Content-Type": "application/json"},
        body: JSON.stringify(body)
      });
      return {status: response.status, text: await response.text()};
    },
    keep(params) { history.replaceState(null, "", "?" + params.toString()); }
  };
  const address = host.address;
  const key = address.get("key") || "";
  const el = id => document.getElementById(id);
  const frame = el("wb-page-frame");

  // What is shown: the file's name (and as the page shows it), the graph as
  // opened, the graph, the answer of its last run.
  let state = null;
  const earlier = [];  // earlier states, for undo
  let practiseOnLoad = false;
  let practising = false;  // as the page last said
  let pickedVertex = null;  // the first end of a new edge, clicked in the drawing
  let shownExample = null;  // the unsaved example's entry in the file list

  // The frame's messages: from the page shown, of the protocol's shape.
  const protocol = "kantenwerk-werkbank-1";
  const frameScript = el("wb-frame-script").textContent;
  const tellPage = message => frame.contentWindow.postMessage(Object.assign({protocol}, message), "*");
  const vertexOfPage = value => Number.isInteger(value) && state && value >= 0 && value < state.graph.vertices;

  const report = (text, failed) => {
    el("wb-message").textContent = text;
    el("wb-message").classList.toggle("error", Boolean(failed));
  };

  async function request(path, body) {
    const {status, text} = await host.send(path, body);
    if (status < 200 || status > 299) {
      let reason = "Fehler " + status;
      try { reason = JSON.parse(text).error || reason; } catch (e) { /* keep the status */ }
      const error = new Error(reason);
      error.status = status;
      throw error;
    }
    return text;
  }
  const ask = async (path, body) => JSON.parse(await request(path, body));

  const algorithm = () => el("wb-algorithm").value;
  const chosenRun = () => {
    const body = {algorithm: algorithm(), start: Number(el("wb-start").value)};
    if (algorithm() === "dijkstra") body.target = Number(el("wb-target").value);
    return body;
  };

  function fillVertexChoice(id, count, previous) {
    const choice = el(id);
    choice.textContent = "";
    for (let v = 0; v < count; ++v) choice.add(new Option(String(v), String(v)));
    if (previous !== undefined && previous < count) choice.value = String(previous);
  }

  function showTarget() {
    const withTarget = algorithm() === "dijkstra";
    el("wb-target").hidden = el("wb-target-label").hidden = !withTarget;
    const withStart = algorithm() !== "kruskal";
    el("wb-start").hidden = el("wb-start-label").hidden = !withStart;
  }

  function showVertices(count) {
    fillVertexChoice("wb-start", count, Number(el("wb-start").value || 0));
    fillVertexChoice("wb-target", count, Number(el("wb-target").value || count - 1));
    fillVertexChoice("wb-v", count, Number(el("wb-v").value || 0));
    fillVertexChoice("wb-w", count, Number(el("wb-w").value || 1));
  }

  // What changed in the result between two runs of the same call.
  function describeChange(before, now) {
    if (!before || before.call !== now.call) return "";
    const a = before.summary;
    const b = now.summary;
    if ("weight" in b) return a.weight === b.weight ? "Gewicht bleibt " + b.weight : "Gewicht " + a.weight + " → " + b.weight;
    if ("order" in b) {
      const text = b.order.join(" → ");
      return a.order.join(" → ") === text ? "Reihenfolge bleibt " + text : "Reihenfolge jetzt " + text;
    }
    if (b.path === null) return a.path === null ? b.reason : "Jetzt: " + b.reason;
    const path = b.path.join(" → ");
    if (a.path !== null && a.path.join(" → ") === path) {
      return a.cost === b.cost ? "Pfad bleibt " + path : "Pfad bleibt " + path + ", Kosten " + a.cost + " → " + b.cost;
    }
    return "Pfad jetzt " + path + " (Kosten " + (a.path === null ? "" : a.cost + " → ") + b.cost + ")";
  }

  // The page, with the frame's end of the messages before its </body>.
  function framed(page) {
    const end = page.lastIndexOf("</body>");
    return page.slice(0, end) + "<script>\n" + frameScript + "<\/script>\n" + page.slice(end);
  }

  const sameLists = (a, b) => JSON.stringify(a) === JSON.stringify(b);

  function show(answer, before) {
    el("wb-change").textContent = describeChange(before, answer);
    frame.srcdoc = framed(answer.page);
    el("wb-undo").disabled = earlier.length === 0;
    el("wb-views").hidden = sameLists(state.graph.undirected, state.graph.directed);
  }

  // The panel's choices as the run shown was asked.
  function showCall(call) {
    const asked = JSON.parse(call);
    el("wb-algorithm").value = asked.algorithm;
    showTarget();
    if ("start" in asked) el("wb-start").value = String(asked.start);
    if ("target" in asked) el("wb-target").value = String(asked.target);
  }

  window.addEventListener("message", event => {
    const m = event.data;
    if (event.source !== frame.contentWindow || !m || typeof m !== "object" || m.protocol !== protocol) return;
    if (m.kind === "ready" && typeof m.practising === "boolean") {
      practising = m.practising;
      if (practiseOnLoad) {
        practiseOnLoad = false;
        tellPage({kind: "practise"});
      }
    } else if (m.kind === "practising" && typeof m.on === "boolean") {
      practising = m.on;
    } else if (practising) {
      // In exercise mode a click in the drawing is the student's answer.
    } else if (m.kind === "vertex" && vertexOfPage(m.vertex)) {
      pickVertex(m.vertex);
    } else if (m.kind === "edge" && vertexOfPage(m.v) && vertexOfPage(m.w)) {
      pickedVertex = null;
      el("wb-v").value = String(m.v);
      el("wb-w").value = String(m.w);
      report("Kante (" + m.v + " ; " + m.w + ") gewählt: „Kante löschen“ löscht sie");
    }
  });

  // Two vertices clicked one after the other are the ends of a new edge.
  function pickVertex(v) {
    if (pickedVertex === null) {
      pickedVertex = v;
      el("wb-v").value = String(v);
      report("Knoten " + v + " gewählt; ein Klick auf einen zweiten wählt das andere Ende");
      return;
    }
    el("wb-w").value = String(v);
    report("Kante von " + pickedVertex + " nach " + v + " gewählt: „Kante hinzufügen“ fügt sie an");
    pickedVertex = null;
  }

  // Runs the chosen algorithm on the graph shown, keeping the drawing's
  // places when the graph had one. A run that fails leaves the panel's
  // choices at the run shown.
  async function run() {
    const call = JSON.stringify(chosenRun());
    let answer;
    try {
      answer = await ask("/api/run", Object.assign({graph: state.graph, file: state.file,
                                                    places: state.positions}, chosenRun()));
    } catch (error) {
      if (state.answer) showCall(state.answer.call);
      throw error;
    }
    answer.call = call;
    const before = state.answer;
    state.answer = answer;
    state.positions = answer.places;
    show(answer, before);
    return answer;
  }
  const redrawnNote = answer => (answer.redrawn
    ? " Graphviz konnte die Knoten nicht an ihren Plätzen zeichnen: der Graph ist neu angeordnet." : "");

  async function showGraph(file, shown, graph) {
    state = {file, shown, graph, opened: JSON.stringify(graph), positions: null, answer: null};
    earlier.length = 0;
    pickedVertex = null;
    showVertices(graph.vertices);
    el("wb-change").textContent = "";
    try {
      await run();
    } catch (error) {
      // No page of another graph under this one's name.
      frame.srcdoc = "";
      throw error;
    }
  }

  async function openFile(file) {
    const answer = await ask("/api/open", {file});
    shownExample = null;
    await showFiles(answer.file);
    el("wb-name").value = answer.file;
    await showGraph(answer.file, answer.shown, answer.graph);
    report(answer.shown + " geöffnet");
  }

  // The folder's graph files by the names the page would show, and the
  // example shown, while it is not saved, as an entry of its own.
  async function showFiles(chosen) {
    const listing = await ask("/api/files");
    const choice = el("wb-file");
    choice.textContent = "";
    if (shownExample) choice.add(new Option(shownExample.text, ""));
    listing.files.forEach((name, k) => choice.add(new Option(listing.shown[k], name)));
    choice.value = shownExample ? "" : (chosen && listing.files.includes(chosen) ? chosen : "");
    return listing.files;
  }

  async function editEdge(action) {
    const body = {graph: state.graph, action, v: Number(el("wb-v").value), w: Number(el("wb-w").value)};
    if (action === "add") {
      const weight = el("wb-weight").value.trim();
      body.weight = /^-?\d+$/.test(weight) ? Number(weight) : weight;
    }
    const answer = await ask("/api/edge", body);
    if (!answer.changed) {
      el("wb-change").textContent = "";
      report(answer.message);
      return;
    }
    const wasPractising = practising;
    earlier.push({graph: state.graph, answer: state.answer, positions: state.positions});
    state.graph = answer.graph;
    practiseOnLoad = wasPractising;
    let shown;
    try {
      shown = await run();
    } catch (error) {
      // The page shown is the graph's before the edit: so is the graph.
      practiseOnLoad = false;
      Object.assign(state, earlier.pop());
      el("wb-undo").disabled = earlier.length === 0;
      el("wb-change").textContent = "";
      throw new Error(error.message + " – die Änderung ist zurückgenommen");
    }
    const round = wasPractising ? " Neue Übungsrunde mit dem geänderten Graphen." : "";
    report(answer.message + round + redrawnNote(shown));
  }

  function undo() {
    const previous = earlier.pop();
    if (!previous) return;
    const before = state.answer;
    Object.assign(state, previous);
    showCall(state.answer.call);
    show(state.answer, before);
    report("Rückgängig gemacht");
  }

  async function save(overwrite) {
    const file = el("wb-name").value;
    let answer;
    try {
      answer = await ask("/api/save", {graph: state.graph, file, overwrite});
    } catch (error) {
      if (error.status !== 409 || overwrite) throw error;
      if (window.confirm(error.message)) return save(true);
      report("Nicht gespeichert: " + file + " bleibt, wie es war");
      return undefined;
    }
    state.file = state.shown = file;
    shownExample = null;
    report(answer.message);
    await showFiles(file);
    return undefined;
  }

  // The page --html writes for the graph as opened; after edits, with every
  // vertex where the screen has it.
  async function downloadPage() {
    const places = JSON.stringify(state.graph) === state.opened ? null : state.positions;
    const page = await request("/api/page", Object.assign({graph: state.graph, file: state.file, places}, chosenRun()));
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([page], {type: "text/html"}));
    link.download = state.shown.replace(/\.txt$/, "") + "-" + algorithm() + ".html";
    document.body.appendChild(link);
    link.click();
    link.remove();
    report(link.download + " gespeichert");
  }

  // A fresh example from the numbers in the address, or from new ones put
  // there, so that the address opens the same example again.
  async function example(seed) {
    const field = id => el(id).value.trim();
    const body = {seed, vertices: field("wb-example-vertices"), edges: field("wb-example-edges"),
                  low: field("wb-example-low"), high: field("wb-example-high"), equal: el("wb-example-equal").checked};
    for (const name of ["vertices", "edges", "low", "high"]) {
      if (/^-?\d+$/.test(body[name])) body[name] = Number(body[name]);
    }
    const answer = await ask("/api/example", body);
    const params = new URLSearchParams({key, example: String(seed), vertices: body.vertices,
                                        edges: body.edges, low: body.low, high: body.high,
                                        equal: body.equal ? "yes" : "no"});
    host.keep(params);
    practiseOnLoad = true;
    el("wb-name").value = answer.file;
    shownExample = {text: answer.file + " (Beispiel, nicht gespeichert)"};
    await showFiles();
    await showGraph(answer.file, answer.file, answer.graph);
    report("Neues Beispiel (Saat " + seed + ") im Übungsmodus");
  }

  // Every control reports its failure in the message line.
  const reporting = work => async () => {
    try {
      await work();
    } catch (error) {
      report(error.message, true);
    }
  };

  // The example's own entry (value "") is what is shown already.
  el("wb-file").addEventListener("change", reporting(() => {
    const file = el("wb-file").value;
    return file === "" ? undefined : openFile(file);
  }));
  el("wb-fold").addEventListener("click", () => {
    const folded = el("wb-head").classList.toggle("folded");
    el("wb-fold").setAttribute("aria-expanded", String(!folded));
    el("wb-fold").textContent = folded ? "Ausklappen" : "Einklappen";
  });
  el("wb-algorithm").addEventListener("change", reporting(() => { showTarget(); return run(); }));
  el("wb-start").addEventListener("change", reporting(run));
  el("wb-target").addEventListener("change", reporting(run));
  el("wb-run").addEventListener("click", reporting(run));
  el("wb-delete").addEventListener("click", reporting(() => editEdge("delete")));
  el("wb-add").addEventListener("click", reporting(() => editEdge("add")));
  el("wb-undo").addEventListener("click", undo);
  el("wb-save").addEventListener("click", reporting(() => save(false)));
  el("wb-save-page").addEventListener("click", reporting(downloadPage));
  el("wb-new").addEventListener("click", reporting(() => {
    const seed = new Uint32Array(1);
    crypto.getRandomValues(seed);
    return example(seed[0]);
  }));

  reporting(async () => {
    showTarget();
    const files = await showFiles();
    if (address.has("example")) {
      for (const name of ["vertices", "edges", "low", "high"]) {
        const id = "wb-example-" + name;
        if (address.has(name)) el(id).value = address.get(name);
      }
      el("wb-example-equal").checked = address.get("equal") === "yes";
      const seed = address.get("example");
      return example(/^\d+$/.test(seed) ? Number(seed) : seed);
    }
    if (files.length === 0) {
      report("Im Ordner ist keine Graphdatei; „Neues Beispiel“ macht eine");
      return undefined;
    }
    const named = address.get("file");
    return openFile(files.includes(named) ? named : files.includes("graph1.txt") ? "graph1.txt" : files[0]);
  })();
})();
