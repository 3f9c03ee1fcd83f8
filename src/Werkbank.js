// The Werkbank's panel (WerkbankHandler.cpp serves it, kantenwerk.html holds
// it). The page of a run is the very page --html writes, shown in the frame
// below the panel; every change asks the server for the new run and hands
// the frame the new page.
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

  // What is shown: the file's name, the graph, the answer of its last run.
  let state = null;
  const earlier = [];  // earlier states, for undo
  let practiseOnLoad = false;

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

  function show(answer, before) {
    el("wb-change").textContent = describeChange(before, answer);
    frame.srcdoc = answer.page;
    el("wb-undo").disabled = earlier.length === 0;
  }

  frame.addEventListener("load", () => {
    if (!practiseOnLoad) return;
    practiseOnLoad = false;
    const practiceSwitch = frame.contentDocument && frame.contentDocument.getElementById("practice-switch");
    if (practiceSwitch && practiceSwitch.getAttribute("aria-pressed") !== "true") practiceSwitch.click();
  });

  // Runs the chosen algorithm on the graph shown, keeping the drawing's
  // places when the graph had one.
  async function run() {
    const call = JSON.stringify(chosenRun());
    const answer = await ask("/api/run", Object.assign({graph: state.graph, file: state.file,
                                                         places: state.positions}, chosenRun()));
    answer.call = call;
    const before = state.answer;
    state.answer = answer;
    state.positions = answer.places;
    show(answer, before);
  }

  async function showGraph(file, graph) {
    state = {file, graph, positions: null, answer: null};
    earlier.length = 0;
    showVertices(graph.vertices);
    await run();
  }

  async function openFile(file) {
    const answer = await ask("/api/open", {file});
    el("wb-file").value = answer.file;
    el("wb-name").value = answer.file;
    await showGraph(answer.file, answer.graph);
    report(answer.file + " geöffnet");
  }

  async function showFiles(chosen) {
    const files = (await ask("/api/files")).files;
    const choice = el("wb-file");
    choice.textContent = "";
    for (const name of files) choice.add(new Option(name, name));
    if (chosen && files.includes(chosen)) choice.value = chosen;
    return files;
  }

  async function editEdge(action) {
    const body = {graph: state.graph, action, v: Number(el("wb-v").value), w: Number(el("wb-w").value)};
    if (action === "add") {
      const weight = el("wb-weight").value.trim();
      body.weight = /^-?\d+$/.test(weight) ? Number(weight) : weight;
    }
    const answer = await ask("/api/edge", body);
    report(answer.message);
    if (!answer.changed) return;
    earlier.push({graph: state.graph, answer: state.answer, positions: state.positions});
    state.graph = answer.graph;
    await run();
  }

  function undo() {
    const previous = earlier.pop();
    if (!previous) return;
    const before = state.answer;
    Object.assign(state, previous);
    show(state.answer, before);
    report("Rückgängig gemacht");
  }

  async function save(overwrite) {
    const file = el("wb-name").value;
    try {
      const answer = await ask("/api/save", {graph: state.graph, file, overwrite});
      state.file = file;
      report(answer.message);
      await showFiles(file);
    } catch (error) {
      if (error.status === 409 && !overwrite && window.confirm(error.message)) return save(true);
      throw error;
    }
  }

  async function downloadPage() {
    const page = await request("/api/page", Object.assign({graph: state.graph, file: state.file}, chosenRun()));
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([page], {type: "text/html"}));
    link.download = state.file.replace(/\.txt$/, "") + "-" + algorithm() + ".html";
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
    await showGraph(answer.file, answer.graph);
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

  el("wb-file").addEventListener("change", reporting(() => openFile(el("wb-file").value)));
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
