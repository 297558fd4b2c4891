"""What the fake engines share: the behaviour argv[1] chooses (MODE, "good"
by default), the log of every line they read ($FAKE_LOG, when set), their
pid ($FAKE_PID, when set), and the two ways they fail when asked to move."""
import os
import subprocess
import sys
import time

MODE = sys.argv[1] if len(sys.argv) > 1 else "good"
_log = open(os.environ["FAKE_LOG"], "a") if os.environ.get("FAKE_LOG") else None
if os.environ.get("FAKE_PID"):
    with open(os.environ["FAKE_PID"], "w") as f:
        f.write(str(os.getpid()))


def lines():
    """The lines of standard input, each logged as it arrives."""
    for line in sys.stdin:
        if _log:
            _log.write(line)
            _log.flush()
        yield line


def die_or_hang(name):
    """In the modes "die" and "hang": exits with status 3 after a line on
    stderr, or starts a helper process and never answers."""
    if MODE == "die":
        sys.stderr.write(name + ": giving up\n")
        sys.exit(3)
    if MODE == "hang":
        subprocess.Popen(["sleep", "300"])
        time.sleep(300)
