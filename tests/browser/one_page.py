#!/usr/bin/python3
"""kantenwerk.html in headless Chromium, opened from file:// with the network
off, used as a student would by keys and clicks: graph1.txt opened through
the file input, Prim from 0 as the menu has it (39), 0-3 deleted (42, every
vertex where it was), undone (the first run byte for byte), Dijkstra 0 -> 6
with the menu's path; the graph saved after an edit is what the Werkbank's
server saves after the same edits; the copied address opens the same run at
the same step in a second window; a file the reader refuses gets its
message, an address that does not parse one line and the default. No
request leaves the page (the browser's network log), no console error.

    one_page.py PAGE PROGRAM DATA_DIR OUT_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, failures, wait_for
try:
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.remote.file_detector import UselessFileDetector
    from selenium.webdriver.support.ui import Select
    from chromium_driver import make_driver
except ImportError as error:
    sys.exit(f"one_page.py: no Selenium for {sys.executable} (Debian package python3-selenium): {error}")

page_file, program, data_dir, out_dir = (os.path.abspath(a) for a in sys.argv[1:5])
page_url = "file://" + page_file
os.makedirs(out_dir, exist_ok=True)


def menu(folder, choices):
    typed = "\n".join(str(c) for c in choices) + "\n10\n"
    return subprocess.run([program, "--skip-self-check"], cwd=folder, input=typed, capture_output=True, text=True,
                          check=True).stdout


def menu_result(text, heading):
    at = text.rindex(heading)
    return text[at:text.index("\nQuarnel", at)].rstrip("\n")


work = tempfile.mkdtemp(prefix="kantenwerk-one-page-")
downloads = os.path.join(work, "downloads")
student = os.path.join(work, "student")
server_folder = os.path.join(work, "server")
for folder in (downloads, student, server_folder):
    os.makedirs(folder)
shutil.copy(os.path.join(data_dir, "graph1.txt"), student)
shutil.copy(os.path.join(data_dir, "graph1.txt"), server_folder)

driver, profile = make_driver()
# The browser runs here: the file input gets the path, no upload.
driver.file_detector = UselessFileDetector()


def frame_state():
    driver.switch_to.frame("wb-page-frame")
    try:
        return driver.execute_script("""
            const place = g => { const r = g.querySelector('ellipse').getBoundingClientRect();
                                 return [r.x + r.width / 2, r.y + r.height / 2]; };
            return {cells: Array.from(document.querySelectorAll('#table tbody tr')).map(
                        tr => Array.from(tr.querySelectorAll('td')).map(td => td.textContent)),
                    result: document.getElementById('result').textContent,
                    number: document.getElementById('number').textContent,
                    data: document.getElementById('trace-data').textContent,
                    legend: document.getElementById('legend').children.length,
                    places: Array.from(document.querySelectorAll('g.node[id^="v"]')).sort(
                        (a, b) => Number(a.id.slice(1)) - Number(b.id.slice(1))).map(place)};""")
    finally:
        driver.switch_to.default_content()


def page_bytes():
    return driver.execute_script("return document.getElementById('wb-page-frame').srcdoc;")


def in_frame_press(key):
    driver.switch_to.frame("wb-page-frame")
    driver.find_element(By.TAG_NAME, "body").send_keys(key)
    driver.switch_to.default_content()


def at_end():
    in_frame_press(Keys.END)
    return frame_state()


def message():
    return driver.find_element(By.ID, "wb-message").text


def choose(select_id, value):
    Select(driver.find_element(By.ID, select_id)).select_by_value(str(value))


def new_page(before):
    check(wait_for(lambda: page_bytes() != before and frame_state()["cells"]), "the frame shows no new run")


def offline():
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                           {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


def open_page(address):
    driver.get(address)
    check(wait_for(lambda: message().endswith("geöffnet") and frame_state()["cells"]),
          f"{address[:80]} opens nothing: {message()!r}")


def server_save(edits, name):
    """The Werkbank's server: graph1.txt opened, the edits made, saved as name."""
    server = subprocess.Popen([program, "--werkbank", server_folder], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline()
        m = re.search(r"(http://127\.0\.0\.1:\d+)/\?key=([0-9a-f]{64})", line)
        base, key = m.group(1), m.group(2)
        direct = urllib.request.build_opener(urllib.request.ProxyHandler({}))

        def ask(path, body):
            request = urllib.request.Request(base + path + "?key=" + key, data=json.dumps(body).encode(),
                                             headers={"Content-Type": "application/json"})
            with direct.open(request, timeout=30) as answer:
                return json.loads(answer.read())

        graph = ask("/api/open", {"file": "graph1.txt"})["graph"]
        for edit in edits:
            graph = ask("/api/edge", dict(edit, graph=graph))["graph"]
        said = ask("/api/save", {"graph": graph, "file": name})["message"]
        with open(os.path.join(server_folder, name), "rb") as f:
            return f.read(), said
    finally:
        server.terminate()
        server.wait(timeout=10)


try:
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    offline()
    open_page(page_url)
    files = [o.text for o in Select(driver.find_element(By.ID, "wb-file")).options]
    check(files == ["graph1.txt", "graph2.txt", "graph3.txt"], f"the built-in files: {files}")
    about = driver.find_element(By.CLASS_NAME, "op-about").text
    check("Graphviz" in about and "Viz.js" in about and "MIT" in about and "Eclipse" in about,
          f"the about line names no licences: {about!r}")

    # graph1.txt from disk, through the file input.
    driver.execute_script("document.getElementById('wb-message').textContent = '';")
    driver.find_element(By.ID, "op-open").send_keys(os.path.join(student, "graph1.txt"))
    check(wait_for(lambda: message() == "graph1.txt geöffnet"), f"opening graph1.txt says {message()!r}")
    choose("wb-algorithm", "prim")
    choose("wb-start", 0)
    first_page = page_bytes()
    first = at_end()
    plain = menu(data_dir, [1, 1, 4, 0])
    check(first["result"].rstrip("\n") == menu_result(plain, "Minimaler Spannbaum") and "39" in first["result"],
          f"Prim from 0: the page's result {first['result']!r} is not the menu's")
    check(first["legend"] > 0, "the drawing has no legend")

    # Choice 8 on 0 3: the menu's message and result, no vertex moved.
    choose("wb-v", 0)
    choose("wb-w", 3)
    driver.find_element(By.ID, "wb-delete").click()
    new_page(first_page)
    edited_menu = menu(data_dir, [1, 1, 8, 0, 3, 4, 0])
    check(message() == "Die Kante (0 ; 3) wurde gelöscht." and message() in edited_menu,
          f"delete 0-3 says {message()!r}")
    after = at_end()
    check(after["result"].rstrip("\n") == menu_result(edited_menu, "Minimaler Spannbaum"),
          f"after deleting 0-3 the page's result {after['result']!r} is not the menu's")
    change = driver.find_element(By.ID, "wb-change").text
    check(change == "Gewicht 39 → 42", f"the change is told as {change!r}")
    moved = [((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5 for a, b in zip(first["places"], after["places"])]
    check(len(moved) == 7 and max(moved) <= 3, f"vertices moved by {moved} pixels")
    driver.save_screenshot(os.path.join(out_dir, "one-page-edit.png"))

    driver.find_element(By.ID, "wb-undo").click()
    check(wait_for(lambda: page_bytes() == first_page), "undo does not bring back the first run byte for byte")

    # Dijkstra 0 -> 6: the menu's path.
    before = page_bytes()
    choose("wb-algorithm", "dijkstra")
    choose("wb-target", 6)
    check(wait_for(lambda: page_bytes() != before and " nach 6" in page_bytes()), "no run from 0 to 6")
    path_line = re.search(r"Pfad: .*", menu(data_dir, [1, 1, 6, 0, 6])).group(0)
    check(path_line in at_end()["result"], f"Dijkstra 0 -> 6 does not show the menu's {path_line!r}")

    # The graph saved after deleting 0-3 and adding 2-6 [3] is the server's save.
    choose("wb-algorithm", "prim")
    edits = [{"action": "delete", "v": 0, "w": 3}, {"action": "add", "v": 2, "w": 6, "weight": 3}]
    for edit in edits:
        before = page_bytes()
        choose("wb-v", edit["v"])
        choose("wb-w", edit["w"])
        if edit["action"] == "add":
            weight = driver.find_element(By.ID, "wb-weight")
            weight.clear()
            weight.send_keys(str(edit["weight"]))
        driver.find_element(By.ID, "wb-" + edit["action"]).click()
        new_page(before)
    name = driver.find_element(By.ID, "wb-name")
    name.clear()
    name.send_keys("kurs.txt")
    driver.find_element(By.ID, "wb-save").click()
    saved = os.path.join(downloads, "kurs.txt")
    check(wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0), "no graph file downloaded")
    expected, said = server_save(edits, "kurs.txt")
    with open(saved, "rb") as f:
        check(f.read() == expected, "the downloaded kurs.txt is not the Werkbank's save of the same edits")
    check(message() == said, f"saving says {message()!r}, the Werkbank {said!r}")

    # The address at step 3 opens the same run there in a second window.
    in_frame_press(Keys.HOME)
    driver.switch_to.frame("wb-page-frame")
    for _ in range(3):
        driver.find_element(By.ID, "next").click()
    driver.switch_to.default_content()
    check(wait_for(lambda: "step=3" in driver.current_url), f"the address holds no step: {driver.current_url[-80:]}")
    shown = frame_state()
    address = driver.current_url
    first_window = driver.current_window_handle
    driver.switch_to.new_window("window")
    offline()
    open_page(address)
    check(wait_for(lambda: frame_state()["number"] == shown["number"]),
          f"the copied address shows {frame_state()['number']!r}, not {shown['number']!r}")
    again = frame_state()
    check(again["data"] == shown["data"] and again["cells"] == shown["cells"],
          "the copied address does not show the same run")
    driver.close()
    driver.switch_to.window(first_window)

    # A file the reader refuses, pasted: the reader's own message.
    driver.find_element(By.ID, "op-paste").send_keys("3\n5\n0 1 1\n")
    driver.find_element(By.ID, "op-paste-open").click()
    check(wait_for(lambda: message() == "eingefügt.txt konnte nicht eingelesen werden: Missing edges!"),
          f"a refused file says {message()!r}")

    # An address that does not parse: one line why, and graph1.txt.
    driver.get("about:blank")
    open_page(page_url + "#g=nichts")
    check(wait_for(lambda: driver.find_element(By.ID, "op-address").text.startswith("Die Adresse ließ sich nicht")),
          "a broken address says nothing")
    check(message() == "graph1.txt geöffnet", f"a broken address opens {message()!r}")

    # A fresh example: in exercise mode, its seed in the address, which
    # brings back the same example.
    before = page_bytes()
    driver.find_element(By.ID, "wb-new").click()
    new_page(before)
    check(wait_for(lambda: "example=" in driver.current_url and "practice=1" in driver.current_url),
          f"the example's address holds no seed or exercise mode: {driver.current_url[-120:]}")
    example_page = page_bytes()
    address = driver.current_url
    driver.get("about:blank")
    driver.get(address)
    check(wait_for(lambda: page_bytes() == example_page), "the address does not bring back the same example")
    driver.switch_to.frame("wb-page-frame")
    check(wait_for(lambda: driver.find_element(By.ID, "practice-switch").get_attribute("aria-pressed") == "true"),
          "the example from the address is not in exercise mode")
    driver.switch_to.default_content()

    asked = []
    for entry in driver.get_log("performance"):
        event = json.loads(entry["message"])["message"]
        if event.get("method") == "Network.requestWillBeSent":
            url = event["params"]["request"]["url"]
            if not url.startswith(page_url) and not url.startswith(("data:", "blob:")):
                asked.append(url)
    check(not asked, f"the page asked for {asked[:5]}")
    errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
    check(not errors, f"the browser logged errors: {errors}")
finally:
    driver.quit()
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(profile, ignore_errors=True)

if failures:
    sys.exit(f"one_page.py: {len(failures)} failures")
print("one_page.py: all checks passed")
