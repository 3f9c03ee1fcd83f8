"""Headless Chromium under chromedriver, as the page's browser test starts
them (for the page's and the Werkbank's tests): both reached on
127.0.0.1 only, both ended with the session.
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chromium.remote_connection import ChromiumRemoteConnection

CALLER = os.path.basename(sys.argv[0])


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
    sys.exit(f"{CALLER}: {what}: {reason}{hint}")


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
        sys.exit(f"{CALLER}: no chromium found (Debian package chromium, or KANTENWERK_CHROMIUM)")
    if not os.access(driver_path, os.X_OK):
        sys.exit(f"{CALLER}: no chromedriver at {driver_path} (Debian package chromium-driver, "
                 "or KANTENWERK_CHROMEDRIVER)")
    try:
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
    except OSError as error:
        sys.exit(f"{CALLER}: the loopback address 127.0.0.1 is not usable ({error}); the browser test needs it")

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
