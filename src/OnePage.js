// kantenwerk.html's side of the Werkbank's panel: the handler the server
// runs, built to WebAssembly (kantenwerkModule), answers here the same
// requests with the same answers; Graphviz is viz.js's. What the server does
// with its folder the page does with the files it was given: the three
// shipped ones, and what the user opens, drops or pastes. Saving downloads.
// The state (the graph, the call, the step, exercise mode, the example) is
// kept in the address's fragment, so nothing leaves the machine.
"use strict";
(function () {
  const el = id => document.getElementById(id);
  const files = new Map(Object.entries(window.kantenwerkFiles));  // name -> the file's text
  const graphs = new Map();  // name -> a graph from the address, both views as they were

  const ready = Promise.all([kantenwerkModule(), Viz.instance()]).then(([module, viz]) => {
    // The arguments drawingOf and layoutArguments hand dot and neato.
    module.kantenwerkLayout = (program, args, dot) => {
      const options = {engine: program, format: "svg", graphAttributes: {}};
      for (const arg of args) {
        let found;
        if (arg === "-Tsvg") continue;
        if (arg === "-n2" && program === "neato") options.engine = "nop2";
        else if ((found = /^-K(\w+)$/.exec(arg))) options.engine = found[1];
        else if ((found = /^-G(\w+)=(.*)$/.exec(arg))) options.graphAttributes[found[1]] = found[2];
        else throw new Error("unbekanntes Argument " + arg);
      }
      return viz.renderString(dot, options);
    };
    const handle = module.cwrap("kantenwerkHandle", "number", ["string", "string", "string"]);
    const body = module.cwrap("kantenwerkBody", "string", []);
    return (method, path, request) => {
      const status = handle(method, path, request === undefined ? "" : JSON.stringify(request));
      return {status, text: body()};
    };
  });

  const answer = (status, value) => ({status, text: JSON.stringify(value)});
  const refused = (status, error) => answer(status, {error});

  function download(name, text, type) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], {type}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
  }

  // ---- The address's fragment ------------------------------------------------

  // What the fragment holds: g (the graph, both views, as JSON), file,
  // algorithm, start, target, step, practice, and an example's numbers.
  const encode = text => btoa(String.fromCharCode(...new TextEncoder().encode(text)))
    .replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  const decode = text => new TextDecoder("utf-8", {fatal: true}).decode(
    Uint8Array.from(atob(text.replace(/-/g, "+").replace(/_/g, "/")), c => c.charCodeAt(0)));

  let lastRun = null;  // the body of the last /api/run
  let example = null;  // the numbers of the example shown
  let restoring = null;  // step and exercise mode still to be set in the frame
  let fragmentProblem = "";

  function readFragment() {
    const fields = new URLSearchParams(location.hash.slice(1));
    if (!location.hash.slice(1)) return new URLSearchParams();
    try {
      const known = ["g", "file", "algorithm", "start", "target", "step", "practice", "example", "vertices", "edges",
                     "low", "high", "equal"];
      for (const name of fields.keys()) if (!known.includes(name)) throw new Error("unbekanntes Feld „" + name + "“");
      const address = new URLSearchParams();
      if (fields.has("example")) {
        for (const name of ["example", "vertices", "edges", "low", "high", "equal"]) {
          if (fields.has(name)) address.set(name, fields.get(name));
        }
      } else if (fields.has("g")) {
        const graph = JSON.parse(decode(fields.get("g")));
        if (typeof graph !== "object" || graph === null || !Number.isInteger(graph.vertices)) {
          throw new Error("kein Graph");
        }
        const file = fields.get("file") || "adresse.txt";
        graphs.set(file, graph);
        address.set("file", file);
      }
      const algorithm = fields.get("algorithm");
      if (algorithm !== null) {
        if (![...el("wb-algorithm").options].some(option => option.value === algorithm)) {
          throw new Error("unbekanntes Verfahren „" + algorithm + "“");
        }
        el("wb-algorithm").value = algorithm;
      }
      for (const name of ["start", "target"]) {
        const value = fields.get(name);
        if (value === null) continue;
        if (!/^\d+$/.test(value)) throw new Error("„" + name + "“ ist keine Knotennummer");
        // The panel keeps a vertex chosen before when the graph has it.
        const choice = el("wb-" + name);
        choice.add(new Option(value, value));
        choice.value = value;
      }
      const step = fields.get("step");
      if (step !== null && !/^\d+$/.test(step)) throw new Error("„step“ ist keine Schrittnummer");
      restoring = {step: step === null ? null : Number(step), practice: fields.get("practice") === "1"};
      return address;
    } catch (error) {
      graphs.clear();
      restoring = null;
      fragmentProblem = "Die Adresse ließ sich nicht lesen (" + error.message + "); geöffnet ist der Anfang.";
      for (const name of ["start", "target"]) el("wb-" + name).textContent = "";
      el("wb-algorithm").value = "prim";
      return new URLSearchParams();
    }
  }

  // The frame's own fragment says the step and exercise mode: #schritt-3,
  // #ueben-schritt-3. The frame is of no origin: it tells its fragment.
  let frameHash = "";
  function frameState() {
    const found = /^#(ueben)?(?:-?schritt-(\d+))?$/.exec(frameHash);
    return found ? {step: found[2] || null, practice: Boolean(found[1])} : {step: null, practice: false};
  }

  function writeFragment() {
    if (!lastRun) return;
    const fields = new URLSearchParams();
    if (example) {
      for (const [name, value] of Object.entries(example)) fields.set(name, String(value));
    } else {
      fields.set("g", encode(JSON.stringify(lastRun.graph)));
      fields.set("file", lastRun.file);
    }
    fields.set("algorithm", lastRun.algorithm);
    if (lastRun.algorithm !== "kruskal") fields.set("start", String(lastRun.start));
    if (lastRun.algorithm === "dijkstra") fields.set("target", String(lastRun.target));
    const shown = frameState();
    if (shown.step !== null) fields.set("step", shown.step);
    if (shown.practice) fields.set("practice", "1");
    const hash = "#" + fields.toString();
    if (location.hash !== hash) history.replaceState(null, "", hash);
  }

  const protocol = "kantenwerk-werkbank-1";
  window.addEventListener("message", event => {
    const frame = el("wb-page-frame").contentWindow;
    const m = event.data;
    if (event.source !== frame || !m || typeof m !== "object" || m.protocol !== protocol) return;
    if (m.kind === "ready") {
      frameHash = "";
      if (restoring) {
        const wanted = restoring;
        restoring = null;
        if (wanted.step !== null || wanted.practice) {
          const hash = "#" + (wanted.practice ? "ueben" : "") + (wanted.step !== null ? "-schritt-" + wanted.step : "");
          frame.postMessage({protocol, kind: "go", hash: hash.replace("#-", "#")}, "*");
        }
      }
      writeFragment();
    } else if (m.kind === "place" && typeof m.hash === "string") {
      frameHash = m.hash;
      writeFragment();
    }
  });

  // ---- The transport -----------------------------------------------------------

  // A name as the reader's answer showed it (<U+202E> for what reads as other
  // text); the built-in names show as they are.
  const shownNames = new Map();
  const shownName = name => shownNames.get(name) || name;

  async function send(path, body) {
    const handle = await ready;
    if (path === "/api/files") {
      const names = [...new Set([...files.keys(), ...graphs.keys()])].sort();
      return answer(200, {files: names, shown: names.map(shownName)});
    }
    if (path === "/api/open") {
      if (graphs.has(body.file)) {
        return answer(200, {file: body.file, shown: shownName(body.file), graph: graphs.get(body.file)});
      }
      if (!files.has(body.file)) return refused(404, body.file + ": keine Datei in dieser Seite");
      example = null;
      const read = handle("POST", "/api/read", {file: body.file, text: files.get(body.file)});
      if (read.status === 200) shownNames.set(body.file, JSON.parse(read.text).shown);
      return read;
    }
    if (path === "/api/save") {
      const saved = handle("POST", "/api/text", {graph: body.graph, file: body.file});
      if (saved.status !== 200) return saved;
      const text = JSON.parse(saved.text);
      download(body.file, text.text, "text/plain");
      files.set(body.file, text.text);
      graphs.set(body.file, body.graph);
      return answer(200, {message: text.message, file: text.file});
    }
    if (path === "/api/example") {
      const made = handle("POST", path, body);
      if (made.status === 200) {
        example = {example: body.seed, vertices: body.vertices, edges: body.edges, low: body.low, high: body.high,
                   equal: body.equal ? "yes" : "no"};
      }
      return made;
    }
    const answered = handle("POST", path, body);
    if (path === "/api/run" && answered.status === 200) lastRun = body;
    if (path === "/api/edge" && answered.status === 200 && JSON.parse(answered.text).changed) example = null;
    return answered;
  }

  const address = readFragment();
  window.kantenwerkInPage = {
    address,
    send,
    keep() { /* the fragment follows every run */ }
  };

  // ---- Files from disk, dropped or pasted ------------------------------------

  function offer(name, text) {
    files.set(name, text);
    graphs.delete(name);
    const choice = el("wb-file");
    if (![...choice.options].some(option => option.value === name)) choice.add(new Option(name, name));
    choice.value = name;
    choice.dispatchEvent(new Event("change"));
  }

  async function openDiskFile(file) {
    if (file) offer(file.name, await file.text());
  }

  el("op-open").addEventListener("change", () => openDiskFile(el("op-open").files[0]));
  el("op-paste-open").addEventListener("click", () => {
    const name = el("op-paste-name").value.trim() || "eingefügt.txt";
    offer(name, el("op-paste").value);
  });
  document.addEventListener("dragover", event => event.preventDefault());
  document.addEventListener("drop", event => {
    event.preventDefault();
    openDiskFile(event.dataTransfer.files[0]);
  });

  if (fragmentProblem) {
    // After the panel's own first message.
    ready.then(() => setTimeout(() => { el("op-address").textContent = fragmentProblem; }, 0));
  }
})();
