// Text placed at the very end of a readable page with an unreadable page
// after it, so that a read past the text's terminator faults at once (the
// library's objects in a fuzz target carry no address sanitizer).
#ifndef VRX_TESTS_FUZZ_GUARDED_TEXT_H
#define VRX_TESTS_FUZZ_GUARDED_TEXT_H

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

class GuardedArea {
public:
    GuardedArea() {
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void *p = mmap(nullptr, 2 * kPages * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) __builtin_trap();
        base_ = static_cast<unsigned char *>(p);
        mprotect(base_ + kPages * page_, kPages * page_, PROT_NONE);
    }
    // Copies `n` units and a terminating zero so that the zero is the last
    // readable unit.
    template <class Unit>
    const Unit *place(const Unit *units, std::size_t n) {
        if ((n + 1) * sizeof(Unit) > kPages * page_) __builtin_trap();
        Unit *at = reinterpret_cast<Unit *>(base_ + kPages * page_) - (n + 1);
        std::memcpy(at, units, n * sizeof(Unit));
        at[n] = 0;
        return at;
    }

private:
    static constexpr std::size_t kPages = 4;
    unsigned char *base_;
    std::size_t page_;
};

inline void require(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace fuzz

#endif
