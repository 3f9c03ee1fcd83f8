#!/usr/bin/python3
"""The WebAssembly build of kantenwerk.html against the program itself: on
random graphs of every kind the tests generate (compare_traces.py's: ties,
loops, parallel edges, negative and extreme weights, disconnected, past the
keyed search's bound), each algorithm's --trace text, and --html's page
with the program's own drawing put in, byte for byte; files the reader
refuses get the same message.

    compare_wasm.py PROGRAM KANTENWERK_WASM_JS WORKDIR TRACE_GRAPHS PAGE_GRAPHS [FIRST_SEED]
"""
import json
import os
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "scripts"))
from compare_traces import graph, calls  # noqa: E402

program, wasm, work = sys.argv[1], sys.argv[2], sys.argv[3]
traces, pages = int(sys.argv[4]), int(sys.argv[5])
first = int(sys.argv[6]) if len(sys.argv) > 6 else 0
os.makedirs(work, exist_ok=True)
node = os.environ.get("KANTENWERK_NODE", "node")

DRAWING = '<div class="drawing" id="drawing"'


def drawing_of(page):
    at = page.index("<svg", page.index(DRAWING))
    # Graphviz's drawing holds no svg inside it; the page puts a line break after it.
    return page[at:page.index("</svg>", at) + len("</svg>\n")]


def native(seed, page):
    """The program's answers for one graph: (job, expected) for each call."""
    V, text, kind = graph(seed)
    path = os.path.join(work, "g%d.txt" % seed)
    with open(path, "w") as f:
        f.write(text)
    pairs = []
    for call in calls(V, random.Random(seed + 7), kind):
        job = {"text": text, "file": path, "algorithm": call[0], "start": int(call[1]) if len(call) > 1 else -1,
               "target": int(call[2]) if len(call) > 2 else -1, "svg": None}
        if page:
            out = os.path.join(work, "p%d-%s.html" % (seed, call[0]))
            done = subprocess.run([program, "--html", path] + call + ["-o", out], capture_output=True)
            if done.returncode == 0:
                with open(out, encoding="utf-8") as f:
                    expected = f.read()
                os.remove(out)
                job["svg"] = drawing_of(expected)
            else:
                expected = done.stderr.decode()
        else:
            done = subprocess.run([program, "--trace", path] + call, capture_output=True)
            expected = done.stdout.decode() if done.returncode == 0 else done.stderr.decode()
        pairs.append((seed, call, done.returncode, job, expected))
    os.remove(path)
    return pairs


# Files the reader refuses, each with its own message.
REFUSED = ["x\n", "-1\n", "3\n2\n0 1 1\n", "2\n1\n0 7 1\n", "2\n1\n0 1 1e999\n", "99999999999\n"]


def refused(number):
    path = os.path.join(work, "r%d.txt" % number)
    with open(path, "w") as f:
        f.write(REFUSED[number])
    done = subprocess.run([program, "--trace", path, "kruskal"], capture_output=True)
    os.remove(path)
    job = {"text": REFUSED[number], "file": path, "algorithm": "kruskal", "start": -1, "target": -1, "svg": None}
    return ("refused %d" % number, ["kruskal"], done.returncode, job,
            done.stdout.decode() if done.returncode == 0 else done.stderr.decode())


pairs = [refused(number) for number in range(len(REFUSED))]
with ThreadPoolExecutor(4) as pool:
    pairs += [p for r in pool.map(lambda s: native(s, False), range(first, first + traces)) for p in r]
    pairs += [p for r in pool.map(lambda s: native(100000 + s, True), range(first, first + pages)) for p in r]

jobs = "".join(json.dumps(job) + "\n" for _, _, _, job, _ in pairs)
done = subprocess.run([node, os.path.join(here, "run_wasm.js"), wasm], input=jobs, capture_output=True, text=True)
answers = [json.loads(line) for line in done.stdout.splitlines()]
if done.returncode != 0 or len(answers) != len(pairs):
    sys.exit("compare_wasm.py: node gave %d answers for %d jobs (status %d): %s"
             % (len(answers), len(pairs), done.returncode, done.stderr.strip()[-500:]))

bad = []
for (seed, call, status, job, expected), answer in zip(pairs, answers):
    if status == 0:
        same = answer == expected
    else:
        # The program says "kantenwerk: FILE: reason"; the build the reason.
        same = status == 1 and answer == "!" + expected[len("kantenwerk: " + job["file"] + ": "):].rstrip("\n")
    if not same:
        bad.append((seed, "html" if job["svg"] is not None else "trace", call, status))
refusals = sum(1 for p in pairs if p[2] != 0)
for b in bad[:20]:
    print("DIFFERENT", b)
print("compared %d graphs' traces and %d graphs' pages (5 calls each; %d refused files): %d different"
      % (traces, pages, refusals, len(bad)))
sys.exit(1 if bad else 0)
