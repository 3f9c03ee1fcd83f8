#!/usr/bin/python3
"""The quick browser check: one page of graph1.txt in headless Chromium, driven
by keys and clicks as a student does, in a few seconds, so that the edit loop
(ctest -LE slow) sees a fault of the page's script. Exercise mode on Prim and
Dijkstra (right, tie, wrong and skipped answers, each verdict and the score
word for word, as worked out by hand from the --trace text of graph1.txt),
print style and the worksheet, the saved SVG's legend and styles, and the
Werkbank's undo after two edits and after three. The long walk over every
step stays in trace_page.py (slow).

    page_quick.py PROGRAM DATA_DIR TRACE_DUMP
"""
import base64
import contextlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks
from checks import check, failures
try:
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select
    from chromium_driver import make_driver
except ImportError as error:
    sys.exit(f"page_quick.py: no Selenium for {sys.executable} (Debian package python3-selenium): {error}")

# The Werkbank panel's ids this test uses, in one place.
WB = {
    "frame": "wb-page-frame",
    "message": "wb-message",
    "algorithm": "wb-algorithm",
    "start": "wb-start",
    "v": "wb-v",
    "w": "wb-w",
    "delete": "wb-delete",
    "undo": "wb-undo",
    "change": "wb-change",
}

program, data_dir, dump_program = (os.path.abspath(p) for p in sys.argv[1:4])
graph1 = os.path.join(data_dir, "graph1.txt")


def wait_for(condition, seconds=30):
    """Polled twice as often: the quick check waits for many small changes."""
    return checks.wait_for(condition, seconds, pause=0.05)


def text_of(element_id):
    return driver.execute_script("return document.getElementById(arguments[0]).textContent;", element_id)


def texts_of(ids):
    return driver.execute_script("return arguments[0].map(id => document.getElementById(id).textContent);", ids)


def expect(wanted, what):
    """The texts of elements by id, waited for; all at once, one call a try."""
    ids = list(wanted)
    check(wait_for(lambda: texts_of(ids) == [wanted[i] for i in ids], 10),
          f"{what}: " + "; ".join(f"#{i} says {got!r}, not {wanted[i]!r}"
                                  for i, got in zip(ids, texts_of(ids)) if got != wanted[i]))


# Keys and clicks go in as the browser's own input events (through the
# DevTools protocol, a fifth of a WebDriver action's time): the page gets
# trusted events where the focus and the pointer are.
KEYS = {"ArrowRight": 39, "End": 35, "u": 85}


def press(key):
    for kind in ("keyDown", "keyUp"):
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": kind, "key": key, "windowsVirtualKeyCode": KEYS[key]})


def click(selector):
    x, y = driver.execute_script("""
        const n = document.querySelector(arguments[0]);
        n.scrollIntoView({block: 'nearest'});
        const r = n.getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2];""", selector)
    for kind in ("mousePressed", "mouseReleased"):
        driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def pick(prefix, k):
    """A click on a vertex's or an edge's label, as a student clicks."""
    click(f"#{prefix}{k} text")


def trace_lines(*args):
    text = subprocess.run([program, "--trace", graph1, *args], capture_output=True, text=True, check=True).stdout
    return [line for line in text.splitlines() if line.startswith("Schritt ")]


def queue_lines(*args):
    """The queue line after each step of the trace (graph1 has no parallel
    edges, so the page's queue line is the trace's)."""
    text = subprocess.run([program, "--trace", graph1, *args], capture_output=True, text=True, check=True).stdout
    lines = text.splitlines()
    return [lines[k + 1] for k, line in enumerate(lines) if line.startswith("Schritt ")]


def open_page(*args, address=""):
    page = os.path.join(folder, "-".join(args) + ".html")
    subprocess.run([program, "--html", graph1, *args, "-o", page], check=True, capture_output=True)
    driver.get("about:blank")
    driver.get("file://" + page + address)
    check(wait_for(lambda: text_of("number").startswith("Schritt")), f"{args}: the page did not start")
    driver.execute_script("document.getElementById('next').focus();")


# Prim from 0: the queue's edges; a right, a tied, three wrong answers (an
# edge still waiting, one not yet queued, one dropped) and a skipped one.
WHY = ("Die Warteschlange gibt die leichteste ihrer Kanten heraus (gestrichelt gezeichnet), hier {}; "
       "Kanten außerhalb der Warteschlange kommen nicht in Frage.")
EDGE_QUESTION = ("Frage: Welche Kante kommt als Nächstes aus der Warteschlange? "
                 "Wähle sie in der Zeichnung (Klick, oder Tab und Enter).")
PRIM = [
    # (what the student does, the verdict after it, the score after it)
    (("key", "ArrowRight"), "", ""),
    (("edge", 1), "Richtig: Kante 0-3 [5].", "Bisher 1 von 1 richtig, 0 übersprungen"),
    (("key", "ArrowRight"), "", "Bisher 1 von 1 richtig, 0 übersprungen"),
    (("edge", 3), "Falsch: Kante 1-3 [9]. Richtig ist Kante 3-5 [6]. " + WHY.format("3-5 [6]") +
     " Kante 1-3 [9] wartet zwar, ist aber schwerer als Kante 3-5 [6].", "Bisher 1 von 2 richtig, 0 übersprungen"),
    (("key", "ArrowRight"), "", "Bisher 1 von 2 richtig, 0 übersprungen"),
    (("key", "ArrowRight"), "Übersprungen: dieser Schritt zeigt, was die Antwort gewesen wäre.",
     "Bisher 1 von 3 richtig, 1 übersprungen"),
    (("key", "ArrowRight"), "", "Bisher 1 von 3 richtig, 1 übersprungen"),
    (("edge", 5), "Falsch: Kante 2-4 [5]. Richtig ist Kante 1-4 [7]. " + WHY.format("1-4 [7]") +
     " Kante 2-4 [5] ist noch nicht in der Warteschlange.", "Bisher 1 von 4 richtig, 1 übersprungen"),
    (("key", "ArrowRight"), "", "Bisher 1 von 4 richtig, 1 übersprungen"),
    (("edge", 5), "Richtig: Kante 2-4 [5].", "Bisher 2 von 5 richtig, 1 übersprungen"),
    (("key", "ArrowRight"), "", "Bisher 2 von 5 richtig, 1 übersprungen"),
    (("edge", 2), "Richtig, Kante 1-2 [8] ist gleich leicht; die Warteschlange gibt 4-5 [8] zuerst heraus.",
     "Bisher 3 von 6 richtig, 1 übersprungen"),
    (("edge", 8), "Falsch: Kante 4-5 [8]. Richtig ist Kante 1-2 [8]. " + WHY.format("1-2 [8]") +
     " Kante 4-5 [8] hat die Warteschlange schon verlassen.", "Bisher 3 von 7 richtig, 1 übersprungen"),
    (("vertex", 0), "Gefragt ist eine Kante.", "Bisher 3 von 7 richtig, 1 übersprungen"),
    (("key", "End"), "", "Ende der Übung: 3 von 10 richtig, 4 übersprungen"),
]

# Dijkstra from 0 to 6: decisions and vertices; d of a waiting and of an
# unreached vertex in the reason of a wrong one.
VERTEX_WHY = ("Die Warteschlange gibt den Knoten mit dem kleinsten d heraus: d[{0}] = {1}, "
              "kein anderer wartender Knoten hat ein kleineres d.")
DIJKSTRA = [
    (("key", "ArrowRight"), "", ""),
    (("key", "ArrowRight"), "", ""),
    (("choice", 1), "Falsch: keine Verbesserung. Richtig ist verbessert. d[0] + 7 = 0 + 7 = 7 < d[1] = ∞.",
     "Bisher 0 von 1 richtig, 0 übersprungen"),
    (("choice", 0), "Richtig: verbessert.", "Bisher 1 von 2 richtig, 0 übersprungen"),
    (("vertex", 1), "Falsch: Knoten 1. Richtig ist Knoten 3. " + VERTEX_WHY.format(3, 5) +
     " Bei Knoten 1: d[1] = 7 (wartet).", "Bisher 1 von 3 richtig, 0 übersprungen"),
    (("key", "ArrowRight"), "Übersprungen: dieser Schritt zeigt, was die Antwort gewesen wäre.",
     "Bisher 1 von 4 richtig, 1 übersprungen"),
    (("key", "ArrowRight"), "Übersprungen: dieser Schritt zeigt, was die Antwort gewesen wäre.",
     "Bisher 1 von 5 richtig, 2 übersprungen"),
    (("vertex", 6), "Falsch: Knoten 6. Richtig ist Knoten 1. " + VERTEX_WHY.format(1, 7) +
     " Bei Knoten 6: d[6] = ∞ (nicht in der Warteschlange).", "Bisher 1 von 6 richtig, 2 übersprungen"),
]


def exercise(args, moves, questions):
    """A round from the first step, started by the key U; the verdict, the
    score and the step shown after every move, and the open questions."""
    open_page(*args)
    lines = trace_lines(*args)
    press("u")
    expect({"verdict": "Üben: Vor jedem gefragten Schritt wählst du, was als Nächstes kommt.",
            "question": "Hier wird nichts gefragt: weiter mit Weiter ▶."}, f"{args[0]}: a new round")
    at = 0
    for (kind, what), verdict, score in moves:
        if kind == "key":
            press(what)
            at = len(lines) + 1 if what == "End" else at + 1
        elif kind == "choice":
            click(f"#choices button:nth-child({what + 1})")
            at += 1
        else:
            pick("v" if kind == "vertex" else "e", what)
            at += not verdict.startswith("Gefragt")  # a click of the wrong kind answers nothing
        wanted = {"verdict": verdict, "score": score,
                  "text": lines[at - 1] if 1 <= at <= len(lines) else "Das Ergebnis, wie das Menü es ausgibt:"}
        if at in questions:
            wanted["question"] = questions[at]
        expect(wanted, f"{args[0]}, {kind} {what}, then at step {at}")


def computed(selector, name):
    return driver.execute_script(
        "const n = document.querySelector(arguments[0]); return n ? getComputedStyle(n)[arguments[1]] : null;",
        selector, name)


@contextlib.contextmanager
def printed():
    """The page as the print media shows it, for a while."""
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    try:
        yield
    finally:
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})


def pdf_pages():
    pdf = base64.b64decode(driver.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True})["data"])
    return len(re.findall(rb"/Type\s*/Page(?![a-zA-Z])", pdf))


def print_style():
    """Step 8 of Prim printed: no controls, no legend, the marked line alone;
    the worksheet: the question, an empty table, the next step and its table
    on a second page, as trace_dump's replay of the run has them."""
    open_page("prim", "0", address="#schritt-8")
    lines = trace_lines("prim", "0")
    queues = queue_lines("prim", "0")
    dumped = [json.loads(line) for line in subprocess.run([dump_program, graph1, "prim", "0"], capture_output=True,
                                                          text=True, check=True).stdout.splitlines()]
    driver.execute_script("window.printed = 0; window.print = () => { window.printed += 1; };")
    click("#print-step")
    check(driver.execute_script("return [window.printed, document.body.dataset.print];") == [1, "step"],
          "Drucken does not print the step")
    with printed():
        hidden = ["#step-controls", ".tools", ".legend", "#worksheet", "#code li:not([aria-current])"]
        shown = ["#drawing svg", "#table", "#text", '#code li[aria-current="step"]']
        check(all(computed(s, "display") == "none" for s in hidden) and all(computed(s, "display") != "none" for s in shown),
              "printed step: " + str({s: computed(s, "display") for s in hidden + shown}))
        check(pdf_pages() == 1, "the step does not print on one page")
    driver.execute_script("window.dispatchEvent(new Event('afterprint'));")
    click("#print-worksheet")
    check(driver.execute_script("return [window.printed, document.body.dataset.print];") == [2, "worksheet"],
          "Arbeitsblatt does not print the worksheet")
    with printed():
        check(computed("#worksheet", "display") == "block" and driver.execute_script("return document.getElementById('table').getClientRects().length") == 0 and
              computed(".side > .legend", "display") != "none" and
              computed("#worksheet .answer-key", "breakBefore") == "page", "the worksheet's print style")
        check(pdf_pages() == 2, "the worksheet does not print on two pages")
    sheet = driver.execute_script("""
        const texts = sel => Array.from(document.querySelectorAll(sel)).map(n => n.textContent);
        return {task: texts('#worksheet .task > p'), key: texts('#worksheet .answer-key > p'),
                heading: texts('#worksheet h2'), title: document.querySelector('h1').textContent,
                empty: texts('#worksheet .task td'),
                filled: Array.from(document.querySelectorAll('#worksheet .answer-key tbody tr')).map(
                    tr => Array.from(tr.querySelectorAll('td')).map(td => td.textContent))};""")
    check(sheet["heading"] == ["Arbeitsblatt: " + sheet["title"], "Lösung"], f"worksheet headings {sheet['heading']}")
    check(sheet["task"] == ["Stand nach " + lines[7], queues[7], "Was geschieht im nächsten Schritt?",
                            "Trage den Zustand nach dem nächsten Schritt (Schritt 9) in die Tabelle ein."],
          f"the worksheet's task {sheet['task']}")
    check(len(sheet["empty"]) == 14 and not any(sheet["empty"]), "the worksheet's table is not empty")
    check(len(sheet["key"]) == 4 and sheet["key"][0] == lines[8] and
          sheet["key"][1].startswith("Zeile %d: " % (dumped[9]["line"] + 1)) and
          sheet["key"][2] == "Danach, geändert: " + queues[8] and sheet["key"][3] == dumped[9]["note"]
          and sheet["filled"] == dumped[9]["cells"],
          f"the worksheet's answer key {sheet['key']} {sheet['filled']}")


PRIM_LEGEND = ["im Baum", "aktueller Knoten", "Baumkante", "in der Warteschlange", "verworfen: beide Enden im Baum",
               "aktuelle Kante", "Startknoten (Ring)"]


def saved_svg(downloads):
    """Step 8 of Prim saved as SVG: the step's line, the legend in the page's
    words, and every shape with the look the page gives it."""
    open_page("prim", "0", address="#schritt-8")
    lines = trace_lines("prim", "0")
    driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    click("#save-svg")
    saved = os.path.join(downloads, "prim-schritt-8.svg")
    if not wait_for(lambda: os.path.exists(saved) and ElementTree.parse(saved) is not None):
        check(False, "SVG speichern saved no prim-schritt-8.svg")
        return
    ns = {"s": "http://www.w3.org/2000/svg"}
    root = ElementTree.parse(saved).getroot()
    texts = [t.text for t in root.findall("s:text", ns)]
    title = driver.execute_script("return document.querySelector('h1').textContent;") + " – Schritt 8 von %d" % len(lines)
    check(texts == [title, lines[7]] + PRIM_LEGEND, f"the SVG's lines and legend: {texts}")
    # The legend's pictures and the drawing's current edge with the page's own look.
    page = driver.execute_script("""
        const look = n => { const s = getComputedStyle(n); return [s.stroke, s.strokeDasharray, s.fill]; };
        return {legend: Array.from(document.querySelectorAll('#legend li svg g > *')).map(look),
                current: look(document.querySelector('#e4 path:not(.hit)'))};""")
    pictures = root.findall("s:svg", ns)
    drawing, legend = pictures[0], pictures[1:]
    looks = [[p.get("stroke"), p.get("stroke-dasharray"), p.get("fill")]
             for picture in legend for g in picture.findall("s:g", ns) for p in g]
    check(len(legend) == len(PRIM_LEGEND) and looks == page["legend"], f"the SVG's legend pictures {looks}, the page's {page['legend']}")
    edge = drawing.find(".//s:g[@id='e4']/s:path", ns)
    check(edge is not None and [edge.get("stroke"), edge.get("stroke-dasharray"), edge.get("fill")] == page["current"],
          "the SVG's current edge 1-4 lacks the page's look")
    check(not drawing.findall(".//*[@class='hit']", ns), "the SVG carries the click bands")


def werkbank_undo(server):
    """Prim from 0 on graph1.txt, three deletes in the Werkbank (weight 39,
    42, 45, 47 by the menu's choice 8), undone one by one: each undo brings
    back the run before the edit it undoes, byte for byte."""
    line = server.stdout.readline().rstrip("\n")
    m = re.fullmatch(r"Werkbank: (http://127\.0\.0\.1:\d+/\?key=[0-9a-f]{64})  \(Strg-C beendet\)", line)
    if not m:
        check(False, f"the Werkbank printed {line!r}, not its address")
        return
    driver.get(m.group(1))
    page = lambda: driver.execute_script("return document.getElementById(arguments[0]).srcdoc;", WB["frame"])
    message = lambda: driver.find_element(By.ID, WB["message"]).text
    change = lambda: driver.find_element(By.ID, WB["change"]).text
    undo = driver.find_element(By.ID, WB["undo"])
    check(wait_for(lambda: message() == "graph1.txt geöffnet" and page()), f"graph1.txt is not opened: {message()!r}")
    Select(driver.find_element(By.ID, WB["algorithm"])).select_by_value("prim")
    Select(driver.find_element(By.ID, WB["start"])).select_by_value("0")
    check(wait_for(lambda: "Prim ab 0" in page()), "no run of Prim from 0")
    pages = [page()]

    def delete(v, w, told):
        before = page()
        # The two ends chosen as a change of their lists; this test is about the undo.
        driver.execute_script("""
            for (const [id, value] of arguments[0]) {
              const list = document.getElementById(id);
              list.value = value;
              list.dispatchEvent(new Event('change', {bubbles: true}));
            }""", [[WB["v"], str(v)], [WB["w"], str(w)]])
        click("#" + WB["delete"])
        done = wait_for(lambda: page() != before and change() == told)
        check(done, f"deleting {v}-{w}: {change()!r}, not {told!r}")
        pages.append(page())
        return done

    def undo_to(k, told):
        click("#" + WB["undo"])
        done = wait_for(lambda: page() == pages[k] and change() == told)
        check(done, f"undo to edit {k}: the run is not the one before, or told {change()!r}, not {told!r}")
        del pages[k + 1:]
        return done

    # Each move builds on the one before: the first that fails ends the walk.
    moves = [lambda: delete(0, 3, "Gewicht 39 → 42"), lambda: delete(2, 4, "Gewicht 42 → 45"),
             lambda: undo_to(1, "Gewicht 45 → 42"),
             lambda: delete(2, 4, "Gewicht 42 → 45"), lambda: delete(4, 6, "Gewicht 45 → 47"),
             lambda: undo_to(2, "Gewicht 47 → 45"), lambda: undo_to(1, "Gewicht 45 → 42"),
             lambda: undo_to(0, "Gewicht 42 → 39")]
    if all(move() for move in moves):
        check(undo.get_attribute("disabled") is not None, "undo stays possible at the first run")


folder = tempfile.mkdtemp(prefix="kantenwerk-quick-")
downloads = os.path.join(folder, "downloads")
werkbank_folder = os.path.join(folder, "werkbank")
os.makedirs(downloads)
os.makedirs(werkbank_folder)
shutil.copy(graph1, werkbank_folder)
# The Werkbank starts while the page is tested; it ends after the browser,
# whose open connection would hold its end for the keep-alive's seconds.
server = subprocess.Popen([program, "--werkbank", werkbank_folder], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True)
try:
    driver, profile = make_driver()
except BaseException:  # the browser's one line says why; the server goes with it
    server.kill()
    server.wait()
    raise
try:
    started = time.monotonic()
    exercise(("prim", "0"), PRIM, {1: EDGE_QUESTION})
    exercise(("dijkstra", "0", "6"), DIJKSTRA,
             {2: "Frage: Kante 0->1 [7]: verbessert oder keine Verbesserung?",
              4: "Frage: Welcher Knoten kommt als Nächstes dran? Wähle ihn in der Zeichnung (Klick, oder Tab und Enter)."})
    print_style()
    saved_svg(downloads)
    werkbank_undo(server)
    errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
    check(not errors, f"the browser logged errors: {errors}")
    print("page_quick.py: %.1f s in the browser" % (time.monotonic() - started))
finally:
    driver.quit()
    server.terminate()
    try:
        check(server.wait(timeout=20) == 0, "the Werkbank did not end on SIGTERM with status 0")
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()
        check(False, "the Werkbank did not end within 20 s of SIGTERM")
    shutil.rmtree(profile, ignore_errors=True)
    shutil.rmtree(folder, ignore_errors=True)

if failures:
    sys.exit(f"page_quick.py: {len(failures)} failures")
print("page_quick.py: all checks passed")
