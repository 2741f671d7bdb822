#!/usr/bin/env python3
"""Writes what `prnbar '*.*'` must show and send for the files of examples/, worked out here from
the listing format itself (not by running prnbar): console.txt and printer.pcl, and printer-hello.pcl for hello.c alone, with the date of
the page headers as MM-DD-YYYY. Run it again after changing an example."""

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
    data = data.split(b"\x1a")[0].replace(b"\0", b"")
    lines = data.replace(b"\r\n", b"\n").replace(b"\r", b"\n").split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return lines


def listing(name, data):
    out, page, rows = header(name, 1), 1, 0
    for number, line in enumerate(lines_of(data), start=1):
        assert ESC not in line
        out += b"%05d  " % (number % 100000) + line[:150] + CRLF
        if len(line) > 150:
            out += b" " * 7 + line[150:] + CRLF
            rows += 1
        rows += 1
        if rows >= 40:
            page, rows = page + 1, 0
            out += FF + header(name, page)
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
    # The stream of `hello.c` typed at the prompt.
    hello = setup() + listing(b"HELLO.C", (EXAMPLES / "hello.c").read_bytes()) + ESC + b"E"
    (HERE / "printer-hello.pcl").write_bytes(hello)


if __name__ == "__main__":
    main()
