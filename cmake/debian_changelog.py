#!/usr/bin/env python3
"""Writes the Debian changelog of the package from CHANGELOG.md, gzipped.

  debian_changelog.py CHANGELOG.md MAINTAINER OUTPUT.gz

Each "## VERSION (YYYY-MM-DD)" section becomes an entry whose "- " items are
its "  * " lines; the maintainer signs every entry.
"""
import datetime
import gzip
import re
import sys

HEADING = re.compile(r"^## (\S+) \((\d{4})-(\d{2})-(\d{2})\)\s*$")


def entries(text):
    current = None
    for line in text.splitlines():
        heading = HEADING.match(line)
        if heading:
            if current:
                yield current
            version, *date = heading.groups()
            current = (version, datetime.date(*map(int, date)), [])
        elif current is not None:
            if line.startswith("- "):
                current[2].append("  * " + line[2:])
            elif line.startswith("  ") and current[2]:
                current[2].append("    " + line.strip())
    if current:
        yield current


def main():
    source, maintainer, output = sys.argv[1:4]
    with open(source, encoding="utf-8") as f:
        found = list(entries(f.read()))
    if not found:
        sys.exit(source + ": no '## VERSION (YYYY-MM-DD)' section")
    text = ""
    for version, date, items in found:
        stamp = datetime.datetime(date.year, date.month, date.day,
                                  tzinfo=datetime.timezone.utc).strftime("%a, %d %b %Y %H:%M:%S %z")
        text += f"reversi ({version}) stable; urgency=low\n\n"
        text += "\n".join(items) + "\n\n"
        text += f" -- {maintainer}  {stamp}\n\n"
    # No file name or time in the header (as gzip -n): the same bytes from every build.
    with open(output, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw,
                                                  compresslevel=9, mtime=0) as f:
        f.write(text.rstrip("\n").encode("utf-8") + b"\n")


if __name__ == "__main__":
    main()
