#!/usr/bin/env python3
"""Writes what `prnbar '*.*'` must show and send for the files of examples/, worked out here from
the listing format itself (not by running prnbar): console.txt and printer.pcl, and
printer-hello.pcl for hello.c alone, with the date of the page headers as MM-DD-YYYY. The rows
show UTF-8 lines in PC-8, tabs as blanks, form feeds as page breaks, long lines over as many rows
as they need, and control bytes (NUL and 1Ah among them) as transparent print data. Run it again after changing an
example."""

import pathlib

HERE = pathlib.Path(__file__).resolve().parent
EXAMPLES = HERE.parent.parent.parent / "examples"
ESC, CRLF, FF = b"\x1b", b"\r\n", b"\x0c"
DATE = b"MM-DD-YYYY"


def dos_name(host_name):
    """The examples all have valid 8.3 names: upper-cased, with the point always present."""
    base, _, ext = host_name.partition(".")
    return (base.upper() + "." + ext.upper()).encode()


def setup():
    writes = [b"E", b"&l1O", b"(10U", b"(s0p16.6h8.5v0s0b0T", b"&f1Y", b"&f0X",
              b"&l6D", b"&a0L", b"&l0E", b"&l51F"]
    for y in (150, 450, 750, 1050, 1350, 1650, 1950, 2250):
        writes += [b"*p0x%dY" % y, b"*c3150A", b"*c150B", b"*c5G", b"*c2P"]
    writes += [b"&f1X", b"&f4X"]
    return b"".join(ESC + w for w in writes)


def header(name, page):
    x = (175 - len(name)) // 2
    layout = b"".join(ESC + w for w in (b"&l6D", b"&a0L", b"&l0E", b"&l51F", b"*p0x185Y"))
    line = DATE + b" " * (x - 10) + name + b" " * (x - 12) + b"Page: " + str(page).encode()
    return layout + line + CRLF + CRLF + CRLF


def lines_of(data):
    """CR LF, LF and a lone CR each end a line; NUL is a byte of the line; 1Ah bytes that end
    the file are a DOS editor's padding, any other 1Ah is data."""
    data = data.rstrip(b"\x1a")
    lines = data.replace(b"\r\n", b"\n").replace(b"\r", b"\n").split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return lines


# What PC-8 prints for 01h-1Fh and for 7Fh.
CONTROL_GLYPHS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
LOOK_ALIKES = {**dict.fromkeys("\u2018\u2019\u201a\u201b\u2032", b"'"),
               **dict.fromkeys("\u201c\u201d\u201e\u201f\u2033", b'"'),
               **dict.fromkeys("\u2010\u2011\u2012\u2013\u2014\u2015\u2212", b"-"),
               "\u2026": b"..."}
TAB, FORM_FEED = "tab", "form feed"


def pc8(character):
    """The PC-8 bytes of one character of a UTF-8 line."""
    if ord(character) < 0x80:
        return character.encode("ascii")
    if character in CONTROL_GLYPHS:
        return bytes([CONTROL_GLYPHS.index(character) + 1])
    if character == "\u2302":
        return b"\x7f"
    if character in LOOK_ALIKES:
        return LOOK_ALIKES[character]
    try:
        return character.encode("cp437")  # code page 437 has the no-break space at FFh
    except UnicodeEncodeError:
        return b"?"


PIECE = 32766  # the most bytes of a line that one read takes


def pieces_of(line):
    """A line as the reads take it: pieces of PIECE bytes, each of which but the last hands the
    next one the bytes of a UTF-8 character that it cuts short."""
    pieces = []
    while len(line) > PIECE:
        piece, line = line[:PIECE], line[PIECE:]
        cut = unfinished_character(piece)
        if cut:
            piece, line = piece[:-cut], piece[-cut:] + line
        pieces.append(piece)
    return pieces + [line]


def unfinished_character(piece):
    """How many bytes at the end of `piece` begin a UTF-8 character without finishing it."""
    for length in (1, 2, 3):
        tail = piece[-length:]
        if len(tail) < length or not 0xC2 <= tail[0] <= 0xF4:
            continue
        needed = 2 if tail[0] < 0xE0 else 3 if tail[0] < 0xF0 else 4
        if needed <= length:
            return 0
        for last in range(0x80, 0xC0):  # some continuation completes it when it is well-formed
            try:
                (tail + bytes([last]) * (needed - length)).decode("utf-8")
                return length
            except UnicodeDecodeError:
                pass
        return 0
    return 0


def characters(line, first_line):
    """The line as PC-8 bytes, with tabs and form feeds marked: each piece that is UTF-8
    converted, others as they are; a byte order mark at the start of the file dropped."""
    if first_line and line.startswith(b"\xef\xbb\xbf"):
        line = line[3:]
    return [cell for piece in pieces_of(line) for cell in piece_characters(piece)]


def piece_characters(line):
    try:
        text = line.decode("utf-8") if max(line, default=0) >= 0x80 else None
    except UnicodeDecodeError:  # malformed, overlong or a surrogate: byte for byte
        text = None
    if text is None:
        return [{9: TAB, 12: FORM_FEED}.get(b, b) for b in line]
    out = []
    for character in text:
        out += [{"\t": TAB, "\f": FORM_FEED}.get(character)] if character in "\t\f" else list(pc8(character))
    return out


def expand_tabs(cells):
    out = []
    for cell in cells:
        if cell == TAB:
            out += [0x20] * (8 - len(out) % 8)  # a form feed still counts as a column here
        else:
            out.append(cell)
    return out


def row_text(cells):
    """Control bytes as transparent print data."""
    return b"".join(ESC + b"&p1X" + bytes([c]) if c < 0x20 or c == 0x7f else bytes([c]) for c in cells)


def listing(name, data):
    """A page starts when a row is to go on it: a line once its page holds 40 rows or a form
    feed ended the page, a continuation row once it holds 41."""
    out, page, rows, page_ended = header(name, 1), 1, 0, False

    def start_row(most_rows):
        nonlocal out, page, rows, page_ended
        if page_ended or rows >= most_rows:
            page, rows, page_ended = page + 1, 0, False
            out += FF + header(name, page)
        rows += 1

    for number, line in enumerate(lines_of(data), start=1):
        cells = expand_tabs(characters(line, number == 1))
        parts, part = [], []  # the cells between form feeds
        for cell in cells:
            if cell == FORM_FEED:
                parts.append(part)
                part = []
            else:
                part.append(cell)
        parts.append(part)
        start_row(40)
        out += b"%05d  " % (number % 100000) + row_text(parts[0][:150]) + CRLF
        for k, part in enumerate(parts):
            if k > 0 and rows > 0:
                page_ended = True
            for at in range(150 if k == 0 else 0, len(part), 150):
                start_row(41)
                out += b" " * 7 + row_text(part[at:at + 150]) + CRLF
    return out + FF


def main():
    files = sorted((p for p in EXAMPLES.iterdir() if p.is_file() and p.name != "LPT1"),
                   key=lambda p: p.name.encode())
    console = CRLF + b"PRNBAR" + CRLF + b"Laser Printer Program Listing Utility" + CRLF + CRLF
    stream = setup()
    for path in files:
        name = dos_name(path.name)
        console += b"Printing....." + name + CRLF
        stream += listing(name, path.read_bytes())
    stream += ESC + b"E"
    (HERE / "console.txt").write_bytes(console)
    (HERE / "printer.pcl").write_bytes(stream)
    # The stream of `hello.c` typed at the prompt: a name without wildcards that is a host file
    # spelled so shows as typed.
    hello = setup() + listing(b"hello.c", (EXAMPLES / "hello.c").read_bytes()) + ESC + b"E"
    (HERE / "printer-hello.pcl").write_bytes(hello)


if __name__ == "__main__":
    main()
