#!/usr/bin/env python3
"""Dialog templates of a resource script for the Linux platform layer.

  rc_dialogs.py -I INCLUDE_DIR SCRIPT.rc OUT.cpp
      writes a C++ source that holds the script's DIALOG templates as
      platform::DialogTemplate tables and registers them with the module it is
      linked into (platform/linux/dialog_template.h);
  rc_dialogs.py -I INCLUDE_DIR SCRIPT.rc --check-res COMPILED.res
      compares the script's templates with the ones a resource compiler made
      of it (windres -O res) and fails on any difference.

The resource script stays the one source of the templates: Windows builds
compile it, Linux builds generate their tables from it.  Only what dialog
scripts of this project use is understood (DIALOG, STYLE, CAPTION, FONT,
LANGUAGE, the usual control statements, #define in included headers); anything
else stops the build with an error.
"""
import os
import re
import struct
import sys

CONSTANTS = {
    "WS_OVERLAPPED": 0, "WS_POPUP": 0x80000000, "WS_CHILD": 0x40000000,
    "WS_VISIBLE": 0x10000000, "WS_DISABLED": 0x08000000, "WS_CAPTION": 0x00C00000,
    "WS_BORDER": 0x00800000, "WS_DLGFRAME": 0x00400000, "WS_VSCROLL": 0x00200000,
    "WS_HSCROLL": 0x00100000, "WS_SYSMENU": 0x00080000, "WS_THICKFRAME": 0x00040000,
    "WS_GROUP": 0x00020000, "WS_TABSTOP": 0x00010000,
    "DS_ABSALIGN": 0x1, "DS_SYSMODAL": 0x2, "DS_3DLOOK": 0x4, "DS_FIXEDSYS": 0x8,
    "DS_NOFAILCREATE": 0x10, "DS_SETFONT": 0x40, "DS_MODALFRAME": 0x80,
    "DS_SETFOREGROUND": 0x200, "DS_CONTROL": 0x400, "DS_CENTER": 0x800,
    "DS_CENTERMOUSE": 0x1000, "DS_CONTEXTHELP": 0x2000,
    "ES_LEFT": 0, "ES_CENTER": 0x1, "ES_RIGHT": 0x2, "ES_MULTILINE": 0x4,
    "ES_AUTOVSCROLL": 0x40, "ES_AUTOHSCROLL": 0x80, "ES_READONLY": 0x800, "ES_NUMBER": 0x2000,
    "SS_LEFT": 0, "SS_CENTER": 0x1, "SS_RIGHT": 0x2, "SS_NOPREFIX": 0x80,
    "BS_PUSHBUTTON": 0, "BS_DEFPUSHBUTTON": 0x1, "BS_GROUPBOX": 0x7,
    "IDOK": 1, "IDCANCEL": 2, "IDC_STATIC": -1,
    "LANG_NEUTRAL": 0, "LANG_ENGLISH": 0x09, "LANG_JAPANESE": 0x11,
    "SUBLANG_NEUTRAL": 0, "SUBLANG_DEFAULT": 1,
}

CHILD = CONSTANTS["WS_CHILD"] | CONSTANTS["WS_VISIBLE"]
# Statement -> (kind in the tables, window class atom, default style, has text)
CONTROLS = {
    "DEFPUSHBUTTON": ("kDefaultPushButton", 0x80, CHILD | 0x00010000 | 0x1, True),
    "PUSHBUTTON": ("kPushButton", 0x80, CHILD | 0x00010000, True),
    "GROUPBOX": ("kGroupBox", 0x80, CHILD | 0x7, True),
    "LTEXT": ("kStaticText", 0x82, CHILD | 0x00020000, True),
    "CTEXT": ("kStaticText", 0x82, CHILD | 0x00020000 | 0x1, True),
    "RTEXT": ("kStaticText", 0x82, CHILD | 0x00020000 | 0x2, True),
    "EDITTEXT": ("kEditBox", 0x81, CHILD | 0x00800000 | 0x00010000, False),
}
DEFAULT_DIALOG_STYLE = 0x80000000 | 0x00800000 | 0x00080000  # WS_POPUP|WS_BORDER|WS_SYSMENU


class RcError(Exception):
    pass


TOKEN = re.compile(r'''
    (?P<space>[ \t\r\n]+) | (?P<comment>//[^\n]*|/\*.*?\*/) |
    (?P<string>"(?:[^"\\\n]|\\.|"")*") | (?P<number>0[xX][0-9a-fA-F]+|\d+)[lL]? |
    (?P<name>[A-Za-z_][A-Za-z0-9_]*) | (?P<punct>[,|(){}\-])
''', re.S | re.X)


def unquote(token):
    body = token[1:-1]
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == '"':          # "" stands for one quote
            out.append('"')
            i += 2
        elif c == "\\":
            nxt = body[i + 1]
            out.append({"n": "\n", "t": "\t", "\\": "\\", '"': '"'}.get(nxt) or _bad_escape(nxt))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def _bad_escape(c):
    raise RcError(f"unsupported escape \\{c} in a string")


def read_define(line, defines):
    """#define NAME NUMBER (optionally in parentheses, with a // comment)."""
    m = re.match(r"\s*#\s*define\s+(\w+)\s+\(?\s*(-?\s*(?:0[xX][0-9a-fA-F]+|\d+))\s*\)?\s*(//.*)?$", line)
    if m:
        defines[m.group(1)] = int(m.group(2).replace(" ", ""), 0)
    return m is not None


def read_defines(path, defines):
    with open(path, encoding="utf-8") as f:
        for line in f:
            read_define(line, defines)


def tokens_of(path, include_dirs):
    """Tokens of the script after its preprocessor lines, and its #defines."""
    defines = dict(CONSTANTS)
    body = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            stripped = line.strip()
            if not stripped.startswith("#"):
                body.append(line)
                continue
            body.append("\n")
            m = re.match(r'#\s*include\s*([<"])([^>"]+)[>"]', stripped)
            if m and m.group(1) == "<":
                continue  # system headers: their names are in CONSTANTS
            if m:
                for folder in [os.path.dirname(path)] + include_dirs:
                    candidate = os.path.join(folder, m.group(2))
                    if os.path.exists(candidate):
                        read_defines(candidate, defines)
                        break
                else:
                    raise RcError(f"{path}:{number}: cannot find {m.group(2)}")
            elif re.match(r"#\s*pragma\s+code_page\s*\(\s*65001\s*\)", stripped):
                continue
            elif re.match(r"#\s*define\b", stripped):
                if not read_define(stripped, defines):
                    raise RcError(f"{path}:{number}: unsupported #define")
            else:
                raise RcError(f"{path}:{number}: unsupported preprocessor line: {stripped}")
    text = "".join(body)
    result = []
    pos = 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise RcError(f"{path}: cannot read {text[pos:pos + 20]!r}")
        pos = m.end()
        if m.lastgroup in ("space", "comment"):
            continue
        result.append((m.lastgroup, m.group(m.lastgroup)))
    return result, defines


class Parser:
    def __init__(self, tokens, defines):
        self.tokens = tokens
        self.pos = 0
        self.defines = defines

    def peek(self):
        return self.tokens[self.pos] if self.pos < len(self.tokens) else (None, None)

    def take(self, kind=None, value=None):
        tok = self.peek()
        if tok[0] is None or (kind and tok[0] != kind) or (value and tok[1].upper() != value):
            raise RcError(f"expected {value or kind}, found {tok[1]!r}")
        self.pos += 1
        return tok[1]

    def accept(self, kind, value=None):
        tok = self.peek()
        if tok[0] == kind and (value is None or tok[1].upper() == value):
            self.pos += 1
            return True
        return False

    def atom(self):
        negative = self.accept("punct", "-")
        kind, value = self.peek()
        self.pos += 1
        if kind == "number":
            number = int(value, 0)
        elif kind == "name" and value in self.defines:
            number = self.defines[value]
        else:
            raise RcError(f"unknown value {value!r}")
        return -number if negative else number

    def style(self):
        """A|B|NOT C: returns (bits set, bits cleared)."""
        on, off = 0, 0
        while True:
            if self.accept("name", "NOT"):
                off |= self.atom()
            else:
                on |= self.atom()
            if not self.accept("punct", "|"):
                return on, off

    def numbers(self, count):
        values = [self.atom()]
        for _ in range(count - 1):
            self.take("punct", ",")
            values.append(self.atom())
        return values

    def control(self, statement):
        kind, atom, style, has_text = CONTROLS[statement]
        text = ""
        if has_text:
            text = unquote(self.take("string"))
            self.take("punct", ",")
        ident, x, y, w, h = self.numbers(5)
        if self.accept("punct", ","):
            on, off = self.style()
            style = (style | on) & ~off
            if self.accept("punct", ","):
                on, _ = self.style()
                if on:
                    raise RcError("extended control styles are not supported")
        return {"kind": kind, "atom": atom, "id": ident, "text": text, "rect": (x, y, w, h),
                "style": style & 0xFFFFFFFF}

    def dialog(self, ident, language):
        rect = self.numbers(4)
        dialog = {"id": ident, "language": language, "rect": tuple(rect), "caption": "",
                  "font": None, "style": DEFAULT_DIALOG_STYLE, "controls": []}
        while True:
            kind, value = self.peek()
            word = (value or "").upper()
            if word == "STYLE":
                self.pos += 1
                on, off = self.style()
                dialog["style"] = on & ~off
            elif word == "CAPTION":
                self.pos += 1
                dialog["caption"] = unquote(self.take("string"))
                dialog["style"] |= CONSTANTS["WS_CAPTION"]
            elif word == "FONT":
                self.pos += 1
                size = self.atom()
                self.take("punct", ",")
                dialog["font"] = (size, unquote(self.take("string")))
            elif word == "BEGIN" or (kind == "punct" and value == "{"):
                self.pos += 1
                break
            else:
                raise RcError(f"unsupported dialog statement {value!r}")
        if dialog["font"]:
            dialog["style"] |= CONSTANTS["DS_SETFONT"]
        while True:
            kind, value = self.peek()
            word = (value or "").upper()
            if word == "END" or (kind == "punct" and value == "}"):
                self.pos += 1
                return dialog
            if word not in CONTROLS:
                raise RcError(f"unsupported control statement {value!r}")
            self.pos += 1
            dialog["controls"].append(self.control(word))

    def script(self):
        dialogs = []
        language = 0x0409  # what resource compilers assume without LANGUAGE
        while self.peek()[0] is not None:
            if self.accept("name", "LANGUAGE"):
                primary, sub = self.numbers(2)
                language = (sub << 10) | primary
                continue
            ident = self.atom()
            resource = self.take("name").upper()
            if resource != "DIALOG":
                raise RcError(f"unsupported resource type {resource}")
            dialogs.append(self.dialog(ident, language))
        return dialogs


def parse_script(path, include_dirs):
    tokens, defines = tokens_of(path, include_dirs)
    return Parser(tokens, defines).script()


def cpp_string(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ord(ch) < 0x20:
            out.append(f"\\{ord(ch):03o}")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def write_cpp(dialogs, script, out_path):
    lines = [f"// Generated from {os.path.basename(script)} by rc_dialogs.py: edit the script, not this file.",
             '#include "platform/linux/dialog_template.h"', "", "namespace {", ""]
    for d in dialogs:
        lines.append(f"const platform::DialogControl kControls{d['id']}[] = {{")
        for c in d["controls"]:
            x, y, w, h = c["rect"]
            lines.append(f"    {{platform::{c['kind']}, {c['id']}, {cpp_string(c['text'])}, "
                         f"{x}, {y}, {w}, {h}, 0x{c['style']:08x}u}},")
        lines.append("};")
        lines.append("")
    lines.append("const platform::DialogTemplate kTemplates[] = {")
    for d in dialogs:
        x, y, w, h = d["rect"]
        size, face = d["font"] or (0, "")
        lines.append(f"    {{{d['id']}, {cpp_string(d['caption'])}, {cpp_string(face)}, {size}, "
                     f"{x}, {y}, {w}, {h}, 0x{d['style']:08x}u, kControls{d['id']}, "
                     f"{len(d['controls'])}}},")
    lines += ["};", "",
              f"const platform::DialogTemplateRegistration kRegistration(kTemplates, {len(dialogs)});",
              "", "}  // namespace", ""]
    text = "\n".join(lines)
    if os.path.exists(out_path) and open(out_path, encoding="utf-8").read() == text:
        return
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(text)


# --- the compiled form, as a resource compiler writes it (.res) ---------------

def read_sz_or_ord(data, pos):
    if struct.unpack_from("<H", data, pos)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
    end = pos
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[pos:end].decode("utf-16-le"), end + 2


def align4(pos):
    return (pos + 3) & ~3


def read_res(path):
    data = open(path, "rb").read()
    dialogs = {}
    pos = 0
    while pos < len(data):
        size, header = struct.unpack_from("<II", data, pos)
        rtype, p = read_sz_or_ord(data, pos + 8)
        name, p = read_sz_or_ord(data, p)
        p = align4(p)
        language = struct.unpack_from("<IHH", data, p)[2]
        body = data[pos + header:pos + header + size]
        pos = align4(pos + header + size)
        if rtype == 5:
            dialogs[name] = read_dialog(body, language)
    return dialogs


def read_dialog(body, language):
    style, _exstyle, count, x, y, w, h = struct.unpack_from("<IIHhhhh", body, 0)
    p = 18
    _menu, p = read_sz_or_ord(body, p)
    _cls, p = read_sz_or_ord(body, p)
    caption, p = read_sz_or_ord(body, p)
    font = None
    if style & CONSTANTS["DS_SETFONT"]:
        size = struct.unpack_from("<H", body, p)[0]
        face, p = read_sz_or_ord(body, p + 2)
        font = (size, face)
    controls = []
    for _ in range(count):
        p = align4(p)
        cstyle, _cex, cx, cy, cw, ch, ident = struct.unpack_from("<IIhhhhH", body, p)
        p += 18
        cls, p = read_sz_or_ord(body, p)
        text, p = read_sz_or_ord(body, p)
        extra = struct.unpack_from("<H", body, p)[0]
        p += 2 + extra
        controls.append({"atom": cls, "id": ident if ident != 0xFFFF else -1,
                         "text": text if isinstance(text, str) else "",
                         "rect": (cx, cy, cw, ch), "style": cstyle})
    return {"language": language, "rect": (x, y, w, h), "caption": caption, "font": font,
            "style": style, "controls": controls}


def check_res(dialogs, res_path):
    compiled = read_res(res_path)
    problems = []
    if sorted(compiled) != sorted(d["id"] for d in dialogs):
        problems.append(f"dialog ids {sorted(compiled)} != {sorted(d['id'] for d in dialogs)}")
    for d in dialogs:
        c = compiled.get(d["id"])
        if c is None:
            continue
        for field in ("language", "rect", "caption", "font", "style"):
            if d[field] != c[field]:
                problems.append(f"dialog {d['id']} {field}: script {d[field]!r}, compiled {c[field]!r}")
        if len(d["controls"]) != len(c["controls"]):
            problems.append(f"dialog {d['id']}: {len(d['controls'])} controls, compiled {len(c['controls'])}")
            continue
        for i, (mine, theirs) in enumerate(zip(d["controls"], c["controls"])):
            for field in ("atom", "id", "text", "rect", "style"):
                if mine[field] != theirs[field]:
                    problems.append(f"dialog {d['id']} control {i} {field}: script {mine[field]!r}, "
                                    f"compiled {theirs[field]!r}")
    for p in problems:
        print(p, file=sys.stderr)
    if not problems:
        print(f"{len(dialogs)} dialog templates agree with {os.path.basename(res_path)}")
    return 1 if problems else 0


def main(argv):
    include_dirs = []
    args = []
    i = 0
    while i < len(argv):
        if argv[i] == "-I":
            include_dirs.append(argv[i + 1])
            i += 2
        else:
            args.append(argv[i])
            i += 1
    try:
        if len(args) == 3 and args[1] == "--check-res":
            return check_res(parse_script(args[0], include_dirs), args[2])
        if len(args) == 2:
            write_cpp(parse_script(args[0], include_dirs), args[0], args[1])
            return 0
    except (RcError, IndexError, struct.error) as error:
        print(f"rc_dialogs.py: {args[0] if args else ''}: {error}", file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
