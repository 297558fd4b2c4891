#!/usr/bin/env python3
"""The programs and plug-ins of an unpacked tree need only the C and C++
run-times, and which versions of them.

  check_needed.py TREE

Every ELF file's NEEDED entries (readelf -d) must be among the run-times
below; the newest GLIBC_ and GLIBCXX_ symbol versions they ask for are
printed: the oldest glibc and libstdc++ the tree runs on.
"""
import os
import re
import subprocess
import sys

RUN_TIMES = {"libc.so.6", "libm.so.6", "libstdc++.so.6", "libgcc_s.so.1",
             "ld-linux-x86-64.so.2", "libpthread.so.0", "libdl.so.2", "librt.so.1"}


def elf_files(tree):
    for folder, _, names in os.walk(tree):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                if f.read(4) == b"\x7fELF":
                    yield path


def version_key(text):
    return tuple(int(part) for part in text.split("."))


def main():
    tree = sys.argv[1]
    failures = []
    newest = {}
    files = list(elf_files(tree))
    if not files:
        failures.append(f"no programs in {tree}")
    for path in files:
        dynamic = subprocess.run(["readelf", "-d", path], check=True, capture_output=True,
                                 text=True).stdout
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
        extra = sorted(set(needed) - RUN_TIMES)
        if extra:
            failures.append(f"{os.path.relpath(path, tree)} needs {', '.join(extra)}")
        symbols = subprocess.run(["objdump", "-T", path], check=True, capture_output=True,
                                 text=True).stdout
        for library, version in re.findall(r"\b(GLIBC|GLIBCXX|CXXABI|GCC)_([0-9.]+)\b", symbols):
            if library not in newest or version_key(version) > version_key(newest[library]):
                newest[library] = version
    for library in sorted(newest):
        print(f"newest {library} symbol version: {newest[library]}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
