#!/usr/bin/python3
"""The Werkbank in headless Chromium against the real server, started here on
a free port: a student opens graph1.txt, runs Prim from 0, deletes 0-3 and
sees the result and the table change as the menu's choice 8 says, with every
vertex where it was; undo brings back the first run byte for byte; an added
edge, saved as neu.txt, reads back to the same graph and the menu loads it;
"Als Seite speichern" is what --html writes for neu.txt; a fresh example
opens in exercise mode and a scripted student answers it from the recorded
run (TRACE_DUMP), not from the page.

    werkbank_page.py PROGRAM DATA_DIR OUT_DIR TRACE_DUMP
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, failures, wait_for
try:
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import Select
    from chromium_driver import make_driver
except ImportError as error:
    sys.exit(f"werkbank_page.py: no Selenium for {sys.executable} (Debian package python3-selenium): {error}")

program, data_dir, out_dir, dump_program = sys.argv[1:5]
program = os.path.abspath(program)
dump_program = os.path.abspath(dump_program)
os.makedirs(out_dir, exist_ok=True)


def menu(folder, choices):
    """The menu's console text for these choices, without the self-check."""
    typed = "\n".join(str(c) for c in choices) + "\n10\n"
    return subprocess.run([program, "--skip-self-check"], cwd=folder, input=typed, capture_output=True, text=True,
                          check=True).stdout


def menu_result(text, heading):
    """The lines of one command's result, from its heading to the next menu."""
    at = text.rindex(heading)
    return text[at:text.index("\nQuarnel", at)].rstrip("\n")


folder = tempfile.mkdtemp(prefix="kantenwerk-werkbank-")
downloads = os.path.join(folder, "..", os.path.basename(folder) + "-downloads")
os.makedirs(downloads)
for name in ("graph1.txt", "graph2.txt", "graph3.txt"):
    shutil.copy(os.path.join(data_dir, name), folder)

server = subprocess.Popen([program, "--werkbank", folder], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
line = server.stdout.readline().rstrip("\n")
m = re.fullmatch(r"Werkbank: (http://127\.0\.0\.1:(\d+)/\?key=([0-9a-f]{64}))  \(Strg-C beendet\)", line)
if not m:
    server.kill()
    sys.exit(f"werkbank_page.py: the server printed {line!r}, not its address")
url = m.group(1)
driver, profile = make_driver()


def frame_state():
    """The run's page in the frame: its table, result and vertex places."""
    driver.switch_to.frame("wb-page-frame")
    try:
        return driver.execute_script("""
            const place = g => { const r = g.querySelector('ellipse').getBoundingClientRect();
                                 return [r.x + r.width / 2, r.y + r.height / 2]; };
            return {cells: Array.from(document.querySelectorAll('#table tbody tr')).map(
                        tr => Array.from(tr.querySelectorAll('td')).map(td => td.textContent)),
                    result: document.getElementById('result').textContent,
                    number: document.getElementById('number').textContent,
                    places: Array.from(document.querySelectorAll('g.node[id^="v"]')).sort(
                        (a, b) => Number(a.id.slice(1)) - Number(b.id.slice(1))).map(place),
                    practising: document.getElementById('practice-switch').getAttribute('aria-pressed')};""")
    finally:
        driver.switch_to.default_content()


def page_bytes():
    return driver.execute_script("return document.getElementById('wb-page-frame').srcdoc;")


def at_end():
    """The frame's page at its result, reached by its key."""
    driver.switch_to.frame("wb-page-frame")
    driver.find_element(By.TAG_NAME, "body").send_keys(Keys.END)
    driver.switch_to.default_content()
    return frame_state()


def message():
    return driver.find_element(By.ID, "wb-message").text


def new_page(before):
    check(wait_for(lambda: page_bytes() != before and frame_state()["cells"]), "the frame shows no new run")


def choose(select_id, value):
    Select(driver.find_element(By.ID, select_id)).select_by_value(str(value))


try:
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": os.path.abspath(downloads)})
    driver.get(url)
    check(wait_for(lambda: message() == "graph1.txt geöffnet" and frame_state()["cells"]),
          f"graph1.txt is not opened at the start: {message()!r}")
    files = [o.text for o in Select(driver.find_element(By.ID, "wb-file")).options]
    check(files == ["graph1.txt", "graph2.txt", "graph3.txt"], f"the folder's files: {files}")
    choose("wb-algorithm", "prim")
    choose("wb-start", 0)
    first_page = page_bytes()
    first = at_end()
    plain = menu(folder, [1, 1, 4, 0])
    check(first["result"].rstrip("\n") == menu_result(plain, "Minimaler Spannbaum"),
          f"Prim from 0: the page's result {first['result']!r} is not the menu's")

    # Choice 8 on 0 3, in the menu and on the page.
    choose("wb-v", 0)
    choose("wb-w", 3)
    driver.find_element(By.ID, "wb-delete").click()
    new_page(first_page)
    edited_menu = menu(folder, [1, 1, 8, 0, 3, 4, 0])
    check(message() == "Die Kante (0 ; 3) wurde gelöscht." and message() in edited_menu,
          f"delete 0-3 says {message()!r}")
    after = at_end()
    check(after["result"].rstrip("\n") == menu_result(edited_menu, "Minimaler Spannbaum"),
          f"after deleting 0-3 the page's result {after['result']!r} is not the menu's")
    check(after["cells"] != first["cells"], "the table did not change with the edit")
    # The table's tree edges at the end are the menu's, edge by edge.
    menu_edges = set()
    for line in menu_result(edited_menu, "Minimaler Spannbaum").splitlines()[2:]:
        start, *rest = line.split(" -> ")
        for part in rest:
            m = re.match(r"(\d+) \[(\d+)\]", part)
            a, b = sorted((int(start), int(m.group(1))))
            menu_edges.add((a, b, m.group(2)))
    table_edges = set()
    for row in after["cells"]:
        m = re.fullmatch(r"(\d+)-(\d+) \[(\d+)\]", row[-1])
        if m:
            a, b = sorted((int(m.group(1)), int(m.group(2))))
            table_edges.add((a, b, m.group(3)))
    check(len(menu_edges) == 6 and table_edges == menu_edges,
          f"after deleting 0-3 the table's tree edges {sorted(table_edges)} are not the menu's {sorted(menu_edges)}")
    change = driver.find_element(By.ID, "wb-change").text
    check(change == "Gewicht 39 → 42", f"the change is told as {change!r}")
    moved = [((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5 for a, b in zip(first["places"], after["places"])]
    check(len(moved) == 7 and max(moved) <= 3, f"vertices moved by {moved} pixels")
    driver.save_screenshot(os.path.join(out_dir, "werkbank-edit.png"))
    # A missing edge: the menu's message, nothing rerun.
    edited_page = page_bytes()
    driver.find_element(By.ID, "wb-delete").click()
    check(wait_for(lambda: message() == "Die Kante (0 ; 3) wurde nicht gefunden."), f"deleting again says {message()!r}")
    check(page_bytes() == edited_page, "a missing edge changed the run")

    driver.find_element(By.ID, "wb-undo").click()
    check(wait_for(lambda: page_bytes() == first_page), "undo does not bring back the first run byte for byte")
    check(driver.find_element(By.ID, "wb-undo").get_attribute("disabled") is not None,
          "undo stays possible at the first run")

    # Dijkstra from 0 to 6 after the same edit: the new path is told.
    before = page_bytes()
    choose("wb-algorithm", "dijkstra")
    check(driver.find_element(By.ID, "wb-target").is_displayed(), "Dijkstra shows no target")
    choose("wb-target", 6)
    new_page(before)
    check(wait_for(lambda: "Dijkstra" in page_bytes() and " nach 6" in page_bytes()), "no run from 0 to 6")
    before = page_bytes()
    choose("wb-v", 0)
    choose("wb-w", 3)
    driver.find_element(By.ID, "wb-delete").click()
    new_page(before)
    path_menu = menu(folder, [1, 1, 8, 0, 3, 6, 0, 6])
    check("Pfad: 0 [7.000000]  -> 1 [7.000000]  -> 4 [9.000000]  -> 6" in path_menu, "the menu's path changed")
    change = driver.find_element(By.ID, "wb-change").text
    check(change == "Pfad jetzt 0 → 1 → 4 → 6 (Kosten 22 → 23)", f"the new path is told as {change!r}")
    driver.find_element(By.ID, "wb-undo").click()
    choose("wb-algorithm", "prim")
    check(wait_for(lambda: "Prim ab 0" in page_bytes() and at_end()["result"] == first["result"]),
          "Prim from 0 on graph1.txt after the undo is not the first result")
    check(not driver.find_element(By.ID, "wb-target").is_displayed(), "Prim shows a target")

    # Choice 9 on 2 6 with weight 3, then the graph saved as neu.txt.
    choose("wb-v", 2)
    choose("wb-w", 6)
    weight = driver.find_element(By.ID, "wb-weight")
    weight.clear()
    weight.send_keys("3")
    before = page_bytes()
    driver.find_element(By.ID, "wb-add").click()
    new_page(before)
    added_menu = menu(folder, [1, 1, 9, 2, 6, 3, 7])
    check(message() == "Die Kante (2 ; 6 ; 3) wurde hinzugefügt." and message() in added_menu,
          f"adding 2-6 says {message()!r}")
    name = driver.find_element(By.ID, "wb-name")
    name.clear()
    name.send_keys("neu.txt")
    driver.find_element(By.ID, "wb-save").click()
    check(wait_for(lambda: message() == "neu.txt gespeichert"), f"saving says {message()!r}")
    saved = os.path.join(folder, "neu.txt")
    with open(os.path.join(data_dir, "graph1.txt")) as f:
        expected_numbers = f.read().split()
    expected_numbers[1] = "12"
    expected_numbers += ["2", "6", "3"]
    with open(saved) as f:
        check(f.read().split() == expected_numbers, "neu.txt does not hold graph1.txt with 2-6 [3]")
    # The menu loads it and lists what it listed after choice 9.
    menu_folder = tempfile.mkdtemp(prefix="kantenwerk-werkbank-menu-")
    shutil.copy(saved, os.path.join(menu_folder, "graph1.txt"))
    loaded = menu(menu_folder, [1, 1, 7])
    check("Graph 1 wurde eingelesen" in loaded and menu_result(loaded, "\n0 -> ") == menu_result(added_menu, "\n0 -> "),
          "the menu does not load neu.txt into the graph it had after choice 9")
    shutil.rmtree(menu_folder)
    # The same name again: asked, refused, the file stays.
    with open(saved, "rb") as f:
        saved_bytes = f.read()
    driver.find_element(By.ID, "wb-save").click()
    check(wait_for(lambda: driver.switch_to.alert.text == "neu.txt gibt es schon; überschreiben?"),
          "saving over neu.txt asks no question")
    driver.switch_to.alert.dismiss()
    check(wait_for(lambda: message() == "Nicht gespeichert: neu.txt bleibt, wie es war"),
          f"refused save says {message()!r}")
    with open(saved, "rb") as f:
        check(f.read() == saved_bytes, "a refused save changed neu.txt")

    driver.find_element(By.ID, "wb-save-page").click()
    download = os.path.join(downloads, "neu-prim.html")
    check(wait_for(lambda: os.path.exists(download) and os.path.getsize(download) > 0), "no page downloaded")
    # After edits the page keeps the screen's drawing; all else is what
    # --html writes for neu.txt.
    html = subprocess.run([program, "--html", "neu.txt", "prim", "0"], cwd=folder, capture_output=True,
                          check=True).stdout.decode()
    without_drawing = lambda page: re.sub(r"<svg.*?</svg>", "", page, flags=re.S)
    with open(download, "rb") as f:
        handout = f.read().decode()
    check(without_drawing(handout) == without_drawing(html), "the downloaded page is not what --html writes for neu.txt")
    screen_svg = re.search(r"<svg.*?</svg>", page_bytes(), re.S).group(0)
    check(re.search(r"<svg.*?</svg>", handout, re.S).group(0) == screen_svg, "the downloaded drawing is not the screen's")

    # A fresh example in exercise mode, answered by a student who reads the
    # questions off the recorded run of the same graph.
    for field, value in (("wb-example-vertices", 6), ("wb-example-edges", 8)):
        driver.find_element(By.ID, field).clear()
        driver.find_element(By.ID, field).send_keys(str(value))
    before = page_bytes()
    driver.find_element(By.ID, "wb-new").click()
    new_page(before)
    check(wait_for(lambda: frame_state()["practising"] == "true"), "the fresh example is not in exercise mode")
    address = driver.current_url
    seed = re.search(r"[?&]example=(\d+)", address)
    check(seed is not None, f"the address {address} carries no seed")
    example_page = page_bytes()
    driver.get(address)
    check(wait_for(lambda: page_bytes() == example_page), "the address does not bring back the same example")
    name = driver.find_element(By.ID, "wb-name")
    check(wait_for(lambda: name.get_attribute("value").startswith("beispiel-")), "the example has no name to save")
    driver.find_element(By.ID, "wb-save").click()
    example_file = name.get_attribute("value")
    check(wait_for(lambda: message() == f"{example_file} gespeichert"), f"saving the example says {message()!r}")
    dumped = subprocess.run([dump_program, example_file, "prim", "0"], cwd=folder, capture_output=True, text=True,
                            check=True).stdout.splitlines()
    recorded = [json.loads(line) for line in dumped[:-1]]
    driver.switch_to.frame("wb-page-frame")
    right = asked = 0
    for k in range(len(recorded) - 1):
        question = recorded[k]["question"]
        if question is None:
            driver.find_element(By.ID, "next").send_keys(Keys.ARROW_RIGHT)
            continue
        asked += 1
        wrong = asked % 3 == 0
        if question["kind"] == 3:
            driver.find_elements(By.CSS_SELECTOR, "#choices button")[(1 - question["answer"]) if wrong else question["answer"]].click()
        else:
            prefix = "v" if question["kind"] == 1 else "e"
            count = 6 if prefix == "v" else 8
            pick = question["answer"]
            if wrong:
                pick = next((x for x in range(count) if x != pick and x not in question["ties"]), pick)
                wrong = pick != question["answer"]
            driver.find_element(By.CSS_SELECTOR, f"#{prefix}{pick} text").click()
        verdict = driver.find_element(By.ID, "verdict").text
        check(verdict.startswith("Falsch" if wrong else "Richtig"), f"example step {k + 1}: {verdict!r}")
        right += not wrong
    # The last answer shows the last step; → goes on to the result.
    driver.find_element(By.ID, "next").send_keys(Keys.ARROW_RIGHT)
    score = driver.find_element(By.ID, "score").text
    check(asked > 0 and score == f"Ende der Übung: {right} von {asked} richtig, 0 übersprungen", f"example: score {score!r}")
    driver.switch_to.default_content()
    driver.save_screenshot(os.path.join(out_dir, "werkbank-example.png"))
    # The refused save is the one answer that is no success.
    errors = [e for e in driver.get_log("browser")
              if e["level"] == "SEVERE" and not ("/api/save" in e["message"] and "409" in e["message"])]
    check(not errors, f"the browser logged errors: {errors}")
finally:
    driver.quit()
    server.terminate()
    try:
        status = server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        status = "none: killed after 10 s"
    check(status == 0, f"the server ended on SIGTERM with status {status}")
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(downloads, ignore_errors=True)

if failures:
    sys.exit(f"werkbank_page.py: {len(failures)} failures")
print("werkbank_page.py: all checks passed")
