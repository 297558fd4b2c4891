#!/usr/bin/env python3
"""A match stopped before its end reports what was played and leaves nothing
running.

    match_stops_cleanly.py REVERSI OTTER BROKEN_RVS

Ctrl-C: the games in flight are abandoned, the games finished are reported
and their records are whole, and the exit status is 130.  Broken hangs after
a few moves, so each game lasts the time limit (then Broken forfeits it) and
two games are always in flight; SIGINT comes once the first record is
written.

A game process killed mid-game: that game is not played (not scored), the
match stops with the report and exit status 1.

A file size limit (ulimit -f) that the first record reaches: a failed write
that stops the match with the report, not SIGXFSZ ending the program.
"""
import glob
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def alive_in_group(group):
    """Processes of the process group that are not zombies."""
    alive = []
    for stat in glob.glob("/proc/[0-9]*/stat"):
        try:
            with open(stat) as f:
                text = f.read()
        except OSError:
            continue
        fields = text[text.rindex(")") + 2:].split()
        if int(fields[2]) == group and fields[0] != "Z":
            alive.append(stat.split("/")[2])
    return alive


def wait_for_no_process_in(group):
    """Workers die with their parents; give them a moment."""
    left = alive_in_group(group)
    for _ in range(100):
        if not left:
            break
        time.sleep(0.02)
        left = alive_in_group(group)
    if left:
        os.killpg(group, signal.SIGKILL)
        return [f"processes left running: {' '.join(left)}"]
    return []


def start_match(arguments, env):
    return subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            env=dict(os.environ, **env), text=True, start_new_session=True)


def finish(match):
    try:
        return match.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        os.killpg(match.pid, signal.SIGKILL)
        return match.communicate()


def interrupted(reversi, otter, broken, work):
    failures = []
    records = os.path.join(work, "records")
    match = start_match([reversi, "match", otter, broken, "--games", "20", "--jobs", "2",
                         "--time-limit", "1", "--records", records],
                        {"BROKEN_RVS_MODE": "hang", "BROKEN_RVS_AFTER": "3"})
    deadline = time.monotonic() + 60
    while not glob.glob(os.path.join(records, "*.txt")) and time.monotonic() < deadline:
        time.sleep(0.02)
    time.sleep(0.1)  # the next games are under way
    match.send_signal(signal.SIGINT)
    out, err = finish(match)
    if match.returncode != 130:
        failures.append(f"exit status {match.returncode}, not 130")
    played = re.search(r"^interrupted: (\d+) games? of 20 played, the games in flight "
                       r"abandoned$", out, re.M)
    if not played:
        failures.append("no line saying the match was interrupted")
    else:
        games = int(played.group(1))
        if not 1 <= games < 20:
            failures.append(f"{games} games reported played")
        if f"Otter vs Broken: +{games} =0 -0" not in out:
            failures.append("the results are not those of the games played")
        if f"records: {records} ({games} game" not in out:
            failures.append("the records line does not count the games played")
        ggfs = sorted(glob.glob(os.path.join(records, "*.ggf")))
        txts = glob.glob(os.path.join(records, "*.txt"))
        if len(ggfs) != games or len(txts) != games:
            failures.append(f"{len(ggfs)} .ggf and {len(txts)} .txt files for {games} games")
        for path in ggfs:
            with open(path) as f:
                text = f.read()
            if not (text.startswith("(;GM[Othello]") and text.endswith(";)\n")):
                failures.append(f"{os.path.basename(path)} is not a whole record")
    return failures + wait_for_no_process_in(match.pid), out, err


def game_process_killed(reversi, otter, broken, work):
    failures = []
    match = start_match([reversi, "match", otter, broken, "--games", "4", "--jobs", "1"],
                        {"BROKEN_RVS_MODE": "hang", "BROKEN_RVS_AFTER": "3"})
    game = None
    deadline = time.monotonic() + 30
    while game is None and time.monotonic() < deadline:
        for stat in glob.glob("/proc/[0-9]*/stat"):
            try:
                with open(stat) as f:
                    text = f.read()
                with open(stat.replace("stat", "cmdline"), "rb") as f:
                    words = f.read().split(b"\0")
            except OSError:
                continue
            parent = int(text[text.rindex(")") + 2:].split()[1])
            if parent == match.pid and words[1:2] == [b"game"]:
                game = int(stat.split("/")[2])
        time.sleep(0.02)
    if game is None:
        os.killpg(match.pid, signal.SIGKILL)
        finish(match)
        return ["no game process showed up"], "", ""
    time.sleep(0.2)  # Broken is hanging in its fourth move by now
    os.kill(game, signal.SIGKILL)
    out, err = finish(match)
    if match.returncode != 1:
        failures.append(f"exit status {match.returncode}, not 1")
    for part in ["Otter vs Broken: no games were played",
                 "not played:\ngame 1 (Otter-Broken): its process crashed with SIGKILL"]:
        if part not in out:
            failures.append(f"no {part!r} in the report")
    if "reversi: stopped after 0 games of 4 played: game 1 (Otter-Broken) was not played" \
            not in err:
        failures.append("no error saying why the match stopped")
    return failures + wait_for_no_process_in(match.pid), out, err


def file_size_limit(reversi, otter, broken, work):
    def limit_files():
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)  # Python ignores it
        resource.setrlimit(resource.RLIMIT_FSIZE, (64, resource.RLIM_INFINITY))

    # The schedule, written before the first game, from a match of the same
    # schedule: this one resumes from it, and its records fail.
    words = [reversi, "match", otter, broken, "--games", "4", "--jobs", "1", "--records"]
    first = os.path.join(work, "first")
    subprocess.run(words + [first], capture_output=True, check=True,
                   env=dict(os.environ, BROKEN_RVS_MODE="illegal"))
    records = os.path.join(work, "records")
    os.mkdir(records)
    shutil.copy(os.path.join(first, "schedule.json"), records)
    match = subprocess.Popen(words + [records, "--resume"], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=dict(os.environ, BROKEN_RVS_MODE="illegal"),
                             text=True, start_new_session=True, preexec_fn=limit_files)
    out, err = finish(match)
    failures = []
    if match.returncode != 1:
        failures.append(f"exit status {match.returncode}, not 1")
    if "Otter vs Broken: +1 =0 -0" not in out or f"records: {records} (0 games" not in out:
        failures.append("the report is not that of the one game played")
    if "stopped after 1 game of 4 played: a record could not be written" not in err:
        failures.append("no error saying why the match stopped")
    return failures, out, err


def main():
    reversi, otter, broken = sys.argv[1:4]
    status = 0
    for scenario in [interrupted, game_process_killed, file_size_limit]:
        with tempfile.TemporaryDirectory() as work:
            failures, out, err = scenario(reversi, otter, broken, work)
        for failure in failures:
            print(f"{scenario.__name__}: {failure}", file=sys.stderr)
        if failures:
            print("--- standard output\n" + out + "--- standard error\n" + err, file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
