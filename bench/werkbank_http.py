#!/usr/bin/python3
"""The Werkbank over a real socket, for bench/run.sh: one kept-alive
connection asks RUNS times for the first page of graph1.txt (the run with
dot's layout) and for an edit; prints the medians in ms, one per line:
"run MS" and "edit MS".

    werkbank_http.py PROGRAM DATA_DIR RUNS
"""
import http.client
import json
import os
import re
import signal
import subprocess
import sys
import time

program, data_dir, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
server = subprocess.Popen([program, "--werkbank", data_dir], stdout=subprocess.PIPE, text=True)
try:
    line = server.stdout.readline()
    m = re.fullmatch(r"Werkbank: http://127\.0\.0\.1:(\d+)/\?key=([0-9a-f]{64})  \(Strg-C beendet\)\n", line)
    if not m:
        sys.exit(f"werkbank_http.py: the server printed {line!r}")
    port, key = int(m.group(1)), m.group(2)
    with open(os.path.join(data_dir, "graph1.txt")) as f:
        numbers = f.read().split()
    V, E = int(numbers[0]), int(numbers[1])
    edges = [[int(numbers[2 + 3 * k]), int(numbers[3 + 3 * k]), int(numbers[4 + 3 * k])] for k in range(E)]
    graph = {"vertices": V, "undirected": edges, "directed": edges}
    asks = {
        "run": ("/api/run", {"graph": graph, "algorithm": "prim", "start": 0, "file": "graph1.txt"}),
        "edit": ("/api/edge", {"graph": graph, "action": "delete", "v": 0, "w": 3}),
    }
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    times = {name: [] for name in asks}
    for _ in range(runs):
        for name, (path, body) in asks.items():
            data = json.dumps(body)
            begun = time.perf_counter()
            connection.request("POST", f"{path}?key={key}", body=data,
                               headers={"Content-Type": "application/json"})
            answer = connection.getresponse()
            answer.read()
            times[name].append(time.perf_counter() - begun)
            if answer.status != 200:
                sys.exit(f"werkbank_http.py: {path} answered {answer.status}")
    connection.close()
    for name, values in times.items():
        values.sort()
        print(name, f"{values[len(values) // 2] * 1000:.2f}")
finally:
    server.send_signal(signal.SIGINT)
    server.wait(timeout=30)
