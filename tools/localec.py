#!/usr/bin/env python3
"""The locale compiler: builds a locale module (.LCL, an i386 ELF shared
object with one exported entry, `instantiate`) from a POSIX locale
definition and a charmap, in the input formats of localedef (as Debian's
locales package ships them under /usr/share/i18n).

    localec.py --locale de_DE --charmap IBM850 --codeset QMT-850 \
        --output build/locale/DE_DE/QMT-850.LCL

The locale and charmap are names looked up in --i18n (default
/usr/share/i18n: locales/NAME and charmaps/NAME[.gz]) or paths.  The
compiler writes the module's data as C++ (--source keeps it) and compiles
it with the module runtime (tools/locale_module/) and the library's code
page methods (nls/code_page_*.cpp); --cxx names the compiler.

What is read: the charmap's byte sequences of each character; LC_CTYPE's
classes upper, lower, alpha, digit, space, cntrl, punct, graph, print,
xdigit, blank, up to 16 classes of the locale's own (charclass: wctype
finds them, _ctype_cmask and the high half of the wide masks hold them)
and its toupper and tolower maps, with the transliterations
that turn characters the code page lacks into ones it has; LC_NUMERIC,
LC_MONETARY, LC_TIME (day and month names, the four formats, AM/PM) and
LC_MESSAGES (yesexpr, noexpr).  `copy` works in every category; other
categories and keywords are skipped.  A wide character of the module is
the byte value of a single-byte character and lead byte times 256 plus
trail byte of a double-byte one, as in the library's C locale.

Errors name the file and line: `FILE:LINE: message`, exit code 1.
"""
import argparse
import gzip
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class InputError(Exception):
    def __init__(self, where, message):
        super().__init__(f"{where[0]}:{where[1]}: {message}")


def open_text(path):
    with open(path, "rb") as f:
        data = f.read()
    if path.endswith(".gz"):
        data = gzip.decompress(data)
    return data.decode("utf-8", "strict")


def logical_lines(path, text=None):
    """(line number, text) of each logical line: comments dropped,
    continuation lines joined.  The comment and escape characters may be
    redefined at the top of the file."""
    if text is None:
        text = open_text(path)
    comment, escape = "#", "\\"
    pending, start = None, 0
    for number, raw in enumerate(text.split("\n"), 1):
        line = raw.rstrip("\r")
        m = re.match(r"^\s*<?(comment_char|escape_char)>?\s+(\S)\s*$", line)
        if m and pending is None:
            if m.group(1) == "comment_char":
                comment = m.group(2)
            else:
                escape = m.group(2)
            continue
        if pending is None:
            if line.lstrip().startswith(comment):
                continue
            start = number
        body = line
        if body.endswith(escape) and not body.endswith(escape * 2):
            pending = (pending or "") + body[:-1]
            continue
        if pending is not None:
            body = pending + body
            pending = None
        if body.strip():
            yield start, body.strip(), escape
    if pending is not None and pending.strip():
        yield start, pending.strip(), escape


SYMBOL = re.compile(r"<U([0-9A-Fa-f]{4,8})>")


def parse_symbol(token, where):
    m = SYMBOL.fullmatch(token)
    if m:
        v = int(m.group(1), 16)
        if v > 0x10FFFF:
            raise InputError(where, f"no such character: {token}")
        return v
    if len(token) == 1:
        return ord(token)
    raise InputError(where, f"not a character: {token!r}")


# ---------------------------------------------------------------- charmap

def read_charmap(path):
    """{code point: bytes}, the code set name and mb_cur_max."""
    chars, name, max_bytes = {}, None, 1
    in_map = False
    for number, line, escape in logical_lines(path):
        where = (path, number)
        if not in_map:
            m = re.match(r"^<(code_set_name|mb_cur_max|mb_cur_min)>\s+(\S+)", line)
            if m:
                if m.group(1) == "code_set_name":
                    name = m.group(2)
                elif m.group(1) == "mb_cur_max":
                    if not m.group(2).isdigit():
                        raise InputError(where, "mb_cur_max needs a number")
                    max_bytes = int(m.group(2))
                continue
            if line == "CHARMAP":
                in_map = True
            continue
        if line == "END CHARMAP":
            return chars, name, max_bytes
        m = re.match(r"^(<U[0-9A-Fa-f]+>)(?:\.\.(<U[0-9A-Fa-f]+>))?\s+((?:" + re.escape(escape) +
                     r"x[0-9A-Fa-f]{2})+)", line)
        if not m:
            if line.startswith("<"):
                continue  # a symbolic name without a code point: not a character we can map
            raise InputError(where, f"bad charmap line: {line[:60]!r}")
        first = parse_symbol(m.group(1), where)
        last = parse_symbol(m.group(2), where) if m.group(2) else first
        seq = bytes(int(h, 16) for h in re.findall(r"x([0-9A-Fa-f]{2})", m.group(3)))
        if len(seq) > 2:
            raise InputError(where, "sequences longer than two bytes are not supported")
        if last < first or seq[-1] + (last - first) > 255:
            raise InputError(where, "the range runs past the last byte value")
        for cp in range(first, last + 1):
            chars.setdefault(cp, seq)
            seq = seq[:-1] + bytes([seq[-1] + 1]) if cp < last else seq
    raise InputError((path, 0), "no END CHARMAP")


# ----------------------------------------------------------------- values

def split_values(text, escape, where):
    """The items of a value separated by ';': strings become lists of code
    points; other items stay text."""
    items, i, n = [], 0, len(text)
    current = None
    while i < n:
        c = text[i]
        if c == '"':
            j, points = i + 1, []
            while True:
                if j >= n:
                    raise InputError(where, "unterminated string")
                c = text[j]
                if c == '"':
                    break
                if c == escape and j + 1 < n:
                    points.append(ord(text[j + 1]))
                    j += 2
                    continue
                m = SYMBOL.match(text, j)
                if m:
                    points.append(parse_symbol(m.group(0), where))
                    j = m.end()
                    continue
                points.append(ord(c))
                j += 1
            current = ("string", points)
            i = j + 1
        elif c == ";":
            items.append(current)
            current = None
            i += 1
        elif c.isspace():
            i += 1
        else:
            j = i
            while j < n and text[j] != ";" and not (text[j] == '"'):
                j += 1
            word = text[i:j].strip()
            current = ("word", word)
            i = j
    items.append(current)
    return items


def expand_class(items, where):
    """Code points of a class list: symbols, ranges a..b and a..(step)..b."""
    points = set()
    for item in items:
        if item is None:
            continue
        if item[0] != "word":
            raise InputError(where, "a class lists characters, not strings")
        word = item[1]
        m = re.fullmatch(r"(\S+?)\.\.(?:\((\d+)\)\.\.)?(\S+)", word)
        if m:
            a, b = parse_symbol(m.group(1), where), parse_symbol(m.group(3), where)
            step = int(m.group(2)) if m.group(2) else 1
            points.update(range(a, b + 1, step))
        else:
            points.add(parse_symbol(word, where))
    return points


def expand_pairs(items, where):
    pairs = {}
    for item in items:
        if item is None:
            continue
        m = re.fullmatch(r"\((\S+?),(\S+?)\)", item[1].replace(" ", "")) if item[0] == "word" else None
        if not m:
            raise InputError(where, f"bad case pair {item!r}")
        pairs.setdefault(parse_symbol(m.group(1), where), parse_symbol(m.group(2), where))
    return pairs


# ------------------------------------------------------------ locale files

CATEGORIES = ("LC_CTYPE", "LC_NUMERIC", "LC_MONETARY", "LC_TIME", "LC_MESSAGES")
CLASSES = ("upper", "lower", "alpha", "digit", "space", "cntrl", "punct", "graph", "print", "xdigit", "blank")


class LocaleReader:
    def __init__(self, i18n):
        self.i18n = i18n
        self.cache = {}

    def locale_path(self, name, where):
        path = name if os.sep in name else os.path.join(self.i18n, "locales", name)
        if not os.path.exists(path):
            raise InputError(where, f"no locale source {name!r}")
        return path

    def sections(self, path):
        """{category: [(where, keyword, rest, escape)]} of one file."""
        if path in self.cache:
            return self.cache[path]
        out, current = {}, None
        for number, line, escape in logical_lines(path):
            where = (path, number)
            parts = line.split(None, 1)
            word, rest = parts[0], parts[1].strip() if len(parts) > 1 else ""
            if current is None:
                if word.startswith("LC_"):
                    current = word
                    out[current] = []
                continue
            if word == "END":
                if rest != current:
                    raise InputError(where, f"END {rest} inside {current}")
                current = None
                continue
            out[current].append((where, word, rest, escape))
        if current is not None:
            raise InputError((path, 0), f"{current} has no END")
        self.cache[path] = out
        return out

    def category(self, name, category, where=None, depth=0):
        """The keywords of a category, `copy` followed (later keywords of
        the copying file win)."""
        if depth > 16:
            raise InputError(where, "copy nests too deep")
        path = self.locale_path(name, where or (name, 0))
        entries = self.sections(path).get(category)
        if entries is None:
            return []
        result = []
        for entry in entries:
            w, word, rest, escape = entry
            if word == "copy":
                copied = split_values(rest, escape, w)
                if not copied or copied[0] is None or copied[0][0] != "string":
                    raise InputError(w, "copy needs a locale name in quotes")
                result.extend(self.category("".join(map(chr, copied[0][1])), category, w, depth + 1))
            else:
                result.append(entry)
        return result

    def translit(self, name, where=None, depth=0, seen=None):
        """Transliterations of LC_CTYPE: {code point: [alternatives]}."""
        seen = set() if seen is None else seen
        table, missing = {}, None
        entries = self.category(name, "LC_CTYPE", where)
        inside = False
        includes = []
        for w, word, rest, escape in entries:
            if word == "translit_start":
                inside = True
                continue
            if word == "translit_end":
                inside = False
                continue
            if not inside:
                continue
            if word == "include":
                items = split_values(rest, escape, w)
                if items and items[0] and items[0][0] == "string":
                    includes.append(("".join(map(chr, items[0][1])), w))
                continue
            if word == "default_missing":
                alts = split_values(rest, escape, w)
                missing = alternative_points(alts[0], w) if alts and alts[0] else missing
                continue
            try:
                key = parse_symbol(word, w)
            except InputError:
                continue  # sequences of several characters: not needed for one-character lookups
            table.setdefault(key, [alternative_points(a, w) for a in split_values(rest, escape, w) if a])
        for inc, w in includes:
            if inc in seen or depth > 16:
                continue
            seen.add(inc)
            sub, sub_missing = self.translit(inc, w, depth + 1, seen)
            for k, v in sub.items():
                table.setdefault(k, v)
            missing = missing if missing is not None else sub_missing
        return table, missing


def alternative_points(item, where):
    """The code points of one transliteration: a string, symbols or bare
    characters."""
    if item[0] == "string":
        return item[1]
    symbols = SYMBOL.findall(item[1])
    if symbols:
        return [parse_symbol("<U" + h + ">", where) for h in symbols]
    return [ord(c) for c in item[1]]


# ---------------------------------------------------------------- compile

def compile_locale(args):
    reader = LocaleReader(args.i18n)
    charmap_path = args.charmap
    if not os.path.exists(charmap_path):
        for candidate in (os.path.join(args.i18n, "charmaps", args.charmap),
                          os.path.join(args.i18n, "charmaps", args.charmap + ".gz")):
            if os.path.exists(candidate):
                charmap_path = candidate
                break
        else:
            raise InputError((args.charmap, 0), "no such charmap")
    chars, _, max_bytes = read_charmap(charmap_path)
    m = re.fullmatch(r"QMT-(\d+)", args.codeset)
    if not m:
        raise InputError((args.codeset, 0), "the code set name must be QMT- and a code page number")

    # Wide values of the code page and the code point of each.
    wide_of, point_of = {}, {}
    leads = set()
    for cp, seq in sorted(chars.items(), key=lambda kv: (len(kv[1]), kv[1])):
        if len(seq) == 2:
            leads.add(seq[0])
            if seq[1] == 0:
                continue
            wc = seq[0] << 8 | seq[1]
        else:
            wc = seq[0]
        if wc not in point_of:
            point_of[wc] = cp
        wide_of.setdefault(cp, wc)
    for b in leads:
        point_of.pop(b, None)  # a lead byte is no character of its own
    if max_bytes > 2:
        raise InputError((charmap_path, 0), "more than two bytes per character")

    ctype = reader.category(args.locale, "LC_CTYPE")
    if not ctype:
        raise InputError((args.locale, 0), "no LC_CTYPE")
    classes = {c: set() for c in CLASSES}
    # Classes of the locale's own (charclass), up to 16: the high half of a
    # wide mask and the second byte mask _ctype_cmask.
    extra = []
    for w, word, rest, escape in ctype:
        if word == "charclass":
            for item in split_values(rest, escape, w):
                if item is None or item[0] != "word" or not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", item[1]):
                    raise InputError(w, "charclass needs class names")
                if item[1] not in classes and item[1] not in extra:
                    extra.append(item[1])
    if len(extra) > 16:
        raise InputError((args.locale, 0), "more than 16 classes of the locale's own")
    for name in extra:
        classes[name] = set()
    upper_map, lower_map = {}, {}
    for w, word, rest, escape in ctype:
        if word in classes:
            classes[word] |= expand_class(split_values(rest, escape, w), w)
        elif word == "toupper":
            for k, v in expand_pairs(split_values(rest, escape, w), w).items():
                upper_map.setdefault(k, v)
        elif word == "tolower":
            for k, v in expand_pairs(split_values(rest, escape, w), w).items():
                lower_map.setdefault(k, v)
    translit, missing = reader.translit(args.locale)

    bits = {"xdigit": 0x0001, "digit": 0x0002, "space": 0x0008, "punct": 0x0010, "cntrl": 0x0020,
            "lower": 0x0040, "upper": 0x0080, "alpha": 0x0100, "graph": 0x0200, "print": 0x0400,
            "blank": 0x1000}

    def mask_of(cp):
        m = 0
        for name, bit in bits.items():
            if cp in classes[name]:
                m |= bit
        if m & (0x0040 | 0x0080):
            m |= 0x0100
        if m & (0x0100 | 0x0002):
            m |= 0x0800
        if cp == 0x20:
            m |= 0x0004
        return m

    def extra_mask_of(cp):
        m = 0
        for i, name in enumerate(extra):
            if cp in classes[name]:
                m |= 1 << i
        return m

    def case_of(wc, table):
        cp = point_of.get(wc)
        if cp is None or cp not in table:
            return wc
        return wide_of.get(table[cp], wc)

    ctype_table = [0] + [mask_of(point_of[b]) if b in point_of else 0 for b in range(256)]
    cmask_table = [0] + [extra_mask_of(point_of[b]) if b in point_of else 0 for b in range(256)]
    upper_table = [-1] + [case_of(b, upper_map) if b in point_of else b for b in range(256)]
    lower_table = [-1] + [case_of(b, lower_map) if b in point_of else b for b in range(256)]
    for t in (upper_table, lower_table):
        for i in range(1, 257):
            if t[i] > 255:
                t[i] = i - 1  # a single byte never maps to a double-byte character here

    # Two-level tables above 255: a block per lead byte that has characters.
    wide = sorted(wc for wc in point_of if wc > 255)
    ctype_index = upper_index = lower_index = None
    mask_blocks, upper_blocks, lower_blocks = [], [], []
    if wide:
        highs = sorted({wc >> 8 for wc in wide})
        if len(highs) > 255:
            raise InputError((charmap_path, 0), "too many double-byte rows")
        ctype_index = [0] * 256
        upper_index = [0] * 256
        lower_index = [0] * 256
        mask_blocks = [0] * 256
        upper_blocks = list(range(256))
        lower_blocks = list(range(256))
        for n, high in enumerate(highs, 1):
            ctype_index[high] = upper_index[high] = lower_index[high] = n
            for low in range(256):
                wc = high << 8 | low
                mask_blocks.append(mask_of(point_of[wc]) | extra_mask_of(point_of[wc]) << 16
                                   if wc in point_of else 0)
                upper_blocks.append(case_of(wc, upper_map) if wc in point_of else wc)
                lower_blocks.append(case_of(wc, lower_map) if wc in point_of else wc)

    # Lead-byte ranges.
    ranges = []
    for b in sorted(leads):
        if ranges and ranges[-1][1] == b - 1:
            ranges[-1][1] = b
        else:
            ranges.append([b, b])
    if len(ranges) > 7:
        raise InputError((charmap_path, 0), "more than seven lead-byte ranges")
    lead_bytes = [x for r in ranges for x in r] + [0] * (16 - 2 * len(ranges))

    def encode_points(points, where):
        out = bytearray()
        for cp in points:
            if cp in chars:
                out += chars[cp]
                continue
            for alt in translit.get(cp, []):
                if all(p in chars for p in alt):
                    for p in alt:
                        out += chars[p]
                    break
            else:
                for p in missing or [0x3F]:
                    out += chars.get(p, b"?")
        return bytes(out)

    def keyword(category, name, default=None):
        found = None
        for w, word, rest, escape in reader.category(args.locale, category):
            if word == name:
                found = (w, split_values(rest, escape, w))
        if found is None:
            if default is None:
                raise InputError((args.locale, 0), f"{category} has no {name}")
            return default
        return found

    def text(category, name, default=None):
        got = keyword(category, name, ("default", [("string", [ord(c) for c in default])]) if default is not None else None)
        w, items = got
        if not items or items[0] is None or items[0][0] != "string":
            raise InputError(w if w != "default" else (args.locale, 0), f"{name} needs a string")
        return encode_points(items[0][1], w)

    def texts(category, name, count):
        w, items = keyword(category, name)
        strings = [encode_points(i[1], w) for i in items if i is not None and i[0] == "string"]
        if len(strings) != count:
            raise InputError(w, f"{name} needs {count} strings, has {len(strings)}")
        return strings

    def number(category, name, default=None):
        got = keyword(category, name, ("default", [("word", str(default))]) if default is not None else None)
        w, items = got
        try:
            v = int(items[0][1])
        except (TypeError, ValueError, IndexError):
            raise InputError(w, f"{name} needs a number")
        if not -1 <= v <= 127:
            raise InputError(w, f"{name}: {v} is out of range")
        return 255 if v == -1 else v

    def grouping(category, name):
        w, items = keyword(category, name, ("default", [("word", "-1")]))
        out = bytearray()
        for item in items:
            if item is None:
                continue
            try:
                v = int(item[1])
            except (TypeError, ValueError):
                raise InputError(w if w != "default" else (args.locale, 0), f"{name} needs numbers")
            if not -1 <= v <= 254:
                raise InputError(w, f"{name}: {v} is out of range")
            if v == -1:
                out.append(255)
                break
            out.append(v)
        if out == b"\xff":
            return b""
        return bytes(out)

    time_names = [text("LC_TIME", "d_t_fmt"), text("LC_TIME", "d_fmt"), text("LC_TIME", "t_fmt"),
                  text("LC_TIME", "t_fmt_ampm", "")]
    am_pm = texts("LC_TIME", "am_pm", 2)
    time_names += am_pm + texts("LC_TIME", "abday", 7) + texts("LC_TIME", "day", 7)
    time_names += texts("LC_TIME", "abmon", 12) + texts("LC_TIME", "mon", 12)

    values = [number("LC_MONETARY", k) for k in (
        "int_frac_digits", "frac_digits", "p_cs_precedes", "p_sep_by_space", "n_cs_precedes", "n_sep_by_space",
        "p_sign_posn", "n_sign_posn")]
    int_values = [number("LC_MONETARY", "int_" + k, values[i]) for i, k in (
        (2, "p_cs_precedes"), (4, "n_cs_precedes"), (3, "p_sep_by_space"), (5, "n_sep_by_space"),
        (6, "p_sign_posn"), (7, "n_sign_posn"))]
    currency = text("LC_MONETARY", "currency_symbol")
    currency_text = (b"-" if values[2] == 1 else b"+") + currency

    d = {
        "codeset": args.codeset.encode(),
        "max_bytes": max_bytes,
        "lead_bytes": lead_bytes,
        "max_wc": max(point_of) if point_of else 255,
        "ctype": ctype_table, "toupper": upper_table, "tolower": lower_table,
        "extra_classes": extra, "cmask": cmask_table if extra else None,
        "ctype_index": ctype_index, "mask_blocks": mask_blocks,
        "upper_index": upper_index, "upper_blocks": upper_blocks,
        "lower_index": lower_index, "lower_blocks": lower_blocks,
        "time_names": time_names,
        "radix": text("LC_NUMERIC", "decimal_point"),
        "thousands_sep": text("LC_NUMERIC", "thousands_sep", ""),
        "grouping": grouping("LC_NUMERIC", "grouping"),
        "int_curr_symbol": text("LC_MONETARY", "int_curr_symbol"),
        "currency_symbol": currency,
        "mon_decimal_point": text("LC_MONETARY", "mon_decimal_point"),
        "mon_thousands_sep": text("LC_MONETARY", "mon_thousands_sep", ""),
        "mon_grouping": grouping("LC_MONETARY", "mon_grouping"),
        "positive_sign": text("LC_MONETARY", "positive_sign", ""),
        "negative_sign": text("LC_MONETARY", "negative_sign", ""),
        "values": values, "int_values": int_values,
        "currency_text": currency_text,
        "yes_expression": text("LC_MESSAGES", "yesexpr"),
        "no_expression": text("LC_MESSAGES", "noexpr"),
    }
    return d


def c_string(b):
    out = '"'
    for x in b:
        if x in (0x22, 0x5C) or x < 0x20 or x > 0x7E or x == 0x3F:
            out += "\\%03o" % x
        else:
            out += chr(x)
    return out + '"'


def c_array(kind, name, values):
    body = ",".join(str(v) for v in values)
    return f"const {kind} {name}[{len(values)}] = {{{body}}};\n"


def write_source(d, locale_name):
    out = [f"// Locale module data for {locale_name} in {d['codeset'].decode()}, written by tools/localec.py.\n",
           '#include "tools/locale_module/module_data.h"\n\n', "namespace vrx::module {\nnamespace {\n"]
    out.append(c_array("std::uint16_t", "ctype_table", d["ctype"]))
    if d["cmask"] is not None:
        out.append(c_array("std::uint16_t", "cmask_table", d["cmask"]))
    out.append(c_array("std::int16_t", "upper_table", d["toupper"]))
    out.append(c_array("std::int16_t", "lower_table", d["tolower"]))
    wide = d["ctype_index"] is not None
    if wide:
        out.append(c_array("std::uint8_t", "ctype_index", d["ctype_index"]))
        out.append(c_array("std::uint32_t", "mask_blocks", d["mask_blocks"]))
        out.append(c_array("std::uint8_t", "upper_index", d["upper_index"]))
        out.append(c_array("std::uint16_t", "upper_blocks", d["upper_blocks"]))
        out.append(c_array("std::uint8_t", "lower_index", d["lower_index"]))
        out.append(c_array("std::uint16_t", "lower_blocks", d["lower_blocks"]))
    out.append("}  // namespace\n\nextern const ModuleData module_data = {\n")
    s = c_string
    fields = [s(d["codeset"]), str(d["max_bytes"]), "1", "{" + ",".join(map(str, d["lead_bytes"])) + "}",
              str(d["max_wc"]), "ctype_table + 1", "upper_table + 1", "lower_table + 1",
              "cmask_table + 1" if d["cmask"] is not None else "nullptr",
              str(len(d["extra_classes"])),
              "{" + ",".join(s(n.encode()) for n in d["extra_classes"]) + "}"]
    fields += (["ctype_index", "mask_blocks", "upper_index", "upper_blocks", "lower_index", "lower_blocks"]
               if wide else ["nullptr"] * 6)
    fields.append("{" + ",\n     ".join(s(t) for t in d["time_names"]) + "}")
    for k in ("radix", "thousands_sep", "grouping", "int_curr_symbol", "currency_symbol", "mon_decimal_point",
              "mon_thousands_sep", "mon_grouping", "positive_sign", "negative_sign"):
        fields.append(s(d[k]))
    fields.append("{" + ",".join("static_cast<char>(%d)" % v for v in d["values"]) + "}")
    fields.append("{" + ",".join("static_cast<char>(%d)" % v for v in d["int_values"]) + "}")
    for k in ("currency_text", "yes_expression", "no_expression"):
        fields.append(s(d[k]))
    out.append("    " + ",\n    ".join(fields) + ",\n};\n\n}  // namespace vrx::module\n")
    return "".join(out)


# Flags of a module: freestanding code with no library at all, so that the
# module binds to nothing outside itself; only instantiate is exported.
MODULE_FLAGS = ["-m32", "-O2", "-fPIC", "-shared", "-nostdlib", "-ffreestanding", "-fno-exceptions", "-fno-rtti",
                "-fno-threadsafe-statics", "-fno-stack-protector", "-fno-tree-loop-distribute-patterns",
                "-fno-asynchronous-unwind-tables", "-fvisibility=hidden", "-std=c++20", "-Wl,-z,defs",
                "-Wl,--hash-style=both"]
RUNTIME_SOURCES = ["tools/locale_module/module_runtime.cpp", "nls/code_page_charmap.cpp",
                   "nls/code_page_classes.cpp"]


def build_module(source_text, output, cxx, keep_source=None, extra_flags=()):
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        src = keep_source or os.path.join(tmp, "module_data.cpp")
        with open(src, "w") as f:
            f.write(source_text)
        cmd = ([cxx] + MODULE_FLAGS + list(extra_flags) + ["-I", ROOT, src] +
               [os.path.join(ROOT, p) for p in RUNTIME_SOURCES] + ["-o", output])
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0:
            sys.stderr.write(r.stderr)
            raise SystemExit(f"localec: compiling the module failed ({' '.join(cmd)})")


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--locale", required=True, help="locale source: a name in I18N/locales or a path")
    p.add_argument("--charmap", required=True, help="charmap: a name in I18N/charmaps or a path")
    p.add_argument("--codeset", required=True, help="the module's code set name, QMT-nnn")
    p.add_argument("--output", help="the module file to write")
    p.add_argument("--source", help="also keep (or, without --output, only write) the generated C++ here")
    p.add_argument("--i18n", default="/usr/share/i18n")
    p.add_argument("--cxx", default=os.environ.get("CXX", "g++"))
    p.add_argument("--define", action="append", default=[], help="a preprocessor definition for the module runtime")
    args = p.parse_args(argv)
    try:
        d = compile_locale(args)
    except InputError as e:
        sys.stderr.write(f"localec: {e}\n")
        return 1
    except (OSError, UnicodeDecodeError) as e:
        sys.stderr.write(f"localec: {e}\n")
        return 1
    text = write_source(d, os.path.basename(args.locale))
    if args.source:
        with open(args.source, "w") as f:
            f.write(text)
    if args.output:
        build_module(text, args.output, args.cxx, keep_source=args.source,
                     extra_flags=["-D" + d for d in args.define])
    return 0


if __name__ == "__main__":
    sys.exit(main())
