// The output formatting engines (__dofmto, __wdofmto): one template over
// the unit of the format and of the output, char or char16_t.
//
// The whole format is parsed into items first (literal runs and
// conversions); the arguments are then fetched in the order of their
// numbers, each by the type its conversions name; then the items are
// produced.  A number is assembled as a short list of segments (sign,
// digits, runs of zeros, decimal point, exponent) so that long runs of
// zeros and padding are written as counted fills.
#include "format/printf_engine.h"

#include <cstdint>
#include <limits>

#include "format/format_locale.h"
#include "format/grouping.h"
#include "format/numeric.h"
#include "format/table.h"
#include "runtime/exported_data.h"
#include "runtime/runtime_data.h"
#include "nls/char_tables.h"
#include "string/digit_writer.h"

namespace vrx::fmt {

// ---------------------------------------------------------------- output

template <class Unit>
bool Output<Unit>::make_room() {
    // Called when room is 0. The drain has to empty the buffer and reset cursor and room itself; a
    // drain that returns false marks the whole output as failed, which stops the engine's loops
    // and makes the result -1.
    if (failed || discarding) return false;
    if (!drain(*this)) {
        failed = true;
        return false;
    }
    // A drain that turned to discarding has made no room: the rest is only
    // counted.
    return !discarding && room != 0;
}

template <class Unit>
void Output<Unit>::put(const Unit *s, std::size_t n) {
    // The full length is counted before anything is copied, so count is the length the output
    // would have had even when the target is full. result() and the 'n' conversion depend on that.
    count += n;
    if (discarding) return;
    while (n > 0) {
        if (room == 0 && !make_room()) return;
        // A run longer than the free room is copied in parts, with a drain between them.
        std::size_t k = n < room ? n : room;
        for (std::size_t i = 0; i < k; ++i) cursor[i] = s[i];
        cursor += k;
        room -= k;
        s += k;
        n -= k;
    }
}

// Writes plain bytes (digits, signs, the locale's point and separator) in either unit. The wide
// form widens each byte to one unit and does no multibyte decoding.
template <class Unit>
void Output<Unit>::put_ascii(const char *s, std::size_t n) {
    if constexpr (sizeof(Unit) == 1) {
        put(reinterpret_cast<const Unit *>(s), n);
    } else {
        count += n;
        if (discarding) return;
        while (n > 0) {
            if (room == 0 && !make_room()) return;
            std::size_t k = n < room ? n : room;
            // Without the cast to unsigned char a byte of 0x80 or more could be sign-extended:
            // 0xA0 would become 0xFFA0 instead of 0x00A0.
            for (std::size_t i = 0; i < k; ++i) cursor[i] = static_cast<unsigned char>(s[i]);
            cursor += k;
            room -= k;
            s += k;
            n -= k;
        }
    }
}

// The 64-bit n lets a long run of zeros or padding be written piece by piece through the buffer,
// with no memory of its own.
template <class Unit>
void Output<Unit>::fill(Unit c, std::uint64_t n) {
    count += n;
    if (discarding) return;
    while (n > 0) {
        if (room == 0 && !make_room()) return;
        std::size_t k = n < room ? static_cast<std::size_t>(n) : room;
        for (std::size_t i = 0; i < k; ++i) cursor[i] = c;
        cursor += k;
        room -= k;
        n -= k;
    }
}

// The member bodies above are visible in this source alone, so these instantiations supply them to
// the rest of the program; another unit type would need its own line.
template struct Output<char>;
template struct Output<char16_t>;

namespace {

inline constexpr int kEnomem = 13;

// ---------------------------------------------------------------- items

enum : std::uint8_t {
    // Bits that parse_spec combines in Item::flags; produce adds kFlagLeft when a '*' width turns
    // out negative.
    kFlagLeft = 0x01,
    kFlagPlus = 0x02,
    kFlagSpace = 0x04,
    kFlagAlternate = 0x08,
    kFlagZero = 0x10,
    kFlagGroup = 0x20,
};

// Argument type codes.
enum : std::uint8_t {
    // 0 is left free on purpose: in the argument table a type of 0 means that no conversion has
    // named the argument. The type decides how much read_argument takes from the list, and the
    // long types are read as 32-bit values.
    kArgInt = 1,
    kArgShort = 2,
    kArgLong = 3,
    kArgUnsigned = 4,
    kArgUnsignedShort = 5,
    kArgUnsignedLong = 6,
    kArgDouble = 7,
    kArgLongDouble = 8,
    kArgWideChar = 10,
    kArgString = 11,
    kArgPointer = 12,
    kArgIntPointer = 13,
    kArgShortPointer = 14,
    kArgLongPointer = 15,
    kArgWideString = 16,
    kArgLongLong = 17,
    kArgUnsignedLongLong = 18,
};

// Either a literal run (conversion 0, with start and length set) or a conversion (the other
// fields). Literal runs point into the caller's format, which must outlive the items. Argument
// numbers start at 1, and 0 in a number field means that no argument is used.
template <class Unit>
struct Item {
    const Unit *start;  // literal run
    std::uint32_t length;
    std::int32_t width;
    std::int32_t precision;  // -1: none
    std::uint32_t value_arg;
    std::uint32_t width_arg;
    std::uint32_t precision_arg;
    std::uint8_t flags;
    char modifier;    // ' ', 'h', 'l', 'L'
    char conversion;  // 0 for a literal run
    std::uint8_t type;
};

// One entry of the argument table. The union member that is valid follows from type: ld for the
// floating types, ll for the 64-bit integers, p for pointers and strings, i for the rest.
struct Argument {
    std::uint8_t type;
    bool fetched;
    bool as_double;  // a double (or a long double read as one, __ms_ld): double_bits holds it
    std::uint64_t double_bits;
    union {
        std::int32_t i;
        std::int64_t ll;
        long double ld;
        const void *p;
    } value;
};

inline constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

template <class Unit>
inline bool is_digit(Unit c) {
    return c >= '0' && c <= '9';
}

// A width or precision beyond the largest int: the output could not be
// counted in the result.
inline constexpr std::uint32_t kNumberTooLarge = static_cast<std::uint32_t>(kIntMax) + 1;

// Digits as a number, saturating at kNumberTooLarge.
template <class Unit>
std::uint32_t read_number(const Unit *&p) {
    return read_decimal(p, kNumberTooLarge);
}

// Expects the conversion as parse_spec normalizes it, so 'i' has already become 'd' and "lc" has
// become 'C'. The modifier 'L' stands for both "ll" and "L", which is a 64-bit integer for 'd' and
// a long double for 'f'.
std::uint8_t type_of(char conversion, char modifier) {
    switch (conversion) {
    case 'd':
        return modifier == 'h' ? kArgShort : modifier == 'l' ? kArgLong : modifier == 'L' ? kArgLongLong : kArgInt;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        return modifier == 'h'   ? kArgUnsignedShort
               : modifier == 'l' ? kArgUnsignedLong
               : modifier == 'L' ? kArgUnsignedLongLong
                                 : kArgUnsigned;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
        return modifier == 'L' ? kArgLongDouble : kArgDouble;
    case 'c':
        return kArgInt;
    case 'C':
        return kArgWideChar;
    case 's':
        return kArgString;
    case 'S':
        return kArgWideString;
    case 'p':
        return kArgPointer;
    case 'n':
        return modifier == 'h' ? kArgShortPointer : modifier == 'l' ? kArgLongPointer : kArgIntPointer;
    default:
        return 0;
    }
}

// Formats one call's output. run() takes one of two routes: with a '$' in the format, parse()
// fills items_ and args_, fetch() reads the arguments and produce() runs over the items; otherwise
// run_in_order() does all of this one conversion at a time. The state is not reset, so an engine
// serves a single run.
template <class Unit>
class Engine {
public:
    Engine(Output<Unit> &out, Dialect dialect) : out_(out), dialect_(dialect) {}
    int run(const Unit *format, VaList args);

private:
    bool parse(const Unit *format);
    bool parse_spec(const Unit *&p, Item<Unit> &it);
    bool note_argument(std::uint32_t number, std::uint8_t type);
    bool add(const Item<Unit> &it);
    void fetch(VaList args);
    int run_in_order(const Unit *format, VaList args);
    int result() const;
    // `table` holds the arguments by number.
    void produce(const Item<Unit> &it, const Argument *table);
    void integer(const Item<Unit> &it, const Argument &a, std::int32_t width, std::int32_t precision);
    void floating(const Item<Unit> &it, const Argument &a, std::int32_t width, std::int32_t precision);
    void character(const Item<Unit> &it, const Argument &a, std::int32_t width);
    void string(const Item<Unit> &it, const Argument &a, std::int32_t width, std::int32_t precision);
    void wide_string(const Item<Unit> &it, const Argument &a, std::int32_t width, std::int32_t precision);
    void store_count(const Item<Unit> &it, const Argument &a);
    void pad(std::uint64_t n) { out_.fill(static_cast<Unit>(' '), n); }
    // Text of n units that `emit` writes, padded with spaces to the width.
    template <class Emit>
    void padded(std::int32_t width, bool left, std::uint64_t n, Emit emit) {
        // width must not be negative here, since the cast would turn it into a huge padding;
        // checked_size() and produce() see to that. emit has to write exactly n units or the
        // column comes out wrong.
        std::uint64_t padding = static_cast<std::uint64_t>(width) > n ? width - n : 0;
        if (!left) pad(padding);
        emit();
        if (left) pad(padding);
    }
    // Keeps the count at the first failure alone; later failures leave it as it is. Output goes on
    // after a failure, and result() reports it at the end.
    void conversion_failed() {
        if (!conversion_failed_) failure_count_ = out_.count;
        conversion_failed_ = true;
    }

    Output<Unit> &out_;
    Dialect dialect_;
    GrowingTable<Item<Unit>> items_;
    GrowingTable<Argument> args_;
    std::uint32_t item_count_ = 0;
    // Number the next argument without an explicit number gets. It starts at 1 because 0 means
    // "none" in an Item.
    std::uint32_t next_sequential_ = 1;
    // The last argument number in use, and so where fetch() stops.
    std::uint32_t highest_ = 0;
    bool conversion_failed_ = false;
    std::uint64_t failure_count_ = 0;
    bool too_large_ = false;  // a width or precision beyond the largest int

    // Turns the saturated value into a flag that makes the call return -1: 2147483647 is still
    // accepted, 2147483648 sets too_large_. The kIntMax returned then merely keeps the field
    // valid.
    std::int32_t checked_size(std::uint32_t v) {
        if (v == kNumberTooLarge) {
            too_large_ = true;
            return kIntMax;
        }
        return static_cast<std::int32_t>(v);
    }
};

template <class Unit>
bool Engine<Unit>::add(const Item<Unit> &it) {
    if (!items_.reserve(item_count_ + 1)) return false;
    items_[item_count_++] = it;
    return true;
}

template <class Unit>
bool Engine<Unit>::note_argument(std::uint32_t number, std::uint8_t type) {
    // Entries are indexed by the argument number itself, so entry 0 stays unused and number n
    // needs n + 1 entries.
    if (!args_.reserve(number + 1)) return false;
    // The first conversion that names an argument fixes its type, because the argument is read
    // from the list once: in "%1$d %1$x" both conversions print the same fetched int.
    if (args_[number].type == 0) args_[number].type = type;
    if (number > highest_) highest_ = number;
    return true;
}

// Reads an argument number "digits$" at p, for '*' widths and precisions:
// the number, 0 when there is none (p unchanged), or -1 when it is out of
// range.
template <class Unit>
std::int64_t explicit_number(const Unit *&p) {
    if (!is_digit(*p)) return 0;
    // Reads ahead on a copy, so that digits without a '$' after them are left for the caller.
    const Unit *q = p;
    std::uint32_t v = read_number(q);
    if (*q != '$') return 0;
    // p moves past the '$' before the range check, so that a number out of range is part of the
    // text copied for an invalid conversion.
    p = q + 1;
    if (v == 0 || v > kArgumentNumberMax) return -1;
    return v;
}

// Parses one conversion after its '%'.  False: not a valid one (p is
// then just after the character that made it invalid, or at the
// terminator).
template <class Unit>
bool Engine<Unit>::parse_spec(const Unit *&p, Item<Unit> &it) {
    // The item comes in zeroed, but a precision of 0 is a real one ("%.0f"), so "none" has to be
    // set as -1.
    it.precision = -1;
    it.modifier = ' ';
    // Leading digits are an argument number if a '$' follows and a width if not: "%2$5d" takes
    // argument 2 here and width 5 further down, while "%12d" takes width 12 here. A leading '0' is
    // a flag and is left to the loop below.
    if (*p != '0' && is_digit(*p)) {
        const Unit *q = p;
        std::uint32_t v = read_number(q);
        if (*q == '$') {
            p = q + 1;
            if (v == 0 || v > kArgumentNumberMax) return false;
            it.value_arg = v;
        } else {
            p = q;
            it.width = checked_size(v);
        }
    }
    // Flags may come in any order and may repeat. As zeros are consumed here, a width read after
    // the loop starts with a nonzero digit: "%-08d" gives the flags '-' and '0' and the width 8.
    for (;; ++p) {
        if (*p == ' ')
            it.flags |= kFlagSpace;
        else if (*p == '#')
            it.flags |= kFlagAlternate;
        else if (*p == '\'')
            it.flags |= kFlagGroup;
        else if (*p == '+')
            it.flags |= kFlagPlus;
        else if (*p == '-')
            it.flags |= kFlagLeft;
        else if (*p == '0')
            it.flags |= kFlagZero;
        else
            break;
    }
    if (*p == '*') {
        ++p;
        std::int64_t n = explicit_number(p);
        if (n < 0) return false;
        // The numbers are handed out as the text is read, which gives the order of the argument
        // list: in "%*.*f" the width is argument 1, the precision 2 and, once this function has
        // returned, the value 3.
        it.width_arg = n != 0 ? static_cast<std::uint32_t>(n) : next_sequential_++;
    } else if (is_digit(*p)) {
        it.width = checked_size(read_number(p));
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            std::int64_t n = explicit_number(p);
            if (n < 0) return false;
            it.precision_arg = n != 0 ? static_cast<std::uint32_t>(n) : next_sequential_++;
        } else if (*p == '-' && is_digit(p[1])) {
            ++p;
            read_number(p);  // a negative precision: as if none were given
        } else {
            // With no digits after the point the number read is 0, so "%.d" and "%.0d" mean the
            // same.
            it.precision = checked_size(read_number(p));
        }
    }
    if (*p == 'h') {
        it.modifier = 'h';
        ++p;
    } else if (*p == 'l') {
        ++p;
        it.modifier = 'l';
        // "ll" is folded into 'L', so the later steps know a single modifier for the 64-bit
        // integers.
        if (*p == 'l') {
            it.modifier = 'L';
            ++p;
        }
    } else if (*p == 'L') {
        it.modifier = 'L';
        ++p;
    }
    Unit c = *p;
    // Returns before p moves, so the callers' loops still see the terminator and end there; a
    // format ending in '%' has that '%' copied as text.
    if (c == 0) return false;
    ++p;
    // The whole unit is compared, so a wide character whose low byte happens to equal a conversion
    // letter does not match; the cast to char below therefore loses nothing.
    switch (c) {
    case '%':
    case 'd':
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'n':
    case 'o':
    case 'p':
    case 'u':
    case 'x':
    case 'X':
    case 'C':
    case 'S':
        it.conversion = static_cast<char>(c);
        break;
    case 'i':
        // From here on 'i' and 'd' are one conversion, and the later switches have no case for
        // 'i'.
        it.conversion = 'd';
        break;
    case 'c':
        // "lc" becomes 'C' and, below, "ls" becomes 'S', which take a wide argument in both
        // engines; the modifier has no further part in choosing the handler.
        it.conversion = it.modifier == 'l' ? 'C' : 'c';
        break;
    case 's':
        it.conversion = it.modifier == 'l' ? 'S' : 's';
        break;
    default:
        return false;
    }
    return true;
}

// Splits the format into items and notes the type of each argument, without producing any output.
// False means that a table could not grow or that the sequential numbers ran out; run() reports
// both in the same way.
template <class Unit>
bool Engine<Unit>::parse(const Unit *format) {
    const Unit *p = format;
    while (*p != 0) {
        const Unit *run = p;
        while (*p != 0 && *p != '%') ++p;
        if (p != run) {
            Item<Unit> lit{};
            lit.start = run;
            lit.length = static_cast<std::uint32_t>(p - run);
            if (!add(lit)) return false;
        }
        if (*p == 0) break;
        const Unit *spec = p++;
        Item<Unit> it{};
        // Saved because a conversion that fails late may already have taken numbers for its '*'
        // fields. Without the restore below, the conversions after it would use the wrong
        // arguments.
        std::uint32_t sequential = next_sequential_;
        if (!parse_spec(p, it)) {
            // Not a conversion: the text from '%' on is copied as it stands.
            next_sequential_ = sequential;
            // p stands after the rejected character, so "%y" becomes one literal run of two units
            // and parsing continues behind it.
            Item<Unit> lit{};
            lit.start = spec;
            lit.length = static_cast<std::uint32_t>(p - spec);
            if (!add(lit)) return false;
            continue;
        }
        if (it.conversion == '%') {
            Item<Unit> lit{};
            // Just the last '%' is output, so a width or flags in between have no effect: "%5%"
            // gives a single '%'.
            lit.start = p - 1;
            lit.length = 1;
            if (!add(lit)) return false;
            continue;
        }
        // The value takes its number after the '*' fields have taken theirs, as the list holds
        // width, precision and value in that order.
        if (it.value_arg == 0) {
            if (next_sequential_ > kArgumentNumberMax) return false;
            it.value_arg = next_sequential_++;
        }
        it.type = type_of(it.conversion, it.modifier);
        // Width and precision arguments are noted as int before the value. The item is added last,
        // once its arguments have entries in the table.
        if ((it.width_arg != 0 && !note_argument(it.width_arg, kArgInt)) ||
            (it.precision_arg != 0 && !note_argument(it.precision_arg, kArgInt)) ||
            !note_argument(it.value_arg, it.type) || !add(it))
            return false;
    }
    return true;
}

// Reads one argument of the entry's type.
void read_argument(Argument &a, VaList &args, bool ms_ld) {
    a.as_double = false;
    switch (a.type) {
    case kArgDouble: {
        double d = __builtin_va_arg(args, double);
        // The value is kept twice: widened to long double for the digit generator's arithmetic,
        // and as the double's own bits, from which floating() takes sign, exponent and mantissa
        // with integer operations.
        a.value.ld = d;
        a.double_bits = __builtin_bit_cast(std::uint64_t, d);
        a.as_double = true;
        break;
    }
    case kArgLongDouble:
        // In this mode the caller's long double is a plain double, so it is read and marked as
        // one; reading 16 bytes here would take the wrong data.
        if (ms_ld) {
            double d = __builtin_va_arg(args, double);
            a.value.ld = d;
            a.double_bits = __builtin_bit_cast(std::uint64_t, d);
            a.as_double = true;
        } else {
            // as_double stays false, and floating() then takes the parts from the extended value
            // and asks for digits at its 64-bit precision.
            a.value.ld = __builtin_va_arg(args, long double);
        }
        break;
    case kArgLongLong:
    case kArgUnsignedLongLong:
        a.value.ll = __builtin_va_arg(args, long long);
        break;
    case kArgString:
    case kArgPointer:
    case kArgIntPointer:
    case kArgShortPointer:
    case kArgLongPointer:
    case kArgWideString:
        a.value.p = __builtin_va_arg(args, const void *);
        break;
    default:
        // The int, 32-bit long, short and character types all come here. Shorts arrive promoted to
        // int and are cut back to 16 bits in integer().
        a.value.i = __builtin_va_arg(args, int);
        break;
    }
    a.fetched = true;
}

// The list can be walked only forwards and needs a type for each step, so arguments are read by
// rising number, whatever order the format names them in. At a number without a type, the size to
// skip is unknown.
template <class Unit>
void Engine<Unit>::fetch(VaList args) {
    const bool ms_ld = *xdata::__ms_ld == 1;
    for (std::uint32_t n = 1; n <= highest_; ++n) {
        if (args_[n].type == 0) return;  // a number no conversion uses: the rest stay unread
        read_argument(args_[n], args, ms_ld);
    }
}

// A plain scan that also finds a '$' in literal text, as in "cost $%d". Such a format goes through
// the tables without needing them.
template <class Unit>
bool has_argument_numbers(const Unit *format) {
    for (; *format != 0; ++format)
        if (*format == '$') return true;
    return false;
}

template <class Unit>
int Engine<Unit>::result() const {
    // An output failure or an oversized width or precision takes precedence over a failed
    // character conversion.
    if (out_.failed || too_large_) return -1;
    // Codes the position of the first failed conversion: with 5 units counted before it the result
    // is -7, and with none it is -2, so it cannot be mistaken for the general -1.
    if (conversion_failed_) return static_cast<int>(-static_cast<std::int64_t>(failure_count_) - 2);
    if (out_.count > static_cast<std::uint64_t>(kIntMax)) return -1;
    return static_cast<int>(out_.count);
}

template <class Unit>
int Engine<Unit>::run(const Unit *format, VaList args) {
    if (!has_argument_numbers(format)) return run_in_order(format, args);
    // Entry 0 is reserved up front because &args_[0] is passed on below even when the format has
    // no conversion at all.
    if (!args_.reserve(1) || !parse(format)) {
        set_errno(kEnomem);
        return -1;
    }
    fetch(args);
    // Widths and precisions written in the format are known after parsing, so an oversized one
    // ends the call before any output is made.
    if (too_large_) return -1;
    for (std::uint32_t i = 0; i < item_count_ && !out_.failed; ++i) produce(items_[i], &args_[0]);
    return result();
}

// A format without argument numbers reads its arguments in the order of its
// conversions, so each conversion can be produced as soon as it is parsed:
// the same output as parsing the whole format first, without the tables.
template <class Unit>
int Engine<Unit>::run_in_order(const Unit *format, VaList args) {
    // Indexed by argument number like the large table. The numbering restarts for each conversion,
    // and a conversion uses at most the numbers 1 to 3, so entry 0 stays unused.
    Argument local[4];  // a conversion's width, precision and value
    const bool ms_ld = *xdata::__ms_ld == 1;
    const Unit *p = format;
    while (*p != 0 && !out_.failed) {
        const Unit *run = p;
        while (*p != 0 && *p != '%') ++p;
        if (p != run) out_.put(run, static_cast<std::size_t>(p - run));
        if (*p == 0) break;
        const Unit *spec = p++;
        Item<Unit> it{};
        next_sequential_ = 1;  // numbers within this conversion only
        if (!parse_spec(p, it)) {
            // The rejected text is copied as it stands and no argument is read for it, even if it
            // contained a '*'.
            out_.put(spec, static_cast<std::size_t>(p - spec));
            continue;
        }
        if (too_large_) return -1;
        if (it.conversion == '%') {
            out_.put(p - 1, 1);
            continue;
        }
        it.value_arg = next_sequential_++;
        it.type = type_of(it.conversion, it.modifier);
        // The entries are reused from one conversion to the next, so each type must be set again
        // before the reads below.
        if (it.width_arg != 0) local[it.width_arg].type = kArgInt;
        if (it.precision_arg != 0) local[it.precision_arg].type = kArgInt;
        local[it.value_arg].type = it.type;
        // Ascending numbers are width, precision and value, whichever of them exist: "%.*f" reads
        // the precision as number 1 and the value as number 2.
        for (std::uint32_t n = 1; n < next_sequential_; ++n) read_argument(local[n], args, ms_ld);
        produce(it, local);
    }
    return result();
}

// Handles one item for both routes. It settles width and precision from their arguments first, so
// the handlers get a width of 0 or more and a precision that is -1 or more.
template <class Unit>
void Engine<Unit>::produce(const Item<Unit> &it, const Argument *table) {
    if (it.conversion == 0) {
        out_.put(it.start, it.length);
        return;
    }
    std::int32_t width = it.width;
    std::int32_t precision = it.precision;
    // A copy, because a negative width argument sets a flag and the item itself is const.
    Item<Unit> item = it;
    if (it.width_arg != 0) {
        std::int32_t w = table[it.width_arg].value.i;
        // A negative width argument means left alignment: -8 gives the left flag and width 8. The
        // smallest int has no positive counterpart, so the largest int takes its place.
        if (w < 0) {
            item.flags |= kFlagLeft;
            w = w == std::numeric_limits<std::int32_t>::min() ? kIntMax : -w;
        }
        width = w;
    }
    if (it.precision_arg != 0) {
        std::int32_t v = table[it.precision_arg].value.i;
        // A negative precision argument counts as none given, so the conversion's default applies.
        precision = v < 0 ? -1 : v;
    }
    const Argument &a = table[it.value_arg];
    switch (it.conversion) {
    case 'd':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
    case 'p':
        integer(item, a, width, precision);
        break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
        floating(item, a, width, precision);
        break;
    case 'c':
    case 'C':
        character(item, a, width);
        break;
    case 's':
        string(item, a, width, precision);
        break;
    case 'S':
        wide_string(item, a, width, precision);
        break;
    case 'n':
        store_count(item, a);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- numbers

// One piece of a number: `length` characters of `text`, then `zeros` zeros;
// grouped pieces get the thousands separator between their digit groups.
struct Piece {
    const char *text;
    std::uint32_t length;
    std::uint64_t zeros;
    bool grouped;
};

// Collects the pieces in output order. add() does not check the array's bounds; integer() uses at
// most three pieces and floating() at most five.
struct Number {
    Piece pieces[8];
    int count = 0;
    // A count of pieces, so with 1 the zero padding goes between the first piece, such as the
    // sign, and the digits.
    int prefix = 0;  // pieces before which zero padding goes
    void add(const char *text, std::uint32_t length, std::uint64_t zeros = 0, bool grouped = false) {
        pieces[count++] = {text, length, zeros, grouped};
    }
};

template <class Unit>
void put_grouped(Output<Unit> &out, const Piece &piece, const Grouping &grouping) {
    std::uint64_t total = piece.length + piece.zeros;
    // Treats the text and the zeros after it as one string of digits and writes n of them starting
    // at `from`, so a group may begin in the text and end in the zeros.
    auto digit_run = [&](std::uint64_t from, std::uint64_t n) {
        if (from < piece.length) {
            std::uint64_t k = piece.length - from < n ? piece.length - from : n;
            out.put_ascii(piece.text + from, static_cast<std::size_t>(k));
            n -= k;
        }
        if (n > 0) out.fill(static_cast<Unit>('0'), n);
    };
    // Sizes of the groups from the right; the leftmost group is what is left.
    std::uint32_t groups = grouping.separators(total);
    std::uint64_t right = 0;
    // separators() counts just the groups that leave at least one digit to their left, so the sum
    // stays below total and the leftmost group is not empty.
    for (std::uint32_t k = 0; k < groups; ++k) right += grouping.group(k);
    std::uint64_t at = total - right;
    digit_run(0, at);
    // Groups are numbered from the right but written from the left, hence the downward loop. With
    // sizes 3 and 2, 1234567 has two separators covering 5 digits: first "12", then "34" (k = 1)
    // and "567" (k = 0).
    for (std::uint32_t k = groups; k-- > 0;) {
        out.put_ascii(grouping.separator(), grouping.separator_length());
        std::uint32_t size = grouping.group(k);
        digit_run(at, size);
        at += size;
    }
}

template <class Unit>
void put_number(Output<Unit> &out, const Number &number, std::int32_t width, std::uint8_t flags, bool zero_pad,
                const Grouping &grouping) {
    // The full length, separators included, has to be known before the first unit is written,
    // because the padding may come first.
    std::uint64_t total = 0;
    for (int i = 0; i < number.count; ++i) {
        const Piece &piece = number.pieces[i];
        total += piece.length + piece.zeros;
        if (piece.grouped) total += std::uint64_t{grouping.separators(piece.length + piece.zeros)} *
                                    grouping.separator_length();
    }
    // Padding goes to one of three places: spaces in front, zeros after the prefix pieces, or
    // spaces behind. Left alignment wins over zero padding.
    std::uint64_t padding = static_cast<std::uint64_t>(width) > total ? width - total : 0;
    bool left = (flags & kFlagLeft) != 0;
    if (!left && !zero_pad) out.fill(static_cast<Unit>(' '), padding);
    for (int i = 0; i < number.count; ++i) {
        // For "%06d" and -42 the pieces are "-" and "42" with padding 3, which gives "-00042".
        // Padding zeros are written outside the pieces and so get no separators.
        if (i == number.prefix && !left && zero_pad) out.fill(static_cast<Unit>('0'), padding);
        const Piece &piece = number.pieces[i];
        if (piece.grouped && grouping.active()) {
            put_grouped(out, piece, grouping);
        } else {
            out.put_ascii(piece.text, piece.length);
            if (piece.zeros != 0) out.fill(static_cast<Unit>('0'), piece.zeros);
        }
    }
    if (number.count == number.prefix && !left && zero_pad) out.fill(static_cast<Unit>('0'), padding);
    if (left) out.fill(static_cast<Unit>(' '), padding);
}

constexpr Grouping no_grouping() { return Grouping(); }

const char *sign_text(bool negative, std::uint8_t flags) {
    // A minus sign comes first, and '+' wins over the space when both flags are given.
    if (negative) return "-";
    if (flags & kFlagPlus) return "+";
    if (flags & kFlagSpace) return " ";
    return "";
}

inline std::uint32_t length_of(const char *s) {
    std::uint32_t n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

// Reduces each integer type to a sign and a 64-bit magnitude, writes the digits backwards into a
// local buffer, and then either emits the plain form directly or builds a Number for put_number().
template <class Unit>
void Engine<Unit>::integer(const Item<Unit> &it, const Argument &a, std::int32_t width, std::int32_t precision) {
    std::uint64_t magnitude = 0;
    bool negative = false;
    switch (it.type) {
    case kArgInt:
    case kArgLong: {
        std::int32_t v = a.value.i;
        negative = v < 0;
        // Negated as unsigned because the smallest int cannot be negated as int: -2147483648 gives
        // the magnitude 2147483648.
        magnitude = negative ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
        break;
    }
    case kArgShort: {
        // The conversion's type decides, not the int that was passed: 70000 under "%hd" is cut to
        // 16 bits and prints 4464.
        auto v = static_cast<std::int16_t>(a.value.i);
        negative = v < 0;
        // -v is computed in int, so -32768 gives 32768 without overflow.
        magnitude = static_cast<std::uint32_t>(negative ? -v : v);
        break;
    }
    case kArgLongLong: {
        std::int64_t v = a.value.ll;
        negative = v < 0;
        magnitude = negative ? 0u - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        break;
    }
    case kArgUnsignedShort:
        // Cutting to 16 bits drops the sign extension of the promoted argument: -1 prints as
        // 65535.
        magnitude = static_cast<std::uint16_t>(a.value.i);
        break;
    case kArgUnsignedLongLong:
        magnitude = static_cast<std::uint64_t>(a.value.ll);
        break;
    case kArgPointer:
        magnitude = reinterpret_cast<std::uintptr_t>(a.value.p);
        break;
    default:
        magnitude = static_cast<std::uint32_t>(a.value.i);
        break;
    }
    char conversion = it.conversion;
    unsigned radix = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X' || conversion == 'p') ? 16 : 10;
    const char *alphabet = (conversion == 'X' || conversion == 'p') ? kUpperDigits : kLowerDigits;
    char text[kDigitTextMax];
    // Digits are written from the end of the buffer towards its start, so `first` marks the
    // leading digit and the length is the distance to the end.
    char *end = text + sizeof text;
    char *first = magnitude <= 0xFFFFFFFFu
                      ? write_digits_backward<std::uint32_t>(end, static_cast<std::uint32_t>(magnitude), radix, alphabet, 0)
                      : write_digits_backward<std::uint64_t>(end, magnitude, radix, alphabet, 0);
    auto digits = static_cast<std::uint32_t>(end - first);
    bool has_precision = precision >= 0;
    // Without a precision and these three flags there are no extra zeros, prefix or separators, so
    // the Number can be skipped. '-', '+' and the space are still handled here.
    if (!has_precision && (it.flags & (kFlagZero | kFlagGroup | kFlagAlternate)) == 0) {
        // The common plain form: a sign, the digits and spaces to the width.
        const char *sign = conversion == 'd' ? sign_text(negative, it.flags) : "";
        std::uint32_t sign_length = sign[0] != '\0' ? 1 : 0;
        // A zero value gets its single "0" here, the same text that the default precision of 1
        // produces on the longer path.
        if (magnitude == 0) digits = 1;  // the precision's one zero
        padded(width, (it.flags & kFlagLeft) != 0, sign_length + digits, [&] {
            if (sign_length != 0) out_.put_ascii(sign, 1);
            out_.put_ascii(magnitude == 0 ? "0" : first, digits);
        });
        return;
    }
    // The default of 1 is what makes a zero print as "0". An explicit precision of 0 adds no such
    // zero, so "%.0d" of 0 prints no digit.
    if (!has_precision) precision = 1;
    // The precision is a minimum number of digits: "%.5d" of 42 has 2 digits and gets 3 zeros in
    // front.
    std::uint64_t zeros = static_cast<std::uint32_t>(precision) > digits ? precision - digits : 0;
    Number number;
    if (conversion == 'd') {
        const char *sign = sign_text(negative, it.flags);
        // Added even when the sign is empty; an empty piece writes nothing and still counts as
        // prefix.
        number.add(sign, length_of(sign));
    } else if ((it.flags & kFlagAlternate) && magnitude != 0 && (conversion == 'x' || conversion == 'X')) {
        // Zero gets no "0x", as the condition asks for a nonzero magnitude. 'p' gets none either,
        // even with '#'.
        number.add(conversion == 'x' ? "0x" : "0X", 2);
    }
    // '#' makes an octal number start with 0, and a zero that the precision has already put there
    // is enough: "%#o" of 8 gives "010", and "%#.3o" of 8 gives "010" as well.
    if ((it.flags & kFlagAlternate) && conversion == 'o' && zeros == 0 && (digits == 0 || *first != '0')) zeros = 1;
    // Taken after the sign or "0x" and before the digits, so the padding zeros fall between them:
    // "%#08x" of 255 gives "0x0000ff".
    number.prefix = number.count;
    // With the apostrophe the digits are grouped; zeros from the precision
    // stay in front of them.
    bool grouped = (it.flags & kFlagGroup) && (conversion == 'd' || conversion == 'u');
    Grouping grouping = grouped ? Grouping(locale_grouping(), locale_thousands_separator()) : no_grouping();
    if (zeros != 0) number.add("", 0, zeros);
    number.add(first, digits, 0, grouped);
    // A precision switches the '0' flag off, so "%08.3d" of 5 is padded with spaces to "     005".
    put_number(out_, number, width, it.flags, (it.flags & kFlagZero) && !has_precision, grouping);
}

// Takes sign and class from the bits of the value, gets a limited number of digits from
// generate_digits(), and arranges them as pieces in fixed or exponential notation. Places beyond
// the generated digits become counted zeros.
template <class Unit>
void Engine<Unit>::floating(const Item<Unit> &it, const Argument &a, std::int32_t width, std::int32_t precision) {
    char conversion = it.conversion;
    // Nothing is written, but the argument has already been read, so the conversions that follow
    // still get their own.
    if (conversion == 'F' && dialect_ == Dialect::ansi) return;  // no conversion in this dialect
    long double x = a.value.ld;
    int bits = a.as_double ? kDoubleBits : kLongDoubleBits;
    // The sign comes from the sign bit and not from a comparison, so negative zero prints with its
    // '-'.
    ExtendedParts parts = a.as_double ? double_parts(a.double_bits) : extended_parts(x);
    bool upper = conversion == 'E' || conversion == 'F' || conversion == 'G';
    const char *sign = sign_text(parts.negative, it.flags);
    Number number;
    number.add(sign, length_of(sign));
    number.prefix = 1;
    Grouping none = no_grouping();
    if (is_nan_or_infinity(parts)) {
        // The word replaces the digits, and precision and '#' have no effect on it. Zero padding
        // is turned off below, so "%010f" of infinity gets two spaces in front.
        const char *word = is_nan(parts) ? (upper ? "NAN" : "nan") : (upper ? "INFINITY" : "infinity");
        number.add(word, length_of(word));
        put_number(out_, number, width, it.flags, false, none);
        return;
    }
    // generate_digits() does not take a negative value, so the value and its parts are both made
    // positive; the sign is already stored as a piece.
    long double magnitude = parts.negative ? -x : x;
    ExtendedParts magnitude_parts = parts;
    magnitude_parts.negative = false;
    if (precision < 0) precision = 6;
    const char *point = locale_decimal_point();
    std::uint32_t point_length = length_of(point);
    if (point_length > 4) point_length = 4;
    bool alternate = (it.flags & kFlagAlternate) != 0;
    bool zero_pad = (it.flags & kFlagZero) != 0;
    constexpr int kSignificantMax = 22;
    constexpr int kFractionMax = 22;
    constexpr int kFixedDigitsMax = 23;
    // The generator needs room for max(n, cap) + 2 characters; with n up to 22 and a cap of 23
    // that is 25, the size given here.
    char digits[kFixedDigitsMax + 2];
    int decpt = 0;
    // Declared outside the lambda that fills it, because the Number keeps a pointer to it until
    // put_number() runs.
    char exponent_text[2 + kDigitTextMax];

    auto add_exponent = [&](int exponent) {
        char *p = exponent_text;
        *p++ = upper ? 'E' : 'e';
        *p++ = exponent < 0 ? '-' : '+';
        unsigned e = exponent < 0 ? static_cast<unsigned>(-exponent) : static_cast<unsigned>(exponent);
        p += write_unsigned(p, e, 10, kLowerDigits, 2);
        number.add(exponent_text, static_cast<std::uint32_t>(p - exponent_text));
    };
    // Fixed notation from digits whose point is at decpt: the integer part,
    // then `places` digits after the point (trimmed of trailing zeros when
    // `trim`).
    auto add_fixed = [&](int count, std::uint64_t places, bool trim) {
        bool grouped = (it.flags & kFlagGroup) != 0;
        // decpt is the number of digits before the point. At 0 or below the value is less than 1
        // and needs a "0" of its own in front.
        if (decpt <= 0) {
            number.add("0", 1, 0, grouped);
        } else {
            // When the point lies beyond the generated digits, zeros fill the gap: with 23 digits
            // and decpt 26 the integer part is the 23 digits and 3 zeros, grouped together as one
            // piece.
            std::uint32_t from_digits = decpt < count ? static_cast<std::uint32_t>(decpt) : static_cast<std::uint32_t>(count);
            number.add(digits, from_digits, static_cast<std::uint32_t>(decpt) - from_digits, grouped);
        }
        // Zeros between the point and the first digit. For digits "12", decpt -2 and 4 places, 2
        // are leading zeros and 2 come from the digits, which gives "0.0012".
        std::uint64_t leading = decpt < 0 ? (static_cast<std::uint64_t>(-decpt) < places ? -decpt : places) : 0;
        int start = decpt > 0 ? decpt : 0;
        std::uint64_t available = count > start ? static_cast<std::uint64_t>(count - start) : 0;
        std::uint64_t taken = available < places - leading ? available : places - leading;
        // Places that neither the leading zeros nor the digits cover, as with a precision beyond
        // what the generator was asked for.
        std::uint64_t trailing = places - leading - taken;
        if (trim) {
            trailing = 0;
            while (taken > 0 && digits[start + taken - 1] == '0') --taken;
            // If trimming leaves no digit after the point, the leading zeros go too, and with them
            // the point.
            if (taken == 0) leading = 0;
        }
        // The point is left out when nothing follows it, unless '#' asks for it.
        if (leading + taken + trailing != 0 || alternate) number.add(point, point_length);
        if (leading != 0) number.add("", 0, leading);
        if (taken + trailing != 0) number.add(digits + start, static_cast<std::uint32_t>(taken), trailing);
    };
    // Exponential notation with `places` digits after the point.
    auto add_exponential = [&](int count, std::uint64_t places, bool trim, bool zero) {
        number.add(digits, 1);
        // The first digit stands before the point, so count - 1 remain. "%.30e" asks for 22
        // digits, so at most 21 of the 30 places come from digits and the rest are zeros.
        std::uint64_t taken = static_cast<std::uint64_t>(count - 1) < places ? count - 1 : places;
        std::uint64_t trailing = places - taken;
        if (trim) {
            trailing = 0;
            while (taken > 0 && digits[taken] == '0') --taken;
        }
        if (taken + trailing != 0 || alternate) number.add(point, point_length);
        if (taken + trailing != 0) number.add(digits + 1, static_cast<std::uint32_t>(taken), trailing);
        // The exponent is one less than the point's position. A zero value has decpt 0 and would
        // show -1, so it is given 0.
        add_exponent(zero ? 0 : decpt - 1);
    };

    bool zero = magnitude == 0.0L;
    if (conversion == 'e' || conversion == 'E') {
        // One digit before the point plus the precision after it; the sum is made in 64 bits
        // because a precision of the largest int would overflow an int.
        std::uint64_t wanted = static_cast<std::uint64_t>(precision) + 1;
        int n = wanted > kSignificantMax ? kSignificantMax : static_cast<int>(wanted);
        int count = generate_digits(magnitude, magnitude_parts, n, 0, &decpt, digits, bits);
        add_exponential(count, static_cast<std::uint32_t>(precision), false, zero);
    } else if (conversion == 'f' || conversion == 'F') {
        int n = precision > kFractionMax ? kFractionMax : precision;
        // A nonzero mode asks for n places after the point and caps the digits in total, so a
        // large value does not overrun the buffer; add_fixed() supplies the zeros that are then
        // missing.
        int count = generate_digits(magnitude, magnitude_parts, n, kFixedDigitsMax, &decpt, digits, bits);
        add_fixed(count, static_cast<std::uint32_t>(precision), false);
    } else {
        // For 'g' the precision counts significant digits, and 0 is taken as 1.
        std::int32_t p = precision == 0 ? 1 : precision;
        int n = p > kSignificantMax ? kSignificantMax : p;
        int count = generate_digits(magnitude, magnitude_parts, n, 0, &decpt, digits, bits);
        int x = zero ? 0 : decpt - 1;
        // Tested on the exponent after rounding to p digits. With p = 6, 100000 (x = 5) stays
        // fixed, while 1000000 (x = 6) becomes "1e+06"; 0.0001 (x = -4) is the last small power of
        // ten in fixed form.
        if (p < x + 1 || x < -4) {
            add_exponential(count, static_cast<std::uint32_t>(p - 1), !alternate, zero);
        } else {
            // Moves the point behind the first digit, to agree with the exponent 0 used for zero
            // above.
            if (zero) decpt = 1;
            // x + 1 of the p significant digits stand before the point. A negative x adds places
            // instead: 0.0001 has 6 - (-3) = 9, three of them leading zeros. Trailing zeros are
            // trimmed unless '#' is given.
            add_fixed(count, static_cast<std::uint32_t>(p - (x + 1)), !alternate);
        }
    }
    // Only the integer part is marked as grouped, so in exponential notation the grouping passed
    // here changes nothing.
    put_number(out_, number, width, it.flags, zero_pad,
               (it.flags & kFlagGroup) ? Grouping(locale_grouping(), locale_thousands_separator()) : none);
}

// ---------------------------------------------------------------- text

template <class Unit>
void Engine<Unit>::character(const Item<Unit> &it, const Argument &a, std::int32_t width) {
    Unit unit[2];
    std::size_t n = 0;
    if constexpr (sizeof(Unit) == 1) {
        if (it.conversion == 'c') {
            unit[n++] = static_cast<Unit>(a.value.i);
        } else {
            char bytes[4];
            int k = locale_wctomb(bytes, static_cast<char16_t>(a.value.i));
            if (k < 0) {
                // Returning here writes neither the character nor its padding; the rest of the
                // format is still produced.
                conversion_failed();
                return;
            }
            for (int i = 0; i < k && i < 2; ++i) unit[n++] = bytes[i];
        }
    } else {
        if (it.conversion == 'C') {
            unit[n++] = static_cast<char16_t>(a.value.i);
        } else {
            char byte = static_cast<char>(a.value.i);
            char16_t wc = 0;
            std::uint16_t state = 0;
            // A zero byte skips the decoder and is output as a zero unit. A lead byte alone cannot
            // form a character and counts as a failed conversion.
            std::size_t k = byte == 0 ? 0 : locale_mbrtowc(&wc, &byte, 1, &state);
            if (k == kMbInvalid || k == kMbIncomplete) {
                conversion_failed();
                return;
            }
            unit[n++] = wc;
        }
    }
    // The length is passed explicitly, so a zero character is written and counted like any other.
    padded(width, (it.flags & kFlagLeft) != 0, n, [&] { out_.put(unit, n); });
}

inline constexpr char kNullText[] = "(null)";

// 's': in the narrow engine the bytes, at most `precision` of them; in the
// wide engine the multibyte string converted, at most `precision` wide
// characters.
template <class Unit>
void Engine<Unit>::string(const Item<Unit> &it, const Argument &a, std::int32_t width, std::int32_t precision) {
    // A null pointer prints a fixed text, which the precision shortens like any string: "%.3s"
    // gives "(nu".
    const char *s = a.value.p != nullptr ? static_cast<const char *>(a.value.p) : kNullText;
    std::uint32_t limit = precision >= 0 ? static_cast<std::uint32_t>(precision) : 0xFFFFFFFFu;
    bool left = (it.flags & kFlagLeft) != 0;
    if constexpr (sizeof(Unit) == 1) {
        std::uint32_t n = 0;
        if (precision < 0) {
            while (s[n] != '\0') ++n;
        } else {
            // A double-byte character whose trail byte would fall beyond
            // the precision is left out rather than cut in half (and no
            // byte beyond the precision is read).
            while (n < limit && s[n] != '\0') {
                if (is_lead_byte(static_cast<unsigned char>(s[n]))) {
                    // With precision 3 and two double-byte characters, the first takes 2 bytes and
                    // the second has just 1 left, so 2 bytes are printed.
                    if (limit - n < 2) break;
                    // A lead byte right before the terminator counts as a single byte, so that the
                    // scan does not step over the end of the string.
                    if (s[n + 1] != '\0') ++n;
                }
                ++n;
            }
        }
        padded(width, left, n, [&] { out_.put(s, n); });
    } else {
        // First the length in wide characters, then the characters.
        auto walk = [&](bool emit) -> std::uint32_t {
            // Each walk starts from a fresh state, so the counting pass and the writing pass
            // decode the same characters.
            std::uint16_t state = 0;
            std::uint32_t produced = 0;
            const char *p = s;
            while (produced < limit && *p != '\0') {
                char16_t wc;
                std::size_t k = locale_mbrtowc(&wc, p, 4, &state);
                if (k == kMbInvalid || k == kMbIncomplete || k == 0) {
                    // Marked in the writing pass alone, when the padding in front and the
                    // characters before the bad one are already in the count that result()
                    // reports.
                    if (emit && k != 0) conversion_failed();
                    break;
                }
                if (emit) out_.put(&wc, 1);
                p += k;
                ++produced;
            }
            return produced;
        };
        // The length has to be known before the left padding is written, hence one pass that
        // counts and a second that writes.
        padded(width, left, walk(false), [&] { walk(true); });
    }
}

// 'S': in the wide engine the wide characters, at most `precision`; in the
// narrow engine their multibyte forms, at most `precision` bytes (with '#',
// at most `precision` wide characters taken), no character cut in half.
template <class Unit>
void Engine<Unit>::wide_string(const Item<Unit> &it, const Argument &a, std::int32_t width, std::int32_t precision) {
    static constexpr char16_t kWideNull[] = u"(null)";
    const char16_t *s = a.value.p != nullptr ? static_cast<const char16_t *>(a.value.p) : kWideNull;
    std::uint32_t limit = precision >= 0 ? static_cast<std::uint32_t>(precision) : 0xFFFFFFFFu;
    bool left = (it.flags & kFlagLeft) != 0;
    if constexpr (sizeof(Unit) == 2) {
        // The limit is tested before the unit is read, so with a precision the array needs no
        // terminator within that length.
        std::uint32_t n = 0;
        while (n < limit && s[n] != 0) ++n;
        padded(width, left, n, [&] { out_.put(s, n); });
    } else {
        bool count_characters = (it.flags & kFlagAlternate) != 0;
        auto walk = [&](bool emit) -> std::uint32_t {
            std::uint32_t bytes = 0;
            std::uint32_t taken = 0;
            for (const char16_t *p = s; *p != 0; ++p) {
                if (count_characters && taken >= limit) break;
                char mb[4];
                int k = locale_wctomb(mb, *p);
                if (k < 0) {
                    if (emit) conversion_failed();
                    // Unlike the multibyte walk in string(), a character without a multibyte form
                    // is passed over and the walk goes on; it adds no bytes and does not count as
                    // taken.
                    continue;
                }
                // Stops at the first character that does not fit whole: with precision 3 and
                // two-byte characters, one is written and the third byte stays unused.
                if (!count_characters && bytes + static_cast<std::uint32_t>(k) > limit) break;
                if (emit) out_.put(mb, static_cast<std::size_t>(k));
                bytes += static_cast<std::uint32_t>(k);
                ++taken;
            }
            return bytes;
        };
        padded(width, left, walk(false), [&] { walk(true); });
    }
}

// Writes no output. It stores the units counted so far, 3 for "abc%n", including those that a full
// target discarded.
template <class Unit>
void Engine<Unit>::store_count(const Item<Unit> &it, const Argument &a) {
    // An argument that was never fetched has no pointer to store through.
    if (!a.fetched || a.value.p == nullptr) return;
    auto count = static_cast<std::uint32_t>(out_.count);
    // The width of the store must match the caller's object: 16 bits with 'h', 32 bits otherwise.
    if (it.type == kArgShortPointer)
        *static_cast<std::int16_t *>(const_cast<void *>(a.value.p)) = static_cast<std::int16_t>(count);
    else
        *static_cast<std::int32_t *>(const_cast<void *>(a.value.p)) = static_cast<std::int32_t>(count);
}

}  // namespace

// The engine lives for this one call. Units may still be in the output's buffer on return, so the
// caller has to do the last drain, as to_stream() does.
int format_output(Output<char> &out, const char *format, VaList args, Dialect dialect) {
    Engine<char> engine(out, dialect);
    return engine.run(format, args);
}

int format_output(Output<char16_t> &out, const char16_t *format, VaList args, Dialect dialect) {
    Engine<char16_t> engine(out, dialect);
    return engine.run(format, args);
}

}  // namespace vrx::fmt
