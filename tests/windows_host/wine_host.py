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
             game over its API to this (Linux) client on the loopback; with
             --open the page is opened (by a stand-in browser) once it is
             served; Bramble's settings page is refused in words (501)
  broken     a plug-in that crashes, aborts or hangs (under --time-limit)
             costs its game; the match goes on and reports it (the plug-in
             found in REVERSI_PLUGIN_PATH, separated by ";")
  killed     no worker is left running when the host is killed
  i686       an i686 DLL through the i686 worker: an NBoard session as on Linux
  unicode    the tree in a folder named with an accented letter, a space and
             Japanese finds its plug-ins; a DLL by a Japanese path, in
             --plugins, by a Japanese name; the real file name echoed; an
             engine command with backslashes, as typed in cmd.exe; the
             engines file from %APPDATA%; /?; our words for a file that is
             no DLL
  console    in a console (a pseudo console, --console-driver): the remark and
             the board drawn in the console's characters, typed moves read,
             the console's code pages as they were
  programs   reversi.exe and the workers: stripped, with an icon, a manifest
             and a version resource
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
import urllib.error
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
        self.console_driver = args.console_driver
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

    def comparable(report):  # the folder, the time and the DLLs' machine differ, nothing else
        return [re.sub(r", 64-bit \(x86-64\) DLL", "", line) for line in report.splitlines()
                if not line.startswith(("records:", "time:"))]
    assert comparable(windows_report) == comparable(linux_report), (windows_report, linux_report)
    # The game records; the schedule (schedule.json) names each host's own plug-in paths.
    names = sorted(name for name in os.listdir(linux_dir) if name != "schedule.json")
    windows_names = sorted(os.listdir(windows_dir))
    assert len(names) == 8 and windows_names == sorted(names + ["schedule.json"]), windows_names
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


# The desktop's opener of links (xdg-open, which wine's browser calls too):
# fetches the page and notes what it got, as a browser would.
FAKE_OPENER = """#!/usr/bin/env python3
import sys, urllib.request
with urllib.request.urlopen(sys.argv[1], timeout=60) as response:
    status = response.status
with open(sys.argv[0] + ".opened", "a") as f:
    f.write(f"{status} {sys.argv[1]}\\n")
"""


def fake_desktop(folder):
    """PATH with an xdg-open that opens pages in no browser; its record."""
    os.makedirs(folder, exist_ok=True)
    opener = os.path.join(folder, "xdg-open")
    with open(opener, "w") as f:
        f.write(FAKE_OPENER)
    os.chmod(opener, 0o755)
    return folder + os.pathsep + os.environ["PATH"], opener + ".opened"


def serve(command, cwd, env=None):
    server = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True, cwd=cwd, env={**os.environ, **(env or {})})
    line = server.stdout.readline()
    found = re.search(r"http://[^ ]+/", line)
    if not found:
        server.kill()
        raise AssertionError(f"no address in: {line!r}")
    return server, found.group(0)


def check_served_settings(url, side):
    """Bramble's settings page: its dialog worked by the request on Linux; on
    Windows, where the dialog is a window of the system's, a clear refusal."""
    try:
        shown = api(url, "api/settings/Bramble")
    except urllib.error.HTTPError as e:
        assert side == "windows" and e.code == 501, (side, e.code)
        assert "reversi setup" in json.load(e)["error"]
        return
    assert side == "linux" and shown["caption"] == "設定 - Bramble", (side, shown)


def check_serve(hosts):
    games = {}
    for side, command in (("windows", [RUN_WINE, hosts.exe]), ("linux", [hosts.linux])):
        path, opened = fake_desktop(os.path.join(hosts.work, side + "-desktop"))
        # --open: the page opened in the browser once the server listens.
        server, url = serve([*command, "serve", "--port", "0", "--jobs", "1", "--open"],
                            hosts.work, env={"PATH": path})
        try:
            deadline = time.monotonic() + 120
            while not os.path.exists(opened) and time.monotonic() < deadline:
                time.sleep(0.2)
            with open(opened) as f:
                assert f.read() == f"200 {url}\n", f"{side}: the browser was not shown the page"
            with urllib.request.urlopen(url, timeout=30) as response:
                page = response.read().decode()
                assert response.status == 200 and "<html" in page.lower(), page[:200]
            offered = sorted(e["id"] for e in api(url, "api/engines")["engines"])
            assert offered == ["Bramble", "Ember", "Kite", "Otter"], offered
            games[side] = play_over_api(url)
            check_served_settings(url, side)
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
    print(f"serve: the page (opened in the browser with --open), the engines and a game of "
          f"{len(games['windows'][0])} moves as on Linux")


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


UNICODE_FOLDER = "Müller Tools リバーシ"  # an accented letter, a space and Japanese


def think_lines(output):
    """think's answer without its time, and the DLL's machine, which Linux does not say."""
    return [re.sub(r", 64-bit \(x86-64\) DLL$", "", line) for line in output.splitlines()
            if not line.startswith("time:")]


def check_unicode(hosts):
    tree = os.path.join(hosts.work, UNICODE_FOLDER)
    shutil.copytree(hosts.tree, tree)
    exe = os.path.join(tree, "bin", "reversi.exe")
    linux = think_lines(ok(hosts.on_linux("think", "Kite", "f5"), "reversi think Kite f5"))

    def run(*words, program=exe, env=None):
        return subprocess.run([RUN_WINE, program, *words], capture_output=True, text=True,
                              timeout=300, cwd=hosts.work, env={**os.environ, **(env or {})})

    # Its own folder, its plug-ins found there; the name as the folder spells it.
    for name in ("Kite", "kite"):
        answer = ok(run("think", name, "f5"), f"think {name} f5 from {UNICODE_FOLDER}")
        assert think_lines(answer) == linux, (answer, linux)
    # A DLL by a Japanese path, a folder of them in --plugins, a Japanese name.
    japanese = os.path.join(hosts.work, "日本語 フォルダ")
    os.makedirs(japanese)
    shutil.copy(os.path.join(hosts.tree, "plugins", "Kite.rvs"), japanese)
    shutil.copy(os.path.join(hosts.tree, "plugins", "Kite.rvs"), os.path.join(japanese, "カイト.rvs"))
    answer = ok(run("think", windows_path(os.path.join(japanese, "Kite.rvs")), "f5"),
                "think by a Japanese path")
    assert think_lines(answer) == linux, answer
    answer = ok(run("--plugins", windows_path(japanese), "think", "カイト", "f5"),
                "think カイト in --plugins")
    assert answer.startswith("engine: カイト.rvs: ムーノ"), answer
    # The same where the ANSI code page is Japanese (932), whose bytes are
    # not UTF-8 either.
    locale = os.path.join(os.environ["WINEPREFIX"], "locale")
    japanese_locale = {"LOCPATH": locale, "LANG": "ja_JP.UTF-8", "LC_ALL": "ja_JP.UTF-8"}
    answer = ok(run("think", windows_path(os.path.join(japanese, "Kite.rvs")), "f5",
                    env=japanese_locale), "think by a Japanese path, Japanese code page")
    assert think_lines(answer) == linux, answer
    # Which machine the DLL is for (the i686 worker's starts are slow: not here).
    info = ok(run("info", "Kite"), "info Kite")
    assert "machine:   64-bit (x86-64) DLL\n" in info, info
    assert "\\plugins\\Kite.rvs\n" in info, info
    records = os.path.join(japanese, "記録")
    ok(run("match", "Kite", "Otter", "--games", "2", "--records", windows_path(records)),
       "match with records in a Japanese folder")
    assert len(os.listdir(records)) == 5, os.listdir(records)  # two games and the schedule
    print(f"think from {UNICODE_FOLDER}, by a Japanese path and by a Japanese name; "
          "records in a Japanese folder")

    # An engine program named by a path with backslashes, unquoted as in
    # cmd.exe: the host itself from the original tree (no space in its path).
    program = windows_path(hosts.exe)
    assert " " not in program, program
    report = ok(run("match", f"nboard:{program} nboard Otter", "Kite", "--games", "2"),
                "match against an engine command with backslashes")
    assert "reversi.exe-nboard-Otter vs Kite: +" in report, report

    # The engines file from %APPDATA%.  wine sets APPDATA from its own profile
    # whatever the Linux environment says, so it is set in cmd.exe, where a
    # Windows user would set it.
    appdata = os.path.join(hosts.work, "app data")
    os.makedirs(os.path.join(appdata, "reversi"))
    script = os.path.join(hosts.work, "appdata.cmd")
    with open(os.path.join(appdata, "reversi", "engines.json"), "w", encoding="utf-8") as f:
        json.dump([{"name": "Gadget", "protocol": "gtp", "command": f"{program} gtp Otter"}], f)
    with open(script, "w", encoding="ascii", newline="\r\n") as f:
        f.write(f'@set "APPDATA={windows_path(appdata)}"\n'
                f'@"{program}" match Gadget Kite --games 2\n')
    report = ok(run("/c", windows_path(script), program="cmd"), "match Gadget Kite from %APPDATA%")
    assert "Gadget vs Kite: +" in report, report
    print("an engine command with backslashes; the engines file from %APPDATA%")

    # /? as on every Windows program; help for cmd.exe, which groups words
    # with double quotes only; a file that is no DLL, in our words.
    overview = ok(run("/?"), "reversi /?")
    assert overview.startswith("usage: reversi"), "no overview for /?"
    assert "%APPDATA%\\reversi\\engines.json" in overview, overview
    listed = overview.split("commands:\n")[1].split("\n\n")[0]
    for command in re.findall(r"^  ([a-z]+) ", listed, re.M):
        usage = ok(run("help", command), f"reversi help {command}")
        example = re.search(r"^example: (.*)$", usage, re.M).group(1)
        assert "'" not in example and "/opt" not in usage, f"help {command}: {usage}"
    assert 'reversi serve "nboard:edax -nboard"' in ok(run("help", "serve"), "help serve")
    assert "example: reversi match" in ok(run("match", "/?"), "reversi match /?")
    cases = [(b"", "not a DLL: the file is empty"), (b"hello\n", "not a DLL: the file is too short"),
             (b"MZ" + b"\0" * 200, "not a DLL: the file is not a Windows program file")]
    with open(os.path.join(hosts.tree, "plugins", "Kite.rvs"), "rb") as f:
        dll = bytearray(f.read())
    machine = int.from_bytes(dll[0x3C:0x40], "little") + 4
    dll[machine:machine + 2] = (0xAA64).to_bytes(2, "little")  # built for ARM64, say
    cases.append((bytes(dll), "a 64-bit ARM DLL, which a 64-bit (x86-64) program cannot load"))
    for number, (content, reason) in enumerate(cases):
        path = os.path.join(hosts.work, f"not-a-dll-{number}.rvs")
        with open(path, "wb") as f:
            f.write(content)
        result = run("think", windows_path(path), "f5")
        assert result.returncode == 1 and result.stderr.strip().endswith(reason), \
            (content, result.returncode, result.stderr)
        assert "%1" not in result.stderr, result.stderr
    print("/? is help; an empty, short or non-PE file as a DLL is refused in words")


def console_text(drawn):
    """What a console drew, without its terminal sequences and carriage returns."""
    text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07", "", drawn)
    return text.replace("\r", "")


def check_console(hosts):
    if not hosts.console_driver:
        raise AssertionError("--console-driver is needed")
    tree = os.path.join(hosts.work, UNICODE_FOLDER)
    shutil.copytree(hosts.tree, tree)
    exe = windows_path(os.path.join(tree, "bin", "reversi.exe"))

    def in_console(*words, typed=None):
        command = [RUN_WINE, hosts.console_driver, *(["--input", typed] if typed else []),
                   exe, *words]
        result = subprocess.run(command, capture_output=True, timeout=300, cwd=hosts.work)
        drawn = result.stdout.decode("utf-8", errors="replace")
        assert result.returncode == 0, (result.returncode, drawn, result.stderr)
        pages = re.findall(r"code pages: (\d+ \d+)", drawn)
        assert len(pages) == 2 and pages[0] == pages[1], f"the code pages changed: {pages}"
        return console_text(drawn)

    text = in_console("think", "Kite", "f5")
    assert "engine: Kite.rvs: ムーノ, Rvs interface version" in text, text
    assert "remark: ポン!" in text, text
    # A game typed at the console: the board's discs and a move read back.
    text = in_console("play", "Kite", typed="f5\nq\n")
    assert "You play ● black against ムーノ" in text and "  4 · · + ○ ● · · ·" in text, text
    assert "plays d6: ポン!" in text and "You resigned." in text, text
    print("in a console: the remark and the board drawn right, moves typed read, "
          "the code pages left as they were")


def pe_sections_and_resources(path):
    """The section names of a PE file and the type ids of its resources."""
    with open(path, "rb") as f:
        data = f.read()
    pe = int.from_bytes(data[0x3C:0x40], "little")
    count = int.from_bytes(data[pe + 6:pe + 8], "little")
    optional = int.from_bytes(data[pe + 20:pe + 22], "little")
    table = pe + 24 + optional
    sections = {}
    for i in range(count):
        entry = data[table + 40 * i:table + 40 * (i + 1)]
        name = entry[:8].rstrip(b"\0").decode()
        if name.startswith("/"):  # a long name, in the string table
            symbols = int.from_bytes(data[pe + 12:pe + 16], "little")
            strings = symbols + 18 * int.from_bytes(data[pe + 16:pe + 20], "little")
            start = strings + int(name[1:])
            name = data[start:data.index(b"\0", start)].decode()
        sections[name] = (int.from_bytes(entry[12:16], "little"),
                          int.from_bytes(entry[20:24], "little"))
    types = set()
    if ".rsrc" in sections:
        virtual, raw = sections[".rsrc"]
        named = int.from_bytes(data[raw + 12:raw + 14], "little")
        ids = int.from_bytes(data[raw + 14:raw + 16], "little")
        for i in range(named + ids):
            entry = raw + 16 + 8 * i
            types.add(int.from_bytes(data[entry:entry + 4], "little"))
    return data, set(sections), types


def check_programs(hosts):
    RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
    for name, utf8 in (("reversi.exe", True), ("reversi-worker.exe", False),
                       ("reversi-worker-i686.exe", False)):
        data, sections, types = pe_sections_and_resources(os.path.join(hosts.tree, "bin", name))
        debug = sorted(s for s in sections if s.startswith(".debug"))
        assert not debug, f"{name} is not stripped: {debug}"
        assert {RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST} <= types, (name, types)
        assert "OriginalFilename\0".encode("utf-16-le") in data, name
        assert name.encode("utf-16-le") in data, f"{name}: not its own OriginalFilename"
        assert b"<longPathAware" in data, name
        # UTF-8 as the ANSI code page for the host only: the plug-ins in the
        # workers use the system's (their dialogs are Shift-JIS).
        assert (b"<activeCodePage" in data) == utf8, name
    print("reversi.exe and both workers: stripped, icon, manifest and version resource")


CHECKS = {"match": check_match, "protocols": check_protocols, "serve": check_serve,
          "broken": check_broken, "killed": check_killed, "i686": check_i686,
          "unicode": check_unicode, "console": check_console, "programs": check_programs}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=sorted(CHECKS))
    parser.add_argument("--tree", required=True)
    parser.add_argument("--linux-reversi", required=True)
    parser.add_argument("--broken", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--console-driver")
    args = parser.parse_args()
    CHECKS[args.check](Hosts(args))
    return 0


if __name__ == "__main__":
    sys.exit(main())
