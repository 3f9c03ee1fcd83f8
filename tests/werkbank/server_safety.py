#!/usr/bin/python3
"""The Werkbank's server against other users of the machine and bad clients.

    server_safety.py PROGRAM DATA_DIR quick|slow

quick: the port taken on 127.0.0.1 or [::1] before the start, and neither
takeable after it; the server's own refusals (repeated Host, Origin,
Content-Length, no JSON, Transfer-Encoding, a false Content-Length, a
stranger's body never waited for), each with the security headers;
keep-alive and pipelining; stale temporary files of killed saves removed
at start, nothing else; Graphviz's children hold none of the server's
sockets.
slow: clients that send a byte at a time and hundreds of idle connections
hold no worker: a legitimate request still answers (within a bound far
below the 10 s a held worker would take), and the slow ones are closed.
"""
import errno
import json
import os
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from graph_json import graph_of  # noqa: E402

program, data_dir, group = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
failures = []

# The routes and query key this test uses, in one place.
FILES = "/api/files"
RUN = "/api/run"
KEY = "key"
SECURITY_HEADERS = ("cache-control", "referrer-policy", "x-content-type-options", "content-security-policy")
# Far below the 10 s a worker held by a slow client would make a request wait.
ANSWER_BOUND = 5.0


def fail(message):
    print("FAIL:", message)
    failures.append(message)


def start(folder, *extra, env=None):
    server = subprocess.Popen([program, "--werkbank", folder, *extra], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, env=env)
    line = server.stdout.readline()
    m = re.fullmatch(r"Werkbank: http://127\.0\.0\.1:(\d+)/\?key=([0-9a-f]{64})  \(Strg-C beendet\)\n", line)
    if not m:
        server.kill()
        sys.exit(f"server_safety.py: the server printed {line!r}, {server.stderr.read()!r}")
    return server, int(m.group(1)), m.group(2)


def stop(server):
    server.send_signal(signal.SIGINT)
    if server.wait(timeout=30) != 0:
        fail(f"the server ended on Ctrl-C with status {server.returncode}")


def connect(port, family=socket.AF_INET, timeout=ANSWER_BOUND):
    address = ("127.0.0.1", port) if family == socket.AF_INET else ("::1", port)
    s = socket.socket(family, socket.SOCK_STREAM)
    s.settimeout(timeout)
    s.connect(address)
    return s


def read_answer(s, data=b""):
    """One answer, from what is already read and then the socket: (status, headers in lower case, body,
    the bytes after it); None when the connection ends first."""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, _, rest = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1])
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "0"))
    while len(rest) < length:
        chunk = s.recv(65536)
        if not chunk:
            break
        rest += chunk
    return status, headers, rest[:length], rest[length:]


def raw(port, data, family=socket.AF_INET):
    s = connect(port, family)
    try:
        s.sendall(data)
        answer = read_answer(s)
        return None if answer is None else answer[:3]
    finally:
        s.close()


def request_bytes(method, path, headers, body=b""):
    lines = [f"{method} {path} HTTP/1.1"] + [f"{name}: {value}" for name, value in headers]
    return ("\r\n".join(lines) + "\r\n\r\n").encode() + body


def folder_with_graph():
    folder = tempfile.mkdtemp(prefix="kantenwerk-werkbank-safety-")
    shutil.copy(os.path.join(data_dir, "graph1.txt"), folder)
    return folder


def ipv6_loopback():
    try:
        with socket.socket(socket.AF_INET6) as v6:
            v6.bind(("::1", 0))
        return True
    except OSError:
        return False


# Without an IPv6 loopback the server binds 127.0.0.1 alone, and nobody can
# take [::1]: then only the 127.0.0.1 checks run.
HAVE_V6 = ipv6_loopback()


def free_port():
    """A port free on both loopback addresses, left free."""
    for _ in range(100):
        with socket.socket(socket.AF_INET) as v4:
            v4.bind(("127.0.0.1", 0))
            port = v4.getsockname()[1]
            if not HAVE_V6:
                return port
            try:
                with socket.socket(socket.AF_INET6) as v6:
                    v6.bind(("::1", port))
                    return port
            except OSError:
                continue
    sys.exit("server_safety.py: no port free on both loopback addresses")


def addresses():
    folder = folder_with_graph()
    try:
        # Another program holds the port on one address: the server does not
        # start, prints no address with a secret, and the other program
        # receives no connection.
        for family, host, shown in ((socket.AF_INET6, "::1", "[::1]"), (socket.AF_INET, "127.0.0.1", "127.0.0.1")):
            if family == socket.AF_INET6 and not HAVE_V6:
                print("addresses: no IPv6 loopback here, only 127.0.0.1 is checked")
                continue
            port = free_port()
            thief = socket.socket(family, socket.SOCK_STREAM)
            thief.bind((host, port))
            thief.listen(8)
            thief.setblocking(False)
            try:
                run = subprocess.run([program, "--werkbank", folder, "--port", str(port)], capture_output=True,
                                     text=True, timeout=10)
            except subprocess.TimeoutExpired as e:
                run = subprocess.CompletedProcess(e.cmd, "still running", e.stdout or "", e.stderr or "")
            expected = f"kantenwerk: Port {port} auf {shown} ist belegt oder gesperrt\n"
            if run.returncode != 1 or run.stderr != expected or run.stdout != "":
                fail(f"{shown}:{port} taken before the start: status {run.returncode}, {run.stdout!r}, {run.stderr!r}")
            try:
                thief.accept()
                fail(f"the program on {shown}:{port} received a connection")
            except BlockingIOError:
                pass
            thief.close()

        # Started, on a given and on a free port: neither address can be taken,
        # and localhost over [::1] is this server.
        for extra in ([], ["--port", str(free_port())]):
            server, port, key = start(folder, *extra)
            try:
                for family, host in ((socket.AF_INET6, "::1"), (socket.AF_INET, "127.0.0.1")):
                    if family == socket.AF_INET6 and not HAVE_V6:
                        continue
                    with socket.socket(family, socket.SOCK_STREAM) as thief:
                        try:
                            thief.bind((host, port))
                            fail(f"another program could bind {host} port {port} while the server runs")
                        except OSError as e:
                            if e.errno != errno.EADDRINUSE:
                                fail(f"binding {host} port {port}: {e}")
                try:
                    answer = raw(port, request_bytes("GET", f"{FILES}?{KEY}={key}", [("Host", f"localhost:{port}")]),
                                 socket.AF_INET6 if HAVE_V6 else socket.AF_INET)
                except OSError as e:
                    answer = (str(e),)
                if answer is None or answer[0] != 200:
                    fail(f"localhost:{port} over [::1] answered {answer and answer[:2]}")
            finally:
                stop(server)
    finally:
        shutil.rmtree(folder)
    print("addresses: both taken or neither")


def refusals():
    folder = folder_with_graph()
    server, port, key = start(folder)
    host = ("Host", f"127.0.0.1:{port}")
    own = f"http://127.0.0.1:{port}"
    body = json.dumps({"graph": graph_of(os.path.join(folder, "graph1.txt")), "algorithm": "bfs", "start": 0,
                       "file": "graph1.txt"}).encode()
    length = ("Content-Length", str(len(body)))
    json_type = ("Content-Type", "application/json")
    run = f"{RUN}?{KEY}={key}"
    cases = [
        ("repeated Host", request_bytes("GET", f"{FILES}?{KEY}={key}", [host, ("Host", "evil.example")]), 400),
        ("repeated Host, other case", request_bytes("GET", f"{FILES}?{KEY}={key}", [host, ("hOST", host[1])]), 400),
        ("repeated Origin", request_bytes("POST", run, [host, ("Origin", own), ("Origin", "http://evil.example"),
                                                        json_type, length], body), 400),
        ("repeated Content-Length", request_bytes("POST", run, [host, json_type, length, length], body), 400),
        ("text/plain", request_bytes("POST", run, [host, ("Content-Type", "text/plain"), length], body), 415),
        ("no Content-Type", request_bytes("POST", run, [host, length], body), 415),
        ("Transfer-Encoding", request_bytes("POST", run, [host, json_type, ("Transfer-Encoding", "chunked")],
                                            b"5\r\n{}{}{\r\n0\r\n\r\n"), 501),
        # The body is never sent: the answer must not wait for it.
        ("false Content-Length", request_bytes("POST", run, [host, json_type, ("Content-Length", "1000000000000")]),
         413),
        ("stranger with a body to come", request_bytes("POST", f"{RUN}?{KEY}={'0' * 64}",
                                                       [host, json_type, ("Content-Length", "500000")]), 403),
        ("no path", request_bytes("GET", f"http://127.0.0.1:{port}{FILES}?{KEY}={key}", [host]), 400),
        ("bad request line", b"GET /\r\n\r\n", 400),
        ("lone LF in a header", request_bytes("GET", f"{FILES}?{KEY}={key}", [host, ("X-A", "1\nHost: x")]), 400),
        ("head too long", request_bytes("GET", f"{FILES}?{KEY}={key}", [host, ("X-A", "a" * 40000)]), 431),
        ("JSON, with a charset", request_bytes("POST", run, [host, ("Content-Type", "Application/JSON; charset=utf-8"),
                                                             length], body), 200),
    ]
    try:
        for name, data, status in cases:
            try:
                answer = raw(port, data)
            except (socket.timeout, ConnectionResetError) as e:
                fail(f"{name}: no answer within {ANSWER_BOUND} s ({e!r})")
                continue
            if answer is None or answer[0] != status:
                fail(f"{name}: expected {status}, got {answer and (answer[0], answer[2][:100])}")
                continue
            missing = [h for h in SECURITY_HEADERS if h not in answer[1]]
            if missing:
                fail(f"{name}: the answer lacks {missing}")
            if status != 200 and "error" not in json.loads(answer[2]):
                fail(f"{name}: the answer names no reason: {answer[2]!r}")

        # Keep-alive, and two requests in one write: two answers, in order.
        s = connect(port)
        get = request_bytes("GET", f"{FILES}?{KEY}={key}", [host])
        post = request_bytes("POST", run, [host, json_type, length], body)
        s.sendall(get + post)
        first = read_answer(s)
        second = None if first is None else read_answer(s, first[3])
        for k in range(3):
            s.sendall(get)
            again = read_answer(s)
            if again is None or again[0] != 200:
                fail(f"keep-alive request {k + 3} answered {again and again[0]}")
        s.close()
        if first is None or first[0] != 200 or second is None or second[0] != 200 or b'"result"' not in second[2]:
            fail(f"pipelined: {first and first[0]}, {second and (second[0], second[2][:80])}")
    finally:
        stop(server)
        shutil.rmtree(folder)
    print(f"refusals: {len(cases)} cases, keep-alive and pipelining")


def stale_temporaries():
    folder = folder_with_graph()
    old = time.time() - 3600
    stale = [".werkbank-123.tmp", ".werkbank-9.tmp"]
    kept = [".werkbank-456.tmp",  # fresh: another Werkbank on the folder may be writing it
            ".werkbank-x.tmp", ".werkbank-.tmp", ".werkbank-1.tmpx", "werkbank-2.tmp", ".werkbank-3.tmp.txt"]
    for name in stale + kept:
        with open(os.path.join(folder, name), "w") as f:
            f.write("3\n0\n")
        if name != ".werkbank-456.tmp":
            os.utime(os.path.join(folder, name), (old, old))
    os.mkdir(os.path.join(folder, ".werkbank-7.tmp"))
    outside = tempfile.mkdtemp(prefix="kantenwerk-werkbank-outside-")
    target = os.path.join(outside, "keep.txt")
    with open(target, "w") as f:
        f.write("keep")
    os.symlink(target, os.path.join(folder, ".werkbank-8.tmp"))
    os.utime(os.path.join(folder, ".werkbank-8.tmp"), (old, old), follow_symlinks=False)
    server, port, key = start(folder)
    stop(server)
    left = set(os.listdir(folder))
    for name in stale:
        if name in left:
            fail(f"stale {name} is still there")
    for name in kept + [".werkbank-7.tmp", ".werkbank-8.tmp", "graph1.txt"]:
        if name not in left:
            fail(f"{name} was removed")
    if not os.path.exists(target):
        fail("the symbolic link's target was removed")
    shutil.rmtree(folder)
    shutil.rmtree(outside)
    print("stale temporary files: removed, nothing else")


def children_hold_no_socket():
    folder = folder_with_graph()
    tools = tempfile.mkdtemp(prefix="kantenwerk-werkbank-tools-")
    record = os.path.join(tools, "fds")
    for name in ("dot", "neato"):
        path = os.path.join(tools, name)
        with open(path, "w") as f:
            f.write(f"#!/bin/sh\nls -l /proc/$$/fd/ >> {record}\necho stand-in fails >&2\nexit 1\n")
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    env = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"])
    server, port, key = start(folder, env=env)
    host = ("Host", f"127.0.0.1:{port}")
    idle = [connect(port)] + ([connect(port, socket.AF_INET6)] if HAVE_V6 else [])
    try:
        body = json.dumps({"graph": graph_of(os.path.join(folder, "graph1.txt")), "algorithm": "prim", "start": 0,
                           "file": "graph1.txt"}).encode()
        answer = raw(port, request_bytes("POST", f"{RUN}?{KEY}={key}", [host, ("Content-Type", "application/json"),
                                                                         ("Content-Length", str(len(body)))], body))
        if answer is None or answer[0] != 500:
            fail(f"a run with a failing stand-in dot answered {answer and answer[:3:2]}")
        try:
            with open(record) as f:
                listing = f.read()
        except FileNotFoundError:
            listing = ""
            fail("the stand-in dot never ran")
        if "socket:" in listing:
            fail(f"Graphviz's child holds sockets of the server:\n{listing}")
        if listing.count("pipe:") < 2:
            fail(f"the child's descriptors were not read: {listing!r}")
    finally:
        for s in idle:
            s.close()
        stop(server)
        shutil.rmtree(folder)
        shutil.rmtree(tools)
    print("Graphviz's children: no socket of the server")


def legitimate_answers(port, key, what):
    begun = time.monotonic()
    try:
        answer = raw(port, request_bytes("GET", f"{FILES}?{KEY}={key}", [("Host", f"127.0.0.1:{port}")]))
    except socket.timeout:
        answer = None
    took = time.monotonic() - begun
    if answer is None or answer[0] != 200:
        fail(f"with {what}, a legitimate request got no answer within {ANSWER_BOUND} s")
    return took


def slow_clients():
    folder = folder_with_graph()
    server, port, key = start(folder)
    try:
        # More slow clients than the machine has cores (and so workers), each
        # sending its head one byte a second.
        count = (os.cpu_count() or 2) + 8
        slow = [connect(port, timeout=30) for _ in range(count)]
        head = request_bytes("GET", f"{FILES}?{KEY}={key}", [("Host", f"127.0.0.1:{port}")])
        begun = time.monotonic()
        for k in range(3):
            for s in slow:
                s.sendall(head[k:k + 1])
            time.sleep(1)
        took = legitimate_answers(port, key, f"{count} slow clients")
        # The head's deadline closes them, long before they would finish.
        closed = 0
        for s in slow:
            try:
                s.settimeout(max(0.1, begun + 15 - time.monotonic()))
                while s.recv(4096):
                    pass
                closed += 1
            except (socket.timeout, ConnectionResetError):
                pass
            s.close()
        if closed != count:
            fail(f"{count - closed} of {count} slow clients were still open after 15 s")
        print(f"slow clients: {count}, a legitimate request answered in {took:.3f} s, {closed} closed by the deadline")

        # Idle connections: below the cap, and past it (the oldest idle go).
        for count in (200, 300):
            idle = [connect(port, timeout=30) for _ in range(count)]
            took = legitimate_answers(port, key, f"{count} idle connections")
            dropped = 0
            for s in idle:
                s.setblocking(False)
                try:
                    if s.recv(1) == b"":
                        dropped += 1
                except BlockingIOError:
                    pass
                except ConnectionResetError:
                    dropped += 1
                s.close()
            print(f"idle: {count} connections, a legitimate request answered in {took:.3f} s, {dropped} closed")
            if count == 300 and dropped == 0:
                fail("300 idle connections: none was closed to make room")
    finally:
        stop(server)
        shutil.rmtree(folder)


if group == "quick":
    addresses()
    refusals()
    stale_temporaries()
    children_hold_no_socket()
else:
    slow_clients()
if failures:
    sys.exit(f"server_safety.py: {len(failures)} failures")
print("server_safety.py: all checks passed")
