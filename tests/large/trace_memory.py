#!/usr/bin/env python3
"""--trace writes its steps as they happen: on a graph of 10^4 vertices and
10^5 edges each algorithm's peak memory stays within a small multiple of
what --dot needs for the same graph (reading it and writing it out), the
graph's own share. A trace held whole until the end needs over ten times
that. Peak resident sizes from wait4, as /usr/bin/time -f %M reports them;
a ratio in one run, no time.

Usage: trace_memory.py KANTENWERK WORKDIR"""
import os
import random
import subprocess
import sys

kantenwerk, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
path = os.path.join(work, "trace-memory.txt")

# Written line by line: the test's own memory is inherited by each child's
# peak up to its exec, so it stays small.
V, E = 10000, 100000
r = random.Random(1)
with open(path, "w") as f:
    f.write(f"{V}\n{E}\n")
    for k in range(1, V):
        f.write(f"{k} {r.randrange(k)} {r.randint(1, 1000)}\n")
    for _ in range(E - V + 1):
        f.write(f"{r.randrange(V)} {r.randrange(V)} {r.randint(1, 1000)}\n")


def peak_kib(args):
    child = subprocess.Popen([kantenwerk] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"kantenwerk {' '.join(args)} ended with {status}")
    return usage.ru_maxrss


graph = peak_kib(["--dot", path])
failed = False
for call in (["prim", "0"], ["kruskal"], ["dijkstra", "0", "1"], ["dfs", "0"]):
    trace = peak_kib(["--trace", path] + call)
    ratio = trace / graph
    print(f"--trace {' '.join(call)}: {trace} KiB, {ratio:.1f} times --dot's {graph} KiB")
    # Streamed: 1.1 to 1.8 times; held whole, Prim's trace is 395 MB.
    if ratio > 3:
        print("  the trace is held in memory, not streamed")
        failed = True
os.remove(path)
sys.exit(1 if failed else 0)
