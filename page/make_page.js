// Makes kantenwerk.html: the Werkbank's own page, as its handler serves it
// (taken from the WebAssembly build itself), with the panel's additions of
// OnePage.html/.css/.js, the three shipped graph files, viz.js and the
// program's WebAssembly, all inside the one file.
//
//   node make_page.js kantenwerk-wasm.js viz-global.js SOURCE_FOLDER OUTPUT
"use strict";
const fs = require("fs");
const path = require("path");

const [wasmScript, vizScript, root, output] = process.argv.slice(2);
const read = file => fs.readFileSync(file, "utf8");

// Inside <script>, only "</script" and "<!--" could end or bend it.
function scriptOf(text, name) {
  if (/<\/script|<!--/i.test(text)) throw new Error(name + " holds </script or <!--");
  return "<script>\n" + text + "\n</script>\n";
}

function replaceOnce(text, mark, by) {
  const at = text.indexOf(mark);
  if (at < 0 || text.indexOf(mark, at + 1) >= 0) throw new Error("the Werkbank's page holds " + mark + " not once");
  return text.slice(0, at) + by + text.slice(at + mark.length);
}

require(path.resolve(wasmScript))().then(module => {
  const handle = module.cwrap("kantenwerkHandle", "number", ["string", "string", "string"]);
  const body = module.cwrap("kantenwerkBody", "string", []);
  if (handle("GET", "/", "") !== 200) throw new Error("the handler gave no panel: " + body());
  let page = body();

  const files = {};
  for (const name of ["graph1.txt", "graph2.txt", "graph3.txt"]) files[name] = read(path.join(root, "data", name));
  const vizVersion = JSON.parse(read(path.join(path.dirname(vizScript), "..", "package.json"))).version;
  const graphvizVersion = /graphvizVersion\s*=\s*"([^"]+)"/.exec(read(vizScript));

  page = replaceOnce(page, "<title>Werkbank – kantenwerk</title>", "<title>kantenwerk – die Werkbank in einer Datei</title>");
  page = replaceOnce(page, "</head>", "<style>\n" + read(path.join(root, "src", "OnePage.css")) + "</style>\n</head>");
  page = replaceOnce(page, "<h1>Werkbank</h1>\n", "<h1>Werkbank</h1>\n" + read(path.join(root, "src", "OnePage.html")));
  // The server's own save writes into its folder; here it is a download.
  page = replaceOnce(page, ">Speichern unter</button>", ">Graphdatei speichern</button>");
  const about = "<p class=\"op-about\">kantenwerk als eine Datei: läuft ohne Server und ohne Netz im Browser. " +
    "Enthält Graphviz " + (graphvizVersion ? graphvizVersion[1] + " " : "") + "(Eclipse Public License 1.0) " +
    "und Expat (MIT) über Viz.js " + vizVersion + " von Michael Daines (MIT-Lizenz), und mit emscripten gebaute " +
    "Teile von LLVMs libc++ und musl (MIT-Lizenz).</p>\n";
  page = replaceOnce(page, "</header>", about + "</header>");

  const scripts =
    scriptOf("window.kantenwerkFiles = " + JSON.stringify(files).replace(/</g, "\\u003c") + ";", "the files") +
    scriptOf(read(vizScript), "viz.js") +
    scriptOf(read(wasmScript), "the WebAssembly build") +
    scriptOf(read(path.join(root, "src", "OnePage.js")), "OnePage.js");
  const panelScript = page.lastIndexOf("<script>\n");
  page = page.slice(0, panelScript) + scripts + page.slice(panelScript);
  fs.writeFileSync(output + ".part", page);
  fs.renameSync(output + ".part", output);
}).catch(error => {
  console.error("make_page.js: " + error.message);
  process.exit(1);
});
