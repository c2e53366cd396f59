// Digit grouping with the locale's thousands separator: the grouping string
// gives the sizes of the groups from the right (its last size repeats; a
// size of 0 or below, or CHAR_MAX, ends the grouping and the rest is one
// group), as localeconv presents it.
#ifndef VRX_FORMAT_GROUPING_H
#define VRX_FORMAT_GROUPING_H

#include <cstdint>

namespace vrx::fmt {

class Grouping {
public:
    Grouping(const char *grouping, const char *separator);
    // No grouping at all.
    constexpr Grouping() : grouping_(""), separator_(""), separator_length_(0), active_(false) {}
    bool active() const { return active_; }
    // The number of separators a run of `digits` digits takes.
    std::uint32_t separators(std::uint64_t digits) const;
    // The size of the k-th group from the right, or 0 when the k-th and all
    // further digits form one group.
    std::uint32_t group(std::uint32_t k) const;
    const char *separator() const { return separator_; }
    std::uint32_t separator_length() const { return separator_length_; }

private:
    const char *grouping_;
    const char *separator_;
    std::uint32_t separator_length_;
    bool active_;
};

}  // namespace vrx::fmt

#endif
