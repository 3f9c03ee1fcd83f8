// The Werkbank's panel (WerkbankHandler.cpp serves it). The page of a run is
// the very page --html writes, shown in the frame below the panel; every
// change asks the server for the new run and hands the frame the new page.
// The panel keeps the graph (both views of the menu) and the drawing's
// positions, and sends them with each request: the server keeps nothing.
"use strict";
(function () {
  const address = new URLSearchParams(location.search);
  const key = address.get("schluessel") || "";
  const el = id => document.getElementById(id);
  const frame = el("wb-seite-rahmen");

  // What is shown: the file's name, the graph, the answer of its last run.
  let state = null;
  const earlier = [];  // earlier states, for undo
  let practiseOnLoad = false;

  const report = (text, failed) => {
    el("wb-meldung").textContent = text;
    el("wb-meldung").classList.toggle("fehler", Boolean(failed));
  };

  async function request(path, body) {
    const url = path + "?schluessel=" + encodeURIComponent(key);
    const response = await fetch(url, body === undefined ? {} : {
      method: "POST",
      headers: {"Content-Type": "application/json"},
      body: JSON.stringify(body)
    });
    const text = await response.text();
    if (!response.ok) {
      let reason = "Fehler " + response.status;
      try { reason = JSON.parse(text).fehler || reason; } catch (e) { /* keep the status */ }
      const error = new Error(reason);
      error.status = response.status;
      throw error;
    }
    return text;
  }
  const ask = async (path, body) => JSON.parse(await request(path, body));

  const algorithm = () => el("wb-verfahren").value;
  const chosenRun = () => {
    const body = {algorithmus: algorithm(), start: Number(el("wb-start").value)};
    if (algorithm() === "dijkstra") body.ziel = Number(el("wb-ziel").value);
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
    el("wb-ziel").hidden = el("wb-ziel-titel").hidden = !withTarget;
    const withStart = algorithm() !== "kruskal";
    el("wb-start").hidden = el("wb-start-titel").hidden = !withStart;
  }

  function showVertices(count) {
    fillVertexChoice("wb-start", count, Number(el("wb-start").value || 0));
    fillVertexChoice("wb-ziel", count, Number(el("wb-ziel").value || count - 1));
    fillVertexChoice("wb-v", count, Number(el("wb-v").value || 0));
    fillVertexChoice("wb-w", count, Number(el("wb-w").value || 1));
  }

  // What changed in the result between two runs of the same call.
  function describeChange(before, now) {
    if (!before || before.call !== now.call) return "";
    const a = before.zusammenfassung;
    const b = now.zusammenfassung;
    if ("gewicht" in b) return a.gewicht === b.gewicht ? "Gewicht bleibt " + b.gewicht : "Gewicht " + a.gewicht + " → " + b.gewicht;
    if ("reihenfolge" in b) {
      const text = b.reihenfolge.join(" → ");
      return a.reihenfolge.join(" → ") === text ? "Reihenfolge bleibt " + text : "Reihenfolge jetzt " + text;
    }
    if (b.pfad === null) return a.pfad === null ? b.grund : "Jetzt: " + b.grund;
    const path = b.pfad.join(" → ");
    if (a.pfad !== null && a.pfad.join(" → ") === path) {
      return a.kosten === b.kosten ? "Pfad bleibt " + path : "Pfad bleibt " + path + ", Kosten " + a.kosten + " → " + b.kosten;
    }
    return "Pfad jetzt " + path + " (Kosten " + (a.pfad === null ? "" : a.kosten + " → ") + b.kosten + ")";
  }

  function show(answer, before) {
    el("wb-aenderung").textContent = describeChange(before, answer);
    frame.srcdoc = answer.seite;
    el("wb-rueckgaengig").disabled = earlier.length === 0;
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
    const answer = await ask("/api/lauf", Object.assign({graph: state.graph, datei: state.file,
                                                         positionen: state.positions}, chosenRun()));
    answer.call = call;
    const before = state.answer;
    state.answer = answer;
    state.positions = answer.positionen;
    show(answer, before);
  }

  async function showGraph(file, graph) {
    state = {file, graph, positions: null, answer: null};
    earlier.length = 0;
    showVertices(graph.knoten);
    await run();
  }

  async function openFile(file) {
    const answer = await ask("/api/oeffnen", {datei: file});
    el("wb-datei").value = answer.datei;
    el("wb-name").value = answer.datei;
    await showGraph(answer.datei, answer.graph);
    report(answer.datei + " geöffnet");
  }

  async function showFiles(chosen) {
    const files = (await ask("/api/dateien")).dateien;
    const choice = el("wb-datei");
    choice.textContent = "";
    for (const name of files) choice.add(new Option(name, name));
    if (chosen && files.includes(chosen)) choice.value = chosen;
    return files;
  }

  async function editEdge(action) {
    const body = {graph: state.graph, aktion: action, v: Number(el("wb-v").value), w: Number(el("wb-w").value)};
    if (action === "hinzufuegen") {
      const weight = el("wb-gewicht").value.trim();
      body.gewicht = /^-?\d+$/.test(weight) ? Number(weight) : weight;
    }
    const answer = await ask("/api/kante", body);
    report(answer.meldung);
    if (!answer.geaendert) return;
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
      const answer = await ask("/api/speichern", {graph: state.graph, datei: file, ueberschreiben: overwrite});
      state.file = file;
      report(answer.meldung);
      await showFiles(file);
    } catch (error) {
      if (error.status === 409 && !overwrite && window.confirm(error.message)) return save(true);
      throw error;
    }
  }

  async function downloadPage() {
    const page = await request("/api/seite", Object.assign({graph: state.graph, datei: state.file}, chosenRun()));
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
    const body = {saat: seed, knoten: field("wb-bknoten"), kanten: field("wb-bkanten"), von: field("wb-bvon"),
                  bis: field("wb-bbis"), gleich: el("wb-bgleich").checked};
    for (const name of ["knoten", "kanten", "von", "bis"]) {
      if (/^-?\d+$/.test(body[name])) body[name] = Number(body[name]);
    }
    const answer = await ask("/api/beispiel", body);
    const params = new URLSearchParams({schluessel: key, beispiel: String(seed), knoten: body.knoten,
                                        kanten: body.kanten, von: body.von, bis: body.bis,
                                        gleich: body.gleich ? "ja" : "nein"});
    history.replaceState(null, "", "?" + params.toString());
    practiseOnLoad = true;
    el("wb-name").value = answer.datei;
    await showGraph(answer.datei, answer.graph);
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

  el("wb-datei").addEventListener("change", reporting(() => openFile(el("wb-datei").value)));
  el("wb-verfahren").addEventListener("change", reporting(() => { showTarget(); return run(); }));
  el("wb-start").addEventListener("change", reporting(run));
  el("wb-ziel").addEventListener("change", reporting(run));
  el("wb-laufen").addEventListener("click", reporting(run));
  el("wb-loeschen").addEventListener("click", reporting(() => editEdge("loeschen")));
  el("wb-hinzufuegen").addEventListener("click", reporting(() => editEdge("hinzufuegen")));
  el("wb-rueckgaengig").addEventListener("click", undo);
  el("wb-speichern").addEventListener("click", reporting(() => save(false)));
  el("wb-seite").addEventListener("click", reporting(downloadPage));
  el("wb-neu").addEventListener("click", reporting(() => {
    const seed = new Uint32Array(1);
    crypto.getRandomValues(seed);
    return example(seed[0]);
  }));

  reporting(async () => {
    showTarget();
    const files = await showFiles();
    if (address.has("beispiel")) {
      for (const [name, id] of [["knoten", "wb-bknoten"], ["kanten", "wb-bkanten"], ["von", "wb-bvon"],
                                ["bis", "wb-bbis"]]) {
        if (address.has(name)) el(id).value = address.get(name);
      }
      el("wb-bgleich").checked = address.get("gleich") === "ja";
      const seed = address.get("beispiel");
      return example(/^\d+$/.test(seed) ? Number(seed) : seed);
    }
    if (files.length === 0) {
      report("Im Ordner ist keine Graphdatei; „Neues Beispiel“ macht eine");
      return undefined;
    }
    return openFile(files.includes("graph1.txt") ? "graph1.txt" : files[0]);
  })();
})();
