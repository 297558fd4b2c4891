#!/usr/bin/env python3
"""The static site (preset wasm) in headless Chromium, served by a plain static
file server with no reversi process serving anything: the engines run in the
browser.  A game against Kite played by clicking, each of Kite's replies the
move `reversi think Kite` gives in that position; Kite's and Ember's hints
(window.reversi.hints) on a table of positions equal to what /api/hints of a
`reversi serve` answers (run only to compare with), and drawn on the board; window.reversi.think for every engine;
Watch on the static site: a paced round robin of the four engines whose
boards advance move by move until Stop ends it (every worker terminated, the
crosstable counting the games finished, each of them legal), and matches of
the engines whose draws the browser and the host make alike played to the
end with the same games, crosstable and JSON as `reversi serve`'s Watch;
Bramble's settings panel (its dialog's rules and messages, the values kept
across a reload and used by its next search as natively); then the file
server is stopped and the page, reloaded from its service worker's cache,
plays again.  Screenshots go to --artifacts.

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
from web_page_test import (Game, drawn_board, legal, moves_seen_one_by_one, name,  # noqa: E402
                           open_settings, press_ok, settings_texts, wait_idle)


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


def fetch_json(server, path):
    with urllib.request.urlopen(server + path, timeout=60) as response:
        return json.load(response)


def served_watch(server, engines, games):
    """A match of `reversi serve`'s Watch at full speed: its snapshot once finished."""
    run = served(server, "api/watch", {"engines": engines, "games": games, "pace_ms": 0})["ok"]
    deadline = time.time() + 600
    while time.time() < deadline:
        snapshot = fetch_json(server, f"api/watch/{run['id']}")
        if snapshot["finished"]:
            return snapshot
        time.sleep(0.2)
    raise AssertionError(f"reversi serve's match of {engines} did not finish")


def same_json(mine, theirs, where="snapshot"):
    """Equal JSON, numbers to 1e-9 (the Elo's logarithms of two libraries)."""
    if isinstance(mine, dict) and isinstance(theirs, dict):
        assert sorted(mine) == sorted(theirs), f"{where}: keys {sorted(mine)}, reversi serve's {sorted(theirs)}"
        for key in mine:
            same_json(mine[key], theirs[key], f"{where}.{key}")
    elif isinstance(mine, list) and isinstance(theirs, list):
        assert len(mine) == len(theirs), f"{where}: {len(mine)} items, reversi serve's {len(theirs)}"
        for i, (a, b) in enumerate(zip(mine, theirs)):
            same_json(a, b, f"{where}[{i}]")
    elif isinstance(mine, (int, float)) and isinstance(theirs, (int, float)) \
            and not isinstance(mine, bool) and not isinstance(theirs, bool):
        assert abs(mine - theirs) <= 1e-9 * max(1, abs(theirs)), f"{where}: {mine}, reversi serve's {theirs}"
    else:
        assert mine == theirs, f"{where}: {mine!r}, reversi serve's {theirs!r}"


def ggf_moves(ggf):
    """A GGF record without its date and times: players, result, board and moves."""
    return re.sub(r"DT\[[^\]]*\]|TI\[[^\]]*\]|//[0-9.]+", "", ggf)


def watch_from_page(driver, engines, games, pace):
    """Starts a match on the Watch page (shown), as a person does; returns its id."""
    for box in driver.find_elements(By.CSS_SELECTOR, "#watch-engines input"):
        if box.is_selected() != (box.get_attribute("value") in engines):
            box.click()
    field = driver.find_element(By.ID, "watch-games")
    field.clear()
    field.send_keys(str(games))
    Select(driver.find_element(By.ID, "watch-pace")).select_by_value(str(pace))
    driver.find_element(By.ID, "watch-start").click()
    WebDriverWait(driver, 30).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#watch-results li"))
    return call(driver, "request", "GET", "/api/watch")["id"]


def live_workers(driver):
    return driver.execute_script("return window.workersMade - window.workersEnded")


def check_game_legal(record, result):
    """A finished game's GGF: every move legal, passes only where forced, the
    result listed that of its final position."""
    game = Game()
    moves = re.findall(r"[BW]\[([a-hA-H][1-8]|PA)", record)
    for move in moves:
        game.play("pass" if move == "PA" else move.lower())
    black, white = game.board.count("X"), game.board.count("O")
    if "forfeit" not in result:
        assert game.over(), f"{record}: not played to its end"
        empty = 64 - black - white
        score = black + empty if black > white else black if white > black else black + empty // 2
        assert result.startswith(f"{score}-{64 - score}, "), f"{result}, but the board counts {black}-{white}"


def stop_watch(driver, run, engines, before):
    """Stop on the Watch page: the match ends at once with nothing shown after,
    every worker of its games terminated, each game over (legal, its GGF
    offered) or stopped, the crosstable counting the games over and no
    other; returns (games over, games)."""
    driver.find_element(By.ID, "watch-stop").click()
    WebDriverWait(driver, 60).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#watch-status[data-finished]"))
    status = driver.find_element(By.ID, "watch-status").text
    assert status.startswith("Stopped:"), status
    shown = [c.get_attribute("data-moves") for c in driver.find_elements(By.CSS_SELECTOR, "#watch-boards .game-card")]
    assert live_workers(driver) == before, f"{live_workers(driver) - before} workers still running after Stop"
    time.sleep(1)
    assert [c.get_attribute("data-moves") for c in driver.find_elements(By.CSS_SELECTOR, "#watch-boards .game-card")] == shown, \
        "boards moved after Stop"
    snapshot = call(driver, "request", "GET", f"/api/watch/{run}")
    assert snapshot["finished"] and snapshot["stopped"] and not snapshot["playing"], snapshot
    states = [g["state"] for g in snapshot["games"]]
    items = driver.find_elements(By.CSS_SELECTOR, "#watch-results li")
    assert [li.get_attribute("data-state") for li in items] == states, states
    over = states.count("over")
    assert set(states) <= {"over", "stopped"}, states
    assert driver.find_element(By.ID, "watch-bar").get_attribute("data-done") == str(over)
    rows = driver.find_elements(By.CSS_SELECTOR, "#watch-table tr[data-engine]")
    assert sorted(r.get_attribute("data-engine") for r in rows) == sorted(engines)
    points = sum(float(r.find_elements(By.TAG_NAME, "td")[2 + len(engines)].text) for r in rows)
    games = sum(int(r.find_element(By.CSS_SELECTOR, "td[data-games]").text) for r in rows)
    assert (points, games) == (over, 2 * over), f"the crosstable counts {points} points in {games} games; {over} are over"
    for k, game in enumerate(snapshot["games"], start=1):
        if game["state"] == "over":
            record = call(driver, "text", f"/api/watch/{run}/games/{k}/ggf")
            assert record["name"] == f"reversi-match-{run}-game-{k}.ggf", record["name"]
            assert f"PB[{game['black']}]PW[{game['white']}]" in record["text"], record["text"]
            check_game_legal(record["text"], game["result"])
        else:
            assert "error" in attempt(driver, "text", f"/api/watch/{run}/games/{k}/ggf")
    return over, len(states)


def watch_on_static_site(driver, reference, artifacts):
    """Watch with the engines in the browser.  A paced round robin of the four
    engines: each board advances a move at a time, Stop ends it at once (no
    move shown after, every game's workers terminated, the games running
    marked stopped), the crosstable counts the games finished and nothing
    else, each of them legal to its end.  Then matches among Kite, Otter and
    Ember (whose draws the browser and the host make alike: Otter's from 1 in
    each game) played to the end on the page as `reversi serve` plays them:
    the same finished snapshot (games, values, crosstable, Elo) and GGF
    records."""
    # Every worker the page makes or terminates is counted.
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        window.workersMade = 0; window.workersEnded = 0;
        const Made = window.Worker;
        window.Worker = class extends Made {
          constructor(...args) { super(...args); ++window.workersMade; }
          terminate() { if (!this.ended) ++window.workersEnded; this.ended = true; super.terminate(); }
        };"""})
    engines = ["Kite", "Otter", "Bramble", "Ember"]
    driver.get(driver.current_url.split("#")[0] + "#watch")
    driver.refresh()
    WebDriverWait(driver, 60).until(lambda d: d.execute_script("return document.body.hasAttribute('data-ready')"))
    # The requests refused as reversi serve refuses them, with its messages.
    refused = [{}, {"engines": "Kite"}, {"engines": ["Kite", 3]}, {"engines": ["Kite", "Nobody"]},
               {"engines": ["Kite", "Kite"]}, {"engines": ["Kite"]}, {"engines": ["Kite", "Otter"], "games": 3},
               {"engines": ["Kite", "Otter"], "games": 102}, {"engines": ["Kite", "Otter"], "games": "2"},
               {"engines": ["Kite", "Otter"], "pace_ms": -1}, {"engines": ["Kite", "Otter"], "pace_ms": 10001}]
    for body in refused:
        mine = attempt(driver, "request", "POST", "/api/watch", body)
        assert "error" in mine and mine == served(reference, "api/watch", body), \
            f"POST /api/watch {body}: the page says {mine}, reversi serve {served(reference, 'api/watch', body)}"
    assert attempt(driver, "request", "GET", "/api/watch") == {"ok": {"id": None}}
    assert attempt(driver, "request", "GET", "/api/watch/00ff") == {"error": "no match 00ff"}
    before = live_workers(driver)
    run = watch_from_page(driver, engines, 2, 100)
    seen = moves_seen_one_by_one(driver, 6)
    order = [int(c.get_attribute("data-game")) for c in driver.find_elements(By.CSS_SELECTOR, "#watch-boards .game-card")]
    assert order == sorted(order), f"boards in the order {order}"
    WebDriverWait(driver, 120).until(lambda d: d.execute_script(
        "return Array.from(document.querySelectorAll('#watch-boards .game-card'))"
        ".some((c) => parseInt(c.dataset.moves || '0', 10) >= 24)"))
    driver.save_screenshot(os.path.join(artifacts, "site-watch.png"))
    # The games run at the engines' speed, only their display at the pace:
    # by the Stop some or all of them may be over.
    over, total = stop_watch(driver, run, engines, before)
    driver.save_screenshot(os.path.join(artifacts, "site-watch-stopped.png"))
    print(f"watch: paced moves seen at {sorted(seen)[:6]}..., stopped with {over} of {total} games kept")
    # Stopped at once: the games still starting or running are abandoned.
    over, total = stop_watch(driver, watch_from_page(driver, engines, 2, 100), engines, before)
    print(f"watch: stopped at once with {over} of {total} games kept")

    # In the page's order of the engines (the server's), which is the order of the request.
    for players, games in ((["Ember", "Kite", "Otter"], 2), (["Ember", "Kite"], 4)):
        theirs = served_watch(reference, players, games)
        run = watch_from_page(driver, players, games, 0)
        WebDriverWait(driver, 600).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#watch-status[data-finished]"))
        mine = call(driver, "request", "GET", f"/api/watch/{run}")
        assert live_workers(driver) == before, "workers left running after the match"
        served_id = theirs["id"]
        for key in ("id", "jobs"):
            mine.pop(key), theirs.pop(key)
        same_json(mine, theirs, f"{'-'.join(players)} snapshot")
        for k in range(1, len(mine["games"]) + 1):
            record = call(driver, "text", f"/api/watch/{run}/games/{k}/ggf")["text"]
            with urllib.request.urlopen(f"{reference}api/watch/{served_id}/games/{k}/ggf", timeout=60) as r:
                assert ggf_moves(record) == ggf_moves(r.read().decode()), f"game {k}: {record}"
        print(f"watch: {len(mine['games'])} games of {', '.join(players)} as reversi serve plays them")
    # A finished game downloads as a file of its record and opens in Replay.
    item = driver.find_element(By.CSS_SELECTOR, "#watch-results li[data-game='0']")
    name, text = driver.execute_async_script(
        """const [link, done] = arguments;
        fetch(link.href).then((r) => r.text()).then((t) => done([link.getAttribute("download"), t]));""",
        item.find_element(By.CSS_SELECTOR, "a[download]"))
    assert (name, text) == (f"reversi-match-{run}-game-1.ggf", call(driver, "text", f"/api/watch/{run}/games/1/ggf")["text"])
    item.find_element(By.CSS_SELECTOR, "a[data-replay]").click()
    WebDriverWait(driver, 20).until(lambda d: d.find_element(By.ID, "page-replay").is_displayed()
                                    and d.execute_script("return Replay.record && Replay.record.steps.length > 0"))
    shown = driver.find_element(By.ID, "replay-players").text
    assert "Ember (black) – Kite (white)" in shown, shown


BRAMBLE_KEY = "HKEY_CURRENT_USER/Software/Larchwood/ZUG/Bramble.key"
SETTINGS_ERROR = "設定ｴﾗｰ"


def stored_key_file(driver):
    stored = json.loads(driver.execute_script("return localStorage.getItem('reversi-registry') || '{}'"))
    return stored.get(BRAMBLE_KEY)


def think_with_store(reversi, position, key_file, folder):
    """`reversi think Bramble` with a settings store of `key_file` (None: empty): (move, remark)."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    if key_file is not None:
        path = os.path.join(folder, "reversi-registry", *BRAMBLE_KEY.split("/"))
        os.makedirs(os.path.dirname(path))
        with open(path, "w", encoding="utf-8") as out:
            out.write(key_file)
    env = dict(os.environ, XDG_CONFIG_HOME=folder)
    out = subprocess.run([reversi, "think", "Bramble", position], capture_output=True, text=True,
                         check=True, env=env).stdout
    return (re.search(r"^move:\s+(\S+)", out, re.M).group(1),
            re.search(r"^remark:\s+(.*)$", out, re.M).group(1))


def bramble_settings(driver, url, reversi, server, work, artifacts):
    """Bramble's settings: the page's requests answered as reversi serve
    answers them (those that store nothing); the panel, where its dialog's
    rules refuse with their messages and store nothing; an OK kept across a
    reload, and Bramble then answering as the native plug-in with the same
    registry values does."""
    with urllib.request.urlopen(server + "api/settings/Bramble", timeout=60) as response:
        assert attempt(driver, "settings", "Bramble") == {"ok": json.load(response)}
    bodies = [{"fields": {"1002": "0"}}, {"fields": {"1002": "3", "1003": "-1"}, "button": "ok"},
              {"fields": {"1003": "9", "1011": "8"}}, {"fields": {"1002": "7"}, "button": "cancel"},
              {"fields": ["7"]}, {"fields": {"depth": "7"}}, {"fields": {"1002": 7}},
              {"fields": {"1002": "7\n"}}, {"button": "apply"}, {"fields": {"1002": "7", "9999": "1"}}]
    for body in bodies:
        mine = attempt(driver, "request", "POST", "/api/settings/Bramble", body)
        theirs = served(server, "api/settings/Bramble", body)
        assert mine == theirs, f"settings {body}: the page says {mine}, reversi serve {theirs}"
    assert attempt(driver, "settings", "Kite") == {"error": "Kite has no settings"}
    shown = open_settings(driver, url)
    assert shown == ["5", "13", "13"], shown
    panel = driver.find_element(By.CSS_SELECTOR, ".settings-panel[data-engine='Bramble']")
    assert panel.find_element(By.TAG_NAME, "h3").text == "設定 - Bramble"
    labels = [label.text for label in panel.find_elements(By.TAG_NAME, "label")]
    assert labels == ["探索する深さ", "完全先読みを行う残りの空き", "必勝先読みを行う残りの空き"], labels
    refused = [
        (["0", "13", "13"], "探索する深さは 1 以上でなければなりません"),
        (["3", "-1", "13"], "完全先読みは 0 以上でなければなりません"),
        (["5", "14", "12"], "必勝先読みは完全先読み以上でなければなりません"),
    ]
    for texts, message in refused:
        panel = press_ok(driver, texts)
        shown = panel.find_element(By.CSS_SELECTOR, ".settings-message")
        assert shown.is_displayed() and shown.text == f"{SETTINGS_ERROR} {message}", (texts, shown.text)
        assert settings_texts(driver) == texts, "the refused texts stay in the fields"
        assert stored_key_file(driver) is None, f"{texts} stored something"
    driver.save_screenshot(os.path.join(artifacts, "site-settings.png"))
    # Cancel: the dialog opened again shows what is stored.
    panel.find_element(By.CSS_SELECTOR, "button[data-button='cancel']").click()
    WebDriverWait(driver, 60).until(lambda d: panel.find_element(By.CSS_SELECTOR, ".settings-status").text
                                    .startswith("Cancelled") and settings_texts(d) == ["5", "13", "13"])
    assert not panel.find_element(By.CSS_SELECTOR, ".settings-message").is_displayed()

    # Exact play from 14 empty squares: Bramble then searches no more for a
    # midgame value, and its exact solve draws nothing, so its answer is the
    # native plug-in's with the same key file, move and remark.
    panel = press_ok(driver, ["5", "14", "14"])
    assert not panel.find_element(By.CSS_SELECTOR, ".settings-message").is_displayed()
    assert panel.find_element(By.CSS_SELECTOR, ".settings-status").text.startswith("Saved"), \
        panel.find_element(By.CSS_SELECTOR, ".settings-status").text
    key_file = stored_key_file(driver)
    assert key_file and '"AllSettingDepth"=dword:0000000e' in key_file, key_file
    assert open_settings(driver, url) == ["5", "14", "14"], "the settings are kept across a reload"

    rng = random.Random(5)
    store = os.path.join(work, "store")
    for _ in range(20):
        game = Game()
        while game.board.count("-") > 14 and not game.over():
            moves = legal(game.board, game.to_move)
            game.play(name(rng.choice(moves)) if moves else "pass")
        if game.over() or len(legal(game.board, game.to_move)) < 2:
            continue
        position = text(game)
        native = think_with_store(reversi, position, key_file, store)
        if native != think_with_store(reversi, position, None, store):
            break
    else:
        raise AssertionError("no position found where the settings change Bramble's native answer")
    answer = call(driver, "think", "Bramble", position)
    assert (answer["square"], answer["remark"]) == native, \
        f"Bramble in {position}: {answer}, the native plug-in with the same settings {native}"
    print(f"Bramble's settings: {len(refused)} rules refused with their messages, an OK kept "
          f"across a reload, and Bramble's answer {native} as natively with the same key file")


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
    # Only to compare the hints and settings with: the page is never served
    # by it.  Its settings store is empty, as the fresh browser's storage.
    os.makedirs(os.path.join(work, "config"))
    served = subprocess.Popen([args.reversi, "serve", "--port", "0"], stdout=subprocess.PIPE,
                              stderr=sys.stderr, text=True,
                              env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config")))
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
            ("Bramble", "Bramble", "zug", False), ("Ember", "灯火", "zug", True),
            ("Kite", "ムーノ", "Rvs", True), ("Otter", "Otter", "Rvs", False)], listed
        # In the server's order, which is the Watch's order of the players.
        assert listed == fetch_json(reference, "api/engines")["engines"], listed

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
        watch_on_static_site(driver, reference, args.artifacts)
        bramble_settings(driver, url, args.reversi, reference, work, args.artifacts)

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
