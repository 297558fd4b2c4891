#!/usr/bin/env python3
"""The web page in headless Chromium: a whole game against Otter played by
clicking squares (the drawn board checked against the rules after every
move, passes included), a round robin on the Watch page followed until its
crosstable is complete, and a record stepped through on the Replay page.
Screenshots of each page go to --artifacts.

A test-only plug-in (--broken, offered by naming it on the command line)
answers with a remark that is HTML with a script: the page must show it as
text.

usage: web_page_test.py --reversi PATH --broken Broken.rvs --artifacts DIR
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
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

# --- The rules, written again here so the page is checked against an
# independent referee.  Squares 0..63: a1, b1, ..., h8.
DIRECTIONS = [(-1, -1), (0, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (0, 1), (1, 1)]


def name(square):
    return "abcdefgh"[square % 8] + str(square // 8 + 1)


def index(text):
    return "abcdefgh".index(text[0]) + 8 * (int(text[1]) - 1)


def start_board():
    board = ["-"] * 64
    board[index("d4")] = board[index("e5")] = "O"
    board[index("e4")] = board[index("d5")] = "X"
    return board


def flips(board, square, colour):
    if board[square] != "-":
        return []
    other = "O" if colour == "X" else "X"
    turned = []
    for dx, dy in DIRECTIONS:
        x, y = square % 8 + dx, square // 8 + dy
        run = []
        while 0 <= x < 8 and 0 <= y < 8 and board[8 * y + x] == other:
            run.append(8 * y + x)
            x, y = x + dx, y + dy
        if run and 0 <= x < 8 and 0 <= y < 8 and board[8 * y + x] == colour:
            turned += run
    return sorted(turned)


def legal(board, colour):
    return [s for s in range(64) if flips(board, s, colour)]


class Game:
    def __init__(self):
        self.board = start_board()
        self.to_move = "X"
        self.last_turned = []

    def play(self, text):
        """Plays a move or a pass for the side to move; fails on a broken rule."""
        if text == "pass":
            assert not legal(self.board, self.to_move), "a pass although a move exists"
        else:
            square = index(text)
            turned = flips(self.board, square, self.to_move)
            assert turned, f"{text} is not legal for {self.to_move}"
            self.board[square] = self.to_move
            for s in turned:
                self.board[s] = self.to_move
            self.last_turned = [name(s) for s in turned]
        self.to_move = "O" if self.to_move == "X" else "X"

    def over(self):
        return not legal(self.board, "X") and not legal(self.board, "O")


# --- The page.
def drawn_board(driver, container):
    """The squares as drawn: (64 characters, legal-marked names, turned names, last move)."""
    state = driver.execute_script(
        """
        const out = {discs: "", legal: [], flipped: [], last: null};
        for (const g of arguments[0].querySelectorAll("g[data-square]")) {
          const disc = g.getAttribute("data-disc");
          out.discs += disc === "black" ? "X" : disc === "white" ? "O" : "-";
          if (g.hasAttribute("data-legal") && g.querySelector(".legal-mark")) out.legal.push(g.dataset.square);
          if (g.querySelector(".disc.flipped")) out.flipped.push(g.dataset.square);
          if (g.querySelector("[data-last]")) out.last = g.dataset.square;
        }
        return out;""",
        container,
    )
    return state["discs"], sorted(state["legal"]), sorted(state["flipped"]), state["last"]


def wait_idle(driver):
    WebDriverWait(driver, 60).until(lambda d: d.execute_script(
        "return !document.body.hasAttribute('data-busy')"))


def play_against_otter(driver, shots, seed):
    Select(driver.find_element(By.ID, "play-engine")).select_by_value("Otter")
    Select(driver.find_element(By.ID, "play-colour")).select_by_value("black")
    driver.find_element(By.ID, "play-new").click()
    WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "play-status").text.startswith("Your move"))
    board_box = driver.find_element(By.ID, "play-board")
    game = Game()
    seen = 0
    rng = random.Random(seed)
    passes = 0
    while True:
        wait_idle(driver)
        error = driver.find_element(By.ID, "play-error").text
        assert not error, f"the page shows an error: {error}"
        moves = [li.text.split()[-1] for li in driver.find_elements(By.CSS_SELECTOR, "#play-moves li")]
        new = moves[seen:]
        for move in new:
            game.play(move)
        seen = len(moves)
        if "pass" in new:
            passes += new.count("pass")
            assert "pass" in driver.find_element(By.ID, "play-announce").text, "a pass was not announced"
        discs, marked, turned, last = drawn_board(driver, board_box)
        assert discs == "".join(game.board), f"drawn board differs after {moves}"
        placed = [m for m in moves if m != "pass"]
        if placed:
            assert last == placed[-1], f"last move drawn at {last}, played {placed[-1]}"
            assert turned == sorted(game.last_turned), f"turned discs drawn {turned}, expected {game.last_turned}"
        if game.over():
            break
        assert game.to_move == "X", "the engine did not answer"
        choices = [name(s) for s in legal(game.board, "X")]
        assert marked == sorted(choices), f"legal squares marked {marked}, expected {choices}"
        square = rng.choice(choices)
        driver.find_element(By.CSS_SELECTOR, f"#play-board g[data-square='{square}']").click()
        time.sleep(0.05)
    WebDriverWait(driver, 10).until(lambda d: d.find_element(By.ID, "play-end").is_displayed())
    result = driver.find_element(By.ID, "play-result").text
    transcript = driver.find_element(By.ID, "play-transcript").text
    assert re.match(r"\d+-\d+, ", result), result
    assert transcript == "".join(m for m in moves if m != "pass"), transcript
    driver.save_screenshot(os.path.join(shots, "play.png"))
    ggf_url = driver.find_element(By.ID, "play-ggf").get_attribute("href")
    print(f"play: {len(moves)} moves, {passes} passes, {result}")
    return ggf_url, moves, passes


MARKUP_REMARK = '<img src=x onerror="document.body.dataset.owned=1"><b>bold</b>'


def remark_shown_as_text(driver):
    Select(driver.find_element(By.ID, "play-engine")).select_by_value("Broken")
    Select(driver.find_element(By.ID, "play-colour")).select_by_value("white")
    driver.find_element(By.ID, "play-new").click()
    WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "play-status").text.startswith("Your move"))
    remark = driver.find_element(By.ID, "play-remark")
    assert remark.get_attribute("textContent") == MARKUP_REMARK, remark.get_attribute("textContent")
    assert not remark.find_elements(By.XPATH, "./*"), "the remark became markup"
    assert not driver.find_elements(By.CSS_SELECTOR, "img"), "an image was injected"
    assert driver.execute_script("return document.body.dataset.owned") is None, "the remark's script ran"
    print("remark with markup shown as text")


def watch_round_robin(driver, shots, engines):
    driver.get(driver.current_url.split("#")[0] + "#watch")
    for box in driver.find_elements(By.CSS_SELECTOR, "#watch-engines input"):
        if box.is_selected() != (box.get_attribute("value") in engines):
            box.click()
    games = driver.find_element(By.ID, "watch-games")
    games.clear()
    games.send_keys("2")
    driver.find_element(By.ID, "watch-start").click()
    pairings = len(engines) * (len(engines) - 1) // 2
    total = 2 * pairings
    WebDriverWait(driver, 600).until(
        lambda d: d.find_elements(By.CSS_SELECTOR, "#watch-status[data-finished]"))
    bar = driver.find_element(By.ID, "watch-bar")
    assert bar.get_attribute("data-done") == str(total), bar.get_attribute("data-done")
    rows = driver.find_elements(By.CSS_SELECTOR, "#watch-table tr[data-engine]")
    assert sorted(r.get_attribute("data-engine") for r in rows) == sorted(engines)
    points = 0.0
    for row in rows:
        cells = row.find_elements(By.TAG_NAME, "td")
        games_played = row.find_element(By.CSS_SELECTOR, "td[data-games]").text
        assert games_played == str(2 * (len(engines) - 1)), f"{row.text}: {games_played} games"
        points += float(cells[2 + len(engines)].text)
    assert points == total, f"points add up to {points}, not {total}"
    results = driver.find_elements(By.CSS_SELECTOR, "#watch-results li")
    assert len(results) == total
    # The boards of the last games (two at once with --jobs 2) stay, with their results.
    cards = driver.find_elements(By.CSS_SELECTOR, "#watch-boards .game-card")
    assert 1 <= len(cards) <= 2, f"{len(cards)} boards shown"
    for card in cards:
        assert card.find_elements(By.CSS_SELECTOR, "g[data-disc='black'], g[data-disc='white']"), "an empty board"
        assert "Final:" in card.text, card.text
    driver.save_screenshot(os.path.join(shots, "watch.png"))
    print(f"watch: {total} games among {', '.join(engines)}")


def replay_record(driver, shots, ggf_path, moves):
    driver.get(driver.current_url.split("#")[0] + "#replay")
    driver.find_element(By.ID, "replay-file").send_keys(ggf_path)
    slider = driver.find_element(By.ID, "replay-slider")
    WebDriverWait(driver, 20).until(lambda d: slider.is_enabled())
    assert slider.get_attribute("max") == str(len(moves))
    board_box = driver.find_element(By.ID, "replay-board")
    game = Game()
    slider.click()
    slider.send_keys(Keys.HOME)
    for k, move in enumerate(moves, 1):
        slider.send_keys(Keys.RIGHT)
        game.play(move)
        assert slider.get_attribute("value") == str(k)
        discs, _, _, _ = drawn_board(driver, board_box)
        assert discs == "".join(game.board), f"replayed board differs after move {k}"
    # Back to the middle, and ask Otter there.
    middle = len(moves) // 2
    for _ in range(len(moves) - middle):
        slider.send_keys(Keys.LEFT)
    game = Game()
    for move in moves[:middle]:
        game.play(move)
    if not legal(game.board, game.to_move):
        slider.send_keys(Keys.LEFT)
        game = Game()
        for move in moves[:middle - 1]:
            game.play(move)
    Select(driver.find_element(By.ID, "replay-engine")).select_by_value("Otter")
    driver.find_element(By.ID, "replay-think").click()
    answer = driver.find_element(By.ID, "replay-answer")
    WebDriverWait(driver, 30).until(lambda d: answer.get_attribute("data-square"))
    square = answer.get_attribute("data-square")
    assert index(square) in legal(game.board, game.to_move), f"Otter answered {square}"
    assert driver.find_elements(By.CSS_SELECTOR, f"#replay-board g[data-square='{square}'] .hint")
    driver.save_screenshot(os.path.join(shots, "replay.png"))
    print(f"replay: {len(moves)} moves stepped, Otter suggests {square}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reversi", required=True)
    parser.add_argument("--broken", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    os.makedirs(args.artifacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="reversi-web-")
    environment = dict(os.environ, BROKEN_RVS_MODE="markup")
    server = subprocess.Popen([args.reversi, "serve", args.broken, "--port", "0", "--jobs", "2"],
                              stdout=subprocess.PIPE, stderr=sys.stderr, text=True, env=environment)
    driver = None
    try:
        line = server.stdout.readline()
        match = re.search(r"http://[^ ]+/", line)
        assert match, f"no address in: {line!r}"
        url = match.group(0)
        with urllib.request.urlopen(url + "api/engines") as response:
            offered = [e["id"] for e in json.load(response)["engines"]]
        # A short round robin among the engines of the build.
        engines = [e for e in ("Otter", "Kite", "Bramble", "Ember") if e in offered]
        assert "Otter" in engines and len(engines) >= 2, f"the build offers {offered}"
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--window-size=1280,1100", f"--user-data-dir={work}/profile"):
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                  options=options)
        driver.get(url + "#play")
        WebDriverWait(driver, 30).until(lambda d: d.execute_script("return document.body.hasAttribute('data-ready')"))

        remark_shown_as_text(driver)
        # Random moves make someone pass in most games: play until one has.
        for seed in (2, 3, 4, 5):
            ggf_url, moves, passes = play_against_otter(driver, args.artifacts, seed)
            if passes:
                break
        assert passes, "no game with a pass"
        ggf_path = os.path.join(work, "game.ggf")
        with urllib.request.urlopen(ggf_url) as response, open(ggf_path, "wb") as out:
            out.write(response.read())
        watch_round_robin(driver, args.artifacts, engines)
        replay_record(driver, args.artifacts, ggf_path, moves)
        errors = [entry for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]
        assert not errors, f"the browser logged errors: {errors}"
        print(f"screenshots in {args.artifacts}")
    finally:
        if driver:
            driver.quit()
        server.terminate()
        server.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
