#!/usr/bin/python3
"""The Werkbank's server under load and killed while saving.

    server_load.py PROGRAM DATA_DIR [SECONDS]

Load: 50 clients at once for SECONDS (default 3) ask for the file list, an
edit, a run and, without the secret, for anything; every answer must be the
one a single client gets, and no connection is reset; a second server on the same port says it is
taken. Fault: the server is killed with SIGKILL at random
moments while clients keep overwriting one file with either of two graphs;
the file must then hold one of the two, byte for byte, never a part.
"""
import http.client
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from graph_json import graph_of  # noqa: E402

program, data_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 3.0
failures = []
lock = threading.Lock()


def fail(message):
    with lock:
        if len(failures) < 20:
            print("FAIL:", message)
        failures.append(message)


def start(folder):
    server = subprocess.Popen([program, "--werkbank", folder], stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    m = re.fullmatch(r"Werkbank: http://127\.0\.0\.1:(\d+)/\?key=([0-9a-f]{64})  \(Strg-C beendet\)\n", line)
    if not m:
        server.kill()
        sys.exit(f"server_load.py: the server printed {line!r}")
    return server, int(m.group(1)), m.group(2)


def ask(port, key, method, path, body=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    try:
        data = None if body is None else json.dumps(body)
        connection.request(method, f"{path}?key={key}", body=data,
                           headers={"Content-Type": "application/json"} if data else {})
        answer = connection.getresponse()
        return answer.status, answer.read()
    finally:
        connection.close()


def load():
    folder = tempfile.mkdtemp(prefix="kantenwerk-werkbank-load-")
    for name in ("graph1.txt", "graph2.txt", "graph3.txt"):
        shutil.copy(os.path.join(data_dir, name), folder)
    server, port, key = start(folder)
    try:
        graph = graph_of(os.path.join(folder, "graph1.txt"))
        run = {"graph": graph, "algorithm": "dijkstra", "start": 0, "target": 6, "file": "graph1.txt"}
        edit = {"graph": graph, "action": "delete", "v": 0, "w": 3}
        # What one client alone gets.
        expected = {
            "files": ask(port, key, "GET", "/api/files"),
            "run": ask(port, key, "POST", "/api/run", run),
            "edit": ask(port, key, "POST", "/api/edge", edit),
            "foreign": ask(port, "0" * 64, "GET", "/api/files"),
        }
        if expected["run"][0] != 200 or expected["edit"][0] != 200 or expected["foreign"][0] != 403:
            sys.exit(f"server_load.py: a single client gets {[(k, v[0]) for k, v in expected.items()]}")
        done = [0] * 50
        took = []
        deadline = time.monotonic() + seconds

        def client(number):
            rng = random.Random(number)
            while time.monotonic() < deadline:
                kind = rng.choice(sorted(expected))
                begun = time.monotonic()
                try:
                    if kind == "files":
                        answer = ask(port, key, "GET", "/api/files")
                    elif kind == "run":
                        answer = ask(port, key, "POST", "/api/run", run)
                    elif kind == "edit":
                        answer = ask(port, key, "POST", "/api/edge", edit)
                    else:
                        answer = ask(port, "0" * 64, "GET", "/api/files")
                except OSError as e:  # a reset: the listen queue overflowed, or the server broke
                    fail(f"client {number}: {kind}: {e!r}")
                    continue
                with lock:
                    took.append(time.monotonic() - begun)
                if answer != expected[kind]:
                    fail(f"client {number}: {kind} answered {answer[0]} {answer[1][:80]!r}")
                done[number] += 1

        threads = [threading.Thread(target=client, args=(k,)) for k in range(50)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        if min(done) == 0:
            fail(f"some clients got no answer at all: {done}")
        took.sort()
        print(f"load: {sum(done)} answers to 50 clients in {seconds} s, each on a new connection; "
              f"p50 {took[len(took) // 2] * 1000:.1f} ms, p95 {took[len(took) * 95 // 100] * 1000:.1f} ms")
        # A second Werkbank on the same port says so and ends.
        second = subprocess.run([program, "--werkbank", folder, "--port", str(port)], capture_output=True, text=True,
                                timeout=30)
        if second.returncode != 1 or second.stderr != f"kantenwerk: Port {port} auf 127.0.0.1 ist belegt oder gesperrt\n":
            fail(f"a second server on port {port}: status {second.returncode}, {second.stderr!r}")
    finally:
        server.send_signal(signal.SIGINT)
        status = server.wait(timeout=30)
        if status != 0:
            fail(f"the server ended on Ctrl-C with status {status}")
        shutil.rmtree(folder)


def text_of(graph):
    edges = graph["undirected"]
    return f"{graph['vertices']}\n{len(edges)}\n" + "".join(f"{v} {w} {x}\n" for v, w, x in edges)


def killed_while_saving(rounds=8):
    rng = random.Random(26)
    big = [{"vertices": 500, "undirected": edges, "directed": edges}
           for edges in ([[k % 500, (k * 7 + 1) % 500, k] for k in range(1000)],
                         [[k % 500, (k * 3 + 2) % 500, 100000 + k] for k in range(1000)])]
    texts = [text_of(g).encode() for g in big]
    for round_number in range(rounds):
        folder = tempfile.mkdtemp(prefix="kantenwerk-werkbank-kill-")
        target = os.path.join(folder, "gross.txt")
        with open(target, "wb") as f:
            f.write(texts[0])
        server, port, key = start(folder)
        stop = threading.Event()

        def saver(which):
            while not stop.is_set():
                try:
                    ask(port, key, "POST", "/api/save",
                        {"graph": big[which], "file": "gross.txt", "overwrite": True})
                except OSError:
                    return  # the server is gone

        threads = [threading.Thread(target=saver, args=(k % 2,)) for k in range(4)]
        for t in threads:
            t.start()
        time.sleep(rng.uniform(0.05, 0.5))
        server.kill()
        server.wait()
        stop.set()
        for t in threads:
            t.join()
        with open(target, "rb") as f:
            left = f.read()
        if left not in texts:
            fail(f"round {round_number}: killed during a save, gross.txt holds {len(left)} bytes of neither graph")
        shutil.rmtree(folder)
    print(f"fault: {rounds} kills during saves, the file whole each time")


load()
killed_while_saving()
if failures:
    sys.exit(f"server_load.py: {len(failures)} failures")
print("server_load.py: all checks passed")
