#!/usr/bin/env python3
"""The Windows host under wine64, against the Linux host where they must agree.
  wine_host.py CHECK --tree DIR --linux-reversi FILE --broken DIR --work DIR
CHECK is one of:
  match      reversi.exe match Kite Otter --games 4 --records DIR writes the
             games the Linux host writes, move for move, and the same report;
             a match against an engine program over GTP plays as on Linux
  protocols  GTP and NBoard sessions, and a game of play on standard input,
             answer as on Linux
  serve      reversi.exe serve answers its page, its engine list and a whole
             game over its API to this (Linux) client on the loopback
  broken     a plug-in that crashes, aborts or hangs (under --time-limit)
             costs its game; the match goes on and reports it (the plug-in
             found in REVERSI_PLUGIN_PATH, separated by ";")
  killed     no worker is left running when the host is killed
  i686       an i686 DLL through the i686 worker: an NBoard session as on Linux
DIR of --tree is the Windows tree (bin/reversi.exe, plugins/, plugins/i686/);
$WINEPREFIX the test prefix.
"""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
RUN_WINE = os.path.join(HERE, "..", "wine", "run_wine.sh")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Hosts:
    def __init__(self, args):
        self.tree = os.path.abspath(args.tree)
        self.exe = os.path.join(self.tree, "bin", "reversi.exe")
        self.linux = args.linux_reversi
        self.broken = args.broken
        self.work = args.work
        os.environ.pop("REVERSI_PLUGIN_PATH", None)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)

    def windows(self, *words, stdin=None, env=None, timeout=300):
        return subprocess.run([RUN_WINE, self.exe, *words], input=stdin, capture_output=True,
                              text=True, timeout=timeout, cwd=self.work,
                              env={**os.environ, **(env or {})})

    def on_linux(self, *words, stdin=None, timeout=300):
        return subprocess.run([self.linux, *words], input=stdin, capture_output=True, text=True,
                              timeout=timeout, cwd=self.work)


def ok(result, what):
    if result.returncode != 0:
        raise AssertionError(f"{what} ended with status {result.returncode}:\n{result.stderr}")
    return result.stdout


def check_match(hosts):
    linux_dir = os.path.join(hosts.work, "linux")
    windows_dir = os.path.join(hosts.work, "windows")
    words = ["match", "Kite", "Otter", "--games", "4", "--records"]
    started = time.monotonic()
    windows_report = ok(hosts.windows(*words, windows_path(windows_dir)), "reversi.exe match")
    seconds = time.monotonic() - started
    linux_report = ok(hosts.on_linux(*words, linux_dir), "reversi match")

    def comparable(report):  # the folder and the time differ, nothing else
        return [line for line in report.splitlines()
                if not line.startswith(("records:", "time:"))]
    assert comparable(windows_report) == comparable(linux_report), (windows_report, linux_report)
    names = sorted(os.listdir(linux_dir))
    assert len(names) == 8 and sorted(os.listdir(windows_dir)) == names, os.listdir(windows_dir)
    for name in names:
        with open(os.path.join(linux_dir, name), "rb") as f:
            linux_bytes = f.read()
        with open(os.path.join(windows_dir, name), "rb") as f:
            windows_bytes = f.read()
        # The date of the game and the moves' times (GGF's DT and B[f5//0.01])
        # are the machines'; nothing else may differ.
        undated = [re.sub(rb"//[0-9.]+\]", b"//]", re.sub(rb"DT\[[^]]*\]", b"DT[]", data))
                   for data in (linux_bytes, windows_bytes)]
        assert undated[0] == undated[1], f"{name} differs:\n{linux_bytes!r}\n{windows_bytes!r}"
    print(f"4 games, the same moves and files on Windows and Linux ({seconds:.1f} s under wine)")

    # An engine program over GTP: the host itself, found as Windows finds a
    # program without a folder (beside reversi.exe), started over pipes.
    windows = ok(hosts.windows("match", "Otter", "gtp:reversi.exe gtp Kite", "--games", "2"),
                 "reversi.exe match against gtp:reversi.exe")
    linux = ok(hosts.on_linux("match", "Otter", f"gtp:{hosts.linux} gtp Kite", "--games", "2"),
               "reversi match against gtp:reversi")

    def results(report):  # the label is made of the command, which differs
        return [re.sub(r"reversi(\.exe)?-gtp-Kite", "ENGINE", line) for line in report.splitlines()
                if line.startswith(("discs:", "by colour:", "pairs:"))]
    assert results(windows) and results(windows) == results(linux), (windows, linux)
    print("a match against an engine program over GTP plays as on Linux")


GTP_SESSION = ("protocol_version\nname\nboardsize 8\nclear_board\nplay b f5\ngenmove w\n"
               "genmove b\nplay w pass\nshowboard\nnonsense\nquit\n")
NBOARD_SESSION = ("nboard 2\nset depth 4\nset game (;GM[Othello]PC[test]PB[a]PW[b]RE[?]TI[5:00]"
                  "TY[8]BO[8 ---------------------------O*------*O--------------------------- *]"
                  "B[F5]W[F6];)\nping 1\ngo\nmove e6\nhint 3\ngo\nmove z9\nping 2\n")


def nboard_comparable(output):
    # "=== MOVE/SCORE/SECONDS": the seconds are the machine's.
    return re.sub(r"^(=== [^/\n]*/[^/\n]*)/[0-9.]+$", r"\1/S", output, flags=re.M)


PLAY_SESSION = "f5\nc5\nq\n"


def check_protocols(hosts):
    for protocol, engine, session in (("gtp", "Otter", GTP_SESSION), ("gtp", "Ember", GTP_SESSION),
                                      ("nboard", "Kite", NBOARD_SESSION),
                                      ("nboard", "Otter", NBOARD_SESSION),
                                      ("play", "Kite", PLAY_SESSION)):
        windows = ok(hosts.windows(protocol, engine, stdin=session), f"reversi.exe {protocol}")
        linux = ok(hosts.on_linux(protocol, engine, stdin=session), f"reversi {protocol}")
        if protocol == "nboard":
            windows, linux = nboard_comparable(windows), nboard_comparable(linux)
        assert windows == linux, f"{protocol} {engine}:\n{windows!r}\n{linux!r}"
        assert "\r" not in windows, repr(windows)
    print("GTP (Otter, Ember), NBoard (Kite, Otter) and play (Kite, its board in UTF-8) "
          "sessions answer as on Linux")


def api(url, path, body=None):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(url + path, data=data, method="GET" if body is None else "POST",
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=60) as response:
        return json.load(response)


def play_over_api(url):
    """A whole game against Otter, always the first legal move; its moves."""
    state = api(url, "api/play", {"engine": "Otter", "colour": "black"})
    game = str(state["id"])
    while not state["over"]:
        state = api(url, f"api/play/{game}/move", {"square": state["legal"][0]})
    return [move["square"] for move in state["moves"]], state.get("result")


def serve(command, cwd):
    server = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True, cwd=cwd)
    line = server.stdout.readline()
    found = re.search(r"http://[^ ]+/", line)
    if not found:
        server.kill()
        raise AssertionError(f"no address in: {line!r}")
    return server, found.group(0)


def check_serve(hosts):
    games = {}
    for side, command in (("windows", [RUN_WINE, hosts.exe]), ("linux", [hosts.linux])):
        server, url = serve([*command, "serve", "--port", "0", "--jobs", "1"], hosts.work)
        try:
            with urllib.request.urlopen(url, timeout=30) as response:
                page = response.read().decode()
                assert response.status == 200 and "<html" in page.lower(), page[:200]
            offered = sorted(e["id"] for e in api(url, "api/engines")["engines"])
            assert offered == ["Bramble", "Ember", "Kite", "Otter"], offered
            games[side] = play_over_api(url)
            if side == "windows":
                # A second copy on the same port is refused, in words.
                port = re.search(r":(\d+)/", url).group(1)
                second = hosts.windows("serve", "--port", port, timeout=60)
                assert second.returncode == 1 and "address already in use" in second.stderr, \
                    (second.returncode, second.stderr)
        finally:
            server.terminate()
            try:
                server.wait(timeout=20)
            except subprocess.TimeoutExpired:
                server.kill()
    assert games["windows"] == games["linux"], games
    print(f"serve: the page, the engines and a game of {len(games['windows'][0])} moves as on Linux")


def check_broken(hosts):
    # Found by name in REVERSI_PLUGIN_PATH, whose folders (with drive
    # letters) are separated by ";" as in PATH.
    plugin_path = "C:\\nowhere;" + windows_path(hosts.broken)
    cases = [  # mode, what the forfeit says
        ("crash", "Broken crashed with 0xC0000005 (access violation)"),
        ("abort", "Broken aborted with 0xC0000409"),
        ("hang", "Broken exceeded the time limit of 1 s"),
    ]
    for mode, reason in cases:
        result = hosts.windows("match", "Otter", "Broken.rvs", "--games", "2", "--time-limit", "1",
                               env={"BROKEN_RVS_MODE": mode, "BROKEN_RVS_AFTER": "2",
                                    "REVERSI_PLUGIN_PATH": plugin_path})
        report = ok(result, f"match with a plug-in that does {mode}")
        assert "Otter vs Broken: +2 =0 -0" in report, report
        assert report.count(reason) == 2, f"{mode}: {reason!r} not twice in:\n{report}"
    print("a plug-in that crashes, aborts or hangs loses its game; the match goes on")


def wine_workers():
    """The reversi-worker processes of this wine prefix."""
    prefix = ("WINEPREFIX=" + os.environ["WINEPREFIX"]).encode()
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read()
            with open(f"/proc/{pid}/environ", "rb") as f:
                environment = f.read().split(b"\0")
        except OSError:
            continue
        if command.startswith(b"reversi-worker") and prefix in environment:
            found.append(int(pid))
    return found


def check_killed(hosts):
    assert not wine_workers(), f"workers of this prefix running before the test: {wine_workers()}"
    broken = windows_path(os.path.join(hosts.broken, "Broken.rvs"))
    host = subprocess.Popen([RUN_WINE, hosts.exe, "match", "Otter", broken, "--games", "2"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=hosts.work,
                            env={**os.environ, "BROKEN_RVS_MODE": "hang"})
    try:
        # Two games: two game workers and a plug-in worker for each player.
        deadline = time.monotonic() + 120
        while len(wine_workers()) < 6 and time.monotonic() < deadline:
            time.sleep(0.2)
        assert len(wine_workers()) == 6, f"workers running: {wine_workers()}"
        host.send_signal(signal.SIGKILL)
        host.wait(timeout=30)
        deadline = time.monotonic() + 30
        while wine_workers() and time.monotonic() < deadline:
            time.sleep(0.2)
        left = wine_workers()
        for pid in left:
            os.kill(pid, signal.SIGKILL)
        assert not left, f"workers left running after the host was killed: {left}"
    finally:
        if host.poll() is None:
            host.kill()
    print("the host killed: its 6 workers ended with it")


def check_i686(hosts):
    kite = os.path.join(hosts.tree, "plugins", "i686", "Kite.rvs")
    started = time.monotonic()
    windows = ok(hosts.windows("nboard", windows_path(kite), stdin=NBOARD_SESSION, timeout=900),
                 "reversi.exe nboard with the i686 Kite")
    seconds = time.monotonic() - started
    linux = ok(hosts.on_linux("nboard", "Kite", stdin=NBOARD_SESSION), "reversi nboard")
    assert nboard_comparable(windows) == nboard_comparable(linux), f"{windows!r}\n{linux!r}"
    print(f"the i686 Kite.rvs through reversi-worker-i686.exe answers as on Linux ({seconds:.0f} s)")


CHECKS = {"match": check_match, "protocols": check_protocols, "serve": check_serve,
          "broken": check_broken, "killed": check_killed, "i686": check_i686}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=sorted(CHECKS))
    parser.add_argument("--tree", required=True)
    parser.add_argument("--linux-reversi", required=True)
    parser.add_argument("--broken", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    CHECKS[args.check](Hosts(args))
    return 0


if __name__ == "__main__":
    sys.exit(main())
