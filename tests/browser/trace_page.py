#!/usr/bin/python3
"""The --html page in headless Chromium: it loads nothing and logs no error,
every step shows what the --trace text says about it, and its table and
pseudo-code line are those of the recorded run.

    trace_page.py PROGRAM DATA_DIR OUT_DIR TRACE_DUMP TIES_GRAPH

The expected highlights come from the --trace text, from --dot and from
TRACE_DUMP (replay() of the recorded run, in C++), not from the page's own
data: marked vertices and tree edges are read off the step lines, the result
edges off the red edges of --dot, the table's cells, the changed ones, the
line of pseudo-code and exercise mode's answers off the dump. The pages and
screenshots at three sizes are left in OUT_DIR. Chromium is KANTENWERK_CHROMIUM or the first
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
            # An attached browser outlives the session otherwise. It may be
            # gone before it answers ("target frame detached"): that is the
            # end asked for, not a failure of the test.
            try:
                self.execute_cdp_cmd("Browser.close", {})
            except WebDriverException:
                pass
            try:
                super().quit()
            except WebDriverException:
                pass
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


program, data_dir, out_dir, dump_program, ties_graph = sys.argv[1:6]
ties_graph = os.path.abspath(ties_graph)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(*args):
    return subprocess.run([program, *args], cwd=data_dir, check=True, capture_output=True, text=True).stdout


def dump(*args):
    lines = subprocess.run([dump_program, *args], cwd=data_dir, check=True, capture_output=True,
                           text=True).stdout.splitlines()
    return [json.loads(line) for line in lines[:-1]], json.loads(lines[-1])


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


ORDINALS = {"zweite": 2, "dritte": 3, "vierte": 4, "fünfte": 5}


def name_of(edges, a, b, weight, directed, rank=1):
    """The rank-th edge with these ends and weight, as "(zweite Kante 1-2)" counts."""
    for k, (x, y, w, _) in enumerate(edges):
        same = (x, y) == (a, b) or (not directed and (x, y) == (b, a))
        if same and w == weight:
            rank -= 1
            if rank == 0:
                return k
    raise AssertionError(f"no edge {a} {b} [{weight}]")


def rank_of(text):
    m = re.match(r" \((\w+) (Kante|Schleife)", text)
    return ORDINALS.get(m.group(1), 1) if m else 1


def expected_prim(steps, edges):
    """Marked vertices and tree edges after each step, read off the lines."""
    marked, tree, states = set(), set(), []
    for line, _ in steps:
        m = re.search(r": (\d+) kommt in den Baum", line)
        if m:
            marked.add(int(m.group(1)))
        m = re.search(r": (\d+)-(\d+) \[([^\]]+)\]((?: \([^)]*\))?) aus der Warteschlange: behalten", line)
        if m:
            tree.add(name_of(edges, int(m.group(1)), int(m.group(2)), m.group(3), False, rank_of(m.group(4))))
        states.append((set(marked), set(tree)))
    return states


def expected_search(steps, edges):
    marked, tree, states = set(), set(), []
    for line, _ in steps:
        m = re.search(r": (\d+) (besucht \(Startknoten\)|ist der Startknoten)", line)
        if m:
            marked.add(int(m.group(1)))
        m = re.search(r": (\d+) besucht über (\d+)-(\d+) \[([^\]]+)\]((?: \([^)]*\))?)", line)
        if m:
            v, a, b, w, mark = m.groups()
        else:
            m = re.search(r": (\d+)-(\d+) \[([^\]]+)\]((?: \([^)]*\))?): (\d+) neu markiert", line)
            if m:
                a, b, w, mark, v = m.groups()
        if m:
            marked.add(int(v))
            tree.add(name_of(edges, int(a), int(b), w, False, rank_of(mark)))
        states.append((set(marked), set(tree)))
    return states


def expected_kruskal(steps, edges):
    marked, tree, states = set(), set(), []
    for line, _ in steps:
        m = re.search(r": (\d+)-(\d+) \[([^\]]+)\]((?: \([^)]*\))?) aus der Warteschlange: behalten", line)
        if m:
            marked.update({int(m.group(1)), int(m.group(2))})
            tree.add(name_of(edges, int(m.group(1)), int(m.group(2)), m.group(3), False, rank_of(m.group(4))))
        states.append((set(marked), set(tree)))
    return states


def expected_dijkstra(steps, edges):
    marked, into, states = set(), {}, []
    for line, _ in steps:
        m = re.search(r": (\d+) herausgenommen", line)
        if m:
            marked.add(int(m.group(1)))
        m = re.search(r": (\d+)->(\d+) \[([^\]]+)\]((?: \([^)]*\))?): d\[\d+\] \+ [^<≥]* < ", line)
        if m:
            into[int(m.group(2))] = name_of(edges, int(m.group(1)), int(m.group(2)), m.group(3), True,
                                            rank_of(m.group(4)))
        states.append((set(marked), set(into.values())))
    return states


EDGE_TEXT = r"(\d+)(-|->)(\d+) \[([^\]]+)\]((?: \([^)]*\))?)"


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
        a, arrow, b, w, mark = m.groups()
        edge = {name_of(edges, int(a), int(b), w, arrow == "->", rank_of(mark))}
    m = re.match(r"(\d+) ", body)
    vertex = {int(m.group(1))} if m else set()
    return (vertex or None), edge


def queued_of(container, edges):
    """The edges a queue line of the spanning trees lists, None when it is cut."""
    if not container.startswith("Warteschlange:") or "weitere" in container:
        return None
    found = re.findall(EDGE_TEXT, container)
    if any(b == a for a, _, b, _, _ in found) or len({(a, b, w) for a, _, b, w, _ in found}) < len(found):
        return None  # the queue line does not tell parallel edges apart
    return {name_of(edges, int(a), int(b), w, False) for a, _, b, w, _ in found}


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
                marked: ids('#zeichnung g.node.markiert'), tree: ids('#zeichnung g.edge.baum'), queued: ids('#zeichnung g.edge.wartend'),
                focus_vertices: ids('#zeichnung g.node.aktuell'), focus_edges: ids('#zeichnung g.edge.aktuell'),
                hash: location.hash,
                cells: Array.from(document.querySelectorAll('#tabelle tbody tr')).map(
                    tr => Array.from(tr.querySelectorAll('td')).map(td => td.textContent)),
                first_cells: Array.from(document.querySelectorAll('#tabelle tbody tr')).map(
                    tr => tr.querySelector('th').textContent),
                changed: Array.from(document.querySelectorAll('#tabelle tbody tr')).flatMap(
                    (tr, v) => Array.from(tr.querySelectorAll('td')).map((td, c) => td.classList.contains('neu') ? [v, c] : null)
                              .filter(x => x)),
                changed_named: document.getElementById('geaendert').textContent,
                note: document.getElementById('notiz').textContent,
                lines: Array.from(document.querySelectorAll('#code li')).flatMap(
                    (li, k) => li.getAttribute('aria-current') === 'step' ? [k] : []),
                line_count: document.querySelectorAll('#code li').length,
                focus: document.activeElement === document.body ? 'body' : document.activeElement.id || document.activeElement.tagName,
                title: document.title, heading: document.querySelector('h1').textContent};""")


def play(driver, name, algorithm, expected_states, graph="graph1.txt"):
    args = [graph, *algorithm.split()]
    page = os.path.join(out_dir, f"trace-{name}.html")
    with open(page, "w", encoding="utf-8") as f:
        f.write(run("--html", *args))
    trace = run("--trace", *args)
    steps = steps_of(trace)
    dot = run("--dot", *args)
    edges = edge_ids(dot)
    states = expected_states(steps, edges)
    recorded, table = dump(*args)
    check(len(recorded) == len(steps) + 1, f"{name}: the dump has {len(recorded)} states for {len(steps)} steps")
    url = "file://" + os.path.abspath(page)

    driver.get_log("performance")  # drop what the browser fetched for itself before
    driver.get(url)
    body = driver.find_element(By.TAG_NAME, "body")
    start = shown(driver)
    check(start["marked"] == [] and start["tree"] == [], f"{name}: step 0 shows the bare graph")
    check(start["first_cells"] == [str(v) for v in range(len(recorded[0]["cells"]))],
          f"{name}: the table's rows are not one per vertex: {start['first_cells']}")
    check(start["cells"] == recorded[0]["cells"], f"{name} step 0: table {start['cells']}, recorded {recorded[0]['cells']}")
    check(start["line_count"] == table["lines"] and start["lines"] == [], f"{name} step 0: lines {start['lines']}")
    check(start["focus"] != "body", f"{name}: the page opens with the focus on the body")
    for word in ("Gewicht", "Kosten", "Pfad"):
        check(word not in start["title"] and word not in start["heading"],
              f"{name}: the title gives the answer away: {start['title']!r}")
    check(not start["result"], f"{name}: the result shows before the result step")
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
        check(s["focus"] != "body", f"{name} step {k}: the focus fell to the body")
        expected = recorded[k]
        check(s["cells"] == expected["cells"], f"{name} step {k}: table {s['cells']}, recorded {expected['cells']}")
        check(s["changed"] == expected["changed"],
              f"{name} step {k}: changed cells {s['changed']}, recorded {expected['changed']}")
        check(s["lines"] == [expected["line"]], f"{name} step {k}: line {s['lines']}, recorded {expected['line']}")
        check(s["note"] == expected["note"], f"{name} step {k}: note {s['note']!r}, recorded {expected['note']!r}")
        check(len(expected["changed"]) == 0 or s["changed_named"].startswith("Geändert: "),
              f"{name} step {k}: the changed cells are not named: {s['changed_named']!r}")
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


def wait_for(condition, seconds=15):
    """Whether condition() holds within the time: a busy machine may run the
    page's timer late, so playing is waited for, not timed."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return condition()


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
    check(button.get_attribute("aria-pressed") == "true", "play: the button is not pressed")
    check(wait_for(lambda: shown(driver)["hash"] not in ("#schritt-0", "#schritt-1")),
          f"play: still at {shown(driver)['hash']} after 15 s")
    button.click()
    paused = shown(driver)["hash"]
    time.sleep(0.8)
    check(shown(driver)["hash"] == paused, "pause: the steps go on")
    check(button.get_attribute("aria-label").startswith("Abspielen"), "pause: the button is not named Abspielen")


def viewport(driver, width, height):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})


def exercise(driver, name, args, wrong_every=3, tie_first=True):
    """A scripted student answers every question of exercise mode: right,
    with an equally good alternative where there is one, or wrong every
    few questions; the verdicts and the score must follow."""
    recorded, _ = dump(*args)
    page = os.path.join(out_dir, f"trace-{name}.html")
    with open(page, "w", encoding="utf-8") as f:
        f.write(run("--html", *args))
    driver.get("about:blank")
    driver.get("file://" + os.path.abspath(page) + "#ueben")
    check(driver.find_element(By.ID, "schalter-ueben").get_attribute("aria-pressed") == "true", f"{name}: #ueben does not open exercise mode")
    check(driver.execute_script("return scrollY;") == 0, f"{name}: #ueben scrolls the page")
    right = asked = 0
    ties_seen = False
    vertices = len(recorded[0]["cells"])
    edge_count = driver.execute_script("return document.querySelectorAll('g.edge').length;")
    for k in range(len(recorded) - 1):
        question = recorded[k]["question"]
        if question is None:
            driver.find_element(By.ID, "weiter").send_keys(Keys.ARROW_RIGHT)
            continue
        asked += 1
        if asked == 2:
            driver.save_screenshot(os.path.join(out_dir, f"trace-{name}-question.png"))
        kind, answer, ties = question["kind"], question["answer"], question["ties"]
        wrong = asked % wrong_every == 0
        tie = ties and not wrong and (tie_first or not ties_seen)
        if kind == 3:  # a decision: the buttons of the choices
            pick = (1 - answer) if wrong else answer
            buttons = driver.find_elements(By.CSS_SELECTOR, "#wahl button")
            check(len(buttons) == question["choices"], f"{name} step {k + 1}: {len(buttons)} choices shown")
            buttons[pick].click()
        else:
            prefix = "v" if kind == 1 else "e"
            count = vertices if kind == 1 else edge_count
            if tie:
                pick = ties[0]
            elif wrong:
                pick = next((x for x in range(count) if x != answer and x not in ties), answer)
                wrong = pick != answer
            else:
                pick = answer
            target = driver.find_element(By.ID, f"{prefix}{pick}")
            if asked % 2:
                driver.find_element(By.CSS_SELECTOR, f"#{prefix}{pick} text").click()
            else:
                # The keyboard's way: the group takes the focus, Enter answers.
                driver.execute_script("arguments[0].focus();", target)
                check(driver.switch_to.active_element == target, f"{name} step {k + 1}: {prefix}{pick} takes no focus")
                target.send_keys(Keys.ENTER)
        verdict = driver.find_element(By.ID, "urteil").text
        if wrong:
            check(verdict.startswith("Falsch"), f"{name} step {k + 1}: a wrong answer earned {verdict!r}")
        else:
            right += 1
            check(verdict.startswith("Richtig"), f"{name} step {k + 1}: a right answer earned {verdict!r}")
        if tie:
            ties_seen = True
            check(question["rule"] and question["rule"] in verdict,
                  f"{name} step {k + 1}: the tie is not explained: {verdict!r}, rule {question['rule']!r}")
        s = shown(driver)
        check(s["hash"] == "#ueben" and s["number"] == f"Schritt {k + 1} von {len(recorded) - 1}",
              f"{name}: after the answer at step {k + 1} the page shows {s['number']!r}")
        check(s["focus"] != "body", f"{name} step {k + 1}: the focus fell to the body after an answer")
    score = driver.find_element(By.ID, "punkte").text
    check(score == f"Ende der Übung: {right} von {asked} richtig", f"{name}: score {score!r}, expected {right} of {asked}")
    return ties_seen


def focus_and_keys(driver):
    """Enter on Zurück at step 1 leaves the focus on a control; Space plays
    and pauses from any control; the controls and the step line fit at
    800 x 600."""
    page = "file://" + os.path.abspath(os.path.join(out_dir, "trace-prim.html"))
    driver.get("about:blank")
    driver.get(page + "#schritt-1")
    back = driver.find_element(By.ID, "zurueck")
    back.send_keys(Keys.ENTER)
    s = shown(driver)
    check(s["hash"] == "#schritt-0", f"Enter on Zurück at step 1 went to {s['hash']}")
    check(s["focus"] not in ("body", "zurueck"), f"Enter on Zurück at step 1 left the focus on {s['focus']}")
    driver.find_element(By.ID, "ende").click()
    check(shown(driver)["focus"] != "body", "Ende at the end dropped the focus to the body")
    driver.find_element(By.ID, "anfang").click()
    driver.execute_script("document.getElementById('tempo').value = 10;")
    driver.switch_to.active_element.send_keys(Keys.SPACE)
    check(driver.find_element(By.ID, "spielen").get_attribute("aria-pressed") == "true", "Space does not play")
    check(wait_for(lambda: shown(driver)["hash"] not in ("#schritt-0", "#schritt-1")),
          f"Space: still at {shown(driver)['hash']} after 15 s")
    driver.switch_to.active_element.send_keys(Keys.SPACE)
    paused = shown(driver)["hash"]
    time.sleep(0.8)
    check(shown(driver)["hash"] == paused, "Space does not pause")
    check(shown(driver)["focus"] != "body", "the focus fell to the body after Space")
    # Zoom: + twice halves the drawing's view, which then follows the current edge.
    driver.get(page + "#schritt-17")
    whole = driver.execute_script("return document.querySelector('#zeichnung svg').viewBox.baseVal.width;")
    for _ in range(2):
        driver.switch_to.active_element.send_keys("+")
    zoomed = driver.execute_script("""
        const svg = document.querySelector('#zeichnung svg'), v = svg.viewBox.baseVal;
        const g = document.querySelector('#zeichnung g.edge.aktuell');
        const r = g.getBoundingClientRect(), s = svg.getBoundingClientRect();
        return {width: v.width, inside: r.left >= s.left - 1 && r.right <= s.right + 1 && r.top >= s.top - 1 && r.bottom <= s.bottom + 1};""")
    check(abs(zoomed["width"] - whole / 2) < 1e-6, f"zoom: view width {zoomed['width']}, whole {whole}")
    check(zoomed["inside"], "zoom: the current edge is outside the view")
    check(shown(driver)["focus"] != "body", "the focus fell to the body after +")
    for width, height in ((800, 600), (1024, 768)):
        viewport(driver, width, height)
        driver.get(page + "#schritt-3")
        outside = driver.execute_script("""
            const out = [];
            for (const id of ['anfang', 'zurueck', 'spielen', 'weiter', 'ende', 'schalter-ueben', 'nummer', 'text']) {
              const r = document.getElementById(id).getBoundingClientRect();
              if (r.top < 0 || r.left < 0 || r.bottom > innerHeight || r.right > innerWidth) out.push(id);
            }
            return out;""")
        check(outside == [], f"at {width}x{height} outside the viewport: {outside}")


ALGORITHMS = [("dfs", "dfs 0", expected_search), ("bfs", "bfs 0", expected_search),
              ("prim", "prim 0", expected_prim), ("kruskal", "kruskal", expected_kruskal),
              ("dijkstra", "dijkstra 0 6", expected_dijkstra)]
TIES = [("ties-dfs", "dfs 3", expected_search), ("ties-bfs", "bfs 0", expected_search),
        ("ties-prim", "prim 0", expected_prim), ("ties-kruskal", "kruskal", expected_kruskal),
        ("ties-dijkstra", "dijkstra 0 4", expected_dijkstra)]

driver, profile = make_driver()
try:
    for name, algorithm, expected in ALGORITHMS:
        play(driver, name, algorithm, expected)
    for name, algorithm, expected in TIES:
        play(driver, name, algorithm, expected, graph=ties_graph)
    play_button(driver)
    focus_and_keys(driver)
    viewport(driver, 1400, 1000)
    for name, algorithm, _ in ALGORITHMS:
        exercise(driver, "ueben-" + name, ["graph1.txt", *algorithm.split()])
    tied = [exercise(driver, "ueben-" + name, [ties_graph, *algorithm.split()]) for name, algorithm, _ in TIES]
    check(tied[2] and tied[4], "no tie was asked on the tie-heavy graph for Prim and Dijkstra")
    for name, algorithm, _ in ALGORITHMS:
        page = "file://" + os.path.abspath(os.path.join(out_dir, f"trace-{name}.html"))
        for width, height in ((1920, 1080), (1280, 800), (800, 600)):
            viewport(driver, width, height)
            driver.get("about:blank")
            driver.get(page + "#schritt-8")
            driver.save_screenshot(os.path.join(out_dir, f"trace-{name}-{width}x{height}.png"))
finally:
    driver.quit()
    shutil.rmtree(profile, ignore_errors=True)

if failures:
    sys.exit(f"{len(failures)} checks failed")
print("page checks passed")
