#!/usr/bin/env python3
"""The web page in headless Chromium: a whole game against Otter played by
clicking squares (the drawn board checked against the rules after every
move, passes included); Kite's best hint checked against `reversi think` on
the position; the evaluation graph (a point per
position, a click shows that position); a move played from the keyboard
and one played on from an earlier position; a paced match on the Watch page
that shows its moves one by one and is stopped with its games kept, and a
round robin followed until its crosstable is complete; a GGF record, a .txt
record and a transcript stepped through on the Replay page; Bramble's
settings panel (a rule refused with its message, an OK written to the
settings store, a store of the test's own).  Screenshots of each page go to
--artifacts.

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
from selenium.webdriver.common.action_chains import ActionChains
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
        announce = driver.find_element(By.ID, "play-announce").text
        if "pass" in new:
            passes += new.count("pass")
            assert game.over() or "pass" in announce, "a pass was not announced"
        if game.over():
            # The end as it is, not the last pass nor the engine's last value.
            assert announce.endswith("the game is over."), announce
            assert driver.find_element(By.ID, "play-score").text.endswith("the final count")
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
    assert re.fullmatch(r"(You win|Otter wins|Draw) \d+–\d+", result), result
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
    Select(driver.find_element(By.ID, "watch-pace")).select_by_value("0")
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
    assert [li.get_attribute("data-game") for li in results] == [str(i) for i in range(total)]
    assert all(li.get_attribute("data-state") == "over" for li in results)
    # The boards of the last games (two at once with --jobs 2) stay, with their results.
    cards = driver.find_elements(By.CSS_SELECTOR, "#watch-boards .game-card")
    assert 1 <= len(cards) <= 2, f"{len(cards)} boards shown"
    for card in cards:
        assert card.find_elements(By.CSS_SELECTOR, "g[data-disc='black'], g[data-disc='white']"), "an empty board"
        assert "Final:" in card.text, card.text
    driver.save_screenshot(os.path.join(shots, "watch-round-robin.png"))
    print(f"watch: {total} games among {', '.join(engines)}")


def page_keys(driver, *keys):
    """Keys for the page itself, not for a field or the board."""
    driver.execute_script("if (document.activeElement) document.activeElement.blur()")
    ActionChains(driver).send_keys(*keys).perform()


def replay_shown(driver):
    return int(driver.execute_script("return Replay.view"))


def replay_record(driver, shots, path, moves, expect_format):
    """Opens the record at `path` and walks through it: the Next button,
    the arrow keys, the move list's links and Home / End."""
    driver.get(driver.current_url.split("#")[0] + "#replay")
    driver.execute_script("document.body.removeAttribute('data-replay')")
    driver.find_element(By.ID, "replay-file").send_keys(path)
    WebDriverWait(driver, 20).until(lambda d: d.execute_script("return document.body.dataset.replay") == str(len(moves)))
    assert driver.execute_script("return Replay.record.format") == expect_format
    result = driver.find_element(By.ID, "replay-result").text
    assert re.fullmatch(r"Result: ((black|white) wins|draw) \d+–\d+", result), result
    board_box = driver.find_element(By.ID, "replay-board")
    game = Game()
    links = driver.find_elements(By.CSS_SELECTOR, "#replay-moves a[data-index]")
    assert [a.text.split()[-1] for a in links] == moves
    for k, move in enumerate(moves, 1):
        if k % 2:
            driver.find_element(By.ID, "replay-next").click()
        else:
            page_keys(driver, Keys.ARROW_RIGHT)
        game.play(move)
        assert replay_shown(driver) == k
        discs, _, turned, last = drawn_board(driver, board_box)
        assert discs == "".join(game.board), f"replayed board differs after move {k}"
        if move != "pass":
            assert last == move and turned == sorted(game.last_turned), f"move {k} not marked"
    assert driver.find_element(By.ID, "replay-next").get_attribute("disabled")
    page_keys(driver, Keys.HOME)
    assert replay_shown(driver) == 0
    page_keys(driver, Keys.END)
    assert replay_shown(driver) == len(moves)
    # Back to the middle through the move list, and ask Otter there.
    middle = len(moves) // 2
    game = Game()
    for move in moves[:middle]:
        game.play(move)
    if not legal(game.board, game.to_move):
        middle -= 1
        game = Game()
        for move in moves[:middle]:
            game.play(move)
    links[middle - 1].click()
    assert replay_shown(driver) == middle
    discs, _, _, _ = drawn_board(driver, board_box)
    assert discs == "".join(game.board)
    Select(driver.find_element(By.ID, "replay-engine")).select_by_value("Otter")
    driver.find_element(By.ID, "replay-think").click()
    answer = driver.find_element(By.ID, "replay-answer")
    WebDriverWait(driver, 30).until(lambda d: answer.get_attribute("data-square"))
    square = answer.get_attribute("data-square")
    assert index(square) in legal(game.board, game.to_move), f"Otter answered {square}"
    assert driver.find_elements(By.CSS_SELECTOR, f"#replay-board g[data-square='{square}'] .hint")
    print(f"replay {expect_format}: {len(moves)} moves stepped, {result}, Otter suggests {square}")


def replay_records(driver, shots, work, ggf_path, moves, reversi_result):
    transcript = "".join(m for m in moves if m != "pass")
    txt = os.path.join(work, "game.txt")
    with open(txt, "w") as out:
        out.write(f"# black: human\n# white: Otter\n# result: {reversi_result}\n{transcript}\n")
    plain = os.path.join(work, "moves.txt")
    with open(plain, "w") as out:
        out.write(transcript + "\n")
    replay_record(driver, shots, txt, moves, "txt")
    replay_record(driver, shots, plain, moves, "transcript")
    replay_record(driver, shots, ggf_path, moves, "ggf")
    # The graph from Kite, with a point per position; hints for the one shown.
    driver.find_element(By.ID, "replay-hints").click()
    WebDriverWait(driver, 60).until(lambda d: len(d.find_elements(
        By.CSS_SELECTOR, "#replay-graph-box circle[data-index]")) == len(moves) + 1)
    WebDriverWait(driver, 60).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#replay-board .hint-value"))
    driver.save_screenshot(os.path.join(shots, "replay.png"))


def think(reversi, board, to_move):
    """`reversi think Kite` on a position: its move and score, for the side to move."""
    position = "".join(board) + " " + to_move
    out = subprocess.run([reversi, "think", "Kite", position], capture_output=True, text=True, check=True).stdout
    return re.search(r"^move:\s+(\S+)", out, re.M).group(1), float(re.search(r"^score:\s+(\S+)", out, re.M).group(1))


def hints_and_graph(driver, shots, reversi):
    """Against Otter with Kite's hints and graph: the best value shown is
    the move and score of `reversi think Kite` on the position; a
    move made with the keyboard; the graph's points; a click on one; and
    a move played on from an earlier position."""
    driver.get(driver.current_url.split("#")[0] + "#play")
    Select(driver.find_element(By.ID, "play-engine")).select_by_value("Otter")
    Select(driver.find_element(By.ID, "play-colour")).select_by_value("black")
    Select(driver.find_element(By.ID, "play-analysis")).select_by_value("Kite")
    hints = driver.find_element(By.ID, "play-hints")
    if not hints.is_selected():
        hints.click()
    driver.find_element(By.ID, "play-new").click()
    board_box = driver.find_element(By.ID, "play-board")
    game = Game()
    checked = 0
    for turn in range(4):
        WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "play-status").text.startswith("Your move"))
        wait_idle(driver)
        moves = [li.text.split()[-1] for li in driver.find_elements(By.CSS_SELECTOR, "#play-moves li")]
        game = Game()
        for move in moves:
            game.play(move)
        choices = sorted(name(s) for s in legal(game.board, "X"))
        WebDriverWait(driver, 60).until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#play-board .hint-value")) == len(choices))
        shown = driver.execute_script("""
            const out = {};
            for (const t of document.querySelectorAll('#play-board .hint-value'))
              out[t.closest('g').dataset.square] = {value: t.dataset.value, label: t.closest('g').getAttribute('aria-label')};
            return out;""")
        assert sorted(shown) == choices, f"hints on {sorted(shown)}, legal {choices}"
        # The best hint is the move Kite plays here, with the score it gives
        # the position (the first in column-major order wins a tie).
        move, score = think(reversi, game.board, "X")
        best = max(float(hint["value"]) for hint in shown.values())
        assert abs(best - score) < 1e-4, f"best hint {best}, think {score}"
        assert abs(float(shown[move]["value"]) - score) < 1e-4, f"{move}: hint {shown[move]['value']}, think {score}"
        for square, hint in shown.items():
            assert hint["label"].startswith(f"{square}, empty, legal, value "), hint["label"]
            checked += 1
        if turn == 0:
            # From the keyboard: the board is one tab stop, the arrows move
            # between its squares, Enter plays.
            target = choices[0]
            driver.execute_script("Play.board.focus(0)")
            col, row = "abcdefgh".index(target[0]), int(target[1]) - 1
            ActionChains(driver).send_keys(*([Keys.ARROW_RIGHT] * col + [Keys.ARROW_DOWN] * row)).perform()
            focused = driver.execute_script("return document.activeElement.getAttribute('aria-label')")
            assert focused.startswith(f"{target}, empty, legal"), focused
            ActionChains(driver).send_keys(Keys.ENTER).perform()
            WebDriverWait(driver, 30).until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#play-moves li")) > len(moves))
            assert driver.find_elements(By.CSS_SELECTOR, "#play-moves li")[len(moves)].text.split()[-1] == target
        else:
            driver.find_element(By.CSS_SELECTOR, f"#play-board g[data-square='{choices[-1]}']").click()
            WebDriverWait(driver, 30).until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#play-moves li")) > len(moves))
    wait_idle(driver)
    moves = [li.text.split()[-1] for li in driver.find_elements(By.CSS_SELECTOR, "#play-moves li")]
    # The graph: a point per position, the start included.
    WebDriverWait(driver, 60).until(lambda d: len(d.find_elements(
        By.CSS_SELECTOR, "#play-graph-box circle[data-index]")) == len(moves) + 1)
    driver.save_screenshot(os.path.join(shots, "play-hints.png"))
    # A click on a point shows that position.
    driver.find_element(By.CSS_SELECTOR, "#play-graph-box circle[data-index='3']").click()
    game = Game()
    for move in moves[:3]:
        game.play(move)
    discs, _, _, last = drawn_board(driver, board_box)
    assert discs == "".join(game.board) and last == moves[2], "the graph's point 3 does not show move 3"
    assert "move 3 of" in driver.find_element(By.ID, "play-where").text
    # The arrow keys walk on; at move 2 the person is to move and plays on.
    page_keys(driver, Keys.ARROW_LEFT)
    game = Game()
    for move in moves[:2]:
        game.play(move)
    _, marked, _, _ = drawn_board(driver, board_box)
    assert marked == sorted(name(s) for s in legal(game.board, "X")), "the earlier position offers no move"
    square = marked[-1]
    driver.find_element(By.CSS_SELECTOR, f"#play-board g[data-square='{square}']").click()
    WebDriverWait(driver, 30).until(lambda d: d.execute_script(
        "return Play.game.moves.length >= 3 && Play.game.moves[2].square") == square)
    wait_idle(driver)
    again = [li.text.split()[-1] for li in driver.find_elements(By.CSS_SELECTOR, "#play-moves li")]
    assert again[:3] == moves[:2] + [square], again
    print(f"hints: {checked} shown, the best equal to reversi think; graph of {len(moves) + 1} points; played on from move 2")


def moves_seen_one_by_one(driver, counts, seconds=120):
    """The move counts of the first Watch board still playing, watched until
    `counts` of them were seen: moves that come one by one, not all at once."""
    seen = set()
    deadline = time.time() + seconds
    while time.time() < deadline and len(seen) < counts:
        count = driver.execute_script(
            "const c = document.querySelector('#watch-boards .game-card:not(.finished)');"
            "return c ? parseInt(c.dataset.moves || '0', 10) : 0")
        if count:
            seen.add(count)
        time.sleep(0.03)
    assert len(seen) >= counts, f"moves seen at counts {sorted(seen)}"
    return seen


def watch_paced_match(driver, shots):
    """Otter against Kite at 0.1 s a move: the moves appear one by one;
    Stop ends the match with the games played kept, in order, each one
    opening in Replay; the Elo graph has a point per game."""
    driver.get(driver.current_url.split("#")[0] + "#watch")
    for box in driver.find_elements(By.CSS_SELECTOR, "#watch-engines input"):
        if box.is_selected() != (box.get_attribute("value") in ("Otter", "Kite")):
            box.click()
    games = driver.find_element(By.ID, "watch-games")
    games.clear()
    games.send_keys("4")
    Select(driver.find_element(By.ID, "watch-pace")).select_by_value("100")
    driver.find_element(By.ID, "watch-start").click()
    seen = moves_seen_one_by_one(driver, 4)
    # A page loaded again follows the match being played, and can stop it.
    driver.refresh()
    WebDriverWait(driver, 30).until(lambda d: d.execute_script("return document.body.hasAttribute('data-ready')"))
    WebDriverWait(driver, 30).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#watch-boards .game-card"))
    assert driver.find_element(By.ID, "watch-stop").is_enabled(), "Stop is not offered after a reload"
    # The boards in schedule order, whichever game moved first.
    order = [int(c.get_attribute("data-game"))
             for c in driver.find_elements(By.CSS_SELECTOR, "#watch-boards .game-card")]
    assert order == sorted(order), f"boards in the order {order}"
    # Some way into the games, for the picture.
    WebDriverWait(driver, 60).until(lambda d: d.execute_script(
        "return Array.from(document.querySelectorAll('#watch-boards .game-card'))"
        ".some((c) => parseInt(c.dataset.moves || '0', 10) >= 24)"))
    driver.save_screenshot(os.path.join(shots, "watch.png"))
    # Stop once a game is over.
    WebDriverWait(driver, 120).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#watch-results li[data-state='over']"))
    driver.find_element(By.ID, "watch-stop").click()
    WebDriverWait(driver, 60).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#watch-status[data-finished]"))
    status = driver.find_element(By.ID, "watch-status").text
    assert status.startswith("Stopped:"), status
    items = driver.find_elements(By.CSS_SELECTOR, "#watch-results li")
    assert [li.get_attribute("data-game") for li in items] == ["0", "1", "2", "3"]
    states = [li.get_attribute("data-state") for li in items]
    over = states.count("over")
    # The games run at the engines' speed, only their display at the pace:
    # by the Stop some or all of them may be over.
    assert 1 <= over <= 4 and all(s in ("over", "stopped") for s in states), states
    bar = driver.find_element(By.ID, "watch-bar")
    assert bar.get_attribute("data-done") == str(over)
    elo_points = driver.find_elements(By.CSS_SELECTOR, "#watch-elo circle[data-index]")
    assert len(elo_points) <= over and not driver.find_element(By.ID, "watch-elo-section").get_attribute("hidden")
    driver.save_screenshot(os.path.join(shots, "watch-stopped.png"))
    # A finished game opens in Replay.
    items[states.index("over")].find_element(By.CSS_SELECTOR, "a[data-replay]").click()
    WebDriverWait(driver, 20).until(lambda d: d.find_element(By.ID, "page-replay").is_displayed()
                                    and d.execute_script("return Replay.record && Replay.record.steps.length > 0"))
    assert driver.execute_script("return Replay.record.format") == "ggf"
    assert "Otter" in driver.find_element(By.ID, "replay-players").text
    print(f"watch: paced moves seen at {sorted(seen)[:6]}..., stopped with {over} of 4 games kept")


def settings_texts(driver):
    return [i.get_attribute("value") for i in
            driver.find_elements(By.CSS_SELECTOR, ".settings-panel[data-engine='Bramble'] input[data-field]")]


def open_settings(driver, url):
    """The Settings page freshly loaded, Bramble's dialog drawn; its field texts."""
    driver.get(url + "#settings")
    driver.refresh()  # from another page of the site the address's change alone loads nothing
    WebDriverWait(driver, 60).until(lambda d: d.execute_script("return document.body.hasAttribute('data-ready')"))
    WebDriverWait(driver, 60).until(lambda d: len(settings_texts(d)) == 3)
    return settings_texts(driver)


def press_ok(driver, texts):
    """Types `texts` into Bramble's fields and presses the dialog's OK."""
    panel = driver.find_element(By.CSS_SELECTOR, ".settings-panel[data-engine='Bramble']")
    for field, text in zip(panel.find_elements(By.CSS_SELECTOR, "input[data-field]"), texts):
        field.clear()
        field.send_keys(text)
    status = panel.find_element(By.CSS_SELECTOR, ".settings-status")
    driver.execute_script("arguments[0].textContent = ''", status)  # the next answer's status, not the last
    panel.find_element(By.CSS_SELECTOR, "button[data-button='ok']").click()
    WebDriverWait(driver, 60).until(lambda d: not panel.get_attribute("data-busy") and status.text)
    return panel


def settings_panel(driver, url, store, shots):
    """Bramble's settings panel under reversi serve: a rule refuses with the
    plug-in's message and the store is not written; an OK writes the store's
    key file and the panel shows it again after a reload."""
    key_file = os.path.join(store, "reversi-registry", "HKEY_CURRENT_USER", "Software", "Larchwood", "ZUG",
                            "Bramble.key")
    assert open_settings(driver, url) == ["5", "13", "13"]
    panel = press_ok(driver, ["3", "-1", "13"])
    shown = panel.find_element(By.CSS_SELECTOR, ".settings-message").text
    assert shown == "設定ｴﾗｰ 完全先読みは 0 以上でなければなりません", shown
    assert not os.path.exists(key_file), "a refused OK wrote the store"
    driver.save_screenshot(os.path.join(shots, "settings.png"))
    panel = press_ok(driver, ["4", "10", "12"])
    assert panel.find_element(By.CSS_SELECTOR, ".settings-status").text.startswith("Saved")
    with open(key_file, encoding="utf-8") as stored:
        assert '"Depth"=dword:00000004\n' in stored.read()
    assert open_settings(driver, url) == ["4", "10", "12"]
    print("Bramble's settings: a rule refused with its message, an OK written to the store")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reversi", required=True)
    parser.add_argument("--broken", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    os.makedirs(args.artifacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="reversi-web-")
    # A settings store of the test's own, which the settings panel writes.
    store = os.path.join(work, "config")
    os.makedirs(store)
    environment = dict(os.environ, BROKEN_RVS_MODE="markup", XDG_CONFIG_HOME=store)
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
        assert "Otter" in engines and "Kite" in engines, f"the build offers {offered}"
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--window-size=1280,1500", f"--user-data-dir={work}/profile"):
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
        result = driver.find_element(By.ID, "play-result").text
        hints_and_graph(driver, args.artifacts, args.reversi)
        watch_paced_match(driver, args.artifacts)
        watch_round_robin(driver, args.artifacts, engines)
        replay_records(driver, args.artifacts, work, ggf_path, moves, result)
        if "Bramble" in offered:
            settings_panel(driver, url, store, args.artifacts)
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
