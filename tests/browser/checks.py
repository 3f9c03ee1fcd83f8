"""What every browser test here shares: failures collected rather than the
first one ending the run, conditions waited for rather than timed, and the
DOT edge lines that name the page's e<k> groups."""
import re
import time

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)
    return condition


def wait_for(condition, seconds=30, pause=0.1):
    """Whether condition() holds within the time, given time on a busy
    machine; a condition that raises (a frame between two pages, a download
    half written) is asked again."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if condition():
                return True
        except Exception:
            pass
        time.sleep(pause)
    try:
        return condition()
    except Exception:
        return False


def edge_ends(dot_text):
    """DOT's edge lines in order, as (a, b, weight, red): the k-th is e<k> on the page."""
    found = []
    for line in dot_text.splitlines():
        m = re.match(r'\s*(\d+) (--|->) (\d+) \[label="([^"]*)"(.*)\];', line)
        if m:
            found.append((int(m.group(1)), int(m.group(3)), m.group(4), "penwidth" in m.group(5)))
    return found
