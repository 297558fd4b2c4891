#!/usr/bin/env python3
"""The static site (preset wasm) in headless Chromium, served by a plain static
file server with no reversi process serving anything: the engines run in the
browser.  A game against Kite played by clicking, each of Kite's replies the
move `reversi think Kite` gives in that position; Kite's and Ember's hints
(window.reversi.hints) on a table of positions equal to what /api/hints of a
`reversi serve` answers (run only to compare with), and drawn on the board; window.reversi.think for every engine;
then the file server is stopped and the page, reloaded from its service
worker's cache, plays again.  Screenshots go to --artifacts.

usage: static_site_test.py --site DIR --reversi PATH --artifacts DIR
"""
import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from web_page_test import Game, drawn_board, legal, name, wait_idle  # noqa: E402


def attempt(driver, method, *arguments):
    """window.reversi.<method>(...) in the page: {"ok": its JSON} or {"error": the message}."""
    return driver.execute_async_script(
        """const [method, args, done] = [arguments[0], arguments[1], arguments[2]];
        window.reversi[method](...args).then((r) => done({ok: r}), (e) => done({error: String(e.message)}));""",
        method, list(arguments))


def call(driver, method, *arguments):
    """window.reversi.<method>(...) in the page: its JSON; fails on an error."""
    answer = attempt(driver, method, *arguments)
    assert "ok" in answer, f"{method}{arguments}: {answer.get('error')}"
    return answer["ok"]


def think(reversi, engine, position):
    """`reversi think` on a position: (move, score or None)."""
    out = subprocess.run([reversi, "think", engine, position], capture_output=True, text=True,
                         check=True).stdout
    move = re.search(r"^move:\s+(\S+)", out, re.M).group(1)
    score = re.search(r"^score:\s+(\S+)", out, re.M).group(1)
    return move, (float(score) if score != "none" else None)


def text(game):
    return "".join(game.board) + " " + game.to_move


def play_against_kite(driver, reversi, seed):
    """A whole game as black, random legal clicks; returns the positions Kite moved in."""
    Select(driver.find_element(By.ID, "play-engine")).select_by_value("Kite")
    Select(driver.find_element(By.ID, "play-colour")).select_by_value("black")
    driver.find_element(By.ID, "play-new").click()
    WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "play-status").text.startswith("Your move"))
    board_box = driver.find_element(By.ID, "play-board")
    game = Game()
    rng = random.Random(seed)
    seen = 0
    kite_moves = []
    while True:
        wait_idle(driver)
        error = driver.find_element(By.ID, "play-error").text
        assert not error, f"the page shows an error: {error}"
        moves = [li.text.split()[-1] for li in driver.find_elements(By.CSS_SELECTOR, "#play-moves li")]
        for move in moves[seen:]:
            if game.to_move == "O" and move != "pass":
                kite_moves.append((text(game), move))
            game.play(move)
        seen = len(moves)
        discs, marked, _, _ = drawn_board(driver, board_box)
        assert discs == "".join(game.board), f"drawn board differs after {moves}"
        if game.over():
            break
        assert game.to_move == "X", "Kite did not answer"
        choices = [name(s) for s in legal(game.board, "X")]
        assert marked == sorted(choices), f"legal squares marked {marked}, expected {choices}"
        driver.find_element(By.CSS_SELECTOR, f"#play-board g[data-square='{rng.choice(choices)}']").click()
        time.sleep(0.05)
    WebDriverWait(driver, 10).until(lambda d: d.find_element(By.ID, "play-end").is_displayed())
    result = driver.find_element(By.ID, "play-result").text
    assert re.fullmatch(r"(You win|Kite wins|Draw) \d+–\d+", result), result
    for position, move in kite_moves:
        expected, _ = think(reversi, "Kite", position)
        assert move == expected, f"Kite played {move} in {position}; reversi think says {expected}"
    print(f"a game against Kite: {len(moves)} moves, {len(kite_moves)} replies as reversi think's, {result}")
    return kite_moves


def hint_positions(count_per_game=7, seed=11):
    """Positions across the game from seeded random games: the opening, the
    midgame, around Kite's and Ember's endgame thresholds (11 and 10 empties),
    the last squares, and one whose side to move must pass."""
    rng = random.Random(seed)
    wanted = {58, 44, 30, 14, 11, 10, 6, 1}
    found, passing = {}, None
    while len(found) < len(wanted) or passing is None:
        game = Game()
        while not game.over():
            empties = game.board.count("-")
            moves = legal(game.board, game.to_move)
            if not moves:
                passing = passing or text(game)
                game.play("pass")
                continue
            if empties in wanted and empties not in found:
                found[empties] = text(game)
            game.play(name(rng.choice(moves)))
    return [found[e] for e in sorted(found, reverse=True)] + [passing]


def served_hints(server, engine, position):
    """What /api/hints of `reversi serve` answers."""
    request = urllib.request.Request(server + "api/hints", method="POST",
                                     data=json.dumps({"engine": engine, "position": position}).encode(),
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=600) as response:
        return json.load(response)


def check_hints(driver, server, engine, positions):
    """window.reversi.hints equal to /api/hints: the same moves in the same
    order with the same values (the engine's own, from the search of its move)
    and exactness; the top hint the move and value of think."""
    for position in positions:
        answer = call(driver, "hints", engine, position)
        expected = served_hints(server, engine, position)
        for key in ("engine", "side", "moves"):
            assert answer[key] == expected[key], \
                f"{engine} hints of {position}: {key} {answer[key]}, reversi serve says {expected[key]}"
        squares = [name(s) for s in legal(list(position[:64]), position[-1])] or ["pass"]
        assert sorted(m["square"] for m in answer["moves"]) == sorted(squares), answer


def served(server, path, body):
    """{"ok": JSON} or {"error": message} of a POST to `reversi serve`."""
    request = urllib.request.Request(server + path, method="POST", data=json.dumps(body).encode(),
                                     headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(request, timeout=60) as response:
            return {"ok": json.load(response)}
    except urllib.error.HTTPError as e:
        return {"error": json.load(e)["error"]}


def transcript_to_a_pass(seed=5):
    """A transcript from the start after which the side to move must pass."""
    rng = random.Random(seed)
    while True:
        game, moves = Game(), []
        while not game.over():
            choices = legal(game.board, game.to_move)
            if not choices:
                return "".join(moves)
            moves.append(name(rng.choice(choices)))
            game.play(moves[-1])


def check_position_texts(driver, server):
    """POST /api/think in the page as reversi serve answers it for position
    texts of every form, valid or not: the same side, move and pass, or the
    same refusal.  Both read a text the same way (a transcript ending where
    the side to move must pass, too)."""
    start = "-" * 27 + "OX" + "-" * 6 + "XO" + "-" * 27
    texts = [
        transcript_to_a_pass(),
        "",
        "f5 D6\tc3",
        "f5d6c3x",
        "f5f5",
        "f5d9",
        "f5 é",
        start.replace("-", ".") + "x",
        start + " Z",
        start[:10] + "?" + start[11:] + " O",
        "*|" + start.replace("O", "0").replace("X", "*"),
        "0|" + start.replace("O", "0").replace("X", "*"),
        "*|" + start,
        "*|---",
        "+|" + "-" * 64,
        "日本|" + "-" * 63,
    ]
    for position in texts:
        mine = attempt(driver, "request", "POST", "/api/think", {"engine": "Kite", "position": position})
        theirs = served(server, "api/think", {"engine": "Kite", "position": position})
        for answer in (mine, theirs):
            answer.get("ok", {}).pop("seconds", None)
        assert mine == theirs, f"think on {position!r}: the page says {mine}, reversi serve {theirs}"
    print(f"positions: {len(texts)} texts read as reversi serve reads them")


def downloaded_ggf(driver):
    """The text behind the game-over panel's GGF link (a file made in the page)."""
    return driver.execute_async_script(
        """const done = arguments[0];
        const link = document.getElementById("play-ggf");
        fetch(link.href).then((r) => r.text()).then((t) => done([link.getAttribute("download"), t]));""")


def replay_records(driver, server, ggf, transcript, artifacts):
    """POST /api/replay in the page as reversi serve answers it, record by
    record: the same steps, players, result and properties, or the same
    refusal; then the game's GGF opened on the Replay page and walked."""
    board = "-" * 27 + "OX" + "-" * 6 + "XO" + "-" * 27
    later = "---------------------------OOO------XO-------XO------------------"
    records = [
        ggf,
        "1 " + ggf,                                    # a game server's numbered record
        ggf.replace("(;", "(;\n", 1),
        "# black: Kite\n# white: human\n# result: black wins 40–24\n" + transcript + "\n",
        f"# start: {later} X\n# black: (;x\nd3 c5\n",  # a player named like GGF
        transcript,
        "f5 d6\r\nC3 d3",
        "",
        "   \n",
        "f5f5",
        "f5d9",
        "f5 é",
        "x",
        "# start: nonsense\nf5",
        f"(;GM[Othello]BO[8 {board.replace('X', '*')} *]B[f5]B[d6];)",
        f"(;GM[Othello]BO[8 {board.replace('X', '*')} *]B[PA];)",
        f"(;GM[Othello]BO[8 {board.replace('X', '*')} *]B[a1];)",
        f"(;GM[Othello]BO[8 {board.replace('X', '*')} *]B[z9];)",
        f"(;GM[Go]BO[8 {board.replace('X', '*')} *];)",
        f"(;GM[Othello]BO[8 {board} *];)",
        "(;GM[Othello]B[f5];)",
        "(;GM[Othello]BO[8 ---",
        "(;GM[Othello]pb[x];)",
        f"2 (;GM[Othello]PB[a\\]b]BO[8 {board.replace('X', '*')} O]W[f4//1.5/2];)",
    ]
    for record in records:
        mine = attempt(driver, "request", "POST", "/api/replay", {"record": record})
        theirs = served(server, "api/replay", {"record": record})
        assert mine == theirs, f"replay of {record!r}: the page says {mine}, reversi serve {theirs}"
    print(f"replay: {len(records)} records read as reversi serve reads them")

    driver.get(driver.current_url.split("#")[0] + "#replay")
    WebDriverWait(driver, 60).until(lambda d: d.execute_script("return document.body.hasAttribute('data-ready')"))
    driver.execute_script("document.getElementById('replay-text').value = arguments[0]", ggf)
    driver.find_element(By.ID, "replay-open").click()
    steps = len(served(server, "api/replay", {"record": ggf})["ok"]["steps"])
    WebDriverWait(driver, 30).until(lambda d: d.execute_script(
        "return document.body.getAttribute('data-replay')") == str(steps))
    for _ in range(20):
        driver.find_element(By.ID, "replay-next").click()
    WebDriverWait(driver, 10).until(lambda d: d.find_element(By.ID, "replay-move").text.startswith("Move 20 of"))
    Select(driver.find_element(By.ID, "replay-analysis")).select_by_value("Kite")
    for box in ("replay-hints", "replay-graph"):
        if not driver.find_element(By.ID, box).is_selected():
            driver.find_element(By.ID, box).click()
    WebDriverWait(driver, 60).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#replay-board .hint-value"))
    time.sleep(1)
    assert not driver.find_element(By.ID, "replay-error").text
    driver.save_screenshot(os.path.join(artifacts, "site-replay.png"))


def check_opened_as_file(driver, site):
    """The site opened from the file system (a double-click on index.html)
    says how to serve it instead of waiting with empty engine lists."""
    driver.get("file://" + os.path.abspath(site) + "/index.html#play")
    WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "fatal").is_displayed())
    message = driver.find_element(By.ID, "fatal").text
    assert "opened as a file" in message and "http.server" in message, message
    driver.get_log("browser")  # the refused loads it says this of, expected here


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--reversi", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    os.makedirs(args.artifacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="reversi-site-")
    files = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                              "--directory", args.site],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    # Only to compare the hints with: the page is never served by it.
    served = subprocess.Popen([args.reversi, "serve", "--port", "0"], stdout=subprocess.PIPE,
                              stderr=sys.stderr, text=True)
    driver = None
    try:
        port = re.search(r"port (\d+)", files.stdout.readline()).group(1)
        reference = re.search(r"http://[^ ]+/", served.stdout.readline()).group(0)
        url = f"http://127.0.0.1:{port}/"
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--window-size=1280,1500", f"--user-data-dir={work}/profile"):
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                  options=options)
        driver.set_script_timeout(120)
        check_opened_as_file(driver, args.site)
        driver.get(url + "#play")
        WebDriverWait(driver, 60).until(lambda d: d.execute_script("return document.body.hasAttribute('data-ready')"))
        assert driver.execute_script("return window.reversi.kind") == "browser"

        listed = call(driver, "engines")["engines"]
        assert [(e["id"], e["name"], e["interface"], e["values"]) for e in listed] == [
            ("Kite", "ムーノ", "Rvs", True), ("Otter", "Otter", "Rvs", False),
            ("Bramble", "Bramble", "zug", False), ("Ember", "灯火", "zug", True)], listed

        kite_moves = play_against_kite(driver, args.reversi, 7)
        ggf_name, ggf = downloaded_ggf(driver)
        assert re.fullmatch(r"reversi-game-\d+\.ggf", ggf_name), ggf_name
        assert ggf.startswith("(;GM[Othello]PC[reversi]DT[") and "PB[human]PW[Kite]RE[" in ggf, ggf
        transcript = driver.find_element(By.ID, "play-transcript").text
        # Every engine's move as reversi think's (Otter's first draw, as in a fresh worker).
        middle = kite_moves[len(kite_moves) // 2][0]
        for engine in ("Kite", "Otter", "Ember"):
            answer = call(driver, "think", engine, middle)
            assert answer["square"] == think(args.reversi, engine, middle)[0], (engine, answer)
        assert re.fullmatch(r"[a-h][1-8]", call(driver, "think", "Bramble", middle)["square"])
        print("think of the engines as reversi think's")
        positions = hint_positions() + [middle]
        for engine in ("Kite", "Ember"):
            check_hints(driver, reference, engine, positions)
        print(f"Kite's and Ember's hints as reversi serve's on {len(positions)} positions")

        # The hints drawn on the board in a new game with Kite's analysis.
        Select(driver.find_element(By.ID, "play-analysis")).select_by_value("Kite")
        hints = driver.find_element(By.ID, "play-hints")
        if not hints.is_selected():
            hints.click()
        Select(driver.find_element(By.ID, "play-engine")).select_by_value("Ember")
        driver.find_element(By.ID, "play-new").click()
        WebDriverWait(driver, 60).until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#play-board .hint-value")) == 4)
        driver.save_screenshot(os.path.join(args.artifacts, "site-play-hints.png"))
        replay_records(driver, reference, ggf, transcript, args.artifacts)
        check_position_texts(driver, reference)

        # No file server: the service worker's cache serves the page.
        WebDriverWait(driver, 30).until(lambda d: d.execute_script(
            "return !!(navigator.serviceWorker && navigator.serviceWorker.controller)") or (d.refresh() or False))
        files.terminate()
        files.wait(timeout=10)
        driver.get(url + "#play")
        WebDriverWait(driver, 60).until(lambda d: d.execute_script("return document.body.hasAttribute('data-ready')"))
        Select(driver.find_element(By.ID, "play-engine")).select_by_value("Kite")
        Select(driver.find_element(By.ID, "play-colour")).select_by_value("white")
        driver.find_element(By.ID, "play-new").click()
        WebDriverWait(driver, 60).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#play-moves li"))
        first = driver.find_elements(By.CSS_SELECTOR, "#play-moves li")[0].text.split()[-1]
        assert first == think(args.reversi, "Kite", text(Game()))[0], first
        driver.save_screenshot(os.path.join(args.artifacts, "site-offline.png"))
        print("offline: the page and Kite from the service worker's cache")
        errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"
                  and "ERR_CONNECTION_REFUSED" not in e["message"]]
        assert not errors, f"the browser logged errors: {errors}"
        print(f"screenshots in {args.artifacts}")
    finally:
        if driver:
            driver.quit()
        if files.poll() is None:
            files.terminate()
            files.wait(timeout=10)
        served.terminate()
        served.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
