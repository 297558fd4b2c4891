#!/usr/bin/env python3
"""Runs an installed reversi from its tree, away from any build tree.

  check_installed_tree.py PREFIX

PREFIX holds bin/reversi, libexec/reversi/reversi-worker and
lib/reversi/plugins/.  Checked: --version, info on each plug-in (found in the
tree, with its version), a short tournament of the four engines, a GTP
session, and serve answering its page and listing the engines.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.request

ENGINES = {"Kite": "Kite.rvs, Rvs", "Otter": "Otter.rvs, Rvs",
           "Bramble": "Bramble.zug, zug", "Ember": "Ember.zug, zug"}


def run(reversi, *args, stdin=None, timeout=120):
    result = subprocess.run([reversi, *args], input=stdin, capture_output=True, text=True,
                            timeout=timeout, cwd=tempfile.gettempdir())
    if result.returncode != 0:
        raise AssertionError(f"reversi {' '.join(args)} failed ({result.returncode}):\n{result.stderr}")
    return result.stdout


def main():
    prefix = os.path.abspath(sys.argv[1])
    reversi = os.path.join(prefix, "bin", "reversi")
    os.environ.pop("REVERSI_PLUGIN_PATH", None)

    version = run(reversi, "--version")
    assert re.fullmatch(r"reversi \d+\.\d+\.\d+ \(source revision [^ ()]+\)\n", version), version

    for engine, described in ENGINES.items():
        file_name, interface = described.split(", ")
        info = run(reversi, "info", engine.lower())
        plugin = os.path.join(prefix, "lib", "reversi", "plugins", file_name)
        assert f"file:      {plugin}\n" in info, info
        assert f"\nbuild:     {engine}, {interface} plug-in, version " in info, info

    table = run(reversi, "tournament", "--games", "2", "--jobs", "2", timeout=300)
    assert table.startswith("tournament: 4 engines, 2 games a pairing, 12 games"), table
    for engine in ENGINES:  # its row of the crosstable: 6 games played
        assert re.search(rf"^\s*\d\s+{engine}\s.*\s6\s+\d-\d-\d\s", table, re.M), table
    assert "forfeits:" not in table, table

    gtp = run(reversi, "gtp", "Otter", stdin="protocol_version\nname\ngenmove black\nquit\n")
    assert gtp == "= 2\n\n= Otter\n\n= f5\n\n=\n\n", repr(gtp)

    server = subprocess.Popen([reversi, "serve", "--port", "0", "--jobs", "1"],
                              stdout=subprocess.PIPE, text=True, cwd=tempfile.gettempdir())
    try:
        line = server.stdout.readline()
        url = re.search(r"http://[^ ]+/", line)
        assert url, f"no address in: {line!r}"
        with urllib.request.urlopen(url.group(0), timeout=10) as response:
            page = response.read().decode()
            assert response.status == 200 and "<html" in page.lower(), page[:200]
        with urllib.request.urlopen(url.group(0) + "api/engines", timeout=10) as response:
            offered = sorted(e["id"] for e in json.load(response)["engines"])
        assert offered == sorted(ENGINES), offered
    finally:
        server.terminate()
        server.wait(timeout=10)
    print(f"{prefix}: version, info, tournament, gtp and serve work from the installed tree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
