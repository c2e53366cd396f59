// Parsing of mode strings and of data-definition ("dd:") names.
#include "heap/heap.h"
#include "process/environment.h"
#include "runtime/sys/sys.h"
#include "stdio/stream.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

// Turns a mode string and a file name into settings: parse_mode fills an OpenOptions,
// parse_file_name a DdOptions. A "dd:" name is looked up in the environment, its value is split
// into a file name and an option list, and parse_dd_options reads a lower-cased copy of that list.
// Failures set errno and yield false. The strings in a DdOptions are heap copies: parse_file_name
// frees them itself when it fails, but after a success the caller owes a call to free_dd_options.
constexpr std::uint32_t kMaxRecord = 32760;
constexpr std::uint32_t kMaxVariableRecord = 32756;

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
inline char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline const char *skip_blanks(const char *s) {
    while (is_blank(*s)) ++s;
    return s;
}

// Matches `word` (lower case) at s without regard to case.
bool match_word(const char *s, std::size_t length, const char *word) {
    std::size_t i = 0;
    for (; i < length; ++i)
        if (word[i] == 0 || lower(s[i]) != word[i]) return false;
    // The word must end where the token ends, so "blk" does not pass for "blksize".
    return word[i] == 0;
}

// A decimal number; false when there is no digit or it overflows.
bool read_number(const char **s, std::uint32_t *value) {
    const char *p = *s;
    if (*p < '0' || *p > '9') return false;
    std::uint64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<std::uint32_t>(*p - '0');
        // An overflow is pinned at 2^32 and the remaining digits are still consumed, so
        // 99999999999 yields 0xFFFFFFFF with a true result and the callers' size limits refuse it.
        if (v > 0xFFFFFFFFu) v = 0xFFFFFFFFu + 1ull;
        ++p;
    }
    *s = p;
    *value = v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
    return true;
}

bool fail(int err) {
    set_errno(err);
    return false;
}

}  // namespace

// Apart from the access, only fields that the string mentions are written, so the caller must fill
// in the defaults first. After a failure the options may be partly changed. "r+b" and "rb+" mean
// the same.
bool parse_mode(const char *mode, OpenOptions *o) {
    const char *m = skip_blanks(mode);
    switch (*m) {
    case 'r': o->access = kAccessRead; break;
    case 'w': o->access = kAccessWrite; break;
    case 'a': o->access = kAccessAppend; break;
    default: return fail(kErrBadMode);
    }
    ++m;
    if (*m == '+') {
        o->access += kAccessUpdate;
        if (*++m == 'b') {
            o->text = 0;
            ++m;
        }
    } else if (*m == 'b') {
        o->text = 0;
        if (*++m == '+') {
            o->access += kAccessUpdate;
            ++m;
        }
    }
    bool block_given = false;
    bool record_given = false;
    for (;;) {
        // A separator: white space, one comma, or both.
        const char *p = skip_blanks(m);
        bool separated = p != m;
        if (*p == ',') {
            p = skip_blanks(p + 1);
            separated = true;
            // A comma must be followed by a keyword: "r," and "r,,lrecl=80" fail here, while
            // trailing blanks alone end the string normally.
            if (*p == 0 || *p == ',') return fail(kErrBadMode);
        }
        if (*p == 0) break;
        if (!separated) return fail(kErrBadMode);
        const char *word = p;
        while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) ++p;
        std::size_t length = static_cast<std::size_t>(p - word);
        p = skip_blanks(p);
        if (*p != '=') return fail(kErrBadMode);
        p = skip_blanks(p + 1);
        bool variable = (o->defaults & 1) != 0;
        // The limit follows the record format known at this point, from the caller's defaults or
        // an earlier recfm: after "recfm=v" a size of 32756 passes and 32757 does not.
        std::uint32_t limit = variable ? kMaxVariableRecord : kMaxRecord;
        if (match_word(word, length, "blksize") || match_word(word, length, "lrecl")) {
            bool block = lower(*word) == 'b';
            std::uint32_t n = 0;
            if (!read_number(&p, &n)) return fail(kErrBadMode);
            if (n > limit) return fail(kErrRecordTooLarge);
            if (block) {
                // "blksize=0" keeps the default and stays out of the final comparison.
                if (n != 0) {
                    o->block_size = n;
                    // A cleared bit records that the string gave the value: 4 for the block size,
                    // 2 for the record length, 8 for the record format. Bit 1 differs: it is set
                    // for variable records.
                    o->defaults &= ~4u;
                    block_given = true;
                }
            } else {
                o->record_length = n;
                o->defaults &= ~2u;
                record_given = true;
            }
        } else if (match_word(word, length, "recfm")) {
            char c = lower(*p);
            if (c != 'f' && c != 'v') return fail(kErrBadMode);
            ++p;
            // The "b" is accepted but not recorded, so "fb" gives the same options as "f".
            if (lower(*p) == 'b') ++p;
            if (c == 'v')
                o->defaults |= 1u;
            else
                o->defaults &= ~1u;
            o->defaults &= ~8u;
        } else if (match_word(word, length, "type")) {
            // A shorter value mismatches at its terminating zero, so the comparison does not run
            // past the string; a longer one such as "memoryx" fails the check after this chain.
            if (!match_word(p, 6, "memory")) return fail(kErrBadMode);
            p += 6;
            o->kind = kKindMemory;
        } else {
            return fail(kErrBadMode);
        }
        // The value has to end at a separator, which refuses "lrecl=80x".
        if (*p != 0 && *p != ',' && !is_blank(*p)) return fail(kErrBadMode);
        m = p;
    }
    // Compared after the loop so that the two sizes may come in either order;
    // "blksize=80,lrecl=100" is refused.
    if (block_given && record_given && o->block_size < o->record_length) return fail(kErrBlockBelowRecord);
    return true;
}

// The pointers are cleared so that a second call does no harm.
void free_dd_options(DdOptions *dd) {
    free(dd->name);
    free(dd->file_name);
    dd->name = nullptr;
    dd->file_name = nullptr;
}

namespace {

char *copy_text(const char *s, std::size_t length) {
    auto *c = static_cast<char *>(malloc(length + 1));
    if (c == nullptr) return nullptr;
    memcpy(c, s, length);
    c[length] = 0;
    return c;
}

// Looks up a "dd:" name in the environment the program sees (so names set
// with _putenv count); the names of the environment are matched without
// regard to case, as the command processor stores them in capitals.
const char *dd_value(const char *name) { return getenv(name); }

// May run before either string is copied, so both pointers must be null or owned by then.
bool dd_fail(DdOptions *dd, int err) {
    free_dd_options(dd);
    set_errno(err);
    return false;
}

// The options after the file name of a data-definition value: keyword(value)
// separated by commas.  `s` is already in lower case.  0, or the errno value.
int parse_dd_options(const char *s, DdOptions *dd) {
    bool block_given = false;
    bool record_given = false;
    for (;;) {
        const char *p = skip_blanks(s);
        const char *word = p;
        while (*p >= 'a' && *p <= 'z') ++p;
        std::size_t length = static_cast<std::size_t>(p - word);
        p = skip_blanks(p);
        // A zero length also catches a doubled comma and an empty option list.
        if (length == 0 || *p != '(') return kErrBadName;
        p = skip_blanks(p + 1);
        const char *value = p;
        while (*p != 0 && *p != ')' && !is_blank(*p)) ++p;
        std::size_t value_length = static_cast<std::size_t>(p - value);
        p = skip_blanks(p);
        // A blank inside the value ends it, so "lrecl(8 0)" fails here; blanks around the value
        // are fine.
        if (*p != ')') return kErrBadName;
        p = skip_blanks(p + 1);
        if (match_word(word, length, "blksize") || match_word(word, length, "lrecl")) {
            const char *v = value;
            std::uint32_t n = 0;
            // The number must fill the whole value: "80k" stops at the "k" and is refused, as is
            // an empty "()".
            if (!read_number(&v, &n) || v != value + value_length) return kErrBadName;
            if (n >= kMaxRecord + 1) return kErrRecordTooLarge;
            if (*word == 'b') {
                // Whichever size comes second is checked against the first.
                if (record_given && n < dd->record_length) return kErrBlockBelowRecord;
                if (n != 0) {
                    dd->block_size = n;
                    dd->flags &= ~16u;
                    block_given = true;
                }
            } else {
                if (block_given && n > dd->block_size) return kErrBlockBelowRecord;
                dd->record_length = n;
                dd->flags &= ~8u;
                record_given = true;
            }
        } else if (match_word(word, length, "memory") || match_word(word, length, "writethru")) {
            bool yes = match_word(value, value_length, "y");
            if (!yes && !match_word(value, value_length, "n")) return kErrBadName;
            std::uint32_t bit = *word == 'm' ? 4u : 1u;
            // "n" leaves the bit as the caller had it; it does not clear it.
            if (yes) dd->flags |= bit;
        } else if (match_word(word, length, "share")) {
            if (match_word(value, value_length, "none"))
                dd->share = 0;
            else if (match_word(value, value_length, "read"))
                dd->share = 1;
            else if (match_word(value, value_length, "all"))
                dd->share = 3;
            else
                return kErrBadName;
        } else {
            return kErrBadName;
        }
        if (*p == 0) return 0;
        if (*p != ',') return kErrBadName;
        s = p + 1;
        if (*skip_blanks(s) == 0) return kErrBadName;  // a trailing comma
    }
}

}  // namespace

bool parse_file_name(const char *name, DdOptions *dd) {
    if (*name == 0 || *name == ',') return dd_fail(dd, kErrBadName);
    // The tests run left to right and stop at the first mismatch, so a one-character name is not
    // read past its end.
    if (!(lower(name[0]) == 'd' && lower(name[1]) == 'd' && name[2] == ':')) {
        // Trailing blanks are dropped and leading ones kept.
        std::size_t n = strlen(name);
        while (n > 0 && is_blank(name[n - 1])) --n;
        if (n == 0) return dd_fail(dd, kErrBadName);
        dd->file_name = copy_text(name, n);
        return dd->file_name != nullptr || dd_fail(dd, kErrNoMemory);
    }
    // The lookup uses the whole name, "dd:" included.
    const char *value = dd_value(name);
    if (value == nullptr || *value == 0) return dd_fail(dd, kErrBadName);
    dd->name = copy_text(name, strlen(name));
    if (dd->name == nullptr) return dd_fail(dd, kErrNoMemory);
    const char *rest;
    if (*value == '"') {
        const char *close = strchr(value + 1, '"');
        // Quotes let a file name hold commas or end in blanks; an empty pair is refused.
        if (close == nullptr || close == value + 1) return dd_fail(dd, kErrBadName);
        if (close[1] != 0 && close[1] != ',') return dd_fail(dd, kErrBadName);
        dd->file_name = copy_text(value + 1, static_cast<std::size_t>(close - value - 1));
        rest = close + 1;
    } else {
        const char *comma = strchr(value, ',');
        std::size_t n = comma != nullptr ? static_cast<std::size_t>(comma - value) : strlen(value);
        // Set before the trimming, so that it points at the comma or the end and not at a trimmed
        // blank.
        rest = value + n;
        while (n > 0 && is_blank(value[n - 1])) --n;
        if (n == 0) return dd_fail(dd, kErrBadName);
        dd->file_name = copy_text(value, n);
    }
    if (dd->file_name == nullptr) return dd_fail(dd, kErrNoMemory);
    if (*rest == 0) return true;
    // rest is the comma before the options.
    std::size_t length = strlen(rest + 1);
    // The copy keeps the lower-casing away from the environment's own string, and the file name,
    // already copied, keeps its case.
    char *options = copy_text(rest + 1, length);
    if (options == nullptr) return dd_fail(dd, kErrNoMemory);
    for (std::size_t i = 0; i < length; ++i) options[i] = lower(options[i]);
    int err = parse_dd_options(options, dd);
    free(options);
    return err == 0 || dd_fail(dd, err);
}

}  // namespace vrx
