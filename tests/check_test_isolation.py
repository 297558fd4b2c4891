#!/usr/bin/env python3
"""No test reads the user's own settings.

1. Every test that is not a unit-test program's (those make a private home in
   their main) runs with HOME and XDG_CONFIG_HOME of the build's own.
2. With a user store that asks Bramble for a Depth of 99 and exact play from
   22 empties, tests that play Bramble games still finish at its defaults.

Usage: check_test_isolation.py BUILD_DIR TEST_REGEX
"""
import json
import os
import re
import subprocess
import sys
import tempfile

BRAMBLE_KEY = ("reversi-registry", "HKEY_CURRENT_USER", "Software", "Larchwood", "ZUG")
POISON = ('; HKEY_CURRENT_USER\\Software\\Larchwood\\ZUG\\Bramble\n'
          '"Depth"=dword:00000063\n'
          '"AllSettingDepth"=dword:00000016\n')


def tests_without_private_home(build):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    missing = []
    for test in json.loads(listing)["tests"]:
        command = test.get("command", [])
        if any(word.startswith("--gtest_filter") for word in command):
            continue
        env = []
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                env = prop["value"]
        names = {entry.split("=", 1)[0] for entry in env}
        if not {"HOME", "XDG_CONFIG_HOME"} <= names:
            missing.append(test["name"])
    return missing


def main():
    build, regex = sys.argv[1], sys.argv[2]
    missing = tests_without_private_home(build)
    if missing:
        print("tests without a private HOME and XDG_CONFIG_HOME (call reversi_isolate_tests() "
              "in their folder):\n  " + "\n  ".join(missing))
        return 1

    with tempfile.TemporaryDirectory() as user_home:
        config = os.path.join(user_home, ".config")
        key_dir = os.path.join(config, *BRAMBLE_KEY)
        os.makedirs(key_dir)
        with open(os.path.join(key_dir, "Bramble.key"), "w", encoding="ascii") as f:
            f.write(POISON)
        env = dict(os.environ, HOME=user_home, XDG_CONFIG_HOME=config)
        run = subprocess.run(["ctest", "--test-dir", build, "-R", regex, "--timeout", "240",
                              "--output-on-failure"], env=env, capture_output=True, text=True)
        print(run.stdout[-4000:])
        if run.returncode != 0:
            print("with Depth 99 in the user's store, these tests did not pass:")
            return 1
        if re.search(r"tests failed out of [1-9]", run.stdout) is None:
            print("no test matched " + regex)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
