// qsort.
//
// qsort is a quicksort with an explicit stack of pending ranges: a pivot
// from a small linear congruential generator, partition by moving a hole,
// the smaller part first (the larger one pushed), and insertion sort for
// ranges of up to 8 elements.  It is not stable.
#include <cstdint>

#include "heap/heap.h"
#include "runtime/exported_data.h"
#include "runtime/runtime_data.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

using u8 = unsigned char;

using ElementCopy = void (*)(u8 *dst, const u8 *src, size_t size);

template <unsigned N>
void copy_n(u8 *dst, const u8 *src, size_t) {
    __builtin_memcpy(dst, src, N);
}

void copy_any(u8 *dst, const u8 *src, size_t size) { (*xdata::_pfmemcpy)(dst, src, size); }

ElementCopy copy_for(size_t size) {
    switch (size) {
        case 1: return copy_n<1>;
        case 2: return copy_n<2>;
        case 4: return copy_n<4>;
        case 8: return copy_n<8>;
        case 16: return copy_n<16>;
        default: return copy_any;
    }
}

struct Range {
    u8 *lo;
    u8 *hi;
};

// Needs count of at least 1 and a buf that holds one element outside the array. hi points at the
// last element, not one past it.
void sort(u8 *base, size_t count, size_t size, CompareFunction compare, u8 *buf) {
    const ElementCopy copy = copy_for(size);
    // The larger part is pushed and the smaller, under half the elements, is sorted next, so each
    // level at least halves the range. Filling 32 entries would take more than 2^32 elements.
    Range stack[32];
    int depth = 0;
    std::uint32_t state = kQsortPivotSeed;
    u8 *lo = base;
    u8 *hi = base + (count - 1) * size;
    for (;;) {
        if (hi < lo + 8 * size) {
            // Insertion sort of a short range.
            for (u8 *e = lo + size; e <= hi; e += size) {
                if (compare(e - size, e) <= 0) continue;
                // The test above showed the element before e to be greater, so the search starts
                // there. e stays in the array until its place is known, then waits in buf during
                // the move.
                u8 *place = e - size;
                while (place > lo && compare(place - size, e) > 0) place -= size;
                copy(buf, e, size);
                (*xdata::_pfmemmove)(place + size, place, static_cast<size_t>(e - place));
                copy(place, buf, size);
            }
            if (depth == 0) return;
            --depth;
            lo = stack[depth].lo;
            hi = stack[depth].hi;
            continue;
        }
        state = (state * 211u + 1663u) % 7875u;
        auto n = static_cast<std::uint32_t>((hi - lo) / static_cast<std::ptrdiff_t>(size));
        // state is at most 7874, so the index stays below n: with n = 9 and state = 4000, 36000 /
        // 7875 gives 4.
        u8 *pivot = lo + static_cast<size_t>(state * n / 7875u) * size;
        copy(buf, pivot, size);
        copy(pivot, lo, size);
        u8 *i = lo, *j = hi, *m;
        // The hole starts at lo and moves between i and j. Both scans also stop at elements equal
        // to the pivot, so a range full of duplicates still splits near its middle.
        for (;;) {
            while (j >= i && compare(buf, j) < 0) j -= size;
            if (j <= i) {
                copy(i, buf, size);
                m = i;
                break;
            }
            copy(i, j, size);
            i += size;
            while (j >= i && compare(buf, i) > 0) i += size;
            if (j <= i) {
                copy(j, buf, size);
                m = j;
                break;
            }
            copy(j, i, size);
            j -= size;
        }
        size_t before = static_cast<size_t>(m - lo) / size;
        size_t after = static_cast<size_t>(hi - m) / size;
        // A part of 0 or 1 elements is already sorted and is dropped without using the stack.
        if (before <= 1) {
            lo = m + size;
        } else if (after <= 1) {
            hi = m - size;
        } else if (after >= before) {
            stack[depth++] = {m + size, hi};
            hi = m - size;
        } else {
            stack[depth++] = {lo, m - size};
            lo = m + size;
        }
    }
}

}  // namespace

void qsort(void *base, size_t count, size_t size, CompareFunction compare) {
    // This also keeps sort from dividing by a zero size.
    if (count <= 1 || size == 0) return;
    alignas(8) u8 local[256];
    u8 *buf = local;
    if (size > sizeof local) {
        buf = static_cast<u8 *>(malloc(size));
        // Without memory for the spare element the array stays as it was, and errno is the only
        // sign.
        if (buf == nullptr) {
            set_errno(13);
            return;
        }
    }
    sort(static_cast<u8 *>(base), count, size, compare, buf);
    if (buf != local) free(buf);
}

}  // namespace vrx
