#!/usr/bin/env python3
"""The Windows host's zip: exactly the Windows tree, the readme, the notices
and the web page's launcher (the texts with Windows line ends, the readme and
notices UTF-8 with a byte order mark), the programs byte for byte those the
wine tests ran; unpacked anywhere, reversi.exe finds its workers and plug-ins by itself.
  check_windows_host_zip.py ZIP TREE RUN_WINE
(RUN_WINE with $WINEPREFIX set: tests/wine/run_wine.sh.)
"""
import os
import subprocess
import sys
import tempfile
import zipfile

from windows_texts import windows_text_faults

ENGINES = ["Bramble.zug", "Ember.zug", "Kite.rvs", "Otter.rvs"]


def main():
    archive, tree, run_wine = sys.argv[1:4]
    top = os.path.basename(archive)[:-len(".zip")]
    expected = {f"{top}/bin/{name}" for name in
                ("reversi.exe", "reversi-worker.exe", "reversi-worker-i686.exe", "reversi-web.cmd")}
    expected |= {f"{top}/plugins/{name}" for name in ENGINES}
    expected |= {f"{top}/plugins/i686/{name}" for name in ENGINES}
    expected |= {f"{top}/README.txt", f"{top}/THIRD-PARTY-NOTICES.txt"}
    with zipfile.ZipFile(archive) as z:
        files = {name for name in z.namelist() if not name.endswith("/")}
        assert files == expected, f"missing {expected - files}, extra {files - expected}"
        for name in files:
            relative = name[len(top) + 1:]
            built = os.path.join(tree, relative)
            if os.path.exists(built):
                with open(built, "rb") as f:
                    assert z.read(name) == f.read(), f"{name} is not the file the tests ran"
        for text in ("README.txt", "THIRD-PARTY-NOTICES.txt", "bin/reversi-web.cmd"):
            faults = windows_text_faults(text, z.read(f"{top}/{text}"))
            assert not faults, faults
        notices = z.read(f"{top}/THIRD-PARTY-NOTICES.txt").decode("utf-8-sig")
        for needed in ("GCC Runtime Library Exception", "winpthreads", "cpp-httplib",
                       "nlohmann/json"):
            assert needed in notices, f"the notices do not name {needed}"
        with tempfile.TemporaryDirectory() as unpacked:
            z.extractall(unpacked)
            reversi = os.path.join(unpacked, top, "bin", "reversi.exe")
            info = subprocess.run([run_wine, reversi, "info", "Kite"], capture_output=True,
                                  text=True, timeout=120, cwd=unpacked)
            assert info.returncode == 0, info.stderr
            assert "Kite, Rvs plug-in, version" in info.stdout, info.stdout
            assert "\\plugins\\Kite.rvs" in info.stdout, info.stdout
    print(f"{os.path.basename(archive)}: the tree, its texts, and it runs where it is unpacked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
