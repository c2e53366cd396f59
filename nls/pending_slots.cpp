// The C locale's entries for the collation, regular expression, monetary
// and response methods, whose functions are built with
// their own subsystems: until then each reports an invalid argument
// (errno 36) and returns its failure result, so a caller reaching one
// through the current locale gets a clean failure.
//
// A slot that a locale module leaves null means the module does not
// provide the method; the dispatchers use the C locale's entry then.
#include "nls/locale_internal.h"
#include "runtime/runtime_data.h"

namespace vrx {

namespace {

constexpr int kErrnoInvalidArgument = 36;

int fail(int result) {
    set_errno(kErrnoInvalidArgument);
    return result;
}

}  // namespace

int pending_strcoll(CollationObject *, const char *, const char *) { return fail(0); }
std::size_t pending_strxfrm(CollationObject *, char *, const char *, std::size_t) {
    fail(0);
    return static_cast<std::size_t>(-1);
}
int pending_wcscoll(CollationObject *, const char16_t *, const char16_t *) { return fail(0); }
std::size_t pending_wcsxfrm(CollationObject *, char16_t *, const char16_t *, std::size_t) {
    fail(0);
    return static_cast<std::size_t>(-1);
}
// Regular expressions: a nonzero code is a failure of regcomp and regexec.
int pending_regcomp(CollationObject *, void *, const char *, int) { return fail(1); }
std::size_t pending_regerror(CollationObject *, int, const void *, char *buffer, std::size_t size) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return static_cast<std::size_t>(fail(0));
}
int pending_regexec(CollationObject *, const void *, const char *, std::size_t, void *, int) { return fail(1); }
void pending_regfree(CollationObject *, void *) {}

long pending_strfmon(MonetaryObject *, char *, std::size_t, const char *, void *) { return fail(-1); }

int pending_rpmatch(ResponsesObject *, const char *) { return fail(-1); }

}  // namespace vrx
