#!/usr/bin/env python3
"""A move and a hint in the browser against native, for Kite and Ember on a
midgame position and one with 11 empties: window.reversi.think and .hints on
the static site, timed inside the page (performance.now()), against the same
requests of a `reversi serve` (each a fresh worker, as each browser request
is a fresh module), timed around the request; and a Watch round robin at
full speed (2 games a pairing), the seconds its "done" event gives on the
static site and from `reversi serve` (both as many games at once as there
are processors).  Medians of --runs; ratios browser / native.

usage: measure_site.py --site DIR --reversi PATH [--runs N]
"""
import argparse
import json
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

POSITIONS = {
    "midgame": "-OOOO-----OO-----XOOO---O-XOO----OOXXX---XOXO---OXXOXX--OX--O--- X",
    "11 empties": "--XXXX-XX-OOX-X-XOOXXOOOXOXXXOOXXOOOXOO-XOXOXX-OXOOXXXX-XO-XXXX- O",
}


def timed_in_page(driver, method, engine, position):
    return driver.execute_async_script(
        """const [method, engine, position, done] = arguments;
        const start = performance.now();
        window.reversi[method](engine, position).then(() => done(performance.now() - start),
                                                     (e) => done(String(e.message)));""",
        method, engine, position) / 1000


def timed_served(server, method, engine, position):
    request = urllib.request.Request(server + "api/" + method, method="POST",
                                     data=json.dumps({"engine": engine, "position": position}).encode(),
                                     headers={"Content-Type": "application/json"})
    start = time.perf_counter()
    with urllib.request.urlopen(request, timeout=600) as response:
        response.read()
    return time.perf_counter() - start


WATCHES = (["Kite", "Otter", "Ember"], ["Kite", "Otter", "Bramble", "Ember"])


def watch_in_page(driver, engines):
    return driver.execute_async_script(
        """const [engines, done] = arguments;
        window.reversi.request("POST", "/api/watch", {engines, games: 2, pace_ms: 0}).then((run) =>
          window.reversi.events("/api/watch/" + run.id + "/events", {done: (d) => done(d.seconds)}),
          (e) => done(String(e.message)));""", engines)


def watch_served(server, engines):
    request = urllib.request.Request(server + "api/watch", method="POST",
                                     data=json.dumps({"engines": engines, "games": 2, "pace_ms": 0}).encode(),
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=60) as response:
        run = json.load(response)["id"]
    with urllib.request.urlopen(f"{server}api/watch/{run}/events", timeout=600) as events:
        done = False
        for line in events:
            line = line.decode().strip()
            if line == "event: done":
                done = True
            elif done and line.startswith("data: "):
                return json.loads(line[6:])["seconds"]
    raise AssertionError("the match's events ended without its end")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--reversi", required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="reversi-measure-")
    files = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                              "--directory", args.site], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    served = subprocess.Popen([args.reversi, "serve", "--port", "0"], stdout=subprocess.PIPE, text=True)
    driver = None
    try:
        port = re.search(r"port (\d+)", files.stdout.readline()).group(1)
        server = re.search(r"http://[^ ]+/", served.stdout.readline()).group(0)
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     f"--user-data-dir={work}/profile"):
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                  options=options)
        driver.set_script_timeout(600)
        driver.get(f"http://127.0.0.1:{port}/#play")
        WebDriverWait(driver, 60).until(lambda d: d.execute_script("return document.body.hasAttribute('data-ready')"))
        print(f"{'engine':8} {'position':11} {'request':6} {'browser s':>10} {'native s':>10} {'ratio':>6}")
        for engine in ("Kite", "Ember"):
            for label, position in POSITIONS.items():
                for method in ("think", "hints"):
                    timed_in_page(driver, method, engine, position)  # the module fetched and compiled once
                    timed_served(server, method, engine, position)
                    page = statistics.median(timed_in_page(driver, method, engine, position) for _ in range(args.runs))
                    native = statistics.median(timed_served(server, method, engine, position) for _ in range(args.runs))
                    print(f"{engine:8} {label:11} {method:6} {page:10.4f} {native:10.4f} {page / native:6.2f}")
        for engines in WATCHES:
            page = statistics.median(watch_in_page(driver, engines) for _ in range(args.runs))
            native = statistics.median(watch_served(server, engines) for _ in range(args.runs))
            label = f"{len(engines)} engines"
            games = f"{len(engines) * (len(engines) - 1)} games"
            print(f"{'watch':8} {label:11} {games:6} {page:10.4f} {native:10.4f} {page / native:6.2f}")
    finally:
        if driver:
            driver.quit()
        for process in (files, served):
            process.terminate()
            process.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
