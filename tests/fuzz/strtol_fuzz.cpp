// Fuzz target: the text-to-integer conversions against the simple reference
// on whatever text the fuzzer makes.  The first byte picks the radix.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/thread_data.h"
#include "string/string_functions.h"
#include "strtol_reference.h"

namespace {

// Runs strtoul, strtol and strtoull over one fuzzed string and traps on the first difference from
// the reference, which is computed once with a 32-bit limit for the two long forms and once with a
// 64-bit limit. Values are checked for all three, end offsets for the unsigned forms and errno for
// the long forms.
void require(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    int radix = data[0] % 38;
    // Remainders run from 0 to 37; folding 1 and 37 into 0 leaves radix 0 or 2 to 36.
    if (radix == 1 || radix == 37) radix = 0;
    std::string s(reinterpret_cast<const char *>(data + 1), size - 1);
    s = s.c_str();  // the conversions stop at the first zero byte
    using strtol_reference::reference;
    strtol_reference::Ref r32 = reference(s, radix, 0xffffffffull);
    strtol_reference::Ref r64 = reference(s, radix, ~0ull);
    char *end = nullptr;

    *vrx::_errno() = 0;
    unsigned long u = vrx::strtoul(s.c_str(), &end, radix);
    require(static_cast<std::size_t>(end - s.c_str()) == r32.end);
    if (r32.overflow)
        require(u == 0xfffffffful && *vrx::_errno() == 2);
    else
        require(u == static_cast<unsigned long>(r32.negative ? 0 - r32.value : r32.value) && *vrx::_errno() == 0);

    *vrx::_errno() = 0;
    long l = vrx::strtol(s.c_str(), &end, radix);
    // The negative side reaches one further: a magnitude of 2147483648 fits with a minus sign but
    // is out of range without it.
    bool range = r32.overflow || r32.value > 0x7fffffffull + (r32.negative ? 1 : 0);
    long long want = range ? (r32.negative ? -2147483647ll - 1 : 2147483647ll)
                           : (r32.negative ? -static_cast<long long>(r32.value) : static_cast<long long>(r32.value));
    require(l == want && *vrx::_errno() == (range ? 2 : 0));

    unsigned long long uu = vrx::strtoull(s.c_str(), &end, radix);
    require(static_cast<std::size_t>(end - s.c_str()) == r64.end);
    // A minus sign negates modulo 2^64, so "-1" must give 18446744073709551615.
    require(uu == (r64.overflow ? ~0ull : (r64.negative ? 0 - r64.value : r64.value)));
    return 0;
}
