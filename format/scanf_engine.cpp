// The input scanning engines (__goscan, __wgoscan): one template over the
// unit of the format and of the input, char or char16_t.
//
// A numeric field is first collected into a buffer on the frame (as far as
// its grammar and width allow) and then converted: integers with the
// library's integer scanner and saturated to the target's range, floating
// numbers with _atofieee or _atold.
#include "format/scanf_engine.h"

#include <cstdint>
#include <limits>

#include "format/format_locale.h"
#include "format/numeric.h"
#include "format/table.h"
#include "runtime/exported_data.h"
#include "nls/char_tables.h"
#include "string/integer_scanner.h"

namespace vrx::fmt {

namespace {

inline constexpr std::uint32_t kNoWidth = std::numeric_limits<std::uint32_t>::max();
// An integer field keeps this many units; a longer one cannot fit in 64 bits
// even in base 2 once its leading zeros are dropped, so the rest is only
// noted as overflow.
inline constexpr std::size_t kIntegerBufferSize = 80;

enum class Outcome { taken, mismatch, end };

template <class Unit>
struct Spec {
    bool suppress = false;
    std::uint32_t width = kNoWidth;
    char modifier = ' ';
    char conversion = 0;
    std::uint32_t argument = 0;
    const Unit *set = nullptr;  // scanset members, set_length of them
    std::uint32_t set_length = 0;
    bool negated = false;
};

template <class Unit>
inline bool is_digit(Unit c) {
    return c >= '0' && c <= '9';
}

// Digits as a number, saturating at the largest uint32.
template <class Unit>
std::uint32_t read_number(const Unit *&p) {
    return read_decimal(p, kNoWidth);
}

inline bool is_space_unit(char c) { return locale_isspace(static_cast<unsigned char>(c)); }
inline bool is_space_unit(char16_t c) { return locale_iswspace(c); }
inline bool is_space_input(int c, char) { return c >= 0 && locale_isspace(static_cast<unsigned char>(c)); }
inline bool is_space_input(int c, char16_t) { return c >= 0 && locale_iswspace(static_cast<char16_t>(c)); }

inline int lower_ascii(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

template <class Unit, class Src>
class Engine {
public:
    Engine(Src &source, Dialect dialect) : source_(source), dialect_(dialect) {}
    int run(const Unit *format, VaList args);

private:
    int get() {
        int c = source_.get();
        if (c >= 0) ++taken_;
        last_ = c;
        return c;
    }
    void unget(int c) {
        if (c < 0) return;
        source_.unget(c);
        --taken_;
    }
    // Skips input white space; the first other unit is given back.  False
    // at the end of input.
    bool skip_space() {
        int c;
        do c = get();
        while (is_space_input(c, Unit{}));
        unget(c);
        return c >= 0;
    }
    // The units of one numeric field, at most `width` of them.
    struct Field {
        Engine &engine;
        std::uint32_t width;
        std::uint32_t used = 0;
        int take() {
            if (used >= width) return -1;
            int c = engine.get();
            if (c < 0) return -1;
            ++used;
            return c;
        }
        // The first unit, after an optional sign (which goes to text).
        int take_sign(char *text, std::size_t &length) {
            int c = take();
            if (c == '+' || c == '-') {
                text[length++] = static_cast<char>(c);
                c = take();
            }
            return c;
        }
    };
    bool parse_spec(const Unit *&p, Spec<Unit> &spec);
    bool is_conversion(char c) const {
        for (const char *k = "diuoxXpeEfgGcCsS[n"; *k != '\0'; ++k)
            if (*k == c) return true;
        return c == 'F' && dialect_ == Dialect::ieee;
    }
    void *argument(std::uint32_t number, VaList &args);
    Outcome convert(const Spec<Unit> &spec, void *target);
    Outcome integer(const Spec<Unit> &spec, void *target);
    Outcome floating(const Spec<Unit> &spec, void *target);
    Outcome characters(const Spec<Unit> &spec, void *target);
    Outcome run_of(const Spec<Unit> &spec, void *target);
    // Stores one input unit as the narrow or wide character the conversion
    // names; false for a character that has no form there.
    bool store_unit(int c, bool wide_target, void *&target, std::uint16_t &state);
    // Reads the rest of a narrow input character that starts with c: its
    // value (lead byte * 256 + trail byte for a double-byte character) and
    // in `units` how many bytes it has.
    int whole_character(int c, int &units);

    Src &source_;
    Dialect dialect_;
    std::uint64_t taken_ = 0;
    int last_ = -1;
    GrowingTable<void *> pointers_;
    std::uint32_t fetched_ = 0;
    std::uint32_t sequential_ = 1;
    bool no_memory_ = false;
};

template <class Unit, class Src>
void *Engine<Unit, Src>::argument(std::uint32_t number, VaList &args) {
    if (number > fetched_) {
        if (!pointers_.reserve(number + 1)) {
            no_memory_ = true;
            return nullptr;
        }
        for (; fetched_ < number; ++fetched_) pointers_[fetched_ + 1] = __builtin_va_arg(args, void *);
    }
    return pointers_[number];
}

// Parses one conversion after its '%'.  False when the format ends
// inside it or names an argument beyond the limit.
template <class Unit, class Src>
bool Engine<Unit, Src>::parse_spec(const Unit *&p, Spec<Unit> &spec) {
    bool numbered = false;
    if (is_digit(*p)) {
        const Unit *q = p;
        std::uint32_t v = read_number(q);
        if (*q == '$') {
            if (v == 0 || v > kArgumentNumberMax) return false;
            spec.argument = v;
            numbered = true;
            p = q + 1;
            if (*p == '*') {
                spec.suppress = true;
                ++p;
            }
        } else {
            spec.width = v;
            p = q;
        }
    } else if (*p == '*') {
        spec.suppress = true;
        ++p;
    }
    if (spec.width == kNoWidth && is_digit(*p)) spec.width = read_number(p);
    if (*p == 'h' || *p == 'L') {
        spec.modifier = static_cast<char>(*p++);
    } else if (*p == 'l') {
        spec.modifier = 'l';
        if (*++p == 'l') {
            spec.modifier = 'L';
            ++p;
        }
    }
    Unit c = *p;
    if (c == 0) return false;
    ++p;
    spec.conversion = c < 0x80 ? static_cast<char>(c) : '?';
    if (c == '[') {
        if (*p == '^') {
            spec.negated = true;
            ++p;
        }
        const Unit *first = p;
        if (*p == ']') ++p;  // a ']' right after the bracket is a member
        while (*p != 0 && *p != ']') {
            // The trail byte of a double-byte member may be a ']'.
            if constexpr (sizeof(Unit) == 1)
                if (is_lead_byte(static_cast<unsigned char>(*p)) && p[1] != 0) ++p;
            ++p;
        }
        if (*p == 0) return false;  // no closing bracket: the format ends here
        spec.set = first;
        spec.set_length = static_cast<std::uint32_t>(p - first);
        ++p;
    }
    if (!is_conversion(spec.conversion)) {
        spec.suppress = true;  // matched as text: takes no argument
        return true;
    }
    if (!spec.suppress && !numbered) {
        if (sequential_ > kArgumentNumberMax) return false;
        spec.argument = sequential_++;
    }
    return true;
}

template <class Unit, class Src>
int Engine<Unit, Src>::run(const Unit *format, VaList args) {
    int assigned = 0;
    auto finish = [&](bool at_end) { return at_end && assigned == 0 ? -1 : assigned; };
    for (const Unit *p = format; *p != 0;) {
        if (is_space_unit(*p)) {
            while (is_space_unit(*p)) ++p;
            skip_space();
            continue;
        }
        if (*p != '%') {
            int c = get();
            if (c < 0) return finish(true);
            if (c != static_cast<int>(static_cast<std::make_unsigned_t<Unit>>(*p))) {
                unget(c);
                return assigned;
            }
            ++p;
            continue;
        }
        ++p;
        Spec<Unit> spec;
        if (!parse_spec(p, spec)) return assigned;
        if (spec.conversion == '%') {
            if (!skip_space()) return finish(true);
            int c = get();
            if (c != '%') {
                unget(c);
                return assigned;
            }
            continue;
        }
        void *target = nullptr;
        if (!spec.suppress) {
            target = argument(spec.argument, args);
            if (no_memory_) return assigned;
        }
        Outcome outcome = convert(spec, target);
        if (outcome == Outcome::end) return finish(true);
        if (outcome == Outcome::mismatch) return assigned;
        if (!spec.suppress && spec.conversion != 'n') ++assigned;
    }
    return assigned;
}

template <class Unit, class Src>
Outcome Engine<Unit, Src>::convert(const Spec<Unit> &spec, void *target) {
    switch (is_conversion(spec.conversion) ? spec.conversion : 0) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
    case 'p':
        return integer(spec, target);
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
        return floating(spec, target);
    case 'c':
    case 'C':
        return characters(spec, target);
    case 's':
    case 'S':
    case '[':
        return run_of(spec, target);
    case 'n':
        if (target != nullptr) {
            auto count = static_cast<std::uint32_t>(taken_);
            if (spec.modifier == 'h')
                *static_cast<std::int16_t *>(target) = static_cast<std::int16_t>(count);
            else
                *static_cast<std::int32_t *>(target) = static_cast<std::int32_t>(count);
        }
        return Outcome::taken;
    default: {
        // Not a conversion: the character itself must come next.
        int c = get();
        if (c < 0) return Outcome::end;
        if (c != static_cast<unsigned char>(spec.conversion)) {
            unget(c);
            return Outcome::mismatch;
        }
        return Outcome::taken;
    }
    }
}

template <class Unit, class Src>
Outcome Engine<Unit, Src>::integer(const Spec<Unit> &spec, void *target) {
    char conversion = spec.conversion;
    int radix = conversion == 'd' || conversion == 'u' ? 10 : conversion == 'i' ? 0 : conversion == 'o' ? 8 : 16;
    bool wide_result = spec.modifier == 'L';
    if (spec.width == 0) {
        if (target != nullptr) {
            if (wide_result)
                *static_cast<std::int64_t *>(target) = 0;
            else if (spec.modifier == 'h')
                *static_cast<std::int16_t *>(target) = 0;
            else
                *static_cast<std::int32_t *>(target) = 0;
        }
        return Outcome::taken;
    }
    if (!skip_space()) return Outcome::end;
    char text[kIntegerBufferSize + 4];
    std::size_t length = 0;
    bool overflow = false;
    Field field{*this, spec.width};
    auto take = [&] { return field.take(); };
    int c = field.take_sign(text, length);
    // The prefix: "0x" for base 16 (and 0 when it names it), '0' for base 8.
    bool seen_zero = false;
    if (c == '0') {
        seen_zero = true;
        c = take();
        if ((radix == 0 || radix == 16) && (c == 'x' || c == 'X')) {
            radix = 16;
            seen_zero = false;
            c = take();
            // A prefix without a hexadecimal digit is the number 0.
            bool hex = c >= 0 && c < 0x80 && ByteText::xdigit(static_cast<char>(c));
            if (!hex) {
                // The prefix alone is the number 0; its 'x' stays taken.
                text[length++] = '0';
                unget(c);
                c = -1;
            }
        } else if (radix == 0) {
            radix = 8;
        }
        if (seen_zero) {
            text[length++] = '0';
            while (c == '0') c = take();
        }
    }
    if (radix == 0) radix = 10;
    for (; c >= 0; c = take()) {
        int d = c < 0x80 ? ByteText::digit(static_cast<char>(c)) : kNotADigit;
        if (d >= radix) break;
        if (length < kIntegerBufferSize)
            text[length++] = static_cast<char>(c);
        else
            overflow = true;
    }
    if (c >= 0) {
        unget(c);
    }
    text[length] = '\0';
    const char *digits_at = text;
    IntegerScan<std::uint64_t> scan = scan_integer<ByteText, std::uint64_t>(digits_at, radix == 16 ? 16 : radix);
    if (scan.length == 0) return field.used == 0 && last_ < 0 ? Outcome::end : Outcome::mismatch;
    scan.overflow = scan.overflow || overflow;
    if (target == nullptr) return Outcome::taken;
    bool range = false;
    bool is_signed = conversion == 'd' || conversion == 'i';
    if (wide_result) {
        std::uint64_t v;
        if (is_signed) {
            v = static_cast<std::uint64_t>(finish_signed<std::int64_t>(scan, range));
        } else {
            v = finish_unsigned(scan, range);
        }
        *static_cast<std::uint64_t *>(target) = v;
        return Outcome::taken;
    }
    // 32 bits, saturated, then narrowed to the target.
    IntegerScan<std::uint32_t> narrow{static_cast<std::uint32_t>(scan.magnitude), scan.length, scan.negative,
                                      scan.overflow || scan.magnitude > 0xFFFFFFFFu};
    std::uint32_t v = is_signed ? static_cast<std::uint32_t>(finish_signed<std::int32_t>(narrow, range))
                                : finish_unsigned(narrow, range);
    if (conversion == 'p')
        *static_cast<void **>(target) = reinterpret_cast<void *>(static_cast<std::uintptr_t>(v));
    else if (spec.modifier == 'h')
        *static_cast<std::uint16_t *>(target) = static_cast<std::uint16_t>(v);
    else
        *static_cast<std::uint32_t *>(target) = v;
    return Outcome::taken;
}

template <class Unit, class Src>
Outcome Engine<Unit, Src>::floating(const Spec<Unit> &spec, void *target) {
    bool as_long_double = spec.modifier == 'L' && *xdata::__ms_ld != 1;
    // The text converts as _atold reads it for a long double target and as
    // _atofieee reads it otherwise (a float is then the double narrowed).
    auto convert_text = [&](const char *text) {
        if (target == nullptr) return;
        if (as_long_double)
            *static_cast<long double *>(target) = _atold(text);
        else if (spec.modifier == 'l' || spec.modifier == 'L')
            *static_cast<double *>(target) = _atofieee(text);
        else
            *static_cast<float *>(target) = static_cast<float>(_atofieee(text));
    };
    if (spec.width == 0) {
        convert_text("0");
        return Outcome::taken;
    }
    if (!skip_space()) return Outcome::end;
    char text[kNumberBufferSize];
    std::size_t length = 0;
    // The field ends at the width or when the buffer is full.
    Field field{*this, spec.width < kNumberBufferSize - 1 ? spec.width : static_cast<std::uint32_t>(kNumberBufferSize - 1)};
    auto take = [&] { return field.take(); };
    int c = field.take_sign(text, length);
    if (dialect_ == Dialect::ieee && (lower_ascii(c) == 'n' || lower_ascii(c) == 'i')) {
        const char *word = lower_ascii(c) == 'n' ? "nan" : "infinity";
        std::size_t letters = 0;
        while (word[letters] != '\0' && lower_ascii(c) == word[letters]) {
            text[length++] = static_cast<char>(c);
            ++letters;
            c = take();
        }
        unget(c);
        bool whole = word[0] == 'n' ? letters == 3 : (letters == 3 || letters == 8);
        if (!whole) return Outcome::mismatch;
        text[length] = '\0';
        convert_text(text);
        return Outcome::taken;
    }
    const int point = static_cast<unsigned char>(locale_decimal_point_char());
    bool digits = false;
    for (; c >= '0' && c <= '9'; c = take()) {
        text[length++] = static_cast<char>(c);
        digits = true;
    }
    if (c == point) {
        text[length++] = '.';
        for (c = take(); c >= '0' && c <= '9'; c = take()) {
            text[length++] = static_cast<char>(c);
            digits = true;
        }
    }
    if (!digits) {
        unget(c);
        return field.used == 0 && last_ < 0 ? Outcome::end : Outcome::mismatch;
    }
    if (c == 'e' || c == 'E') {
        text[length++] = 'e';
        c = take();
        if (c == '+' || c == '-') {
            text[length++] = static_cast<char>(c);
            c = take();
        }
        for (; c >= '0' && c <= '9'; c = take()) text[length++] = static_cast<char>(c);
    }
    unget(c);
    text[length] = '\0';
    // The point was stored as '.', which the conversion reads in any locale
    // whose decimal point is '.'; otherwise it is given the locale's.
    if (point != '.')
        for (std::size_t i = 0; i < length; ++i)
            if (text[i] == '.') text[i] = static_cast<char>(point);
    convert_text(text);
    return Outcome::taken;
}

template <class Unit, class Src>
bool Engine<Unit, Src>::store_unit(int c, bool wide_target, void *&target, std::uint16_t &state) {
    if constexpr (sizeof(Unit) == 1) {
        if (!wide_target) {
            if (target != nullptr) {
                char *t = static_cast<char *>(target);
                *t++ = static_cast<char>(c);
                target = t;
            }
            return true;
        }
        char bytes[2] = {static_cast<char>(c), 0};
        std::size_t n = 1;
        if (is_lead_byte(static_cast<unsigned char>(c))) {
            int trail = get();
            if (trail < 0) return false;
            bytes[1] = static_cast<char>(trail);
            n = 2;
        }
        char16_t wc = 0;
        std::size_t k = locale_mbrtowc(&wc, bytes, n, &state);
        if (k == kMbInvalid || k == kMbIncomplete) return false;
        if (target != nullptr) {
            char16_t *t = static_cast<char16_t *>(target);
            *t++ = wc;
            target = t;
        }
        return true;
    } else {
        if (wide_target) {
            if (target != nullptr) {
                char16_t *t = static_cast<char16_t *>(target);
                *t++ = static_cast<char16_t>(c);
                target = t;
            }
            return true;
        }
        char mb[4];
        int k = locale_wctomb(mb, static_cast<char16_t>(c));
        if (k < 0) return false;
        if (target != nullptr) {
            char *t = static_cast<char *>(target);
            for (int i = 0; i < k; ++i) *t++ = mb[i];
            target = t;
        }
        return true;
    }
}

template <class Unit, class Src>
int Engine<Unit, Src>::whole_character(int c, int &units) {
    units = 1;
    if constexpr (sizeof(Unit) == 1) {
        if (is_lead_byte(static_cast<unsigned char>(c))) {
            // A white-space byte ends the field rather than complete a
            // character: the lead byte is then a character of its own.
            int trail = get();
            if (trail <= 0 || is_space_input(trail, Unit{})) {
                unget(trail);
                return c;
            }
            units = 2;
            return c * 256 + trail;
        }
    }
    return c;
}

template <class Unit, class Src>
Outcome Engine<Unit, Src>::characters(const Spec<Unit> &spec, void *target) {
    bool wide = spec.conversion == 'C' || spec.modifier == 'l';
    std::uint32_t width = spec.width == kNoWidth ? 1 : spec.width;
    std::uint16_t state = 0;
    for (std::uint32_t i = 0; i < width; ++i) {
        int c = get();
        if (c < 0) return Outcome::end;
        if (!store_unit(c, wide, target, state)) return Outcome::mismatch;
    }
    return Outcome::taken;
}

template <class Unit, class Src>
Outcome Engine<Unit, Src>::run_of(const Spec<Unit> &spec, void *target) {
    bool scanset = spec.conversion == '[';
    bool wide = spec.conversion == 'S' || spec.modifier == 'l';
    auto terminate = [&] {
        if (target == nullptr) return;
        if (wide)
            *static_cast<char16_t *>(target) = 0;
        else
            *static_cast<char *>(target) = '\0';
    };
    if (spec.width == 0) {
        terminate();
        return Outcome::taken;
    }
    if (!scanset && !skip_space()) return Outcome::end;
    // c is one input character; in the narrow engine a double-byte one is
    // lead byte * 256 + trail byte, and so are the set's double-byte members.
    auto belongs = [&](int c) {
        if (!scanset) return !is_space_input(c, Unit{});
        bool member = false;
        for (std::uint32_t i = 0; i < spec.set_length && !member; ++i) {
            int m = static_cast<int>(static_cast<std::make_unsigned_t<Unit>>(spec.set[i]));
            if constexpr (sizeof(Unit) == 1)
                if (is_lead_byte(static_cast<unsigned char>(m)) && i + 1 < spec.set_length)
                    m = m * 256 + static_cast<unsigned char>(spec.set[++i]);
            member = m == c;
        }
        return member != spec.negated;
    };
    std::uint16_t state = 0;
    std::uint32_t n = 0;
    int c = -1;
    while (n < spec.width) {
        c = get();
        if (c < 0) break;
        // A double-byte character is taken whole or not at all: it is
        // tested as one character, and a narrow target gets both bytes only
        // when the width has room for both.
        int units = 1;
        int character = whole_character(c, units);
        auto give_back = [&] {
            if (units == 2) unget(character & 0xFF);
            unget(c);
        };
        std::uint32_t cost = wide ? 1 : static_cast<std::uint32_t>(units);
        if (!belongs(character) || spec.width - n < cost) {
            give_back();
            break;
        }
        bool stored = true;
        if (units == 2 && !wide) {
            stored = store_unit(c, false, target, state) && store_unit(character & 0xFF, false, target, state);
        } else if (units == 2) {
            unget(character & 0xFF);  // store_unit reads the trail byte itself
            stored = store_unit(c, true, target, state);
        } else {
            stored = store_unit(c, wide, target, state);
        }
        if (!stored) {
            terminate();
            return Outcome::mismatch;
        }
        n += cost;
    }
    if (n == 0) return c < 0 ? Outcome::end : Outcome::mismatch;
    terminate();
    return Outcome::taken;
}

// A source read through its two routines.
struct RoutineSource {
    Source routines;
    int get() { return routines.get(routines.context); }
    void unget(int c) { routines.unget(routines.context, c); }
};

template <class Unit, class Src>
int scan_with(Src &source, const Unit *format, VaList args, Dialect dialect) {
    Engine<Unit, Src> engine(source, dialect);
    return engine.run(format, args);
}

}  // namespace

int scan_input(Source source, const char *format, VaList args, Dialect dialect) {
    RoutineSource routines{source};
    return scan_with(routines, format, args, dialect);
}

int scan_input(Source source, const char16_t *format, VaList args, Dialect dialect) {
    RoutineSource routines{source};
    return scan_with(routines, format, args, dialect);
}

int scan_string(const char *s, const char *format, VaList args, Dialect dialect) {
    StringSource<char> source{s};
    return scan_with(source, format, args, dialect);
}

int scan_string(const char16_t *s, const char16_t *format, VaList args, Dialect dialect) {
    StringSource<char16_t> source{s};
    return scan_with(source, format, args, dialect);
}

}  // namespace vrx::fmt
