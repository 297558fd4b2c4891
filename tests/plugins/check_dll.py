#!/usr/bin/env python3
"""Checks a built Windows plug-in with objdump, as a host's loader sees it.

  check_dll.py OBJDUMP DLL ARCH NAME=BYTES...

* the export names are exactly the given ones, none decorated;
* the DLL imports system DLLs only (the C and C++ run-times are linked in);
* on i686 each export ends with the return of the standard calling
  convention: `ret $BYTES` (or a plain `ret` when it takes no argument).
"""
import re
import subprocess
import sys

SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "advapi32.dll", "gdi32.dll", "msvcrt.dll",
    "ntdll.dll", "comctl32.dll", "shell32.dll", "ole32.dll",
}


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def main():
    objdump, dll, arch = sys.argv[1:4]
    expected = dict(item.split("=") for item in sys.argv[4:])
    headers = run(objdump, "-p", dll)
    failures = []

    names = re.findall(r"^\s*\[\s*\d+\]\s+(\S+)\s*$", headers.split("[Ordinal/Name Pointer] Table")[-1], re.M) \
        if "[Ordinal/Name Pointer] Table" in headers else []
    if sorted(names) != sorted(expected):
        failures.append(f"exports {sorted(names)} != {sorted(expected)}")
    for name in names:
        if "@" in name or name.startswith("_"):
            failures.append(f"decorated export {name}")

    imports = re.findall(r"DLL Name:\s*(\S+)", headers)
    foreign = [d for d in imports if d.lower() not in SYSTEM_DLLS]
    if foreign:
        failures.append(f"imports non-system DLLs: {foreign}")

    if arch == "i686":
        image_base = int(re.search(r"^ImageBase\s+([0-9a-fA-F]+)", headers, re.M).group(1), 16)
        table = headers.split("Export Address Table -- Ordinal Base")[1].split("[Ordinal/Name Pointer]")[0]
        rvas = [int(r, 16) for r in re.findall(r"\]\s+([0-9a-fA-F]+)\s+Export RVA", table)]
        ordinals = re.findall(r"^\s*\[\s*(\d+)\]\s+(\S+)\s*$",
                              headers.split("[Ordinal/Name Pointer] Table")[-1], re.M)
        # Names are listed with the index into the address table.
        for index, name in ordinals:
            if name not in expected:
                continue
            start = image_base + rvas[int(index)]
            code = run(objdump, "-d", "--no-show-raw-insn", f"--start-address={start:#x}",
                       f"--stop-address={start + 0x2000:#x}", dll)
            ret = re.search(r"\t(ret[lw]?)\s*(\$0x[0-9a-f]+)?", code)
            popped = int(ret.group(2)[1:], 16) if ret and ret.group(2) else 0
            if not ret or popped != int(expected[name]):
                failures.append(f"{name}: first return pops {popped} bytes, expected {expected[name]}")

    print(f"{dll}: exports {sorted(names)}; imports {imports}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
