// The two forms of the scans, comparisons and memset that the dynamic loader
// chooses between: memchr, strchr, strlen, strcmp, memcmp and memset are GNU
// indirect functions, so a program's call (and the library's own) goes
// straight to the form that suits the processor, with no test of the
// processor's flags and no base register on the way.  The choice is made
// once, when the loader binds the name; the forms stay callable under their
// own names (the tests run both).
#ifndef VRX_STRING_STRING_FORMS_H
#define VRX_STRING_STRING_FORMS_H

#include <cstddef>

#include "runtime/processor.h"

namespace vrx {

using std::size_t;

namespace string_forms {

#define VRX_FORM __attribute__((visibility("hidden")))

VRX_FORM void *memchr_plain(const void *s, int c, size_t n);
VRX_FORM void *memchr_sse2(const void *s, int c, size_t n);
VRX_FORM char *strchr_plain(const char *s, int c);
VRX_FORM char *strchr_sse2(const char *s, int c);
VRX_FORM size_t strlen_plain(const char *s);
VRX_FORM size_t strlen_sse2(const char *s);
VRX_FORM int strcmp_plain(const char *a, const char *b);
VRX_FORM int strcmp_sse2(const char *a, const char *b);
VRX_FORM int memcmp_plain(const void *a, const void *b, size_t n);
VRX_FORM int memcmp_sse2(const void *a, const void *b, size_t n);
VRX_FORM void *memset_plain(void *dst, int c, size_t n);
VRX_FORM void *memset_sse2(void *dst, int c, size_t n);

#undef VRX_FORM

}  // namespace string_forms

// Nothing a resolver runs may be instrumented: the loader calls resolvers
// while it relocates, before any sanitizer run-time is set up.
#define VRX_RESOLVER __attribute__((no_sanitize("address", "undefined"), used))

// Defines vrx::NAME (declared in string_functions.h) as an indirect function
// choosing string_forms::NAME_sse2 or string_forms::NAME_plain.  The
// resolver carries an assembler name of its own, local to the object.
#define VRX_STRING_INDIRECT(NAME, RET, PARAMS)                                                       \
    namespace {                                                                                      \
    VRX_RESOLVER decltype(&string_forms::NAME##_plain) resolve_##NAME() __asm__("vrx.resolve." #NAME); \
    decltype(&string_forms::NAME##_plain) resolve_##NAME() {                                         \
        return cpu_detect_sse2() ? &string_forms::NAME##_sse2 : &string_forms::NAME##_plain;         \
    }                                                                                                \
    }                                                                                                \
    RET NAME PARAMS __attribute__((ifunc("vrx.resolve." #NAME)))

}  // namespace vrx

#endif
