#!/usr/bin/env python3
"""Checks of the public headers as programs see them.

self-contained: every public header compiles alone and included twice, and
all of them together, in each C and C++ mode, with -pedantic and warnings in
the headers themselves (-Wsystem-headers) as errors.

strict-names: in a strict mode (-std=c11) each standard header defines no
macro beyond the standard's names for it, the names it reserves (E... in
errno.h, LC_... in locale.h, is... and to... in ctype.h) and reserved
names (a leading underscore), so no program's own names are taken; nor
does a standard header declare a function beyond the standard's for it
(the compiler's -aux-info lists them).

match-host: the integer limits, the constant macros, the printf and scanf
specifiers and the stdint types of limits.h, stdint.h and inttypes.h agree
with the host's C library for i386 (compiled with -funsigned-char as the
library's programs are).  Documented differences: WCHAR_MIN and WCHAR_MAX
(wchar_t is 16 bits and unsigned here, 32 and signed on the host) and
MB_LEN_MAX (the longest character of the library's own locales).
"""
import argparse
import ast
import os
import re
import subprocess
import sys
import tempfile

C_MODES = ["-std=c89", "-std=c99", "-std=c11", "-std=c17", "-std=gnu17", "-std=c2x"]
CXX_MODES = ["-std=c++11", "-std=c++17", "-std=c++20", "-std=gnu++17"]
WARNINGS = ["-pedantic", "-Wall", "-Wextra", "-Wsystem-headers", "-Werror"]
# Headers of a later standard than a mode: not included in that mode.
C11_HEADERS = {"stdatomic.h"}
# Headers whose macros stand for keywords or spell operators: included
# first in the unit of all headers, so that a header that uses such a word
# for itself (__attribute__((noreturn)), a parameter named and) fails.
KEYWORD_HEADERS = ["iso646.h", "stdalign.h", "stdbool.h", "stdnoreturn.h"]
HOST_DIFFERENCES = {"WCHAR_MIN", "WCHAR_MAX", "MB_LEN_MAX"}
COMPARED_HEADERS = ["limits.h", "stdint.h", "inttypes.h"]


def public_headers(include_dir):
    names = []
    for root, dirs, files in os.walk(include_dir):
        dirs[:] = [d for d in dirs if d != "_vrx"]
        for f in files:
            if f.endswith(".h"):
                names.append(os.path.relpath(os.path.join(root, f), include_dir))
    return sorted(names)


def compile_text(driver, mode, text, suffix, work):
    path = os.path.join(work, "check" + suffix)
    with open(path, "w") as f:
        f.write(text)
    result = subprocess.run([driver, mode, *WARNINGS, "-fsyntax-only", path], capture_output=True, text=True)
    return result.returncode == 0, result.stderr


def self_contained(args):
    failures = []
    headers = public_headers(args.include_dir)
    with tempfile.TemporaryDirectory() as work:
        for language, driver, modes, suffix in [("C", args.vrxcc, C_MODES, ".c"),
                                                ("C++", args.vrxcxx, CXX_MODES, ".cpp")]:
            for mode in modes:
                usable = [h for h in headers
                          if not (h in C11_HEADERS and mode in ("-std=c89", "-std=c99"))]
                units = [(h, "#include <%s>\n#include <%s>\n" % (h, h)) for h in usable]
                ordered = KEYWORD_HEADERS + [h for h in usable if h not in KEYWORD_HEADERS]
                units.append(("all headers", "".join("#include <%s>\n" % h for h in ordered)))
                for what, text in units:
                    # A declaration of the program's own, so that an empty
                    # header does not leave an empty translation unit.
                    ok, errors = compile_text(driver, mode, text + "typedef int program_declaration;\n", suffix, work)
                    if not ok:
                        failures.append("%s %s %s:\n%s" % (language, mode, what, errors))
    for f in failures:
        print(f)
    print("%d headers, %d failures" % (len(headers), len(failures)))
    return 1 if failures else 0


# The macros a standard header may define in a strict mode: the standard's
# names and the prefixes it reserves for the header, as regular expressions.
STRICT_MACROS = {
    "assert.h": r"assert|static_assert",
    "ctype.h": r"(is|to)[a-z]\w*",
    # _doserrno (a name reserved at file scope only) is the system error
    # code every program of the platform reads; it stays.
    "errno.h": r"errno|E[0-9A-Z]\w*|_doserrno",
    "fenv.h": r"FE_[A-Z]\w*",
    "float.h": r"FLT_[A-Z]\w*|DBL_[A-Z]\w*|LDBL_[A-Z]\w*|DECIMAL_DIG",
    "inttypes.h": r"(PRI|SCN)[a-zX]\w*|U?INT\w*_(MIN|MAX|C)|PTRDIFF_(MIN|MAX)|SIG_ATOMIC_(MIN|MAX)|SIZE_MAX"
                  r"|W(CHAR|INT)_(MIN|MAX)",
    "iso646.h": r"and|and_eq|bitand|bitor|compl|not|not_eq|or|or_eq|xor|xor_eq",
    "limits.h": r"CHAR_BIT|S?CHAR_(MIN|MAX)|UCHAR_MAX|MB_LEN_MAX|(SHRT|INT|LONG|LLONG)_(MIN|MAX)|U(SHRT|INT|LONG|LLONG)_MAX",
    "locale.h": r"NULL|LC_[A-Z]\w*",
    "math.h": r"HUGE_VAL[FL]?|INFINITY|NAN|FP_[A-Z]\w*|MATH_ERR(NO|EXCEPT)|math_errhandling|fpclassify|signbit"
              r"|is(finite|inf|nan|normal|greater|greaterequal|less|lessequal|lessgreater|unordered)",
    "setjmp.h": r"setjmp",
    "signal.h": r"SIG_?[A-Z]\w*",
    "stdalign.h": r"alignas|alignof",
    "stdarg.h": r"va_(start|arg|end|copy)",
    "stdatomic.h": r"ATOMIC_[A-Z]\w*|atomic_[a-z]\w*|memory_order_[a-z]\w*|kill_dependency",
    "stdbool.h": r"bool|true|false",
    "stddef.h": r"NULL|offsetof",
    "stdio.h": r"NULL|EOF|BUFSIZ|FOPEN_MAX|FILENAME_MAX|L_tmpnam|TMP_MAX|SEEK_(SET|CUR|END)|stdin|stdout|stderr",
    "stdint.h": r"U?INT\w*_(MIN|MAX|C)|PTRDIFF_(MIN|MAX)|SIG_ATOMIC_(MIN|MAX)|SIZE_MAX|W(CHAR|INT)_(MIN|MAX)",
    "stdlib.h": r"NULL|EXIT_(SUCCESS|FAILURE)|RAND_MAX|MB_CUR_MAX",
    "stdnoreturn.h": r"noreturn",
    "string.h": r"NULL",
    "time.h": r"NULL|CLOCKS_PER_SEC",
    "wchar.h": r"NULL|WCHAR_(MIN|MAX)|WEOF",
    "wctype.h": r"WEOF",
}
# Headers a standard header includes, whose names it may bring along.
STRICT_INCLUDES = {"inttypes.h": ["stdint.h"], "wchar.h": ["wctype.h"]}


# The functions a standard header may declare in a strict mode, for the
# headers whose declarations are checked too (reserved names are allowed).
MATH_NAMES = ("acos|asin|atan|atan2|cos|sin|tan|acosh|asinh|atanh|cosh|sinh|tanh|exp|exp2|expm1|frexp|ilogb|ldexp"
              "|log|log10|log1p|log2|logb|modf|scalbn|scalbln|cbrt|fabs|hypot|pow|sqrt|erf|erfc|lgamma|tgamma|ceil"
              "|floor|nearbyint|rint|lrint|llrint|round|lround|llround|trunc|fmod|remainder|remquo|copysign|nan"
              "|nextafter|nexttoward|fdim|fmax|fmin|fma")
STRICT_FUNCTIONS = {
    "ctype.h": r"(is|to)[a-z]+",
    "inttypes.h": r"imaxabs|imaxdiv|strtoimax|strtoumax|wcstoimax|wcstoumax",
    "locale.h": r"setlocale|localeconv",
    "setjmp.h": r"setjmp|longjmp",
    "signal.h": r"signal|raise",
    "stdatomic.h": r"atomic_[a-z_]+|kill_dependency",
    "stdlib.h": r"ato(f|i|l|ll)|strto(d|f|ld|l|ll|ul|ull)|rand|srand|aligned_alloc|calloc|free|malloc|realloc|abort"
                r"|atexit|at_quick_exit|exit|_Exit|getenv|quick_exit|system|bsearch|qsort|l?l?abs|l?l?div|mblen"
                r"|mbtowc|wctomb|mbstowcs|wcstombs",
    "string.h": r"mem(cpy|move|cmp|chr|set)|str(n?cpy|n?cat|n?cmp|coll|xfrm|chr|cspn|pbrk|rchr|spn|str|tok|error|len)",
    "time.h": r"clock|difftime|mktime|time|asctime|ctime|gmtime|localtime|strftime",
    "wctype.h": r"isw[a-z]+|tow[a-z]+|wctype|wctrans",
    "fenv.h": r"fe(clearexcept|getexceptflag|raiseexcept|setexceptflag|testexcept|getround|setround|getenv"
              r"|holdexcept|setenv|updateenv)",
    "math.h": r"(%s)[fl]?" % MATH_NAMES,
    "stdio.h": r"remove|rename|tmpfile|tmpnam|fclose|fflush|fopen|freopen|setbuf|setvbuf|v?f?printf|v?f?scanf"
               r"|v?s?n?printf|v?sscanf|fgetc|fgets|fputc|fputs|getc|getchar|gets|putc|putchar|puts|ungetc|fread"
               r"|fwrite|fgetpos|fseek|fsetpos|ftell|rewind|clearerr|feof|ferror|perror",
    "wchar.h": r"(is|to)w[a-z]+|wctype|wctrans|iswctype|towctrans|btowc|wctob|mbsinit|mbrlen|mbrtowc|wcrtomb"
               r"|mbsrtowcs|wcsrtombs|(f|v|vf)?w(printf|scanf)|vs?w(printf|scanf)|sw(printf|scanf)"
               r"|(f|un)?getwc|(f)?putwc|getwchar|putwchar|fgetws|fputws|fwide|wcsftime|wcsto(d|f|ld|l|ll|ul|ull)"
               r"|wcs(n?cpy|n?cat|n?cmp|coll|xfrm|chr|cspn|pbrk|rchr|spn|str|tok|len)|wmem(cpy|move|cmp|chr|set)",
}
# aux-info lines: "/* file:line:NC */ extern TYPE NAME (PARAMETERS);"
DECLARED = re.compile(r"\*/ .*?(\w+) \((?!\*)")


def declared_functions(driver, mode, text, work):
    path = os.path.join(work, "functions.c")
    aux = os.path.join(work, "functions.aux")
    with open(path, "w") as f:
        f.write(text)
    subprocess.run([driver, mode, "-fsyntax-only", "-aux-info", aux, path], capture_output=True, text=True, check=True)
    with open(aux) as f:
        return set(m.group(1) for m in map(DECLARED.search, f) if m)


def defined_macros(driver, mode, text, work):
    path = os.path.join(work, "macros.c")
    with open(path, "w") as f:
        f.write(text)
    out = subprocess.run([driver, mode, "-dM", "-E", path], capture_output=True, text=True, check=True).stdout
    return set(re.findall(r"^#define (\w+)", out, re.M))


def strict_names(args):
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for mode in ["-std=c99", "-std=c11"]:
            predefined = defined_macros(args.vrxcc, mode, "", work)
            for header, allowed in sorted(STRICT_MACROS.items()):
                if header in C11_HEADERS and mode == "-std=c99":
                    continue
                pattern = re.compile("(%s)$" % "|".join([allowed] + [STRICT_MACROS[h] for h in
                                                                     STRICT_INCLUDES.get(header, [])]))
                for name in sorted(defined_macros(args.vrxcc, mode, "#include <%s>\n" % header, work) - predefined):
                    if not re.match(r"_[A-Z_]", name) and not pattern.match(name):
                        failures.append("%s %s defines %s" % (mode, header, name))
                # A header without an entry declares no function of a plain name.
                functions = re.compile("(%s)$" % STRICT_FUNCTIONS.get(header, "(?!)"))
                for name in sorted(declared_functions(args.vrxcc, mode, "#include <%s>\n" % header, work)):
                    if not name.startswith("_") and not functions.match(name):
                        failures.append("%s %s declares %s" % (mode, header, name))
    for f in failures:
        print(f)
    print("%d headers, %d failures" % (len(STRICT_MACROS), len(failures)))
    return 1 if failures else 0


def object_macros(include_dir, header):
    text = open(os.path.join(include_dir, header)).read()
    plain = re.findall(r"^#define ([A-Z][A-Za-z0-9_]*)\s", text, re.M)
    constant = re.findall(r"^#define ([A-Z][A-Za-z0-9_]*)\(v\)", text, re.M)
    return list(dict.fromkeys(plain)), constant


def expansions(command, names, includes, work, tag):
    path = os.path.join(work, tag + ".c")
    with open(path, "w") as f:
        f.write("".join("#include <%s>\n" % h for h in includes))
        f.write("".join("@@item%d@@ %s\n" % (i, expr) for i, (n, expr) in enumerate(names)))
    result = subprocess.run([*command, "-E", "-P", path], capture_output=True, text=True, check=True)
    found = {}
    for line in result.stdout.splitlines():
        m = re.match(r"^@@item(\d+)@@ (.*)$", line)
        if m:
            found[names[int(m.group(1))][0]] = m.group(2).strip()
    return found


def typedefs(include_dir):
    """stdint.h's typedefs, each resolved to a built-in type."""
    text = open(os.path.join(include_dir, "stdint.h")).read()
    table = dict((name, base.strip()) for base, name in
                 re.findall(r"^(?:__extension__ )?typedef ([\w ]+?) (\w+);", text, re.M))
    resolved = {}
    for name, base in table.items():
        while base in table:
            base = table[base]
        resolved[name] = base
    return resolved


def match_host(args):
    names = []
    for header in COMPARED_HEADERS:
        plain, constant = object_macros(args.include_dir, header)
        names += [(n, n) for n in plain if not n.startswith("_") and n not in HOST_DIFFERENCES]
        names += [(n, "%s(1)" % n) for n in constant]
    host = ["gcc", "-m32", "-funsigned-char"]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        ours = expansions([args.vrxcc], names, COMPARED_HEADERS, work, "ours")
        theirs = expansions(host, names, COMPARED_HEADERS, work, "host")
        checks = []
        for name, expr in names:
            value = ours.get(name)
            if value is None or theirs.get(name) is None:
                failures.append("%s: not defined by %s" % (name, "the library" if value is None else "the host"))
            elif value.startswith('"'):
                if ast.literal_eval(value) != ast.literal_eval(theirs[name]):
                    failures.append("%s: the library has %s, the host %s" % (name, value, theirs[name]))
            else:
                checks.append('_Static_assert((%s) == (%s), "%s: the library has %s");\n' % (expr, value, name, value))
                checks.append('_Static_assert(__builtin_types_compatible_p(__typeof__(%s), __typeof__(%s)), '
                              '"%s: the library gives another type");\n' % (expr, value, name))
        for name, base in sorted(typedefs(args.include_dir).items()):
            checks.append('_Static_assert(__builtin_types_compatible_p(%s, %s), "%s: the library has %s");\n'
                          % (name, base, name, base))
        path = os.path.join(work, "compare.c")
        with open(path, "w") as f:
            f.write("".join("#include <%s>\n" % h for h in COMPARED_HEADERS) + "".join(checks))
        result = subprocess.run([*host, "-std=c11", "-fsyntax-only", path], capture_output=True, text=True)
        failures += re.findall(r'static assertion failed: "([^"]*)"', result.stderr)
        if result.returncode != 0 and not failures:
            failures.append(result.stderr)
    for f in failures:
        print(f)
    print("%d macros compared, %d failures" % (len(names), len(failures)))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=["self-contained", "strict-names", "match-host"])
    parser.add_argument("--include-dir", required=True)
    parser.add_argument("--vrxcc", required=True)
    parser.add_argument("--vrxcxx", required=True)
    args = parser.parse_args()
    return {"self-contained": self_contained, "strict-names": strict_names, "match-host": match_host}[args.check](args)


if __name__ == "__main__":
    sys.exit(main())
