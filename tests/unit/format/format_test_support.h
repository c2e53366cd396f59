// Helpers shared by the format tests.
#ifndef VRX_TESTS_FORMAT_TEST_SUPPORT_H
#define VRX_TESTS_FORMAT_TEST_SUPPORT_H

#include <cstdint>

namespace format_test {

// A small generator of reproducible inputs.
struct Lcg {
    std::uint32_t state;
    explicit Lcg(std::uint32_t seed) : state(seed) {}
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    std::uint32_t below(std::uint32_t n) { return next() % n; }
};

}  // namespace format_test

#endif
