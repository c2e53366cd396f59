// Helpers of the string tests: buffers that end at an unmapped page, and a
// small deterministic generator.
#ifndef VRX_TESTS_STRING_SUPPORT_H
#define VRX_TESTS_STRING_SUPPORT_H

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "string/string_forms.h"
#include "string/string_functions.h"
#include "test_runtime.h"

namespace string_test {

// Two pages, the second unreadable; end() is the first byte of the second.
class PageEdge {
public:
    PageEdge() {
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        base_ = static_cast<unsigned char *>(
            mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(base_ + page_, page_, PROT_NONE);
    }
    ~PageEdge() { munmap(base_, 2 * page_); }
    unsigned char *end() const { return base_ + page_; }
    std::size_t page() const { return page_; }

private:
    unsigned char *base_;
    std::size_t page_;
};

struct Lcg {
    std::uint32_t state;
    explicit Lcg(std::uint32_t seed) : state(seed) {}
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// The runtime is up for every string test (per-thread records, the heap).
class RuntimeEnvironment : public ::testing::Environment {
public:
    void SetUp() override { vrx_test::RuntimeUp up; }
};
inline ::testing::Environment *const runtime_environment =
    ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment);

// Runs the copies on their 16-byte forms (when the processor has
// them) or on the plain forms every processor has.
class ScopedVectorForms {
public:
    explicit ScopedVectorForms(bool on) : saved_(vrx::cpu_has_sse2() ? 1 : 0) {
        __atomic_store_n(&vrx::sse2_state, on ? saved_ : 0, __ATOMIC_RELAXED);
    }
    ~ScopedVectorForms() { __atomic_store_n(&vrx::sse2_state, saved_, __ATOMIC_RELAXED); }

private:
    int saved_;
};

// The forms behind the indirect functions (memchr, strchr, strlen, strcmp,
// memcmp, memset): the 16-byte forms (when the processor has them) or the
// plain forms.  The entries themselves are bound once to the processor's
// forms, so the tests call the forms directly to cover both.
struct Forms {
    void *(*memchr)(const void *, int, std::size_t);
    char *(*strchr)(const char *, int);
    std::size_t (*strlen)(const char *);
    int (*strcmp)(const char *, const char *);
    int (*memcmp)(const void *, const void *, std::size_t);
    void *(*memset)(void *, int, std::size_t);
};

inline Forms forms(bool vector) {
    namespace f = vrx::string_forms;
    if (vector && vrx::cpu_has_sse2())
        return {f::memchr_sse2, f::strchr_sse2, f::strlen_sse2, f::strcmp_sse2, f::memcmp_sse2, f::memset_sse2};
    return {f::memchr_plain, f::strchr_plain, f::strlen_plain, f::strcmp_plain, f::memcmp_plain, f::memset_plain};
}

// Both settings, for a parameterised test.
inline const bool kVectorSettings[] = {true, false};

inline int sign(int v) { return (v > 0) - (v < 0); }

// A comparison of ints that counts its calls, for the sorting and searching
// functions.
inline long compares;
inline int by_int(const void *a, const void *b) {
    ++compares;
    int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
    return (x > y) - (x < y);
}

}  // namespace string_test

#endif
