// Fuzz target: the strtod family on whatever text the fuzzer makes.  The
// text ends at a page boundary, so a read past its terminator faults.  The
// end pointer stays inside the text, the number it marks converts to the
// same value on its own, the wide forms agree with the narrow ones, and
// strtold agrees with _strtodieee.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "format/numeric.h"
#include "guarded_text.h"

namespace {

fuzz::GuardedArea texts;
fuzz::GuardedArea prefixes;
fuzz::GuardedArea wide_texts;

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > 2000) return 0;
    std::size_t n = strnlen(reinterpret_cast<const char *>(data), size);
    const char *s = texts.place(reinterpret_cast<const char *>(data), n);
    for (int words = 0; words < 2; ++words) {
        char *end = nullptr;
        double x = words ? vrx::_strtodieee(s, &end) : vrx::strtod(s, &end);
        fuzz::require(end >= s && end <= s + n);
        std::size_t used = static_cast<std::size_t>(end - s);
        const char *prefix = prefixes.place(s, used);
        char *prefix_end = nullptr;
        double again = words ? vrx::_strtodieee(prefix, &prefix_end) : vrx::strtod(prefix, &prefix_end);
        fuzz::require(same(x, again) && prefix_end == prefix + used);

        char16_t wide[2000];
        for (std::size_t i = 0; i < n; ++i) wide[i] = static_cast<unsigned char>(s[i]);
        const char16_t *w = wide_texts.place(wide, n);
        char16_t *wide_end = nullptr;
        double y = words ? vrx::_wcstodieee(w, &wide_end) : vrx::wcstod(w, &wide_end);
        fuzz::require(same(x, y) && wide_end == w + used);
    }
    // strtold reads the words too; rounded to double it is _strtodieee.
    long double l = vrx::strtold(s, nullptr);
    fuzz::require(same(static_cast<double>(l), vrx::_strtodieee(s, nullptr)));
    return 0;
}
