#!/usr/bin/env python3
"""Fuzz test of the locale compiler's input: a small valid locale source
and charmap, mutated many times from a fixed seed (lines dropped, doubled
or cut, characters changed, bytes inserted).  Each mutated input must
either compile or be refused with one line "localec: FILE:LINE: message"
and exit code 1; anything else (a traceback, another exit code) fails."""
import io
import os
import random
import re
import sys
import tempfile
from contextlib import redirect_stderr

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import localec  # noqa: E402

CHARMAP = """<code_set_name> TEST
<comment_char> %
<escape_char> /
<mb_cur_max> 2
CHARMAP
""" + "".join(f"<U{c:04X}> /x{c:02x} X\n" for c in range(0x80)) + """<U00C4> /x8e A-UMLAUT
<U00E4> /x84 a-umlaut
<U3042> /x82/xa0 HIRAGANA A
END CHARMAP
"""

LOCALE = """comment_char %
escape_char /
LC_CTYPE
upper <U0041>..<U005A>;<U00C4>
lower <U0061>..<U007A>;<U00E4>
alpha <U0041>..<U005A>;<U0061>..<U007A>;<U00C4>;<U00E4>;<U3042>
digit <U0030>..<U0039>
space <U0020>;<U0009>
cntrl <U0000>..<U001F>
punct <U0021>..<U002F>
graph <U0021>..<U007E>
print <U0020>..<U007E>
xdigit <U0030>..<U0039>;<U0041>..<U0046>
blank <U0020>
toupper (<U0061>,<U0041>);(<U00E4>,<U00C4>)
tolower (<U0041>,<U0061>);(<U00C4>,<U00E4>)
translit_start
<U20AC> "<U0045><U0055><U0052>"
translit_end
END LC_CTYPE
LC_NUMERIC
decimal_point ","
thousands_sep "."
grouping 3;3
END LC_NUMERIC
LC_MONETARY
int_curr_symbol "EUR "
currency_symbol "<U20AC>"
mon_decimal_point ","
mon_thousands_sep "."
mon_grouping 3;3
positive_sign ""
negative_sign "-"
int_frac_digits 2
frac_digits 2
p_cs_precedes 0
p_sep_by_space 1
n_cs_precedes 0
n_sep_by_space 1
p_sign_posn 1
n_sign_posn 1
END LC_MONETARY
LC_TIME
abday "So";"Mo";"Di";"Mi";"Do";"Fr";"Sa"
day "Sonntag";"Montag";"Dienstag";"Mittwoch";/
    "Donnerstag";"Freitag";"Samstag"
abmon "Jan";"Feb";"M<U00E4>r";"Apr";"Mai";"Jun";"Jul";"Aug";"Sep";"Okt";"Nov";"Dez"
mon "Januar";"Februar";"M<U00E4>rz";"April";"Mai";"Juni";"Juli";"August";"September";"Oktober";"November";"Dezember"
d_t_fmt "%a %d %b %Y %T"
d_fmt "%d.%m.%Y"
t_fmt "%T"
am_pm "";""
t_fmt_ampm ""
END LC_TIME
LC_MESSAGES
yesexpr "^[jJyY]"
noexpr "^[nN]"
END LC_MESSAGES
"""

ERROR = re.compile(r"^localec: [^\n]*:\d+: [^\n]+\n$")


def mutate(text, rng):
    lines = text.split("\n")
    for _ in range(rng.randint(1, 3)):
        kind = rng.randrange(6)
        i = rng.randrange(len(lines))
        if kind == 0:
            del lines[i]
        elif kind == 1:
            lines.insert(i, lines[i])
        elif kind == 2:
            lines[i] = lines[i][: rng.randrange(len(lines[i]) + 1)]
        elif kind == 3 and lines[i]:
            j = rng.randrange(len(lines[i]))
            lines[i] = lines[i][:j] + rng.choice('<>";/()., \tU0AZ%x\\') + lines[i][j + 1:]
        elif kind == 4:
            lines[i] += rng.choice(["/", ";", '"', "..", "<U", "(<U0041>,", "copy \"nowhere\""])
        else:
            lines[i] = "".join(rng.choice("<U0041>;..\"/") for _ in range(rng.randint(0, 12)))
        if not lines:
            lines = [""]
    return "\n".join(lines)


def run(locale_text, charmap_text, tmp):
    lp, cp = os.path.join(tmp, "loc"), os.path.join(tmp, "map")
    with open(lp, "w") as f:
        f.write(locale_text)
    with open(cp, "w") as f:
        f.write(charmap_text)
    err = io.StringIO()
    with redirect_stderr(err):
        rc = localec.main(["--locale", lp, "--charmap", cp, "--codeset", "QMT-932",
                           "--source", os.path.join(tmp, "out.cpp")])
    return rc, err.getvalue()


def main():
    rng = random.Random(1)
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 1500
    refused = 0
    with tempfile.TemporaryDirectory() as tmp:
        rc, err = run(LOCALE, CHARMAP, tmp)
        if rc != 0:
            print("the unmutated input fails:", err)
            return 1
        for n in range(runs):
            loc, cm = LOCALE, CHARMAP
            if rng.random() < 0.7:
                loc = mutate(loc, rng)
            else:
                cm = mutate(cm, rng)
            try:
                rc, err = run(loc, cm, tmp)
            except Exception as e:  # a crash of the compiler
                print(f"run {n}: {type(e).__name__}: {e}")
                return 1
            if rc == 0 and err == "":
                continue
            if rc != 1 or not ERROR.match(err):
                print(f"run {n}: exit {rc}, message {err!r}")
                return 1
            refused += 1
    print(f"{runs} inputs, {refused} refused with a located error")
    return 0


if __name__ == "__main__":
    sys.exit(main())
