#!/usr/bin/env python3
"""Ctrl-C during a match: the games in flight are abandoned with nothing
left running, the games finished are reported and their records are whole,
and the exit status is 130.

    interrupted_match.py REVERSI OTTER BROKEN_RVS

Broken hangs after a few moves, so each game lasts the time limit (then
Broken forfeits it) and two games are always in flight; SIGINT comes once
the first record is written.
"""
import glob
import os
import re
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


def main():
    reversi, otter, broken = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        records = os.path.join(work, "records")
        env = dict(os.environ, BROKEN_RVS_MODE="hang", BROKEN_RVS_AFTER="3")
        command = [reversi, "match", otter, broken, "--games", "20", "--jobs", "2",
                   "--time-limit", "0.5", "--records", records]
        match = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 env=env, text=True, start_new_session=True)
        deadline = time.monotonic() + 60
        while not glob.glob(os.path.join(records, "*.txt")) and time.monotonic() < deadline:
            time.sleep(0.02)
        time.sleep(0.1)  # the next games are under way
        match.send_signal(signal.SIGINT)
        try:
            out, err = match.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            os.killpg(match.pid, signal.SIGKILL)
            print("reversi match did not end after SIGINT", file=sys.stderr)
            return 1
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
        # Workers die with their parents; give them a moment.
        left = alive_in_group(match.pid)
        for _ in range(100):
            if not left:
                break
            time.sleep(0.02)
            left = alive_in_group(match.pid)
        if left:
            os.killpg(match.pid, signal.SIGKILL)
            failures.append(f"processes left running: {' '.join(left)}")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print("--- standard output\n" + out + "--- standard error\n" + err, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
