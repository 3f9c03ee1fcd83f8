#!/usr/bin/python3
"""kantenwerk.html beside the Werkbank, in the same headless Chromium: the
time from opening to the first drawing of graph1.txt, the same for a graph
of 100 vertices and 150 edges opened next, and an edit's rerun (an edge
deleted, until the new run is shown), each the median of RUNS; as ratios
page / Werkbank, printed as a Markdown table with the file's size.

    bench/page.py PROGRAM KANTENWERK_HTML DATA_DIR [RUNS]
"""
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "browser"))
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402
from chromium_driver import make_driver  # noqa: E402

program, page_file, data_dir = (os.path.abspath(a) for a in sys.argv[1:4])
runs = int(sys.argv[4]) if len(sys.argv) > 4 else 3

r = random.Random(7)
V, E = 100, 150
edges = [(v, r.randrange(v), r.randint(1, 50)) for v in range(1, V)]
edges += [(r.randrange(V), r.randrange(V), r.randint(1, 50)) for _ in range(E - len(edges))]
big = "%d\n%d\n" % (V, E) + "".join("%d %d %d\n" % e for e in edges)

folder = tempfile.mkdtemp(prefix="kantenwerk-bench-page-")
shutil.copy(os.path.join(data_dir, "graph1.txt"), folder)
with open(os.path.join(folder, "gross.txt"), "w") as f:
    f.write(big)

server = subprocess.Popen([program, "--werkbank", folder], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
werkbank_url = re.search(r"http://\S+", server.stdout.readline()).group(0)
driver, profile = make_driver()


def drawn(vertices, before=None):
    """Waits until the frame shows a new run with that many vertices drawn."""
    while True:
        try:
            srcdoc = driver.execute_script("return document.getElementById('wb-page-frame').srcdoc;")
            if srcdoc and srcdoc != before:
                driver.switch_to.frame("wb-page-frame")
                count = driver.execute_script("return document.querySelectorAll('g.node[id^=\"v\"]').length;")
                driver.switch_to.default_content()
                if count == vertices:
                    return srcdoc
        except Exception:
            driver.switch_to.default_content()
        time.sleep(0.005)


def open_big(in_page):
    if in_page:
        driver.find_element(By.ID, "op-paste-name").clear()
        driver.find_element(By.ID, "op-paste-name").send_keys("gross.txt")
        driver.execute_script("document.getElementById('op-paste').value = arguments[0];", big)
        driver.find_element(By.ID, "op-paste-open").click()
    else:
        Select(driver.find_element(By.ID, "wb-file")).select_by_value("gross.txt")


def rerun(before, vertices, v, w):
    Select(driver.find_element(By.ID, "wb-v")).select_by_value(str(v))
    Select(driver.find_element(By.ID, "wb-w")).select_by_value(str(w))
    start = time.monotonic()
    driver.find_element(By.ID, "wb-delete").click()
    drawn(vertices, before)
    return time.monotonic() - start


def measure(url, in_page):
    times = {"first": [], "big": [], "edit": [], "big edit": []}
    for _ in range(runs):
        driver.get("about:blank")
        start = time.monotonic()
        driver.get(url)
        shown = drawn(7)
        times["first"].append(time.monotonic() - start)
        times["edit"].append(rerun(shown, 7, 0, 3))
        shown = driver.execute_script("return document.getElementById('wb-page-frame').srcdoc;")
        start = time.monotonic()
        open_big(in_page)
        shown = drawn(V, shown)
        times["big"].append(time.monotonic() - start)
        times["big edit"].append(rerun(shown, V, edges[0][0], edges[0][1]))
    return {k: statistics.median(v) for k, v in times.items()}


try:
    page = measure("file://" + page_file, True)
    werkbank = measure(werkbank_url, False)
finally:
    driver.quit()
    server.terminate()
    server.wait()
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(profile, ignore_errors=True)

print("| kantenwerk.html against the Werkbank (median of %d) | page ms | Werkbank ms | ratio |" % runs)
print("|---|---:|---:|---:|")
labels = {"first": "open to the first drawing of graph1.txt", "edit": "graph1.txt: delete 0-3 until the rerun is shown",
          "big": "open a 100/150 graph until it is drawn", "big edit": "100/150: delete an edge until the rerun is shown"}
for key, label in labels.items():
    print("| %s | %.0f | %.0f | %.2f |" % (label, page[key] * 1000, werkbank[key] * 1000, page[key] / werkbank[key]))
print()
print("kantenwerk.html: %d bytes" % os.path.getsize(page_file))
