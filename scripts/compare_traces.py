#!/usr/bin/env python3
"""Compares --trace and --html -o of two kantenwerk binaries, byte for byte,
and, when MENU_GRAPHS is given, menu sessions (every command, an edit and
the commands again),
on random graphs of every kind the tests generate: tie-heavy, loops,
parallel edges, negative, fractional and extreme weights, disconnected,
beyond 12 queue entries, and past the keyed search's bound. For a change
that must not change a trace or a page: build the program before it (e.g.
`git worktree add /tmp/before main`, then cmake there) and after it.

Usage: compare_traces.py OLD NEW WORKDIR TRACE_GRAPHS PAGE_GRAPHS [MENU_GRAPHS] [--script-may-differ]
(5000 and 1000 take about two minutes on four cores; pages need dot).
With --script-may-differ, for a change of the page's script alone, the pages
are compared without the text of their script (data and markup byte for
byte), and every page of NEW must carry the same script."""
import os, random, re, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

# Set from the command line below; the WebAssembly build's comparison
# imports the graphs and calls alone.
script_may_differ = False
new_scripts = set()

# The page's own script; the run's data is the script element before it.
SCRIPT = re.compile(rb"<script>\n(.*?)</script>", re.S)

def without_script(page):
    found = SCRIPT.findall(page)
    if len(found) != 1:
        return page, None
    return SCRIPT.sub(b"<script>\n</script>", page), found[0]

KINDS = ["ties", "loops", "parallel", "negative", "disconnected", "fraction", "large", "extreme", "negdag", "bound"]

def graph(seed):
    r = random.Random(seed)
    kind = KINDS[seed % len(KINDS)]
    V = r.randint(1, 40 if kind == "large" else 9)
    E = r.randint(0, 3 * V + (60 if kind == "large" else 4))
    weights = {"ties": [0, 1, 1, 2], "negative": [-2, -1, 0, 1, 1, 2, 3],
               "fraction": [0.1, 0.2, 0.30000000000000004, 1.5, -0.1, 1e15, 123456789.25, -0.0],
               "extreme": [1.7976931348623157e308, -1.7976931348623157e308, 5e-324, 9007199254740993, -1, 0]}.get(kind, [1, 2, 3, 2, 5, 7])
    edges = []
    if kind == "bound":
        # Negative weights without a cycle that make the keyed search take
        # vertices out again and again, past V times E successful relaxations.
        n = r.randint(5, 10)
        V = 2 * n + 1
        for k in range(n):
            b, g = 4 * 2 ** (n - k), 2 ** (n - k) - r.choice([0, 0, 1])
            edges += [(2 * k, 2 * k + 2, 0), (2 * k, 2 * k + 1, b), (2 * k + 1, 2 * k + 2, -b - g)]
        edges += [(r.randrange(V), r.randrange(V), r.choice([0, 1, 2])) for _ in range(r.randint(0, 2))]
        r.shuffle(edges)
        E = 0
    if kind == "negdag":
        weights = [-3, -1, 0, 1, 2, 5, 8]
    for _ in range(E):
        v = r.randrange(V)
        w = r.randrange(V)
        if kind == "disconnected" and V > 2:
            half = V // 2
            w = r.randrange(half) if v < half else r.randrange(half, V)
        if kind == "loops" and r.random() < 0.3:
            w = v
        if kind == "negdag" and v > w:
            v, w = w, v
        edges.append((v, w, r.choice(weights)))
        if kind == "parallel" and r.random() < 0.4:
            edges.append((v, w, r.choice(weights)))
    text = "%d\n%d\n" % (V, len(edges)) + "".join("%d %d %s\n" % (v, w, repr(float(g)) if isinstance(g, float) else g) for v, w, g in edges)
    return V, text, kind

def calls(V, r, kind):
    s, t = r.randrange(V), r.randrange(V)
    if kind in ("bound", "negdag"):
        s, t = 0, V - 1
    return [["dfs", str(s)], ["bfs", str(s)], ["prim", str(s)], ["kruskal"], ["dijkstra", str(s), str(t)]]

def run(binary, args):
    p = subprocess.run([binary] + args, capture_output=True)
    return p.returncode, p.stdout, p.stderr

def check(seed, page):
    V, text, kind = graph(seed)
    path = os.path.join(work, "g%d.txt" % seed)
    with open(path, "w") as f:
        f.write(text)
    bad = []
    for call in calls(V, random.Random(seed + 7), kind):
        if page:
            outs = []
            for b, name in ((old, "old"), (new, "new")):
                out = os.path.join(work, "p%d-%s.html" % (seed, name))
                rc, so, se = run(b, ["--html", path] + call + ["-o", out])
                with open(out, "rb") if os.path.exists(out) else open(os.devnull, "rb") as f:
                    outs.append((rc, so, se, f.read()))
                if os.path.exists(out):
                    os.remove(out)
            if script_may_differ:
                (rest0, _), (rest1, script) = without_script(outs[0][3]), without_script(outs[1][3])
                outs = [outs[0][:3] + (rest0,), outs[1][:3] + (rest1,)]
                if script is not None:
                    new_scripts.add(script)
            if outs[0] != outs[1]:
                bad.append((seed, "html", call))
        else:
            if run(old, ["--trace", path] + call) != run(new, ["--trace", path] + call):
                bad.append((seed, "trace", call))
    os.remove(path)
    return bad

def session(V, r, kind):
    """Standard input for a menu session on graph1.txt: every command, an
    edge deleted and one added, and the trees and the path again."""
    s, t = [str(x) for x in (calls(V, r, kind)[4][1:])]
    v, w = r.randrange(V), r.randrange(V)
    commands = ["1 1", "7", "2 " + s, "3 " + s, "4 " + s, "5", "6 %s %s" % (s, t), "8 %d %d" % (v, w),
                "9 %d %d %d" % (r.randrange(V), r.randrange(V), r.choice([0, 1, 1, 2])), "4 " + s, "5",
                "6 %s %s" % (s, t), "7", "10"]
    return ("\n".join(commands) + "\n").encode()

def check_menu(seed):
    V, text, kind = graph(seed)
    folder = os.path.join(work, "m%d" % seed)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "graph1.txt"), "w") as f:
        f.write(text)
    given = session(V, random.Random(seed + 11), kind)
    outs = [subprocess.run([b, "--skip-self-check", folder], input=given, capture_output=True) for b in (old, new)]
    os.remove(os.path.join(folder, "graph1.txt"))
    os.rmdir(folder)
    same = [(o.returncode, o.stdout, o.stderr) for o in outs]
    return [] if same[0] == same[1] else [(seed, "menu", [])]

if __name__ == "__main__":
    # The graphs and calls are also the WebAssembly build's comparison's.
    old, new, work = sys.argv[1], sys.argv[2], sys.argv[3]
    traces, pages = int(sys.argv[4]), int(sys.argv[5])
    options = sys.argv[6:]
    script_may_differ = "--script-may-differ" in options
    if script_may_differ:
        options.remove("--script-may-differ")
    if len(options) > 1 or (options and not options[0].isdigit()):
        sys.exit(__doc__)
    menus = int(options[0]) if options else 0
    os.makedirs(work, exist_ok=True)
    with ThreadPoolExecutor(4) as pool:
        results = list(pool.map(lambda s: check(s, False), range(traces)))
        results += list(pool.map(lambda s: check(100000 + s, True), range(pages)))
        results += list(pool.map(check_menu, range(200000, 200000 + menus)))
    bad = [b for r in results for b in r]
    if len(new_scripts) > 1:
        bad.append(("NEW's pages carry %d different scripts" % len(new_scripts),))
    for b in bad[:20]:
        print("DIFFERENT", b)
    print("compared %d graphs' traces, %d graphs' pages (5 calls each%s) and %d menu sessions: %d different"
          % (traces, pages, ", without the script" if script_may_differ else "", menus, len(bad)))
    sys.exit(1 if bad else 0)
