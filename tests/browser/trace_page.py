#!/usr/bin/python3
"""The --html page in headless Chromium: it loads nothing and logs no error,
and every step shows what the --trace text says about it.

    trace_page.py PROGRAM DATA_DIR OUT_DIR

The expected highlights come from the --trace text and from --dot, not from
the page's own data: marked vertices and tree edges are read off the step
lines, the result edges off the red edges of --dot. The pages and a
screenshot are left in OUT_DIR. Chromium is KANTENWERK_CHROMIUM or the first
chromium on PATH; chromedriver likewise (KANTENWERK_CHROMEDRIVER).
"""
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chromium.remote_connection import ChromiumRemoteConnection
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError as error:
    sys.exit(f"trace_page.py: no Selenium for {sys.executable} (Debian package python3-selenium): {error}")


class Chromium(webdriver.Remote):
    """The browser this script started, under a chromedriver it started; both end with it."""

    def __init__(self, processes, url, options):
        self.processes = processes
        super().__init__(ChromiumRemoteConnection(url, "goog", "chrome", ignore_proxy=True), options=options)

    def execute_cdp_cmd(self, cmd, cmd_args):
        return self.execute("executeCdpCommand", {"cmd": cmd, "params": cmd_args})["value"]

    def quit(self):
        try:
            self.execute_cdp_cmd("Browser.close", {})  # an attached browser outlives the session otherwise
            super().quit()
        finally:
            stop(self.processes)


def stop(processes):
    for process in processes:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def start_failure(what, reason, processes):
    """One line on why the browser cannot be had; the test fails with it."""
    stop(processes)
    hint = ""
    try:
        userns = subprocess.run(["unshare", "--user", "true"], capture_output=True).returncode == 0
    except OSError:
        userns = False
    helper = "/usr/lib/chromium/chrome-sandbox"
    setuid = os.path.exists(helper) and os.stat(helper).st_mode & 0o4000
    if os.geteuid() != 0 and not userns and not setuid:
        hint = "; no usable sandbox for a non-root user without user namespaces (Debian package chromium-sandbox)"
    sys.exit(f"trace_page.py: {what}: {reason}{hint}")


def reason_in(log):
    """The line of a log that says why it stopped: a fatal one, else the last."""
    with open(log, errors="replace") as f:
        lines = [line.strip() for line in f if line.strip()]
    fatal = [line for line in lines if "FATAL" in line]
    return fatal[0] if fatal else lines[-1] if lines else "no output"


def make_driver():
    """Headless Chromium with the options a container needs, and chromedriver
    attached to it; both are reached on 127.0.0.1 only, since a container may
    have no /etc/hosts that names localhost (chromedriver would use it to
    reach a browser it started itself)."""
    chromium = os.environ.get("KANTENWERK_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    driver_path = os.environ.get("KANTENWERK_CHROMEDRIVER") or shutil.which("chromedriver") or "/usr/bin/chromedriver"
    if not chromium:
        sys.exit("trace_page.py: no chromium found (Debian package chromium, or KANTENWERK_CHROMIUM)")
    if not os.access(driver_path, os.X_OK):
        sys.exit(f"trace_page.py: no chromedriver at {driver_path} (Debian package chromium-driver, "
                 "or KANTENWERK_CHROMEDRIVER)")
    try:
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
    except OSError as error:
        sys.exit(f"trace_page.py: the loopback address 127.0.0.1 is not usable ({error}); the browser test needs it")

    profile = tempfile.mkdtemp(prefix="kantenwerk-chromium-")
    flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
             "--disable-dev-shm-usage", "--window-size=1400,1000",
             "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    processes = []
    browser_log = os.path.join(profile, "chromium.log")
    with open(browser_log, "w") as out:
        processes.append(subprocess.Popen([chromium, *flags, "about:blank"], stdin=subprocess.DEVNULL,
                                          stdout=out, stderr=subprocess.STDOUT))
    # With port 0 the browser picks a free one and names it in this file.
    active = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 30
    while not (os.path.exists(active) and open(active).read().strip()):
        if processes[0].poll() is not None:
            start_failure(f"Chromium {chromium} did not start (status {processes[0].returncode})",
                          reason_in(browser_log), processes)
        if time.monotonic() > deadline:
            start_failure(f"Chromium {chromium} did not open its debugging port within 30 s", reason_in(browser_log),
                          processes)
        time.sleep(0.1)
    debugger = "127.0.0.1:" + open(active).read().split()[0]

    driver_log = os.path.join(profile, "chromedriver.log")
    with open(driver_log, "w") as out:
        processes.append(subprocess.Popen([driver_path, f"--port={port}"], stdin=subprocess.DEVNULL, stdout=out,
                                          stderr=subprocess.STDOUT))
    url = f"http://127.0.0.1:{port}"
    direct = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    deadline = time.monotonic() + 30
    while True:
        if processes[1].poll() is not None:
            start_failure(f"chromedriver {driver_path} did not start (status {processes[1].returncode})",
                          reason_in(driver_log), processes)
        try:
            with direct.open(url + "/status", timeout=2) as answer:
                if answer.status == 200:
                    break
        except OSError:
            pass
        if time.monotonic() > deadline:
            start_failure(f"chromedriver {driver_path} did not answer on {url} within 30 s", reason_in(driver_log),
                          processes)
        time.sleep(0.1)

    options = webdriver.ChromeOptions()
    options.debugger_address = debugger
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    try:
        return Chromium(processes, url, options), profile
    except WebDriverException as error:
        reason = (error.msg or str(error)).strip().splitlines()
        start_failure(f"chromedriver {driver_path} could not drive Chromium at {debugger}",
                      reason[0] if reason else type(error).__name__, processes)


program, data_dir, out_dir = sys.argv[1:4]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(*args):
    return subprocess.run([program, *args], cwd=data_dir, check=True, capture_output=True, text=True).stdout


def edge_ids(dot_text):
    """DOT edge lines in order, as (a, b, weight, red): the k-th is e<k> on the page."""
    edges = []
    for line in dot_text.splitlines():
        m = re.match(r'\s*(\d+) (--|->) (\d+) \[label="([^"]*)"(.*)\];', line)
        if m:
            edges.append((int(m.group(1)), int(m.group(3)), m.group(4), "penwidth" in m.group(5)))
    return edges


def steps_of(trace_text):
    """(line, container shown at that step) for every "Schritt N:" line."""
    steps, container = [], ""
    lines = trace_text.splitlines()
    for k, line in enumerate(lines):
        if line.startswith("Schritt "):
            nxt = lines[k + 1] if k + 1 < len(lines) else ""
            if nxt.startswith(("Warteschlange:", "Stapel:")):
                container = nxt
            steps.append((line, container))
    return steps


def name_of(edges, a, b, weight, directed):
    for k, (x, y, w, _) in enumerate(edges):
        same = (x, y) == (a, b) or (not directed and (x, y) == (b, a))
        if same and w == weight:
            return k
    raise AssertionError(f"no edge {a} {b} [{weight}]")


def expected_prim(steps, edges):
    """Marked vertices and tree edges after each step, read off the lines."""
    marked, tree, states = set(), set(), []
    for line, _ in steps:
        m = re.search(r": (\d+) kommt in den Baum", line)
        if m:
            marked.add(int(m.group(1)))
        m = re.search(r": (\d+)-(\d+) \[([^\]]+)\] aus der Warteschlange: behalten", line)
        if m:
            tree.add(name_of(edges, int(m.group(1)), int(m.group(2)), m.group(3), False))
        states.append((set(marked), set(tree)))
    return states


def expected_search(steps, edges):
    marked, tree, states = set(), set(), []
    for line, _ in steps:
        m = re.search(r": (\d+) (besucht \(Startknoten\)|ist der Startknoten)", line)
        if m:
            marked.add(int(m.group(1)))
        m = re.search(r": (\d+) besucht über (\d+)-(\d+) \[([^\]]+)\]", line) or \
            re.search(r": (\d+)-(\d+) \[([^\]]+)\]: (\d+) neu markiert", line)
        if m:
            g = m.groups()
            a, b, w, v = (g[1], g[2], g[3], g[0]) if "besucht" in line else (g[0], g[1], g[2], g[3])
            marked.add(int(v))
            tree.add(name_of(edges, int(a), int(b), w, False))
        states.append((set(marked), set(tree)))
    return states


def expected_kruskal(steps, edges):
    marked, tree, states = set(), set(), []
    for line, _ in steps:
        m = re.search(r": (\d+)-(\d+) \[([^\]]+)\] aus der Warteschlange: behalten", line)
        if m:
            marked.update({int(m.group(1)), int(m.group(2))})
            tree.add(name_of(edges, int(m.group(1)), int(m.group(2)), m.group(3), False))
        states.append((set(marked), set(tree)))
    return states


def expected_dijkstra(steps, edges):
    marked, into, states = set(), {}, []
    for line, _ in steps:
        m = re.search(r": (\d+) herausgenommen", line)
        if m:
            marked.add(int(m.group(1)))
        m = re.search(r": (\d+)->(\d+) \[([^\]]+)\]: d\[\d+\] \S+ -> ", line)
        if m:
            into[int(m.group(2))] = name_of(edges, int(m.group(1)), int(m.group(2)), m.group(3), True)
        states.append((set(marked), set(into.values())))
    return states


EDGE_TEXT = r"(\d+)(-|->)(\d+) \[([^\]]+)\]"


def expected_focus(line, edges):
    """(vertices, edges) the step's line puts in focus. A line that starts
    with an edge, or says which edge reached its vertex, focuses that edge;
    a line that starts with a vertex (not an edge) focuses that vertex.
    Vertices is None where the line leaves it open: then the focused vertex
    is one it names."""
    body = line.split(": ", 1)[1]
    m = re.match(EDGE_TEXT, body) or re.match(r"\d+ besucht über " + EDGE_TEXT, body)
    edge = set()
    if m:
        a, arrow, b, w = m.groups()
        edge = {name_of(edges, int(a), int(b), w, arrow == "->")}
    m = re.match(r"(\d+) ", body)
    vertex = {int(m.group(1))} if m else set()
    return (vertex or None), edge


def queued_of(container, edges):
    """The edges a queue line of the spanning trees lists, None when it is cut."""
    if not container.startswith("Warteschlange:") or "weitere" in container:
        return None
    return {name_of(edges, int(a), int(b), w, False) for a, _, b, w in re.findall(EDGE_TEXT, container)}


def requests(driver, page_url):
    """Addresses that documents of the page asked for, from the network log."""
    asked = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message.get("method") != "Network.requestWillBeSent":
            continue
        params = message["params"]
        if params.get("documentURL", "").split("#")[0] == page_url:
            asked.append(params["request"]["url"])
    return asked


def shown(driver):
    return driver.execute_script("""
        const ids = sel => Array.from(document.querySelectorAll(sel)).map(g => Number(g.id.slice(1)));
        return {text: document.getElementById('text').textContent,
                container: document.getElementById('behaelter').textContent,
                number: document.getElementById('nummer').textContent,
                result: document.getElementById('ergebnis').textContent,
                marked: ids('g.node.markiert'), tree: ids('g.edge.baum'), queued: ids('g.edge.wartend'),
                focus_vertices: ids('g.node.aktuell'), focus_edges: ids('g.edge.aktuell'),
                hash: location.hash};""")


def play(driver, name, algorithm, expected_states):
    args = ["graph1.txt", *algorithm.split()]
    page = os.path.join(out_dir, f"trace-{name}.html")
    with open(page, "w", encoding="utf-8") as f:
        f.write(run("--html", *args))
    trace = run("--trace", *args)
    steps = steps_of(trace)
    dot = run("--dot", *args)
    edges = edge_ids(dot)
    states = expected_states(steps, edges)
    url = "file://" + os.path.abspath(page)

    driver.get_log("performance")  # drop what the browser fetched for itself before
    driver.get(url)
    body = driver.find_element(By.TAG_NAME, "body")
    start = shown(driver)
    check(start["marked"] == [] and start["tree"] == [], f"{name}: step 0 shows the bare graph")
    for k in range(1, len(steps) + 1):
        body.send_keys(Keys.ARROW_RIGHT)
        s = shown(driver)
        line, container = steps[k - 1]
        check(s["text"] == line, f"{name} step {k}: text {s['text']!r}, trace {line!r}")
        check(s["container"] == container, f"{name} step {k}: container {s['container']!r}, trace {container!r}")
        marked, tree = states[k - 1]
        check(set(s["marked"]) == marked, f"{name} step {k}: marked {sorted(s['marked'])}, trace {sorted(marked)}")
        check(set(s["tree"]) == tree, f"{name} step {k}: bold {sorted(s['tree'])}, trace {sorted(tree)}")
        check(s["hash"] == f"#schritt-{k}", f"{name} step {k}: address {s['hash']}")
        focus_vertices, focus_edges = expected_focus(line, edges)
        named = {int(n) for n in re.findall(r"\d+", line.split(": ", 1)[1])}
        check(set(s["focus_edges"]) == focus_edges,
              f"{name} step {k}: current edge {s['focus_edges']}, trace {sorted(focus_edges)}")
        if focus_vertices is None:
            check(len(s["focus_vertices"]) <= 1 and set(s["focus_vertices"]) <= named,
                  f"{name} step {k}: current vertex {s['focus_vertices']}, the line names {sorted(named)}")
        else:
            check(set(s["focus_vertices"]) == focus_vertices,
                  f"{name} step {k}: current vertex {s['focus_vertices']}, trace {sorted(focus_vertices)}")
        queued = queued_of(container, edges) if name in ("prim", "kruskal") else None
        if queued is not None:
            check(set(s["queued"]) == queued, f"{name} step {k}: dashed {sorted(s['queued'])}, trace {sorted(queued)}")

        # The browser's own shortcuts stay the browser's.
        if k == 2:
            # Keeps Alt+Left from taking the browser back a page, should the page let it through.
            driver.execute_script("""window.keepPage = e => { if (e.altKey || e.ctrlKey || e.metaKey) e.preventDefault(); };
                                     document.addEventListener('keydown', window.keepPage);""")
            for modifier in (Keys.ALT, Keys.CONTROL, Keys.META):
                for arrow in (Keys.ARROW_RIGHT, Keys.ARROW_LEFT):
                    ActionChains(driver).key_down(modifier).send_keys(arrow).key_up(modifier).perform()
                    after = shown(driver)
                    check(after["hash"] == f"#schritt-{k}" and after["text"] == line,
                          f"{name}: a modified arrow moved from step {k} to {after['hash']}")
            driver.execute_script("document.removeEventListener('keydown', window.keepPage);")

    body = driver.find_element(By.TAG_NAME, "body")
    body.send_keys(Keys.END)
    s = shown(driver)
    red = {k for k, e in enumerate(edges) if e[3]}
    check(set(s["tree"]) == red, f"{name} end: bold {sorted(s['tree'])}, --dot's result {sorted(red)}")
    check(s["result"] and trace.endswith(s["result"]), f"{name} end: result text {s['result']!r}")
    body.send_keys(Keys.ARROW_LEFT)
    s = shown(driver)
    check(s["text"] == steps[-1][0], f"{name} left from the end: {s['text']!r}")
    body.send_keys(Keys.HOME)
    s = shown(driver)
    check(s["hash"] == "#schritt-0" and s["marked"] == [] and s["tree"] == [] and s["focus_vertices"] == [],
          f"{name} Home: {s['hash']}, marked {s['marked']}, bold {s['tree']}")

    # A step named in the address opens the page there.
    k = min(5, len(steps))
    driver.get("about:blank")
    driver.get(url + f"#schritt-{k}")
    s = shown(driver)
    check(s["text"] == steps[k - 1][0], f"{name} #schritt-{k}: {s['text']!r}")
    check(set(s["tree"]) == states[k - 1][1], f"{name} #schritt-{k}: bold {sorted(s['tree'])}")

    errors = [e for e in driver.get_log("browser") if e.get("level") == "SEVERE"]
    check(not errors, f"{name}: console errors {errors}")
    resources = driver.execute_script("return performance.getEntriesByType('resource').map(e => e.name);")
    check(resources == [], f"{name}: resources loaded {resources}")
    # Loading the page itself is no request of the page.
    asked = [u for u in requests(driver, url) if u.split("#")[0] != url]
    check(asked == [], f"{name}: requests {asked}")


def play_button(driver):
    """Nothing plays by itself, also when reduced motion is asked for; the button plays and pauses."""
    page = os.path.join(out_dir, "trace-bfs.html")
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                           {"features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
    driver.get("file://" + os.path.abspath(page))
    time.sleep(1.5)
    check(shown(driver)["hash"] == "#schritt-0", "the page started playing by itself")
    driver.execute_script("document.getElementById('tempo').value = 10;")
    button = driver.find_element(By.ID, "spielen")
    button.click()
    time.sleep(1.5)
    playing = shown(driver)["hash"]
    check(button.get_attribute("aria-pressed") == "true", "play: the button is not pressed")
    check(playing not in ("#schritt-0", "#schritt-1"), f"play: still at {playing} after 1.5 s")
    button.click()
    paused = shown(driver)["hash"]
    time.sleep(0.8)
    check(shown(driver)["hash"] == paused, "pause: the steps go on")
    check(button.get_attribute("aria-label") == "Abspielen", "pause: the button is not named Abspielen")


driver, profile = make_driver()
try:
    play(driver, "dfs", "dfs 0", expected_search)
    play(driver, "bfs", "bfs 0", expected_search)
    play(driver, "prim", "prim 0", expected_prim)
    play(driver, "kruskal", "kruskal", expected_kruskal)
    play(driver, "dijkstra", "dijkstra 0 6", expected_dijkstra)
    play_button(driver)
    driver.get("file://" + os.path.abspath(os.path.join(out_dir, "trace-dijkstra.html")) + "#schritt-11")
    driver.save_screenshot(os.path.join(out_dir, "trace-dijkstra.png"))
finally:
    driver.quit()
    shutil.rmtree(profile, ignore_errors=True)

if failures:
    sys.exit(f"{len(failures)} checks failed")
print("page checks passed")
