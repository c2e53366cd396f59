#!/usr/bin/env python3
"""msgc: compiles a message source text into a message file.

Source text (UTF-8 or plain ASCII), one message a line:

    # a comment (a line whose first character is '#'); blank lines are ignored
    5099 Internal error in %1 at line %2.

A line starts with the message number (decimal, 0 to 65535), then one or
more blanks, then the text up to the end of the line.  Trailing blanks are
dropped; write "\\s" for a blank that must stay at the end.  The escapes are
"\\\\" (a backslash), "\\n" (a line feed), "\\t" (a tab) and "\\s" (a blank);
any other backslash is an error.  In the text, "%1" to "%9" stand for the
insertion strings the caller passes, "%%" for one percent sign; a "%"
followed by anything else is an error.  A number may appear only once, and
no text may be longer than 255 bytes (the message service of the library
fetches at most 255 characters).

Message file (all words are 32-bit little-endian):

    offset  size  field
    0       8     magic "VRXMSGF1"
    8       4     format version, 1
    12      4     entry count N
    16      4     offset of the index (32)
    20      4     offset of the text area (32 + 12 * N)
    24      4     size of the whole file
    28      4     reserved, 0
    32      12*N  index: N entries {number, text offset, text length},
                  ordered by ascending number; the text offset is counted
                  from the start of the file
    ...           text area: the texts, each followed by one zero byte
                  (the zero is not counted in the length)

A text is stored as the source gives it after escapes, with "%1".."%9" and
"%%" left for the retrieval to expand.  The retrieval finds a number by a
binary search of the index.

Usage: msgc.py SOURCE OUTPUT
"""
import struct
import sys

MAGIC = b"VRXMSGF1"
VERSION = 1
HEADER_SIZE = 32
ENTRY_SIZE = 12
MAX_TEXT = 255
MAX_NUMBER = 65535


class SourceError(Exception):
    pass


def unescape(text, where):
    out = bytearray()
    i = 0
    raw = text.encode("utf-8")
    while i < len(raw):
        c = raw[i]
        if c == ord("\\"):
            if i + 1 >= len(raw):
                raise SourceError(f"{where}: a backslash ends the line")
            e = chr(raw[i + 1])
            mapped = {"\\": b"\\", "n": b"\n", "t": b"\t", "s": b" "}.get(e)
            if mapped is None:
                raise SourceError(f"{where}: unknown escape \\{e}")
            out += mapped
            i += 2
            continue
        if c == ord("%"):
            if i + 1 >= len(raw):
                raise SourceError(f"{where}: a '%' ends the text")
            n = chr(raw[i + 1])
            if n not in "123456789%":
                raise SourceError(f"{where}: '%{n}' is neither an insertion (%1 to %9) nor '%%'")
            out += raw[i:i + 2]
            i += 2
            continue
        out.append(c)
        i += 1
    return bytes(out)


def parse(lines, name="<source>"):
    messages = {}
    for lineno, line in enumerate(lines, 1):
        line = line.rstrip("\r\n")
        where = f"{name}:{lineno}"
        if not line.strip() or line.startswith("#"):
            continue
        digits = 0
        while digits < len(line) and line[digits].isdigit():
            digits += 1
        if digits == 0:
            raise SourceError(f"{where}: a message line starts with its number")
        number = int(line[:digits])
        rest = line[digits:]
        if rest and rest[0] not in " \t":
            raise SourceError(f"{where}: a blank must follow the number")
        if number > MAX_NUMBER:
            raise SourceError(f"{where}: number {number} is above {MAX_NUMBER}")
        if number in messages:
            raise SourceError(f"{where}: message {number} is defined twice")
        text = unescape(rest.strip(" \t"), where)
        if len(text) > MAX_TEXT:
            raise SourceError(f"{where}: message {number} has {len(text)} bytes, more than {MAX_TEXT}")
        messages[number] = text
    return messages


def build(messages):
    numbers = sorted(messages)
    count = len(numbers)
    text_start = HEADER_SIZE + ENTRY_SIZE * count
    index = bytearray()
    texts = bytearray()
    for n in numbers:
        index += struct.pack("<III", n, text_start + len(texts), len(messages[n]))
        texts += messages[n] + b"\0"
    size = text_start + len(texts)
    header = MAGIC + struct.pack("<IIIIII", VERSION, count, HEADER_SIZE, text_start, size, 0)
    assert len(header) == HEADER_SIZE
    return bytes(header + index + texts)


def main(argv):
    if len(argv) != 3:
        print("usage: msgc.py SOURCE OUTPUT", file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            messages = parse(f, argv[1])
    except SourceError as e:
        print(f"msgc: {e}", file=sys.stderr)
        return 1
    data = build(messages)
    tmp = argv[2] + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    import os
    os.replace(tmp, argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
