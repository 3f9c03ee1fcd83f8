#!/usr/bin/python3
"""The --html page at the projector: its drawing says what its table says,
its exercise mode and worksheet tell the truth, and the drawing keeps its
size.

    page_states.py PROGRAM DATA_DIR OUT_DIR TRACE_DUMP TIES_GRAPH quick|walk

The expected states come from TRACE_DUMP (replay() of the recorded run, in
C++) and from --dot, never from the page's own data: each vertex's fill and
outline, as the browser computes them, is held against the table's cells of
the same step. "quick" takes a few steps of each algorithm and the single
behaviours (reasons of wrong answers worked by hand, the worksheet at the
last step, the saved SVG's legend, the label sizes, the keys, the
full-screen view, leaving out obvious questions, the note where playing
stops); "walk" takes every step of the five algorithms on graph1.txt and
TIES_GRAPH, with the saved SVG and the worksheet's two A4 pages at every
step and the drawing's box in exercise mode at 1024x768 and 1920x1080.
"""
import base64
import json
import os
import re
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, edge_ends, failures
try:
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from chromium_driver import make_driver
except ImportError as error:
    sys.exit(f"page_states.py: no Selenium for {sys.executable} (Debian package python3-selenium): {error}")

program, data_dir, out_dir, dump_program, ties_graph, mode = sys.argv[1:7]
ties_graph = os.path.abspath(ties_graph)
os.makedirs(out_dir, exist_ok=True)

WHITE, DARK, LIGHT, ORANGE = "rgb(255, 255, 255)", "rgb(22, 50, 92)", "rgb(253, 217, 181)", "rgb(217, 95, 2)"
ALGORITHMS = {"dfs": ["dfs", "0"], "bfs": ["bfs", "0"], "prim": ["prim", "0"], "kruskal": ["kruskal"],
              "dijkstra": ["dijkstra", "0", "5"]}


def run(*args):
    return subprocess.run([program, *args], cwd=data_dir, check=True, capture_output=True, text=True).stdout


def dump(*args):
    lines = subprocess.run([dump_program, *args], cwd=data_dir, check=True, capture_output=True,
                           text=True).stdout.splitlines()
    return [json.loads(line) for line in lines[:-1]]


pages = {}


def page_of(graph, algorithm):
    """(name, address, arguments) of the run's page, written once."""
    if (graph, algorithm) not in pages:
        pages[graph, algorithm] = write_page(graph, algorithm)
    return pages[graph, algorithm]


def write_page(graph, algorithm):
    args = [graph, *ALGORITHMS[algorithm]]
    if graph == "graph1.txt" and algorithm == "dijkstra":
        args = [graph, "dijkstra", "0", "6"]
    name = os.path.basename(graph)[:-4] + "-" + algorithm
    page = os.path.join(out_dir, name + ".html")
    with open(page, "w", encoding="utf-8") as f:
        f.write(run("--html", *args))
    return name, "file://" + os.path.abspath(page), args


def viewport(driver, width, height):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})


def open_page(driver, url):
    driver.get("about:blank")
    driver.get(url)


GO = """
const done = arguments[arguments.length - 1];
const address = arguments[0];
if (location.hash === address) { done(); return; }
addEventListener('hashchange', () => done(), {once: true});
location.hash = address;
"""


def go(driver, address):
    """To the address's step, once the page has followed it."""
    driver.execute_async_script(GO, address)


LOOKS = """
const vertices = [...document.querySelectorAll('#drawing g.node')].map(g => {
  const s = getComputedStyle(g.querySelector('ellipse.shape'));
  return [Number(g.id.slice(1)), s.fill, s.stroke, parseFloat(s.strokeWidth)];
});
const edges = [...document.querySelectorAll('#drawing g.edge')].map(g => {
  const s = getComputedStyle(g.querySelector('path:not(.hit)'));
  return [Number(g.id.slice(1)), s.stroke, parseFloat(s.strokeWidth)];
});
return {number: document.getElementById('number').textContent, vertices, edges,
        legend: document.getElementById('legend').textContent};
"""


def expected_vertex(algorithm, cells, v):
    """(fill, current) of vertex v as the table's cells say; fill None for Kruskal's trees."""
    row = cells[v]
    if algorithm == "dfs":
        return (LIGHT if row[2] in ("oben", "ja") else DARK if row[0] == "1" else WHITE), row[2] == "oben"
    if algorithm == "bfs":
        return (LIGHT if row[2] else DARK if row[0] == "1" else WHITE), None
    if algorithm == "prim":
        return (DARK if row[0] == "ja" else WHITE), None
    if algorithm == "dijkstra":
        return {"heraus": DARK, "wartet": LIGHT, "": WHITE}[row[2]], None
    return None, None


def trees_of(cells):
    """Kruskal's trees of two vertices or more, by the table's names: name -> set of vertices."""
    groups = {}
    for v, row in enumerate(cells):
        groups.setdefault(row[0], set()).add(v)
    return {name: group for name, group in groups.items() if len(group) > 1}


def check_states(driver, graph, algorithm, only=None):
    """Every step (or those in `only`) of one run: each vertex drawn as the
    table says; DFS's top of the stack as the current vertex; Kruskal's
    trees one look each, kept while a tree grows; Dijkstra's result with
    the table's states and the path of --dot marked and named."""
    name, url, args = page_of(graph, algorithm)
    recorded = dump(*args)
    reds = {k for k, (_, _, _, red) in enumerate(edge_ends(run("--dot", *args))) if red}
    last = len(recorded) - 1
    open_page(driver, url)
    previous_trees = None
    previous_fill = {}
    previous_k = None
    # Negative steps count from the end: -1 is the result, -2 the last step.
    for k in (range(last + 2) if only is None else [k if k >= 0 else last + 2 + k for k in only]):
        cells = recorded[min(k, last)]["cells"]
        go(driver, f"#schritt-{k}")
        shown = driver.execute_script(LOOKS)
        where = f"{name} {shown['number']}"
        fills = {}
        for v, fill, stroke, width in shown["vertices"]:
            fills[v] = fill
            want, current = expected_vertex(algorithm, cells, v)
            if want is not None:
                check(fill == want, f"{where}: vertex {v} is filled {fill}, the table's row {cells[v]} says {want}")
            if current is not None and k <= last:
                check((stroke == ORANGE) == current,
                      f"{where}: vertex {v} outlined {stroke} {width}, its stack cell is {cells[v][2]!r}")
        if algorithm == "kruskal":
            trees = trees_of(cells)
            for tree in trees.values():
                looks = {fills[v] for v in tree}
                check(len(looks) == 1 and looks != {WHITE},
                      f"{where}: the tree {sorted(tree)} is drawn in {looks}")
            for tree, other in ((a, b) for a in trees.values() for b in trees.values() if a is not b):
                check(fills[min(tree)] != fills[min(other)],
                      f"{where}: the trees {sorted(tree)} and {sorted(other)} look alike")
            for v, row in enumerate(cells):
                if not any(v in tree for tree in trees.values()):
                    check(fills[v] == WHITE, f"{where}: vertex {v}, alone, is filled {fills[v]}")
            # A tree that grew by vertices alone keeps its look; where trees
            # met, the merged one has the look of one of them.
            if previous_trees is not None and previous_k == k - 1:
                for tree in trees.values():
                    before = [old for old in previous_trees.values() if old <= tree]
                    if before:
                        check(fills[min(tree)] in {previous_fill[min(old)] for old in before},
                              f"{where}: the tree {sorted(tree)} changed its look from "
                              f"{[previous_fill[min(old)] for old in before]} to {fills[min(tree)]}")
            previous_trees, previous_fill, previous_k = trees, fills, k
        if algorithm == "dijkstra" and k == last + 1:
            widths = {e: width for e, _, width in shown["edges"]}
            path = {e for e, width in widths.items() if width >= 10}
            check(path == reds, f"{where}: the path is drawn on {sorted(path)}, --dot's is {sorted(reds)}")
            check("kürzeste Weg" in shown["legend"], f"{where}: the legend does not name the path: {shown['legend']}")


SAVED_SVG = """
const done = arguments[arguments.length - 1];
const keep = URL.createObjectURL;
let blob = null;
URL.createObjectURL = b => { blob = b; return keep.call(URL, b); };
const click = HTMLAnchorElement.prototype.click;
HTMLAnchorElement.prototype.click = function () {};
document.getElementById('save-svg').click();
URL.createObjectURL = keep;
HTMLAnchorElement.prototype.click = click;
blob.text().then(text => {
  const box = document.createElement('div');
  box.innerHTML = text.replace(/^<\\?xml[^>]*>/, '');
  document.body.appendChild(box);
  const root = box.querySelector('svg');
  const width = Number(root.getAttribute('width'));
  const cut = [...root.children].filter(t => t.tagName === 'text')
    .filter(t => { const b = t.getBBox(); return b.x < 0 || b.x + b.width > width; })
    .map(t => t.textContent);
  const legend = [...root.children].filter(t => t.tagName === 'text').map(t => t.textContent);
  box.remove();
  done({cut, legend, width});
});
"""


def check_saved_svg(driver, where, k):
    go(driver, f"#schritt-{k}")
    saved = driver.execute_async_script(SAVED_SVG)
    legend = driver.execute_script(
        "return [...document.querySelectorAll('#legend li')].map(li => li.textContent.trim());")
    check(not saved["cut"], f"{where}: the saved SVG ({saved['width']} wide) cuts {saved['cut']}")
    check(all(entry in saved["legend"] for entry in legend), f"{where}: the saved SVG lacks legend entries")


def worksheet_pages(driver, k):
    """The pages of the worksheet at step k as Chromium prints it on A4."""
    go(driver, f"#schritt-{k}")
    driver.execute_script("window.print = () => {}; document.getElementById('print-worksheet').click();")
    pdf = base64.b64decode(driver.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})["data"])
    driver.execute_script("delete document.body.dataset.print;")
    return len(re.findall(rb"/Type\s*/Page(?![a-zA-Z])", pdf))


def box_of(driver):
    return driver.execute_script(
        "const r = document.getElementById('drawing').getBoundingClientRect(); return [r.width, r.height];")


ANSWER_WRONGLY = """
const choices = document.querySelectorAll('#choices button');
const question = document.getElementById('question').textContent;
const k = arguments[0];
if (choices.length) { choices[choices.length - 1].click(); return 'choice'; }
if (question.includes('Welcher Knoten')) {
  const all = document.querySelectorAll('#drawing g.node'); all[k % all.length].dispatchEvent(new MouseEvent('click', {bubbles: true})); return 'vertex';
}
if (question.includes('Welche Kante')) {
  const all = document.querySelectorAll('#drawing g.edge'); all[k % all.length].dispatchEvent(new MouseEvent('click', {bubbles: true})); return 'edge';
}
document.getElementById('next').click();
return 'none';
"""


def check_box_in_exercise(driver, graph, algorithm, width, height, steps=400):
    """Through a round (its first `steps` steps), answering every question
    (mostly wrongly, for the longest verdicts): the drawing's box keeps its
    size at every step."""
    name, url, _ = page_of(graph, algorithm)
    viewport(driver, width, height)
    open_page(driver, url + "#ueben")
    sizes = {tuple(box_of(driver))}
    for k in range(steps):
        if driver.execute_script("return document.getElementById('number').textContent") == "Ergebnis":
            break
        driver.execute_script(ANSWER_WRONGLY, k)
        sizes.add(tuple(box_of(driver)))
    check(len(sizes) == 1, f"{name} at {width}x{height}: the drawing's box takes {len(sizes)} sizes in exercise mode: "
                           f"{sorted(sizes)[:4]}")
    return sizes


LABELS = """
const m = document.querySelector('#drawing svg').getScreenCTM();
const table = parseFloat(getComputedStyle(document.querySelector('#table td')).fontSize);
const sizes = [...document.querySelectorAll('#drawing g.node > text:not(.dist), #drawing g.edge > text')]
  .map(t => parseFloat(getComputedStyle(t).fontSize) * m.a);
return [table, Math.min(...sizes), sizes.length];
"""


REASON = """
const e = arguments[0];
document.getElementById('e' + e).dispatchEvent(new MouseEvent('click', {bubbles: true}));
return document.getElementById('verdict').textContent;
"""


def check_reasons(driver):
    """Wrong answers to Prim's "which edge comes next", worked by hand: the
    reason says where the edge clicked stands and why. On TIES_GRAPH from 0
    before step 4 the tree is {0, 1} and the queue 1-3, 1-2, 1-2, 0-2, 0-5;
    before step 13 the tree is {0, 1, 2, 3, 4}. graph3.txt's 1-7 lies in
    another component than 0."""
    cases = [
        (ties_graph, 3, (3, 3), "3-3 [1] (Schleife) wird nie eingereiht: eine Schleife"),
        (ties_graph, 12, (3, 3), "3-3 [1] (Schleife) wird nie eingereiht: eine Schleife"),
        (ties_graph, 3, (4, 5), "4-5 [1] ist noch nicht in der Warteschlange"),
        (ties_graph, 3, (0, 1), "0-1 [2] hat die Warteschlange schon verlassen"),
        (ties_graph, 3, (0, 5), "0-5 [3] wartet zwar, ist aber schwerer als"),
        ("graph3.txt", 1, (1, 7), "1-7 [9] wird nie eingereiht: sie liegt in einer anderen Komponente"),
    ]
    for graph, k, ends, reason in cases:
        name, url, args = page_of(graph, "prim")
        edge = [n for n, (a, b, _, _) in enumerate(edge_ends(run("--dot", *args))) if (a, b) == ends][0]
        open_page(driver, url + "#ueben")
        go(driver, f"#ueben-schritt-{k}")
        verdict = driver.execute_script(REASON, edge)
        check(verdict.startswith("Falsch") and reason in verdict, f"{name} before step {k + 1}, {ends}: {verdict!r}")
        if "nie eingereiht" in reason:
            check("noch nicht in der Warteschlange" not in verdict, f"{name}: {verdict!r}")


def check_worksheet(driver):
    """At the last step and at the result the worksheet shows the step
    before the last with the text of that step, the queue line and the
    legend on its first page, and the answer key marks the changed cells
    and the queue after the step."""
    for graph, algorithm in ((ties_graph, "prim"), ("graph1.txt", "kruskal"), ("graph1.txt", "dfs")):
        name, url, args = page_of(graph, algorithm)
        recorded = dump(*args)
        n = len(recorded) - 1
        trace = [line for line in run("--trace", *args).splitlines() if line.startswith("Schritt ")]
        for at in (n, n + 1):
            open_page(driver, url + f"#schritt-{at}")
            driver.execute_script("window.print = () => {}; document.getElementById('print-worksheet').click();")
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
            sheet = driver.execute_script("""
              const visible = id => getComputedStyle(document.getElementById(id)).display !== 'none';
              return {number: document.getElementById('number').textContent,
                      task: document.querySelector('#worksheet .task').textContent,
                      queue: [...document.querySelectorAll('#worksheet .task .queue')].map(p => p.textContent),
                      legend: visible('legend'), fresh: document.querySelectorAll('#worksheet .answer-key td.fresh').length,
                      keyQueue: [...document.querySelectorAll('#worksheet .answer-key .queue')].map(p => p.textContent)};""")
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
            where = f"{name} worksheet at step {at}"
            check(sheet["number"] == f"Schritt {n - 1} von {n}", f"{where}: the drawing shows {sheet['number']!r}")
            check(("Stand nach " + trace[n - 2]) in sheet["task"], f"{where}: the task says {sheet['task'][:120]!r}")
            check(sheet["legend"], f"{where}: no legend on the first page")
            queue_lines = [line for line in run("--trace", *args).splitlines()[:2 * n] if re.match(r"(Warteschlange|Stapel): ", line)]
            check(len(sheet["queue"]) == 1 and re.match(r"(Warteschlange|Stapel): ", sheet["queue"][0]),
                  f"{where}: the task's queue line is {sheet['queue']}")
            check(sheet["fresh"] == len(recorded[n]["changed"]),
                  f"{where}: the key marks {sheet['fresh']} cells, the step changed {len(recorded[n]['changed'])}")
            check(len(sheet["keyQueue"]) == 1 and queue_lines and sheet["keyQueue"][0].endswith(queue_lines[-1]),
                  f"{where}: the key's queue line is {sheet['keyQueue']}, the trace's last {queue_lines[-1:]}")


def check_queue_line(driver):
    """The page's queue line tells the parallel edges 1-2 [2] and the loop of
    TIES_GRAPH apart as the steps' lines do; --trace's line stays bare."""
    for algorithm, k, want in (("kruskal", 1, "1-2 [2], 1-2 [2] (zweite Kante 1-2)"), ("kruskal", 1, "3-3 [1] (Schleife)"),
                               ("prim", 3, "1-2 [2], 1-2 [2] (zweite Kante 1-2)")):
        name, url, args = page_of(ties_graph, algorithm)
        open_page(driver, url + f"#schritt-{k}")
        line = driver.find_element(By.ID, "container").text
        check(want in line, f"{name} step {k}: the queue line {line!r} lacks {want!r}")
        check("zweite Kante" not in run("--trace", *args).split("Warteschlange: ", 1)[1].split("\n", 1)[0],
              f"{name}: --trace's queue line took the marks")


def check_keys_and_views(driver):
    name, url, _ = page_of("graph1.txt", "prim")
    viewport(driver, 1024, 768)
    open_page(driver, url)
    # A clicker's PageDown and PageUp step, wherever the focus is.
    driver.find_element(By.ID, "print-step").send_keys(Keys.PAGE_DOWN)
    driver.find_element(By.ID, "print-step").send_keys(Keys.PAGE_DOWN)
    check(driver.find_element(By.ID, "number").text == "Schritt 2 von 18", "PageDown does not step on")
    driver.find_element(By.ID, "drawing").send_keys(Keys.PAGE_UP)
    check(driver.find_element(By.ID, "number").text == "Schritt 1 von 18", "PageUp does not step back")

    # Vertex numbers and weights at least as large as the table's text,
    # where the drawing is scaled down to half of dot's size (graph3.txt at
    # 1024x768, and graph1.txt under a panel of 255 px).
    for graph, width, height in (("graph3.txt", 1024, 768), ("graph1.txt", 1024, 513)):
        viewport(driver, width, height)
        open_page(driver, page_of(graph, "prim")[1])
        table, smallest, count = driver.execute_script(LABELS)
        check(count > 0 and smallest >= table - 0.01,
              f"{graph} at {width}x{height}: labels of {smallest:.1f} px, table {table} px")
        driver.save_screenshot(os.path.join(out_dir, f"labels-{graph[:-4]}-{width}x{height}.png"))
    viewport(driver, 1024, 768)
    open_page(driver, url + "#schritt-1")

    # The full-screen view: drawing, step line and table; the drawing grows.
    before = box_of(driver)
    driver.find_element(By.ID, "full-view").click()
    seen = driver.execute_script("""const shown = s => getComputedStyle(document.querySelector(s)).display !== 'none';
      return ['header', '#code-box', '#legend', '#table', '#text', '#drawing'].map(shown);""")
    after = box_of(driver)
    check(seen == [False, False, False, True, True, True], f"the full-screen view shows {seen}")
    check(after[1] > before[1], f"the full-screen view's drawing is {after}, before {before}")
    table, smallest, _ = driver.execute_script(LABELS)
    check(smallest >= table - 0.01, f"full-screen labels {smallest:.1f} px, table {table} px")
    driver.find_element(By.TAG_NAME, "body").send_keys("f")
    check(driver.execute_script("return document.body.classList.contains('full-view')") is False and box_of(driver) == before,
          "F does not end the full-screen view")

    # The drawing's box at every step of a round, wrong answers and all; a
    # star's centre queues 24 edges, whose step line takes three lines.
    check_box_in_exercise(driver, "graph1.txt", "prim", 1024, 768, 8)
    star = os.path.join(os.path.abspath(out_dir), "star.txt")
    with open(star, "w") as f:
        f.write("25 24\n" + "".join(f"0 {v} {v % 3 + 1}\n" for v in range(1, 25)))
    check_box_in_exercise(driver, star, "prim", 1024, 768, 6)

    # Leaving out obvious questions: Kruskal joining two vertices alone,
    # Dijkstra's comparison with d = infinity.
    for graph, algorithm, obvious, asked in ((ties_graph, "kruskal", [1], [2, 4]), ("graph1.txt", "dijkstra", [2, 3, 5], [4, 9, 10])):
        name, url, _ = page_of(graph, algorithm)
        for leave_out in (False, True):
            open_page(driver, url + "#ueben")
            option = driver.find_element(By.ID, "skip-obvious")
            if leave_out and not check(option.is_displayed(), f"{name}: no option to leave out obvious questions"):
                break
            if leave_out:
                option.click()
            for k in obvious + asked:
                go(driver, f"#ueben-schritt-{k}")
                question = driver.find_element(By.ID, "question").text
                want = leave_out and k in obvious
                check(question.startswith("Hier wird nichts gefragt") == want,
                      f"{name} leaving out {leave_out}, before step {k + 1}: {question!r}")

    # Playing stops at an open question and says so; Space there too.
    name, url, _ = page_of("graph1.txt", "prim")
    open_page(driver, url + "#ueben-schritt-1")
    driver.find_element(By.ID, "drawing").send_keys(" ")
    note = driver.find_element(By.ID, "halt-note").text
    check(note.startswith("Angehalten") and "Frage" in note, f"Space at an open question: note {note!r}")
    driver.find_element(By.ID, "next").click()
    check(driver.find_element(By.ID, "halt-note").text == "", "the stop's note outlives its step")
    open_page(driver, url + "#ueben-schritt-2")
    driver.execute_script("document.getElementById('speed').value = 10;")
    driver.find_element(By.ID, "play").click()
    for _ in range(50):
        if driver.find_element(By.ID, "halt-note").text:
            break
        time.sleep(0.1)
    check(driver.find_element(By.ID, "halt-note").text.startswith("Angehalten"), "Abspielen stopped without a note")
    check(driver.find_element(By.ID, "play").get_attribute("aria-pressed") == "false", "playing did not stop")


def main():
    started = time.monotonic()
    driver, _ = make_driver()
    try:
        viewport(driver, 1280, 800)
        if mode == "quick":
            lap = time.monotonic()
            for algorithm, graph, steps in (("dfs", "graph1.txt", [3, 9, 19, 20]), ("prim", "graph1.txt", [2, 3, -1]),
                                            ("dijkstra", "graph1.txt", [5, -2, -1]), ("kruskal", ties_graph, [2, 3, 4, 5, 6, 7, -1]),
                                            ("bfs", ties_graph, [4])):
                check_states(driver, graph, algorithm, steps)
            name, url, _ = page_of("graph1.txt", "kruskal")
            open_page(driver, url)
            for k in (0, 5):
                check_saved_svg(driver, f"{name} step {k}", k)
            print("%.1f" % (time.monotonic() - lap)); lap = time.monotonic()
            check_reasons(driver)
            print("%.1f" % (time.monotonic() - lap)); lap = time.monotonic()
            check_worksheet(driver)
            print("%.1f" % (time.monotonic() - lap)); lap = time.monotonic()
            check_keys_and_views(driver)
            check_queue_line(driver)
        else:
            for graph in ("graph1.txt", ties_graph):
                for algorithm in ALGORITHMS:
                    check_states(driver, graph, algorithm)
                    name, url, args = page_of(graph, algorithm)
                    open_page(driver, url)
                    for k in range(len(dump(*args)) + 1):
                        check_saved_svg(driver, f"{name} step {k}", k)
                    # The worksheet on two pages at every step, the drawing as large as that allows.
                    for k in range(len(dump(*args)) + 1):
                        open_page(driver, url)
                        pages = worksheet_pages(driver, k)
                        check(pages == 2, f"{name}: the worksheet at step {k} prints on {pages} pages")
                    for width, height in ((1024, 768), (1920, 1080)):
                        check_box_in_exercise(driver, graph, algorithm, width, height)
                    viewport(driver, 1280, 800)
        errors = [e for e in driver.get_log("browser") if e.get("level") == "SEVERE"]
        check(not errors, f"the browser logged errors: {errors[:3]}")
    finally:
        driver.quit()
    print(f"{mode}: {time.monotonic() - started:.1f} s")
    if failures:
        sys.exit(f"{len(failures)} page checks failed")
    print("page checks passed")


if __name__ == "__main__":
    main()
