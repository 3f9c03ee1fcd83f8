#!/usr/bin/python3
"""The --html page in headless Chromium, used by keys and clicks as a
student uses it: it loads nothing and logs no error, every step shows what
the --trace text says about it, and its table and pseudo-code line are those
of the recorded run.

    trace_page.py PROGRAM DATA_DIR OUT_DIR TRACE_DUMP TIES_GRAPH

The expected highlights come from the --trace text, from --dot and from
TRACE_DUMP (replay() of the recorded run, in C++), not from the page's own
data: marked vertices and tree edges are read off the step lines, the result
edges off the red edges of --dot, the table's cells, the changed ones and the
line of pseudo-code off the dump. Exercise mode is answered by a scripted
student who works each answer out of the next step's line and the queue line
shown, never out of the page's answer key. Beside that: every control by
Space and Enter, the focus ring, clicks beside an edge, the line in view at
every step of the shipped graphs, Chromium's A4 PDF of a step and of the
worksheet (pages counted, text read with pdftotext), and the saved SVG
rendered by rsvg-convert. The pages, PDFs (with pdftoppm's pictures of their
pages) and screenshots at four sizes are left in OUT_DIR;
KANTENWERK_BROWSER_ONLY="play keys exercise view print screenshots" runs
only those parts. Chromium is KANTENWERK_CHROMIUM or the first chromium on
PATH; chromedriver likewise (KANTENWERK_CHROMEDRIVER).
"""
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks
from checks import check, edge_ends, failures
try:
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from chromium_driver import make_driver
except ImportError as error:
    sys.exit(f"trace_page.py: no Selenium for {sys.executable} (Debian package python3-selenium): {error}")


program, data_dir, out_dir, dump_program, ties_graph = sys.argv[1:6]
ties_graph = os.path.abspath(ties_graph)


def run(*args):
    return subprocess.run([program, *args], cwd=data_dir, check=True, capture_output=True, text=True).stdout


def dump(*args):
    lines = subprocess.run([dump_program, *args], cwd=data_dir, check=True, capture_output=True,
                           text=True).stdout.splitlines()
    return [json.loads(line) for line in lines[:-1]], json.loads(lines[-1])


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
    """Marked vertices and tree edges after each step, read off the lines: a
    vertex is in the tree from the step that keeps its edge on, as the table says."""
    marked, tree, states = set(), set(), []
    for line, _ in steps:
        m = re.search(r": (\d+) kommt in den Baum|behalten, (\d+) ist neu", line)
        if m:
            marked.add(int(m.group(1) or m.group(2)))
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
    # A vertex finished: the search goes on at the top of the stack it names.
    m = re.search(r" fertig, alle Kanten angesehen: (?:zurück zu (\d+)|die Suche endet)", body)
    if m:
        return ({int(m.group(1))} if m.group(1) else set()), edge
    return (vertex or None), edge


def queued_of(container, edges):
    """The edges a queue line of the spanning trees lists, None when it is cut."""
    if not container.startswith("Warteschlange:") or "weitere" in container:
        return None
    found = re.findall(EDGE_TEXT, container)
    return {name_of(edges, int(a), int(b), w, False, rank_of(mark)) for a, _, b, w, mark in found}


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
                container: document.getElementById('container').textContent,
                number: document.getElementById('number').textContent,
                result: document.getElementById('result').textContent,
                marked: ids('#drawing g.node.marked'), tree: ids('#drawing g.edge.tree'), queued: ids('#drawing g.edge.queued'),
                path: ids('#drawing g.edge.path'),
                focus_vertices: ids('#drawing g.node.current'), focus_edges: ids('#drawing g.edge.current'),
                hash: location.hash,
                cells: Array.from(document.querySelectorAll('#table tbody tr')).map(
                    tr => Array.from(tr.querySelectorAll('td')).map(td => td.textContent)),
                first_cells: Array.from(document.querySelectorAll('#table tbody tr')).map(
                    tr => tr.querySelector('th').textContent),
                changed: Array.from(document.querySelectorAll('#table tbody tr')).flatMap(
                    (tr, v) => Array.from(tr.querySelectorAll('td')).map((td, c) => td.classList.contains('fresh') ? [v, c] : null)
                              .filter(x => x)),
                changed_named: document.getElementById('changed').textContent,
                note: document.getElementById('note').textContent,
                lines: Array.from(document.querySelectorAll('#code li')).flatMap(
                    li => li.getAttribute('aria-current') === 'step' ? [li.value - 1] : []),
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
    edges = edge_ends(dot)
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
    # Dijkstra's seven lines for negative weights show only where a negative edge is reachable.
    negative = any(w.startswith("-") for _, _, w, _ in edges)
    lines = 7 if name.endswith("dijkstra") and not negative else table["lines"]
    check(start["line_count"] == lines and start["lines"] == [],
          f"{name} step 0: {start['line_count']} lines, {lines} expected, marked {start['lines']}")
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
        # The page's queue line tells parallel edges and loops apart as the steps' lines do.
        check(re.sub(r"\] \([^)]*\)", "]", s["container"]) == container,
              f"{name} step {k}: container {s['container']!r}, trace {container!r}")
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
        queued = queued_of(s["container"], edges) if name.endswith(("prim", "kruskal")) else None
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
    # Dijkstra's result keeps its edgeTo edges and marks the path apart.
    result = s["path"] if name.endswith("dijkstra") else s["tree"]
    check(set(result) == red, f"{name} end: bold {sorted(result)}, --dot's result {sorted(red)}")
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
    """A busy machine may run the page's timer late, so playing is waited
    for, not timed."""
    return checks.wait_for(condition, seconds)


def page_of(name, args):
    page = os.path.join(out_dir, f"trace-{name}.html")
    with open(page, "w", encoding="utf-8") as f:
        f.write(run("--html", *args))
    return "file://" + os.path.abspath(page)


def open_page(driver, url):
    driver.get("about:blank")
    driver.get(url)


def viewport(driver, width, height):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})


def press(driver, key, element_id="next"):
    """A key on one of the step controls, where the student's focus is."""
    element = driver.find_element(By.ID, element_id)
    if element.is_enabled():
        element.send_keys(key)
    else:
        driver.find_element(By.ID, "drawing").send_keys(key)


def click_at(driver, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                               {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def play_button(driver):
    """Nothing plays by itself, also when reduced motion is asked for; the button plays and pauses."""
    url = page_of("bfs", ["graph1.txt", "bfs", "0"])
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                           {"features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
    open_page(driver, url)
    time.sleep(1.5)
    check(shown(driver)["hash"] == "#schritt-0", "the page started playing by itself")
    driver.find_element(By.ID, "speed").send_keys(Keys.END)
    button = driver.find_element(By.ID, "play")
    button.click()
    check(button.get_attribute("aria-pressed") == "true", "play: the button is not pressed")
    check(wait_for(lambda: shown(driver)["hash"] not in ("#schritt-0", "#schritt-1")),
          f"play: still at {shown(driver)['hash']} after 15 s")
    button.click()
    paused = shown(driver)["hash"]
    time.sleep(0.8)
    check(shown(driver)["hash"] == paused, "pause: the steps go on")
    check(button.get_attribute("aria-label").startswith("Abspielen"), "pause: the button is not named Abspielen")


# A student in exercise mode works the run by hand: the answer to the
# question before a step is what that step's line (the --trace text) says
# happens, and an equally good answer is read off the queue line shown.
# The page's own data, and the dump of the recorded run, are never asked.

def question_kind(driver):
    text = driver.find_element(By.ID, "question").text
    if not text.startswith("Frage:"):
        return None
    return "vertex" if "Welcher Knoten" in text else "edge" if "Welche Kante" in text else "choice"


def vertex_of(line):
    body = line.split(": ", 1)[1]
    for pattern in (r"^(\d+) besucht über", r": (\d+) neu markiert", r"^(\d+) aus der Warteschlange genommen",
                    r"^(\d+) herausgenommen", r"^(\d+) besucht"):
        m = re.search(pattern, body)
        if m:
            return int(m.group(1))
    raise AssertionError(f"no vertex in {line!r}")


def choice_of(line):
    for word in ("keine Verbesserung", "behalten", "verworfen"):
        if word in line:
            return word
    return "verbessert"


def queue_entries(container, edges):
    """The queue line as [(id, key)]: vertices with their d, or edges with their weight."""
    if not container.startswith("Warteschlange:"):
        return []
    body = container.split(":", 1)[1]
    found = re.findall(EDGE_TEXT, body)
    if found:
        return [(name_of(edges, int(a), int(b), w, arrow == "->", rank_of(mark)), w) for a, arrow, b, w, mark in found]
    return [(int(v), key) for v, key in re.findall(r"(\d+) \(([^)]*)\)", body)]


class Student:
    """Answers from the trace: right, wrong every third question, an equally
    good answer where the queue line shows one; skips the questions asked."""

    def __init__(self, driver, name, args):
        self.driver, self.name = driver, name
        self.steps = steps_of(run("--trace", *args))
        self.edges = edge_ends(run("--dot", *args))
        self.vertex_count = len(driver.find_elements(By.CSS_SELECTOR, "#drawing g.node"))
        self.ties_seen = False

    def at(self):
        m = re.match(r"Schritt (\d+) von", shown(self.driver)["number"])
        return int(m.group(1)) if m else 0

    def pick(self, kind, k, how):
        """(what to choose, whether it is right, the rule's step line) for the question before step k + 1."""
        line = self.steps[k][0]
        container = self.steps[k - 1][1] if k > 0 else ""
        entries = queue_entries(container, self.edges)
        if kind == "choice":
            right = choice_of(line)
            other = {"verbessert": "keine Verbesserung", "keine Verbesserung": "verbessert",
                     "behalten": "verworfen", "verworfen": "behalten"}[right]
            return (other, False) if how == "wrong" else (right, True)
        if kind == "vertex":
            answer = vertex_of(line)
            keys = dict(entries)
            ties = [v for v, key in entries if v != answer and answer in keys and key == keys[answer]]
            if how == "wrong":
                queued = set(keys)
                return next(v for v in range(self.vertex_count) if v != answer and v not in queued), False
        else:
            answer = next(iter(expected_focus(line, self.edges)[1]))
            weight = self.edges[answer][2]
            ties = [e for e, w in entries if e != answer and w == weight]
            if how == "wrong":
                return next(e for e, x in enumerate(self.edges) if x[2] != weight), False
        if how == "tie" and ties:
            self.ties_seen = True
            return ties[0], True
        return answer, True

    def answer(self, kind, choice, k, by):
        if kind == "choice":
            button = next(b for b in self.driver.find_elements(By.CSS_SELECTOR, "#choices button") if b.text == choice)
            if by == "space":
                button.send_keys(Keys.SPACE)
            else:
                button.click()
            return
        element = self.driver.find_element(By.ID, ("v" if kind == "vertex" else "e") + str(choice))
        if by == "click":
            self.driver.find_element(By.CSS_SELECTOR, f"#{element.get_attribute('id')} text").click()
        else:
            # The keyboard's way: the group takes the focus, Enter or Space answers.
            self.driver.execute_script("arguments[0].focus();", element)
            check(self.driver.switch_to.active_element == element, f"{self.name} step {k + 1}: {choice} takes no focus")
            element.send_keys(Keys.ENTER if by == "enter" else Keys.SPACE)


def score_text(right, total, skipped, end=True):
    return ("Ende der Übung: " if end else "Bisher ") + f"{right} von {total} richtig, {skipped} übersprungen"


def exercise(driver, name, args, playing=False):
    """Three rounds of a scripted student. The first answers every
    question (wrong every third, a tie where one shows), skips the second by
    →, goes back over an answer, and reaches the result by →; the second,
    a new round from its button, answers one question and ends by Ende; the
    third, after U off and on, plays and answers where playing stops."""
    url = page_of(name, args)
    open_page(driver, url + "#ueben")
    student = Student(driver, name, args)
    check(driver.find_element(By.ID, "practice-switch").get_attribute("aria-pressed") == "true",
          f"{name}: #ueben does not open exercise mode")
    check(driver.execute_script("return scrollY;") == 0, f"{name}: #ueben scrolls the page")
    asked = right = skipped = 0
    went_back = False
    total = len(student.steps)
    for k in range(total):
        kind = question_kind(driver)
        if kind is None:
            press(driver, Keys.ARROW_RIGHT)
            continue
        asked += 1
        if asked == 2:
            driver.save_screenshot(os.path.join(out_dir, f"trace-{name}-question.png"))
            check(driver.find_element(By.ID, "next").text.startswith("Überspringen"),
                  f"{name} step {k}: Weiter does not say it skips the open question")
            press(driver, Keys.ARROW_RIGHT)
            skipped += 1
            check("Übersprungen" in driver.find_element(By.ID, "verdict").text,
                  f"{name} step {k + 1}: a skipped question is not named so")
            check(driver.find_element(By.ID, "score").text == score_text(right, asked, skipped, end=False),
                  f"{name} step {k + 1}: score {driver.find_element(By.ID, 'score').text!r} after a skip")
            continue
        how = "wrong" if asked % 3 == 0 else "tie" if not student.ties_seen else "right"
        choice, is_right = student.pick(kind, k, how)
        student.answer(kind, choice, k, ("click", "enter", "space")[asked % 3])
        verdict = driver.find_element(By.ID, "verdict").text
        if is_right:
            right += 1
            check(verdict.startswith("Richtig"), f"{name} step {k + 1}: a right answer earned {verdict!r}")
        else:
            check(verdict.startswith("Falsch"), f"{name} step {k + 1}: a wrong answer earned {verdict!r}")
            reasons = ("Die Liste von", "vordersten Knoten", "leichteste", "kleinsten d", " < d[", " ≥ d[", "Baum")
            check(any(reason in verdict for reason in reasons), f"{name} step {k + 1}: a wrong answer without a reason: {verdict!r}")
        s = shown(driver)
        check(s["hash"] == f"#ueben-schritt-{k + 1}" and s["number"] == f"Schritt {k + 1} von {total}",
              f"{name}: after the answer at step {k + 1} the page shows {s['number']!r} at {s['hash']}")
        check(s["focus"] != "body", f"{name} step {k + 1}: the focus fell to the body after an answer")
        if not went_back:
            # The verdict belongs to its step; back at the question, the answer given shows.
            went_back = True
            press(driver, Keys.ARROW_LEFT)
            back = driver.find_element(By.ID, "verdict").text
            question = driver.find_element(By.ID, "question").text
            check(back != verdict, f"{name} step {k}: the verdict of step {k + 1} stays when it is left")
            check(question.startswith("Deine Antwort hier") and ("richtig" if is_right else "falsch") in question,
                  f"{name} step {k}: back at an answered question: {question!r}")
            press(driver, Keys.ARROW_RIGHT)
            check(driver.find_element(By.ID, "verdict").text == verdict,
                  f"{name} step {k + 1}: the verdict is gone when its step is shown again")
            check(driver.find_element(By.ID, "score").text == score_text(right, asked, skipped, end=False),
                  f"{name}: going back and forth changed the score")
    press(driver, Keys.ARROW_RIGHT)
    check(shown(driver)["number"] == "Ergebnis", f"{name}: → at the last step does not reach the result")
    score = driver.find_element(By.ID, "score").text
    check(score == score_text(right, asked, skipped), f"{name}: score {score!r}, expected {right}/{asked}, {skipped} skipped")
    check(not driver.find_element(By.ID, "verdict").text.startswith(("Richtig", "Falsch")) or
          student.steps and question_kind(driver) is None, f"{name}: a verdict stays on the result")

    # A new round from its control: no score, step 0, one answer, then Ende.
    driver.find_element(By.ID, "new-round").click()
    s = shown(driver)
    check(s["hash"] == "#ueben" and driver.find_element(By.ID, "score").text == "",
          f"{name}: a new round starts at {s['hash']} with the score {driver.find_element(By.ID, 'score').text!r}")
    for k in range(total):
        kind = question_kind(driver)
        if kind:
            choice, _ = student.pick(kind, k, "right")
            student.answer(kind, choice, k, "click")
            break
        press(driver, Keys.ARROW_RIGHT)
    press(driver, Keys.END)
    score = driver.find_element(By.ID, "score").text
    check(score == score_text(1, asked, asked - 1), f"{name}: Ende after one answer: score {score!r}, {asked} questions")

    if playing:
        # U off and on starts a new round; playing stops at each open question.
        body = driver.find_element(By.ID, "drawing")
        body.send_keys("u")
        check(driver.find_element(By.ID, "practice-switch").get_attribute("aria-pressed") == "false",
              f"{name}: U does not end exercise mode")
        body.send_keys("u")
        check(driver.find_element(By.ID, "score").text == "" and shown(driver)["hash"] == "#ueben",
              f"{name}: U off and on does not start a new round")
        driver.find_element(By.ID, "speed").send_keys(Keys.END)
        right = skipped = stops = 0
        while shown(driver)["number"] != "Ergebnis" and stops <= asked:
            driver.find_element(By.ID, "play").click()
            check(wait_for(lambda: driver.find_element(By.ID, "play").get_attribute("aria-pressed") == "false", 60),
                  f"{name}: playing neither stops nor ends")
            if shown(driver)["number"] == "Ergebnis":
                break
            kind = question_kind(driver)
            check(kind is not None, f"{name}: playing stopped at {shown(driver)['number']!r} without a question")
            if kind is None:
                break
            stops += 1
            if stops % 2:
                press(driver, Keys.ARROW_RIGHT)
                skipped += 1
            else:
                k = student.at()
                choice, _ = student.pick(kind, k, "right")
                student.answer(kind, choice, k, "click")
                right += 1
        score = driver.find_element(By.ID, "score").text
        check(stops == asked and score == score_text(right, asked, skipped),
              f"{name}: played round: {stops} stops for {asked} questions, score {score!r}")

    # A link opens exercise mode at a step; a typed step address leaves it.
    k = min(5, total)
    open_page(driver, url + f"#ueben-schritt-{k}")
    s = shown(driver)
    check(driver.find_element(By.ID, "practice-switch").get_attribute("aria-pressed") == "true" and
          s["number"] == f"Schritt {k} von {total}", f"{name}: #ueben-schritt-{k} opens {s['number']!r}")
    k = min(9, total)
    driver.execute_script(f"location.hash = '#schritt-{k}';")
    check(wait_for(lambda: shown(driver)["number"] == f"Schritt {k} von {total}", 5),
          f"{name}: #schritt-{k} typed in exercise mode shows {shown(driver)['number']!r}")
    return student.ties_seen


def keys_and_controls(driver):
    """Space and Enter press the focused button and toggle the checkbox,
    and never play; the playing keys act on the drawing and the step
    controls; focus stays on a control."""
    url = page_of("prim", ["graph1.txt", "prim", "0"])
    open_page(driver, url + "#schritt-1")
    back = driver.find_element(By.ID, "back")
    back.send_keys(Keys.ENTER)
    s = shown(driver)
    check(s["hash"] == "#schritt-0", f"Enter on Zurück at step 1 went to {s['hash']}")
    check(s["focus"] not in ("body", "back"), f"Enter on Zurück at step 1 left the focus on {s['focus']}")
    driver.execute_script("window.printed = 0; window.print = () => { window.printed += 1; };")
    playing = lambda: driver.find_element(By.ID, "play").get_attribute("aria-pressed") == "true"
    for key, key_name in ((Keys.SPACE, "Space"), (Keys.ENTER, "Enter")):
        open_page(driver, url + "#schritt-3")
        driver.execute_script("window.printed = 0; window.print = () => { window.printed += 1; };")
        follow = driver.find_element(By.ID, "follow")
        was = follow.is_selected()
        follow.send_keys(key)
        check(follow.is_selected() != was and not playing(), f"{key_name} on the checkbox: toggled "
              f"{follow.is_selected() != was}, playing {playing()}")
        cases = [("next", lambda: shown(driver)["hash"] == "#schritt-4"),
                 ("back", lambda: shown(driver)["hash"] == "#schritt-3"),
                 ("first", lambda: shown(driver)["hash"] == "#schritt-0"),
                 ("last", lambda: shown(driver)["number"] == "Ergebnis"),
                 ("zoom-in", lambda: driver.find_element(By.ID, "zoom-level").text == "1.5×"),
                 ("zoom-out", lambda: driver.find_element(By.ID, "zoom-level").text == "ganzer Graph"),
                 ("print-step", lambda: driver.execute_script("return window.printed;") == 1),
                 ("print-worksheet", lambda: driver.execute_script("return window.printed;") == 2),
                 ("practice-switch", lambda: driver.find_element(By.ID, "practice-switch").get_attribute("aria-pressed") == "true"),
                 ("new-round", lambda: shown(driver)["hash"] == "#ueben"),
                 ("practice-switch", lambda: driver.find_element(By.ID, "practice-switch").get_attribute("aria-pressed") == "false")]
        for button_id, done in cases:
            driver.find_element(By.ID, button_id).send_keys(key)
            check(done() and not playing(), f"{key_name} on {button_id}: pressed {done()}, playing {playing()}")
        driver.execute_script("delete document.body.dataset.print;")
        # The play button plays and pauses by either key; so does Space on the drawing.
        for element_id in ("play", "drawing"):
            if element_id == "drawing" and key != Keys.SPACE:
                continue
            driver.find_element(By.ID, element_id).send_keys(key)
            check(playing(), f"{key_name} on {element_id} does not play")
            driver.find_element(By.ID, element_id).send_keys(key)
            check(not playing(), f"{key_name} on {element_id} does not pause")
    # A decision's buttons take Space too.
    url = page_of("kruskal", ["graph1.txt", "kruskal"])
    open_page(driver, url + "#ueben-schritt-1")
    button = driver.find_element(By.CSS_SELECTOR, "#choices button")
    button.send_keys(Keys.SPACE)
    check(driver.find_element(By.ID, "verdict").text.startswith(("Richtig", "Falsch")),
          "Space on a decision's button does not answer")
    # Zoom: + twice halves the drawing's view, which then follows the current edge.
    url = page_of("prim", ["graph1.txt", "prim", "0"])
    open_page(driver, url + "#schritt-17")
    whole = driver.execute_script("return document.querySelector('#drawing svg').viewBox.baseVal.width;")
    for _ in range(2):
        driver.switch_to.active_element.send_keys("+")
    zoomed = driver.execute_script("""
        const svg = document.querySelector('#drawing svg'), v = svg.viewBox.baseVal;
        const g = document.querySelector('#drawing g.edge.current');
        const r = g.getBoundingClientRect(), s = svg.getBoundingClientRect();
        return {width: v.width, inside: r.left >= s.left - 1 && r.right <= s.right + 1 && r.top >= s.top - 1 && r.bottom <= s.bottom + 1};""")
    check(abs(zoomed["width"] - whole / 2) < 1e-6, f"zoom: view width {zoomed['width']}, whole {whole}")
    check(zoomed["inside"], "zoom: the current edge is outside the view")
    check(shown(driver)["focus"] != "body", "the focus fell to the body after +")


def edge_focus_and_hits(driver):
    """The focus ring of a queued (dashed) edge and of a vertex differs from
    its unfocused look and from "current"; a click 4 px beside a dashed
    edge's line hits it; a click on nothing says so."""
    args = ["graph1.txt", "prim", "0"]
    url = page_of("prim", args)
    steps = steps_of(run("--trace", *args))
    edges = edge_ends(run("--dot", *args))
    open_page(driver, url + "#ueben-schritt-1")
    answer = next(iter(expected_focus(steps[1][0], edges)[1]))  # the edge Schritt 2 takes out
    other = next(e for e in queued_of(steps[0][1], edges) if e != answer)
    look = """const g = document.getElementById(arguments[0]);
              const part = sel => { const c = getComputedStyle(g.querySelector(sel)); return [c.stroke, c.strokeOpacity, c.strokeWidth, c.strokeDasharray].join(' '); };
              return g.classList.contains('node') ? part('ellipse.focus-ring') + ' | ' + part('ellipse:not(.ring):not(.focus-ring)')
                                                  : part('path.hit') + ' | ' + part('path:not(.hit)');"""
    check(f"e{other}" in [g.get_attribute("id") for g in driver.find_elements(By.CSS_SELECTOR, "g.edge.queued")],
          f"edge {other} is not dashed at step 1")
    plain = driver.execute_script(look, f"e{other}")
    vertex_plain = driver.execute_script(look, "v3")
    target = driver.find_element(By.ID, f"e{other}")
    for _ in range(80):
        if driver.switch_to.active_element == target:
            break
        driver.switch_to.active_element.send_keys(Keys.TAB)
    check(driver.switch_to.active_element == target, f"Tab does not reach edge {other}")
    focused = driver.execute_script(look, f"e{other}")
    driver.execute_script("document.getElementById('v3').focus();")
    vertex_focused = driver.execute_script(look, "v3")
    open_page(driver, url + "#schritt-2")
    current = driver.execute_script(look, f"e{answer}")
    vertex_current = driver.execute_script(look, "v3")
    check(focused != plain and focused != current, f"focused dashed edge {focused!r}, unfocused {plain!r}, current {current!r}")
    check(vertex_focused != vertex_plain and vertex_focused != vertex_current,
          f"focused vertex {vertex_focused!r}, unfocused {vertex_plain!r}, current {vertex_current!r}")
    # A click 4 px beside the right answer's dashed line answers it.
    open_page(driver, url + "#ueben-schritt-1")
    point = driver.execute_script("""
        const path = document.querySelector('#e' + arguments[0] + ' path:not(.hit)');
        const length = path.getTotalLength(), a = path.getPointAtLength(length * 0.35), b = path.getPointAtLength(length * 0.35 + 1);
        const m = path.getScreenCTM(), screen = p => ({x: m.a * p.x + m.c * p.y + m.e, y: m.b * p.x + m.d * p.y + m.f});
        const sa = screen(a), sb = screen(b), d = Math.hypot(sb.x - sa.x, sb.y - sa.y);
        const x = sa.x - (sb.y - sa.y) / d * 4, y = sa.y + (sb.x - sa.x) / d * 4;
        const hit = document.elementFromPoint(x, y);
        return {x, y, hit: hit && hit.closest('g.edge') ? hit.closest('g.edge').id : null, classes: hit ? hit.getAttribute('class') : null};""",
                                   answer)
    check(point["hit"] == f"e{answer}" and point["classes"] == "hit",
          f"4 px beside edge {answer}: the point is on {point['hit']} ({point['classes']})")
    click_at(driver, point["x"], point["y"])
    verdict = driver.find_element(By.ID, "verdict").text
    check(verdict.startswith("Richtig"), f"a click 4 px beside the dashed edge {answer}: {verdict!r}")
    kind = question_kind(driver)
    while kind is None:
        press(driver, Keys.ARROW_RIGHT)
        kind = question_kind(driver)
    empty = driver.execute_script("""
        const r = document.querySelector('#drawing svg').getBoundingClientRect();
        for (let y = r.top + 3; y < r.bottom; y += 7) for (let x = r.left + 3; x < r.right; x += 7) {
          const hit = document.elementFromPoint(x, y);
          if (hit && hit.closest('#drawing svg') && !hit.closest('g.node, g.edge')) return {x, y};
        }
        return null;""")
    number = shown(driver)["number"]
    click_at(driver, empty["x"], empty["y"])
    check(driver.find_element(By.ID, "verdict").text.startswith("Daneben") and shown(driver)["number"] == number,
          f"a click on nothing: {driver.find_element(By.ID, 'verdict').text!r}")


def drawing_state(driver):
    """The drawing shows the state: Dijkstra's scanned vertex, Kruskal's
    trees apart, the depth-first stack apart from finished vertices, the
    current edge wider than a tree edge, the target's ring inside the
    drawing, each weight on its edge's line."""
    style = """const [sel, prop] = arguments; const n = document.querySelector(sel);
               return n ? getComputedStyle(n).getPropertyValue(prop) : null;"""
    open_page(driver, page_of("dijkstra", ["graph1.txt", "dijkstra", "0", "6"]) + "#schritt-6")
    text = shown(driver)["text"]
    m = re.search(r": (\d+)->(\d+) ", text)
    scanned = [g.get_attribute("id") for g in driver.find_elements(By.CSS_SELECTOR, "#drawing g.node.scanned")]
    check(m and scanned == [f"v{m.group(1)}"], f"Dijkstra {text!r}: scanned vertices {scanned}")
    inside = driver.execute_script("""
        const s = document.querySelector('#drawing svg').getBoundingClientRect();
        return Array.from(document.querySelectorAll('#drawing ellipse.ring')).every(r => {
          const b = r.getBoundingClientRect();
          return b.top >= s.top && b.bottom <= s.bottom && b.left >= s.left && b.right <= s.right; });""")
    check(inside, "a ring of start or target is cut at the drawing's edge")
    tree = float(driver.execute_script(style, "#drawing g.edge.tree path:not(.hit)", "stroke-width")[:-2])
    current = float(driver.execute_script(style, "#drawing g.edge.current path:not(.hit)", "stroke-width")[:-2])
    check(current >= 1.5 * tree, f"current edge {current} px against tree edges {tree} px")
    on_line = driver.execute_script("""
        return Array.from(document.querySelectorAll('#drawing g.edge')).every(g => {
          const p = g.querySelector('path:not(.hit)'), t = g.querySelector('text');
          if (!t) return true;
          const m = p.getPointAtLength(p.getTotalLength() / 2);
          return Math.abs(Number(t.getAttribute('x')) - m.x) < 0.5 && Math.abs(Number(t.getAttribute('y')) - m.y) < 0.5; });""")
    check(on_line, "a weight label stands away from its edge's midpoint")
    args = ["graph1.txt", "kruskal"]
    steps = steps_of(run("--trace", *args))
    k = next(k for k, (line, _) in enumerate(steps, 1) if "verbindet Baum 2 und Baum 4" in line)
    open_page(driver, page_of("kruskal", args) + f"#schritt-{k}")
    fills = {v: driver.execute_script(style, f"#v{v} ellipse.shape", "fill") for v in (0, 3, 2, 4)}
    check(fills[0] == fills[3] and fills[2] == fills[4] and fills[0] != fills[2] and "url" in fills[0],
          f"Kruskal after {steps[k - 1][0]!r}: fills {fills}")
    args = ["graph1.txt", "dfs", "0"]
    steps = steps_of(run("--trace", *args))
    k = next(k for k, (line, _) in enumerate(steps, 1) if " fertig" in line)
    finished = int(re.search(r": (\d+) fertig", steps[k - 1][0]).group(1))
    open_page(driver, page_of("dfs", args) + f"#schritt-{k}")
    on_stack = driver.execute_script(style, "#v0 ellipse.shape", "fill")
    done = driver.execute_script(style, f"#v{finished} ellipse.shape", "fill")
    check(on_stack != done, f"depth-first search: on the stack {on_stack}, finished {done}")


def shipped_runs():
    runs = []
    for graph in ("graph1.txt", "graph2.txt", "graph3.txt"):
        with open(os.path.join(data_dir, graph)) as f:
            V = int(f.read().split()[0])
        target = "6" if graph == "graph1.txt" else str(V - 1)
        for algorithm in ("dfs 0", "bfs 0", "prim 0", "kruskal", f"dijkstra 0 {target}"):
            runs.append((graph, algorithm))
    return runs


def in_view(driver, sizes=((1280, 800), (1024, 768))):
    """At every step of every algorithm on the shipped graphs the marked line
    (inside its panel), the step line and the controls are in the viewport,
    the page does not scroll, and the table keeps its place."""
    measure = """
        const out = [], inside = (r, b) => r.top >= b.top - 1 && r.bottom <= b.bottom + 1 && r.left >= b.left - 1 && r.right <= b.right + 1;
        const view = {top: 0, left: 0, bottom: innerHeight, right: innerWidth};
        for (const id of ['first', 'back', 'play', 'next', 'last', 'practice-switch', 'number', 'text'])
          if (!inside(document.getElementById(id).getBoundingClientRect(), view)) out.push(id);
        const li = document.querySelector('#code li[aria-current="step"]');
        if (li && !(inside(li.getBoundingClientRect(), view) &&
                    inside(li.getBoundingClientRect(), document.getElementById('code-box').getBoundingClientRect()))) out.push('line');
        return {out, table: document.getElementById('table').getBoundingClientRect().top, scroll: scrollY,
                tall: document.documentElement.scrollHeight > innerHeight + 1};"""
    for width, height in sizes:
        viewport(driver, width, height)
        for graph, algorithm in shipped_runs():
            name = f"view-{graph[:-4]}-{algorithm.split()[0]}"
            url = page_of(name, [graph, *algorithm.split()])
            open_page(driver, url)
            first = None
            problems = []
            while True:
                m = driver.execute_script(measure)
                number = shown(driver)["number"]
                first = m["table"] if first is None else first
                if m["out"] or abs(m["table"] - first) > 0.5 or m["scroll"] or m["tall"]:
                    problems.append(f"{number}: outside {m['out']}, table at {m['table']} (first {first}), "
                                    f"scrolled {m['scroll']}, taller {m['tall']}")
                if number == "Ergebnis":
                    break
                press(driver, Keys.ARROW_RIGHT)
            check(not problems, f"{width}x{height} {graph} {algorithm}: {len(problems)} steps: {problems[:3]}")
    viewport(driver, 800, 600)
    open_page(driver, page_of("bfs", ["graph1.txt", "bfs", "0"]) + "#schritt-8")
    cut = driver.execute_script("""
        const box = document.querySelector('.table-box').getBoundingClientRect();
        return Array.from(document.querySelectorAll('#table thead th')).filter(th => {
          const r = th.getBoundingClientRect(); return r.right > Math.min(box.right, innerWidth) + 1; }).map(th => th.textContent);""")
    check(cut == [], f"at 800x600 breadth-first search's columns are cut: {cut}")
    tempo = driver.execute_script("""
        const l = document.querySelector('label[for=speed]').getBoundingClientRect(), r = document.getElementById('speed').getBoundingClientRect();
        return Math.abs((l.top + l.bottom) / 2 - (r.top + r.bottom) / 2);""")
    viewport(driver, 1920, 1080)
    open_page(driver, page_of("bfs", ["graph1.txt", "bfs", "0"]))
    tempo = max(tempo, driver.execute_script("""
        const l = document.querySelector('label[for=speed]').getBoundingClientRect(), r = document.getElementById('speed').getBoundingClientRect();
        return Math.abs((l.top + l.bottom) / 2 - (r.top + r.bottom) / 2);"""))
    check(tempo < 8, f"the Tempo label and its slider are {tempo} px apart in height")


def pdf_of(driver, path):
    """The page as Chromium prints it on A4; its pages' sizes in points."""
    data = driver.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})["data"]
    pdf = base64.b64decode(data)
    with open(path, "wb") as f:
        f.write(pdf)
    pages = len(re.findall(rb"/Type\s*/Page(?![a-zA-Z])", pdf))
    boxes = re.findall(rb"/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\]", pdf)
    if shutil.which("pdftoppm"):
        subprocess.run(["pdftoppm", "-png", "-r", "60", path, path[:-4]], check=True)
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True).stdout \
        if shutil.which("pdftotext") else ""
    return pages, {(round(float(w)), round(float(h))) for w, h in boxes}, text.split("\f")


def print_and_picture(driver):
    """One step prints on one A4 page, the worksheet on two (its answer key
    on the second); the saved drawing is SVG that rsvg-convert renders at
    its size."""
    viewport(driver, 1280, 800)
    a4 = {(595, 842)}
    for graph, algorithm, k in (("graph1.txt", "prim 0", 8), ("graph2.txt", "dfs 0", 30), ("graph1.txt", "dijkstra 0 6", 11)):
        args = [graph, *algorithm.split()]
        name = f"print-{graph[:-4]}-{algorithm.split()[0]}"
        steps = steps_of(run("--trace", *args))
        url = page_of(name, args)
        open_page(driver, url + f"#schritt-{k}")
        pages, sizes, text = pdf_of(driver, os.path.join(out_dir, f"{name}-step.pdf"))
        check(pages == 1 and sizes == a4, f"{name}: step {k} prints on {pages} pages of {sizes}")
        check(steps[k - 1][0].split(": ", 1)[1][:30] in " ".join(text[0].split()) and "Abspielen" not in text[0],
              f"{name}: the printed step lacks its line or shows the controls: {text[0][:300]!r}")
        driver.execute_script("window.printed = 0; window.print = () => { window.printed += 1; };")
        driver.find_element(By.ID, "print-worksheet").click()
        pages, sizes, text = pdf_of(driver, os.path.join(out_dir, f"{name}-worksheet.pdf"))
        check(pages == 2 and sizes == a4, f"{name}: the worksheet prints on {pages} pages of {sizes}")
        following = " ".join(steps[k][0].split(": ", 1)[1].split()[:4])
        if len(text) >= 2:
            check("Arbeitsblatt" in text[0] and following not in " ".join(text[0].split()),
                  f"{name}: the worksheet's first page: {text[0][:300]!r}")
            check("Lösung" in text[1] and following in " ".join(text[1].split()),
                  f"{name}: the answer key lacks step {k + 1} ({following!r}): {text[1][:300]!r}")

    downloads = os.path.join(os.path.abspath(out_dir), "downloads")
    shutil.rmtree(downloads, ignore_errors=True)
    os.makedirs(downloads)
    url = page_of("prim", ["graph1.txt", "prim", "0"])
    open_page(driver, url + "#schritt-8")
    driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    drawing = driver.execute_script("const v = document.querySelector('#drawing svg').viewBox.baseVal; return [v.width, v.height];")
    driver.find_element(By.ID, "save-svg").click()
    saved = os.path.join(downloads, "prim-schritt-8.svg")
    check(wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, 20), "the SVG was not saved")
    if os.path.exists(saved):
        import xml.etree.ElementTree as ElementTree
        root = ElementTree.parse(saved).getroot()
        width, height = int(float(root.get("width"))), int(float(root.get("height")))
        picture = os.path.join(out_dir, "prim-schritt-8.png")
        subprocess.run(["rsvg-convert", "-f", "png", "-o", picture, saved], check=True)
        with open(picture, "rb") as f:
            header = f.read(24)
        png = (int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big"))
        check(png == (width, height) and width >= drawing[0] and height >= drawing[1],
              f"the SVG renders at {png}, declared {width}x{height}, drawing {drawing}")
        text = open(saved, encoding="utf-8").read()
        check("Schritt 8: 1-4 [7] aus der Warteschlange" in text and "rgb(217, 95, 2)" in text and "in der Warteschlange" in text,
              "the SVG lacks the step's line, its current edge's colour or the legend")


def screenshots(driver):
    for name, algorithm, _ in ALGORITHMS:
        url = page_of(name, ["graph1.txt", *algorithm.split()])
        for width, height in ((1920, 1080), (1280, 800), (1024, 768), (800, 600)):
            viewport(driver, width, height)
            open_page(driver, url + "#schritt-8")
            driver.save_screenshot(os.path.join(out_dir, f"trace-{name}-{width}x{height}.png"))


ALGORITHMS = [("dfs", "dfs 0", expected_search), ("bfs", "bfs 0", expected_search),
              ("prim", "prim 0", expected_prim), ("kruskal", "kruskal", expected_kruskal),
              ("dijkstra", "dijkstra 0 6", expected_dijkstra)]
TIES = [("ties-dfs", "dfs 3", expected_search), ("ties-bfs", "bfs 0", expected_search),
        ("ties-prim", "prim 0", expected_prim), ("ties-kruskal", "kruskal", expected_kruskal),
        ("ties-dijkstra", "dijkstra 0 4", expected_dijkstra)]

only = os.environ.get("KANTENWERK_BROWSER_ONLY", "").split()
wanted = lambda part: not only or part in only
driver, profile = make_driver()
try:
    viewport(driver, 1400, 1000)
    if wanted("play"):
        for name, algorithm, expected in ALGORITHMS:
            play(driver, name, algorithm, expected)
        for name, algorithm, expected in TIES:
            play(driver, name, algorithm, expected, graph=ties_graph)
        play_button(driver)
    if wanted("keys"):
        viewport(driver, 1400, 1000)
        keys_and_controls(driver)
        edge_focus_and_hits(driver)
        drawing_state(driver)
    if wanted("exercise"):
        viewport(driver, 1400, 1000)
        for name, algorithm, _ in ALGORITHMS:
            exercise(driver, "ueben-" + name, ["graph1.txt", *algorithm.split()], playing=True)
        tied = [exercise(driver, "ueben-" + name, [ties_graph, *algorithm.split()]) for name, algorithm, _ in TIES]
        check(tied[2] and tied[4], "no tie was asked on the tie-heavy graph for Prim and Dijkstra")
    if wanted("view"):
        in_view(driver)
    if wanted("print"):
        print_and_picture(driver)
    if wanted("screenshots"):
        screenshots(driver)
    errors = [e for e in driver.get_log("browser") if e.get("level") == "SEVERE"]
    check(not errors, f"console errors {errors}")
finally:
    driver.quit()
    shutil.rmtree(profile, ignore_errors=True)

if failures:
    sys.exit(f"{len(failures)} checks failed")
print("page checks passed")
