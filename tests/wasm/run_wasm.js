// The WebAssembly build under node: one job a line on standard input
// ({text, file, algorithm, start, target, svg}), one answer a line out
// (the --trace text, or with svg the page, or "!" and the reader's message).
//
//   node run_wasm.js kantenwerk-wasm.js < jobs > answers
"use strict";
const readline = require("readline");
const path = require("path");

require(path.resolve(process.argv[2]))().then(module => {
  const run = module.cwrap("kantenwerkRun", "string", ["string", "string", "string", "number", "number", "string"]);
  const lines = readline.createInterface({input: process.stdin, crlfDelay: Infinity});
  lines.on("line", line => {
    const job = JSON.parse(line);
    process.stdout.write(JSON.stringify(run(job.text, job.file, job.algorithm, job.start, job.target, job.svg)) + "\n");
  });
});
