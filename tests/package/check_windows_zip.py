#!/usr/bin/env python3
"""Makes and checks the Windows zip of one architecture.

  check_windows_zip.py WIN_BUILD ARCH REVERSI CHECK_DLL PLUGIN...

PLUGIN is FILE:NAME=BYTES,NAME=BYTES... (the exports, as check_dll.py takes
them).  `cpack -G ZIP` runs in WIN_BUILD; the zip must hold exactly the
plug-ins, README.txt and THIRD-PARTY-NOTICES.txt.  Each DLL: the machine type
of ARCH, the interface's exports (check_dll.py), a version resource naming
the engine and its interface (read by `reversi info`), no debug sections,
and the same bytes as WIN_BUILD/plugins/FILE, the file the wine tests load.
"""
import os
import re
import subprocess
import sys
import tempfile
import zipfile

from windows_texts import windows_text_faults

MACHINE = {"i686": "pei-i386", "x86_64": "pei-x86-64"}


def run(*args, cwd=None):
    return subprocess.run(args, check=True, capture_output=True, text=True, cwd=cwd).stdout


def main():
    win_build, arch, reversi, check_dll = sys.argv[1:5]
    plugins = dict(entry.split(":", 1) for entry in sys.argv[5:])
    objdump = f"{arch}-w64-mingw32-objdump"
    packages = os.path.join(win_build, "packages")
    # A zip of an earlier version (the build folder outlives version numbers)
    # is no zip of this one.
    if os.path.isdir(packages):
        for old in os.listdir(packages):
            if old.endswith(f"-windows-{arch}.zip"):
                os.remove(os.path.join(packages, old))
    run("cpack", "-G", "ZIP", cwd=win_build)
    [zip_name] = [f for f in os.listdir(packages) if f.endswith(f"-windows-{arch}.zip")]
    failures = []
    with tempfile.TemporaryDirectory() as work, zipfile.ZipFile(os.path.join(packages, zip_name)) as z:
        top = zip_name[:-len(".zip")]
        names = sorted(n[len(top) + 1:] for n in z.namelist() if not n.endswith("/"))
        expected = sorted([*plugins, "README.txt", "THIRD-PARTY-NOTICES.txt"])
        if names != expected:
            failures.append(f"the zip holds {names}, not {expected}")
        z.extractall(work)
        for file_name, exports in plugins.items():
            dll = os.path.join(work, top, file_name)
            if not os.path.exists(dll):
                continue
            with open(dll, "rb") as shipped, open(os.path.join(win_build, "plugins", file_name), "rb") as tested:
                if shipped.read() != tested.read():
                    failures.append(f"{file_name} differs from the DLL the wine tests load")
            header = run(objdump, "-f", dll)
            if f"file format {MACHINE[arch]}" not in header:
                failures.append(f"{file_name}: not {MACHINE[arch]}: {header.strip()}")
            sections = re.findall(r"^\s*\d+\s+(\S+)", run(objdump, "-h", dll), re.M)
            if any(s.startswith((".debug", ".zdebug")) for s in sections):
                failures.append(f"{file_name}: debug sections {sections}")
            check = subprocess.run([sys.executable, check_dll, objdump, dll, arch, *exports.split(",")],
                                   capture_output=True, text=True)
            print(check.stdout, end="")
            if check.returncode != 0:
                failures.append(f"{file_name}: exports or imports wrong")
            engine, extension = file_name.split(".")
            interface = "Rvs" if extension == "rvs" else "zug"
            info = run(reversi, "info", dll)
            if not re.search(rf"^build:     {engine}, {interface} plug-in, version \d+\.\d+\.\d+ \(", info, re.M):
                failures.append(f"{file_name}: no version resource naming it: {info}")
        for text in ("README.txt", "THIRD-PARTY-NOTICES.txt"):
            with open(os.path.join(work, top, text), "rb") as f:
                failures += windows_text_faults(text, f.read())
        readme = open(os.path.join(work, top, "README.txt"), encoding="utf-8-sig").read()
        for needed in ("HKEY_CURRENT_USER\\Software\\Larchwood\\ZUG\\Bramble", "AllSettingForWinDepth", *plugins):
            if needed not in readme:
                failures.append(f"README.txt does not mention {needed}")
        notices = open(os.path.join(work, top, "THIRD-PARTY-NOTICES.txt"), encoding="utf-8").read()
        if "GCC Runtime Library Exception" not in notices:
            failures.append("THIRD-PARTY-NOTICES.txt does not name the GCC Runtime Library Exception")
    print(f"{zip_name}: {len(plugins)} plug-ins checked")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
