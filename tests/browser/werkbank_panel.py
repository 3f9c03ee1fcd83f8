#!/usr/bin/python3
"""The Werkbank's panel as a teacher uses it, by clicks and keys, against the
real server on a free port: the panel and the page it shows say the same
after undo, a fresh example, edits in exercise mode, refused and cancelled
actions; edges and vertices picked in the drawing; names that read as other
text shown as the page shows them; a graph whose views differ named before
saving and in the saved page; the downloaded page keeps the screen's
vertices; the folded panel leaves the drawing the screen at 1024×768.

    werkbank_panel.py PROGRAM DATA_DIR OUT_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks
from checks import check, failures
try:
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select
    from chromium_driver import make_driver
except ImportError as error:
    sys.exit(f"werkbank_panel.py: no Selenium for {sys.executable} (Debian package python3-selenium): {error}")

program, data_dir, out_dir = sys.argv[1:4]
program = os.path.abspath(program)
os.makedirs(out_dir, exist_ok=True)
REVERSING = "rlo-\u202etxt.exe-graph.txt"


def wait_for(condition, seconds=20):
    return checks.wait_for(condition, seconds)


folder = tempfile.mkdtemp(prefix="kantenwerk-werkbank-panel-")
downloads = folder + "-downloads"
os.makedirs(downloads)
shutil.copy(os.path.join(data_dir, "graph1.txt"), folder)
shutil.copy(os.path.join(data_dir, "graph1.txt"), os.path.join(folder, REVERSING))
with open(os.path.join(folder, "zwei.txt"), "w") as f:
    f.write("2\n1\n0 1 5\n")

# Graphviz as the server finds it: the real one, or failing while the
# marker file exists.
bin_dir = folder + "-bin"
failing = os.path.join(bin_dir, "failing")
os.makedirs(bin_dir)
for tool in ("dot", "neato"):
    with open(os.path.join(bin_dir, tool), "w") as f:
        f.write(f"#!/bin/sh\n[ -e '{failing}' ] && exit 1\nexec /usr/bin/{tool} \"$@\"\n")
    os.chmod(os.path.join(bin_dir, tool), 0o755)
environment = dict(os.environ, PATH=bin_dir + ":" + os.environ.get("PATH", "/usr/bin:/bin"))
server = subprocess.Popen([program, "--werkbank", folder], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          env=environment)
line = server.stdout.readline().rstrip("\n")
m = re.fullmatch(r"Werkbank: (http://127\.0\.0\.1:\d+/\?key=[0-9a-f]{64})  \(Strg-C beendet\)", line)
if not m:
    server.kill()
    sys.exit(f"werkbank_panel.py: the server printed {line!r}, not its address")
url = m.group(1)
driver, profile = make_driver()


def in_frame(script):
    driver.switch_to.frame("wb-page-frame")
    try:
        return driver.execute_script(script)
    finally:
        driver.switch_to.default_content()


def frame_title():
    return in_frame("return document.title;")


def practising():
    return in_frame("return document.getElementById('practice-switch').getAttribute('aria-pressed');") == "true"


def click_in_frame(selector):
    driver.switch_to.frame("wb-page-frame")
    try:
        driver.find_element(By.CSS_SELECTOR, selector).click()
    finally:
        driver.switch_to.default_content()


def page_bytes():
    return driver.execute_script("return document.getElementById('wb-page-frame').srcdoc;")


def text(element_id):
    return driver.find_element(By.ID, element_id).text


def value(select_id):
    return Select(driver.find_element(By.ID, select_id)).first_selected_option.get_attribute("value")


def choose(select_id, chosen):
    Select(driver.find_element(By.ID, select_id)).select_by_value(str(chosen))


def click(element_id):
    driver.find_element(By.ID, element_id).click()


def new_page(before):
    return wait_for(lambda: page_bytes() != before and in_frame("return !!document.getElementById('table');"))


def places_of(html):
    """Each vertex's centre in a page's drawing, by its group's id."""
    found = {}
    for vertex, cx, cy in re.findall(r'<g id="v(\d+)" class="node".*?<ellipse[^>]* cx="([-\d.]+)" cy="([-\d.]+)"', html,
                                     re.S):
        found[int(vertex)] = (float(cx), float(cy))
    return found


def download(name):
    path = os.path.join(downloads, name)
    wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0 and not os.path.exists(path + ".crdownload"))
    with open(path, "rb") as f:
        content = f.read()
    os.remove(path)  # the next page of that name takes the same name
    return content


def html_of(*arguments):
    return subprocess.run([program, "--html", *arguments], cwd=folder, capture_output=True, check=True).stdout


try:
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": os.path.abspath(downloads)})
    driver.get(url)
    check(wait_for(lambda: text("wb-message") == "graph1.txt geöffnet" and "Prim" in frame_title()),
          f"graph1.txt is not opened at the start: {text('wb-message')!r}")
    check(driver.execute_script("return document.getElementById('wb-page-frame').getAttribute('sandbox');")
          == "allow-scripts allow-modals allow-downloads", "the page's frame is not sandboxed without its origin")
    check(in_frame("try { return window.parent.location.href; } catch (e) { return 'kept out'; }") == "kept out",
          "the page reads the panel's address, secret and all")

    # Names that read as other text, as the page shows them.
    options = [o.text for o in Select(driver.find_element(By.ID, "wb-file")).options]
    check(options == ["graph1.txt", "rlo-<U+202E>txt.exe-graph.txt", "zwei.txt"], f"the file list shows {options}")
    choose("wb-file", REVERSING)
    check(wait_for(lambda: text("wb-message") == "rlo-<U+202E>txt.exe-graph.txt geöffnet"),
          f"opening the reversing name says {text('wb-message')!r}")
    click("wb-save-page")
    check(wait_for(lambda: "rlo-" in text("wb-message") and "gespeichert" in text("wb-message")),
          f"saving its page says {text('wb-message')!r}")
    check(text("wb-message") == "rlo-<U+202E>txt.exe-graph-prim.html gespeichert",
          f"the page's download name is told as {text('wb-message')!r}")
    wait_for(lambda: any(n.endswith("-prim.html") and "rlo" in n for n in os.listdir(downloads)))
    saved = [n for n in os.listdir(downloads) if n.startswith("rlo")]
    check(saved and all("\u202e" not in n and "U+202E" in n for n in saved), f"the page was downloaded as {saved}")
    name = driver.find_element(By.ID, "wb-name")
    name.clear()
    name.send_keys("neu\u202etxt")
    click("wb-save")
    check(wait_for(lambda: text("wb-message").startswith("Der Dateiname enthält <U+202E>")),
          f"a reversing name to save under says {text('wb-message')!r}")
    check(not any("neu" in n for n in os.listdir(folder)), "a reversing name was saved")

    # The page unchanged since opening is --html's, byte for byte.
    choose("wb-file", "graph1.txt")
    check(wait_for(lambda: text("wb-message") == "graph1.txt geöffnet"), f"reopening says {text('wb-message')!r}")
    click("wb-save-page")
    check(download("graph1-prim.html") == html_of("graph1.txt", "prim", "0"),
          "the page of graph1.txt as opened is not what --html writes")

    # An edge picked by clicking it in the drawing, deleted.
    click_in_frame("#e1")  # graph1.txt's second edge, 0-3 [5]
    check(value("wb-v") == "0" and value("wb-w") == "3", f"clicking 0-3 picks {value('wb-v')} and {value('wb-w')}")
    check(text("wb-message") == "Kante (0 ; 3) gewählt: „Kante löschen“ löscht sie",
          f"picking says {text('wb-message')!r}")
    before = page_bytes()
    click("wb-delete")
    check(new_page(before) and text("wb-message") == "Die Kante (0 ; 3) wurde gelöscht.",
          f"deleting the picked edge says {text('wb-message')!r}")
    check(text("wb-change") == "Gewicht 39 → 42", f"the change is told as {text('wb-change')!r}")
    # A missing edge changes nothing: no change line of the edit before.
    click("wb-delete")
    check(wait_for(lambda: text("wb-message") == "Die Kante (0 ; 3) wurde nicht gefunden."), "deleting again")
    check(text("wb-change") == "", f"after nothing changed the change line says {text('wb-change')!r}")
    # The ends of a new edge: two vertices clicked.
    click_in_frame("#v2 text")
    click_in_frame("#v6 text")
    check(value("wb-v") == "2" and value("wb-w") == "6", f"clicking 2 and 6 picks {value('wb-v')} and {value('wb-w')}")
    check(text("wb-message") == "Kante von 2 nach 6 gewählt: „Kante hinzufügen“ fügt sie an",
          f"picking two vertices says {text('wb-message')!r}")
    weight = driver.find_element(By.ID, "wb-weight")
    weight.clear()
    weight.send_keys("4")
    before = page_bytes()
    click("wb-add")
    check(new_page(before) and text("wb-message") == "Die Kante (2 ; 6 ; 4) wurde hinzugefügt.",
          f"adding the picked edge says {text('wb-message')!r}")
    # A run Graphviz fails: the graph stays the one the page shows.
    open(failing, "w").close()
    choose("wb-v", 3)
    choose("wb-w", 6)
    shown = page_bytes()
    click("wb-add")
    check(wait_for(lambda: text("wb-message").endswith("– die Änderung ist zurückgenommen")),
          f"a failed run after an edit says {text('wb-message')!r}")
    check(page_bytes() == shown and text("wb-change") == "", "a failed run changed the page or kept a change line")
    os.remove(failing)
    click("wb-delete")
    check(wait_for(lambda: text("wb-message") == "Die Kante (3 ; 6) wurde nicht gefunden."),
          f"after the failed run the graph holds the edge: {text('wb-message')!r}")
    # The downloaded page keeps every vertex where the screen has it.
    click("wb-save-page")
    handout = download("graph1-prim.html").decode()
    screen = places_of(page_bytes())
    check(len(screen) == 7 and places_of(handout) == screen,
          f"the handout's vertices {places_of(handout)} are not the screen's {screen}")

    # Undo after switching the algorithm: the panel names the page shown.
    before = page_bytes()
    choose("wb-algorithm", "bfs")
    check(new_page(before) and "Breitensuche" in frame_title(), f"BFS is not shown: {frame_title()!r}")
    click("wb-undo")
    check(wait_for(lambda: "Prim" in frame_title()), f"undo shows {frame_title()!r}")
    check(value("wb-algorithm") == "prim", f"after undo the panel names {value('wb-algorithm')} over Prim's page")
    check(driver.find_element(By.ID, "wb-start").is_displayed(), "after undo Prim's start is hidden")

    # A message names the panel's field, never a key of the request.
    weight.clear()
    weight.send_keys("1.5")
    click("wb-add")
    check(wait_for(lambda: text("wb-message") == "„Gewicht“ ist keine ganze Zahl"),
          f"weight 1.5 says {text('wb-message')!r}")

    # An overwrite cancelled leaves no question standing.
    name.clear()
    name.send_keys("graph1.txt")
    click("wb-save")
    check(wait_for(lambda: driver.switch_to.alert.text == "graph1.txt gibt es schon; überschreiben?"), "no question")
    driver.switch_to.alert.dismiss()
    check(wait_for(lambda: text("wb-message") == "Nicht gespeichert: graph1.txt bleibt, wie es war"),
          f"the cancelled overwrite says {text('wb-message')!r}")

    # A fresh example: its own entry in the list; the file picked opens.
    before = page_bytes()
    click("wb-new")
    check(new_page(before) and wait_for(practising), "the example is not in exercise mode")
    entry = Select(driver.find_element(By.ID, "wb-file")).first_selected_option.text
    check(re.fullmatch(r"beispiel-\d+\.txt \(Beispiel, nicht gespeichert\)", entry) is not None,
          f"the list names {entry!r} while the example is shown")
    # There a click in the drawing answers and picks nothing.
    choose("wb-v", 0)
    choose("wb-w", 1)
    message_before = text("wb-message")
    click_in_frame("#v3 text")
    check(value("wb-v") == "0" and text("wb-message") == message_before,
          f"a click in exercise mode picked {value('wb-v')}: {text('wb-message')!r}")
    # An edit keeps exercise mode, in a new round that says so.
    weight.clear()
    weight.send_keys("3")
    before = page_bytes()
    click("wb-add")
    check(new_page(before) and wait_for(practising), "an edit ended exercise mode")
    check(wait_for(lambda: text("wb-message") == "Die Kante (0 ; 1 ; 3) wurde hinzugefügt. Neue Übungsrunde mit dem "
                   "geänderten Graphen."), f"the edit in exercise mode says {text('wb-message')!r}")
    choose("wb-file", "graph1.txt")
    check(wait_for(lambda: text("wb-message") == "graph1.txt geöffnet" and value("wb-file") == "graph1.txt"),
          f"picking graph1.txt after the example says {text('wb-message')!r}")

    # Views apart: said before saving, and the saved page says what it shows.
    choose("wb-file", "zwei.txt")
    check(wait_for(lambda: text("wb-message") == "zwei.txt geöffnet"), "zwei.txt is not opened")
    check(not driver.find_element(By.ID, "wb-views").is_displayed(), "views alike, yet the panel warns")
    choose("wb-v", 1)
    choose("wb-w", 0)
    before = page_bytes()
    click("wb-delete")
    check(new_page(before), "deleting (1 ; 0) shows no new run")
    check(driver.find_element(By.ID, "wb-views").is_displayed(),
          "views apart, and the panel says nothing before saving")
    name.clear()
    name.send_keys("zwei-neu.txt")
    click("wb-save")
    check(wait_for(lambda: text("wb-message").startswith("zwei-neu.txt gespeichert")),
          f"saving says {text('wb-message')!r}")
    with open(os.path.join(folder, "zwei-neu.txt")) as f:
        check(f.read() == "2\n0\n", "zwei-neu.txt does not hold the undirected view")
    choose("wb-algorithm", "dijkstra")
    choose("wb-target", 1)
    check(wait_for(lambda: "Dijkstra" in frame_title() and "nach 1" in frame_title()), "no Dijkstra from 0 to 1")
    click("wb-save-page")
    page = download("zwei-neu-dijkstra.html").decode()
    check("gerichtete Sicht nach Änderungen, nicht die Datei" in page, "the directed view's page does not say so")
    plain = html_of("zwei-neu.txt", "dijkstra", "0", "1").decode()
    check("Kein Weg gefunden" in plain and "nicht die Datei" not in plain, "--html of the saved file changed")

    # Folded at a projector's 1024×768: one line, the drawing the rest.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 1024, "height": 768, "deviceScaleFactor": 1, "mobile": False})
    inner = driver.execute_script("return window.innerHeight;")
    check(inner == 768, f"the screen is {inner} px high, not 768")
    click("wb-fold")
    head = driver.execute_script("return document.getElementById('wb-head').getBoundingClientRect().height;")
    frame_height = driver.execute_script(
        "return document.getElementById('wb-page-frame').getBoundingClientRect().height;")
    check(head < 60 and frame_height >= 0.6 * inner,
          f"folded: the panel {head} px, the page {frame_height} of {inner} px")
    drawing = in_frame("return document.querySelector('#drawing svg').getBoundingClientRect().height;")
    check(drawing >= 0.6 * inner, f"folded: the drawing is {drawing} of {inner} px high")
    print(f"werkbank_panel.py: at 1024x768 folded: panel {head:.0f} px, page frame {frame_height:.0f} of {inner} px, "
          f"the drawing in it {drawing:.0f} px")
    driver.save_screenshot(os.path.join(out_dir, "werkbank-folded.png"))
    check(driver.find_element(By.ID, "wb-fold").get_attribute("aria-expanded") == "false", "folded, yet expanded")
    click("wb-fold")
    check(driver.find_element(By.ID, "wb-run").is_displayed(), "unfolded, the controls stay hidden")
    # The refusals asked for are the answers that are no success.
    asked = (("/api/save", "409"), ("/api/save", "400"), ("/api/edge", "400"), ("/api/run", "500"))
    errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"
              and not any(route in e["message"] and f"status of {status}" in e["message"] for route, status in asked)]
    check(not errors, f"the browser logged errors: {errors}")
finally:
    driver.quit()
    server.terminate()
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(downloads, ignore_errors=True)
    shutil.rmtree(bin_dir, ignore_errors=True)

if failures:
    sys.exit(f"werkbank_panel.py: {len(failures)} failures")
print("werkbank_panel.py: all checks passed")
