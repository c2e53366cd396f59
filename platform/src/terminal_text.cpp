// Console text on a UTF-8 terminal (terminal_text.h).
#include "terminal_text.h"

#include <string.h>
#include <strings.h>
#include <unistd.h>

#include "internal.h"

namespace vrxplat {
namespace {

// Converts between bytes of the process's code page and UTF-8, using tables of 128 characters for
// the upper half of each page. Output goes through terminal_encode; for input,
// utf8_sequence_length sizes a sequence, utf8_decode yields its character and terminal_byte_of
// searches the table backwards. The page is looked up afresh on each call, so a changed code page
// applies from the next one.
struct PageTable {
    uint32_t code_page;
    uint16_t chars[128];  // bytes 0x80 to 0xFF
};

const PageTable kPages[] = {
#include "terminal_codepages.inc"
};

const PageTable *page_table() {
    for (const PageTable &t : kPages)
        if (t.code_page == g_process.code_page) return &t;
    return nullptr;
}

bool names_utf8(const char *locale) {
    if (locale == nullptr) return false;
    for (const char *p = locale; *p != 0; ++p)
        if (strncasecmp(p, "utf-8", 5) == 0 || strncasecmp(p, "utf8", 4) == 0) return true;
    return false;
}

bool locale_is_utf8() {
    // The first of the three that is set and not empty decides, as for the
    // host's own programs.
    static const char *const kNames[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char *name : kNames) {
        const char *value = captured_env(name);
        // The first non-empty value ends the search even when it says no: LC_ALL=C with
        // LANG=en_US.UTF-8 gives false.
        if (value != nullptr && *value != 0) return names_utf8(value);
    }
    return false;
}

}  // namespace

bool terminal_converts(int fd) { return page_table() != nullptr && isatty(fd) && locale_is_utf8(); }

size_t terminal_encode(const char *text, size_t n, char *out) {
    const PageTable *t = page_table();
    size_t o = 0;
    for (size_t i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        uint32_t ch = b < 0x80 || t == nullptr ? b : t->chars[b - 0x80];
        // A zero entry marks an undefined byte; a real NUL in the text passes through unchanged.
        if (ch == 0 && b != 0) ch = '?';
        if (ch < 0x80) {
            out[o++] = static_cast<char>(ch);
        } else if (ch < 0x800) {
            out[o++] = static_cast<char>(0xC0 | ch >> 6);
            out[o++] = static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            // Table entries are 16 bits wide, so three bytes always suffice and out needs room for
            // 3 * n.
            out[o++] = static_cast<char>(0xE0 | ch >> 12);
            out[o++] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out[o++] = static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return o;
}

unsigned char terminal_byte_of(uint32_t ch) {
    if (ch < 0x80) return static_cast<unsigned char>(ch);
    if (const PageTable *t = page_table())
        for (int i = 0; i < 128; ++i)
            if (t->chars[i] == ch) return static_cast<unsigned char>(0x80 + i);
    return '?';
}

int utf8_sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

uint32_t utf8_decode(const unsigned char *s, int n) {
    if (n != utf8_sequence_length(s[0])) return 0xFFFD;
    if (n == 1) return s[0];
    // The shift leaves the lead byte's payload bits: for E2 82 AC, 0x7F >> 3 is 0x0F, giving 2,
    // then 0x82, then 0x20AC.
    uint32_t ch = s[0] & (0x7F >> n);
    for (int i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0xFFFD;
        ch = ch << 6 | (s[i] & 0x3F);
    }
    return ch;
}

}  // namespace vrxplat
