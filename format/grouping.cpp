// Digit grouping (see grouping.h).
#include "format/grouping.h"

namespace vrx::fmt {

namespace {
// The separator is at most one multibyte character.
constexpr std::uint32_t kSeparatorMax = 4;
}  // namespace

Grouping::Grouping(const char *grouping, const char *separator)
    : grouping_(grouping), separator_(separator), separator_length_(0), active_(false) {
    while (separator_length_ < kSeparatorMax && separator[separator_length_] != '\0') ++separator_length_;
    active_ = separator_length_ != 0 && group(0) != 0;
}

// A k past the end of the string stays on its last size, which is how that size repeats: with
// sizes 3 and 2, k = 0 gives 3 and each later k gives 2.
std::uint32_t Grouping::group(std::uint32_t k) const {
    std::uint32_t i = 0;
    while (i < k && grouping_[i] != '\0' && grouping_[i + 1] != '\0') ++i;
    auto size = static_cast<signed char>(grouping_[i]);
    if (size <= 0 || size == 127) return 0;
    return static_cast<std::uint32_t>(size);
}

std::uint32_t Grouping::separators(std::uint64_t digits) const {
    if (!active_) return 0;
    std::uint32_t count = 0;
    std::uint64_t covered = 0;
    for (std::uint32_t k = 0;; ++k) {
        std::uint32_t size = group(k);
        // A separator needs a digit to its left, hence >= and not >: with groups of 3, 6 digits
        // take one separator and 7 take two.
        if (size == 0 || covered + size >= digits) return count;
        covered += size;
        ++count;
    }
}

}  // namespace vrx::fmt
