// Membership of a character in the terminated set strings of strpbrk,
// strspn, strcspn and their wide forms.  The sets are scanned plainly for
// each character (no lookup bitmaps).
#ifndef VRX_STRING_CHAR_SET_H
#define VRX_STRING_CHAR_SET_H

namespace vrx {

inline bool in_set(unsigned char c, const char *set) {
    for (; *set != '\0'; ++set)
        if (static_cast<unsigned char>(*set) == c) return true;
    return false;
}

inline bool in_set(char16_t c, const char16_t *set) {
    for (; *set != 0; ++set)
        if (*set == c) return true;
    return false;
}

}  // namespace vrx

#endif
