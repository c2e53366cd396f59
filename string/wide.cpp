// The wide-string functions over 16-bit units.  Units are compared as
// unsigned values: wcsncmp gives exactly -1, 0 or 1, wcscmp and wmemcmp
// the difference of the first differing units.
#include "runtime/runtime_data.h"
#include "nls/char_tables.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

// Searches, copies and compares runs of 16-bit units, ended either by a zero or by a count. Block
// copies go through memcpy and memmove with the count doubled into bytes, and the tokenizer finds
// its bounds with wcsspn and wcscspn, which both test units through in_set. Both tokenizer entries
// run the same token routine and differ only in where the resume position lives: with the caller,
// or in the thread's record.
inline bool in_set(char16_t c, const char16_t *set) {
    for (; *set != 0; ++set)
        if (*set == c) return true;
    return false;
}

// A null s resumes at *position. With a comma as delimiter, "a,,b" gives "a" and leaves the
// position on the second comma; the next call skips that comma and gives "b" with the position on
// the final zero, so a third call returns null.
char16_t *token(char16_t *s, const char16_t *delimiters, char16_t **position) {
    if (s == nullptr) s = *position;
    if (s == nullptr) return nullptr;
    s += wcsspn(s, delimiters);
    if (*s == 0) {
        *position = s;
        return nullptr;
    }
    char16_t *end = s + wcscspn(s, delimiters);
    // The delimiter is overwritten in place, so the text must be writable. At the final zero the
    // position stays put instead of stepping past the terminator.
    if (*end != 0) {
        *end = 0;
        *position = end + 1;
    } else {
        *position = end;
    }
    return s;
}

}  // namespace

char16_t *wmemcpy(char16_t *dst, const char16_t *src, size_t n) {
    return static_cast<char16_t *>(memcpy(dst, src, n * 2));
}

char16_t *wmemmove(char16_t *dst, const char16_t *src, size_t n) {
    return static_cast<char16_t *>(memmove(dst, src, n * 2));
}

char16_t *wmemset(char16_t *dst, char16_t c, size_t n) {
    for (size_t i = 0; i < n; ++i) dst[i] = c;
    return dst;
}

size_t wcslen(const char16_t *s) {
    const char16_t *p = s;
    while (*p != 0) ++p;
    return static_cast<size_t>(p - s);
}

char16_t *wcscpy(char16_t *dst, const char16_t *src) {
    // The extra unit carries the terminator, so dst needs room for wcslen(src) + 1 units and must
    // not overlap src.
    memcpy(dst, src, (wcslen(src) + 1) * 2);
    return dst;
}

char16_t *wcsncpy(char16_t *dst, const char16_t *src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i] != 0; ++i) dst[i] = src[i];
    // Nothing is left to pad when src has n or more units, and dst then gets no terminator.
    for (; i < n; ++i) dst[i] = 0;
    return dst;
}

char16_t *wcscat(char16_t *dst, const char16_t *src) {
    wcscpy(dst + wcslen(dst), src);
    return dst;
}

char16_t *wcsncat(char16_t *dst, const char16_t *src, size_t n) {
    char16_t *end = dst + wcslen(dst);
    size_t i = 0;
    for (; i < n && src[i] != 0; ++i) end[i] = src[i];
    // This zero comes on top of the n units, so dst needs room for its old length + n + 1.
    end[i] = 0;
    return dst;
}

char16_t *wmemchr(const char16_t *s, char16_t c, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (s[i] == c) return const_cast<char16_t *>(s + i);
    return nullptr;
}

char16_t *wcschr(const char16_t *s, char16_t c) {
    for (;; ++s) {
        // Testing for a match before the end lets a search for 0 find the terminator itself.
        if (*s == c) return const_cast<char16_t *>(s);
        if (*s == 0) return nullptr;
    }
}

char16_t *wcsrchr(const char16_t *s, char16_t c) {
    const char16_t *found = nullptr;
    for (;; ++s) {
        if (*s == c) found = s;
        if (*s == 0) return const_cast<char16_t *>(found);
    }
}

char16_t *wcspbrk(const char16_t *s, const char16_t *set) {
    for (; *s != 0; ++s)
        if (in_set(*s, set)) return const_cast<char16_t *>(s);
    return nullptr;
}

size_t wcsspn(const char16_t *s, const char16_t *set) {
    size_t n = 0;
    while (s[n] != 0 && in_set(s[n], set)) ++n;
    return n;
}

size_t wcscspn(const char16_t *s, const char16_t *set) {
    size_t n = 0;
    while (s[n] != 0 && !in_set(s[n], set)) ++n;
    return n;
}

char16_t *wcsstr(const char16_t *s, const char16_t *pattern) {
    if (*pattern == 0) return const_cast<char16_t *>(s);
    for (; *s != 0; ++s) {
        size_t i = 0;
        while (pattern[i] != 0 && pattern[i] == s[i]) ++i;
        if (pattern[i] == 0) return const_cast<char16_t *>(s);
        // The text ran out inside a partial match, so the shorter remainders after it cannot hold
        // the pattern either.
        if (s[i] == 0) return nullptr;
    }
    return nullptr;
}

char16_t *wcswcs(const char16_t *s, const char16_t *pattern) { return wcsstr(s, pattern); }

char16_t *wcstok(char16_t *s, const char16_t *delimiters, char16_t **position) {
    return token(s, delimiters, position);
}

char16_t *_wcstok_xpg(char16_t *s, const char16_t *delimiters) {
    // Shares the token position with strtok.
    ThreadData *td = _CrtGetLocalData();
    auto *position = reinterpret_cast<char16_t *>(td->token_position);
    char16_t *result = token(s, delimiters, &position);
    // token moved only the local copy, so the new position must be stored back for the next call
    // to resume there.
    td->token_position = reinterpret_cast<char *>(position);
    return result;
}

int wmemcmp(const char16_t *a, const char16_t *b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    return 0;
}

int wcscmp(const char16_t *a, const char16_t *b) {
    for (;; ++a, ++b)
        if (*a != *b || *a == 0) return static_cast<int>(*a) - static_cast<int>(*b);
}

int wcsncmp(const char16_t *a, const char16_t *b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0) break;
    }
    return 0;
}

int wcsnicmp(const char16_t *a, const char16_t *b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        int d = static_cast<int>(string_locale.towlower(a[i])) - static_cast<int>(string_locale.towlower(b[i]));
        // A zero in a ends the loop whatever b holds, so nothing past a's terminator is read.
        if (d != 0 || a[i] == 0) return d;
    }
    return 0;
}

}  // namespace vrx
