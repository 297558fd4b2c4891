"""What a text file for Windows must be: CRLF line ends only, and for .txt
files UTF-8 with a byte order mark (older Notepads read UTF-8 without one as
the ANSI code page, on one line); a .cmd has no mark, which cmd.exe would run
as part of its first command."""

BOM = b"\xef\xbb\xbf"


def windows_text_faults(name, data):
    """The faults of the file `name` with the bytes `data`, in words."""
    faults = []
    if data.count(b"\n") != data.count(b"\r\n") or not data.endswith(b"\r\n"):
        faults.append(f"{name}: not CRLF line ends throughout")
    if name.endswith(".txt") and not data.startswith(BOM):
        faults.append(f"{name}: UTF-8 without a byte order mark")
    if name.endswith(".cmd") and data.startswith(BOM):
        faults.append(f"{name}: a byte order mark, which cmd.exe would run")
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        faults.append(f"{name}: not UTF-8")
    return faults
