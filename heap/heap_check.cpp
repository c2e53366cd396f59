// Heap checking, filling and walking: one routine visits the allocated list,
// the pools and the free tree, stopping at the first damaged structure.
//
// Every pointer read from the heap is checked to lie inside the heap's
// segments before it is followed, so that most damage is found without a
// memory fault.  What remains (a fault while reading an address that passed
// those checks) is caught by the recovery point: an exception handler that
// the traversal keeps registered while it reads the heap, which jumps back
// to heap_check on an access violation, where the entry being examined is
// reported as damaged.
#include <cstddef>
#include <new>

#include <vrxplat/exceptions.h>
#include <vrxplat/vrxplat.h>

#include "heap/heap_internal.h"
#include "heap/thread_cache.h"
#include "runtime/deferral.h"
#include "runtime/runtime_data.h"
#include "runtime/signals/signals.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

struct Walk;

// The recovery point: a registration on the thread's exception chain, with
// the jump buffer to go back to.  It is armed only while the traversal reads
// or fills heap memory; a fault inside the caller's callback is not the
// heap's and passes on to the older handlers.
//
// The record also sees the check being abandoned: a callback that leaves
// the walk by longjmp (or a thread that ends inside it) unwinds the record,
// and the walk's locks and memory are let go then, since nothing after the
// callback runs.
struct Recovery {
    plat_registration registration;
    jmp_buf resume;
    volatile bool armed;
    volatile bool jumping;  // the record's own jump back to the check
    Walk *walk;
};
static_assert(offsetof(Recovery, registration) == 0, "the system links the record's first two words");

void abandon_walk(Walk *walk);

// Not instrumented by AddressSanitizer: its bookkeeping before a call that
// does not return cannot follow a jump made from an exception handler.
__attribute__((no_sanitize("address"))) std::uint32_t recovery_handler(plat_report *report,
                                                                       plat_registration *registration,
                                                                       plat_context *, void *) {
    auto *recovery = reinterpret_cast<Recovery *>(registration);
    if ((report->handler_flags & (PLAT_EH_UNWINDING | PLAT_EH_EXIT_UNWIND)) != 0) {
        if (!recovery->jumping) abandon_walk(recovery->walk);
        return PLAT_XCPT_CONTINUE_SEARCH;
    }
    if (report->exception_num != PLAT_XCPT_ACCESS_VIOLATION || !recovery->armed) return PLAT_XCPT_CONTINUE_SEARCH;
    recovery->armed = false;
    recovery->jumping = true;
    // Unwinds this record off the chain and returns from setjmp with 1.
    longjmp(recovery->resume, 1);
}

class LinkStack;

// The traversal lock of one check.  It is let go while the program's
// callback runs and taken again after it (the heap's own lock stays held
// throughout), so that a callback may check or walk other heaps: no lock of
// the whole process is held while program code runs.
class TraversalHold {
public:
    TraversalHold() { take(); }
    ~TraversalHold() { drop(); }
    TraversalHold(const TraversalHold &) = delete;
    TraversalHold &operator=(const TraversalHold &) = delete;
    void take() {
        new (storage_) LockGuard(traversal_lock(), FatalSite::kTraverseRequest, FatalSite::kTraverseRelease);
        held_ = true;
    }
    void drop() {
        if (!held_) return;
        held_ = false;
        std::launder(reinterpret_cast<LockGuard *>(storage_))->~LockGuard();
    }

private:
    alignas(LockGuard) unsigned char storage_[sizeof(LockGuard)];
    bool held_ = false;
};

struct Walk {
    HeapRecord *heap;
    bool fill;
    unsigned char fill_byte;
    HeapWalkCallback callback;
    LinkStack *stack = nullptr;    // the free tree's visit stack, owned by heap_check
    Recovery *recovery = nullptr;  // set while the recovery point is registered
    TraversalHold *traversal = nullptr;
    LockGuard *heap_guard = nullptr;
    bool stopped = false;          // the callback asked to stop
    const void *cache_damage = nullptr;  // a cached block that could not go back
    // The entry being examined: what a memory fault is reported as.
    const void *volatile at = nullptr;
    volatile std::uint32_t at_length = 0;
    volatile int at_kind = kWalkUsed;

    // Names the entry whose memory is read next.  The fence keeps the
    // compiler from moving these stores past the reads that may fault.
    void examine(const void *entry, std::uint32_t length, int kind) {
        at = entry;
        at_length = length;
        at_kind = kind;
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
    }
    // Calls the callback with the recovery point disarmed and the traversal
    // lock let go.
    int call(const void *entry, std::uint32_t length, int kind, int status) {
        if (recovery != nullptr) recovery->armed = false;
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
        traversal->drop();
        int answer = callback(entry, length, kind, status, nullptr, 0);
        traversal->take();
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
        if (recovery != nullptr) recovery->armed = true;
        return answer;
    }
    // Reports a sound entry; false when the walk is to stop.
    bool report(const void *entry, std::uint32_t length, int kind) {
        if (callback == nullptr) return true;
        if (call(entry, length, kind, kHeapOk) != 0) stopped = true;
        return !stopped;
    }
    int bad(const void *entry, std::uint32_t length, int kind) {
        if (callback != nullptr) call(entry, length, kind, kHeapBadNode);
        return kHeapBadNode;
    }
    void fill_range(void *at, std::uint32_t length) { fill_bytes(at, fill_byte, length); }
};

// A stack of tree links for the in-order visit; grows into system memory
// when the tree is deeper than its own slots.
class LinkStack {
public:
    ~LinkStack() { release(); }
    void release() {
        if (heap_slots_ != nullptr) DosFreeMem(heap_slots_);
        heap_slots_ = nullptr;
        slots_ = inline_slots_;
        count_ = 0;
        capacity_ = 256;
    }
    bool push(const TreeLink *link) {
        if (count_ == capacity_ && !grow()) return false;
        slots_[count_++] = link;
        return true;
    }
    const TreeLink *pop() { return slots_[--count_]; }
    bool empty() const { return count_ == 0; }

private:
    bool grow() {
        std::uint32_t capacity = capacity_ * 4;
        void *memory = nullptr;
        if (DosAllocMem(&memory, capacity * sizeof(const TreeLink *), PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE) != 0)
            return false;
        auto **slots = static_cast<const TreeLink **>(memory);
        memcpy(slots, slots_, count_ * sizeof *slots);
        if (heap_slots_ != nullptr) DosFreeMem(heap_slots_);
        heap_slots_ = memory;
        slots_ = slots;
        capacity_ = capacity;
        // Stored before the visit reads on: a fault leaves the destructor
        // the memory to free.
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
        return true;
    }
    const TreeLink *inline_slots_[256];
    const TreeLink **slots_ = inline_slots_;
    std::uint32_t count_ = 0;
    std::uint32_t capacity_ = 256;
    void *heap_slots_ = nullptr;
};

void abandon_walk(Walk *walk) {
    walk->traversal->drop();
    cache_resume(walk->heap);
    walk->heap_guard->release();
    walk->stack->release();
}

int check_allocated_list(Walk &w) {
    HeapRecord *heap = w.heap;
    std::uint32_t limit = heap->total_bytes / 32 + 1;
    ListedHeader *previous = nullptr;
    for (auto *h = static_cast<ListedHeader *>(heap->alloc_list); h != nullptr; h = h->next) {
        std::uint32_t at = addr_of(h);
        if ((at & 15) != 0 || !inside_segments(heap, at, 16) || limit-- == 0) return w.bad(h, 16, kWalkUsed);
        w.examine(h, 16, kWalkUsed);
        if (h->heap != heap || h->size > heap->large_bytes || h->prev != previous ||
            !inside_segments(heap, at, listed_length(h->size)))
            return w.bad(reinterpret_cast<char *>(h) + 16, h->size, kWalkUsed);
        if (!w.report(reinterpret_cast<char *>(h) + 16, h->size, kWalkUsed)) return kHeapOk;
        previous = h;
    }
    return kHeapOk;
}

int check_tile(Walk &w, PoolTile *tile, PoolTile *previous, std::uint32_t cls) {
    HeapRecord *heap = w.heap;
    std::uint32_t at = addr_of(tile);
    if ((at & 15) != 0 || !inside_segments(heap, at, sizeof(PoolTile))) return w.bad(tile, sizeof(PoolTile), kWalkUsed);
    w.examine(tile, sizeof(PoolTile), kWalkUsed);
    std::uint32_t cell = heap->pool_base + cls * heap->pool_align;
    bool page = cell <= kSmallCellLimit;
    std::uint32_t length = page ? kPageSize : ordinary_length(cell * tile->cell_count + 24);
    if (tile->magic != (page ? kPageTileMagic : kBlockTileMagic) || tile->heap != heap || tile->cls != cls ||
        tile->prev != previous || (page && ((at & (kPageSize - 1)) != 0 || tile->cell_count != kPageCellArea / cell)) ||
        tile->in_use > tile->cell_count || !inside_segments(heap, at, length))
        return w.bad(tile, length, kWalkUsed);
    w.examine(tile, length, kWalkUsed);
    std::uint32_t first = at + sizeof(PoolTile);
    std::uint32_t end = first + cell * tile->cell_count;
    std::uint32_t fresh = addr_of(tile->next_fresh);
    if (fresh != 0 && (fresh < first || fresh >= end || (fresh - first) % cell != 0)) return w.bad(tile, length, kWalkUsed);
    std::uint32_t budget = tile->cell_count;
    for (void *c = tile->free_cells; c != nullptr; c = free_link(c)) {
        std::uint32_t ca = addr_of(c);
        if (ca < first || ca >= end || (ca - first) % cell != 0 || budget-- == 0) return w.bad(tile, length, kWalkUsed);
    }
    return kHeapOk;
}

int check_pools(Walk &w) {
    HeapRecord *heap = w.heap;
    // The page region and the cached pages.
    bool region_set = heap->carve_ptr != nullptr, bytes_set = heap->carve_bytes != 0;
    if (region_set != bytes_set || (addr_of(heap->carve_ptr) & (kPageSize - 1)) != 0 ||
        heap->carve_bytes % kPageSize != 0 || heap->carve_bytes > kRegionMaxBytes ||
        (region_set && !inside_segments(heap, addr_of(heap->carve_ptr), heap->carve_bytes)))
        return w.bad(heap->carve_ptr, heap->carve_bytes, kWalkFree);
    if (region_set) {
        w.examine(heap->carve_ptr, heap->carve_bytes, kWalkFree);
        if (w.fill) w.fill_range(heap->carve_ptr, heap->carve_bytes);
        if (!w.report(heap->carve_ptr, heap->carve_bytes, kWalkFree)) return kHeapOk;
    }
    std::uint32_t pages = 0;
    for (void *page = heap->cached_pages; page != nullptr; page = *static_cast<void **>(page)) {
        if ((addr_of(page) & (kPageSize - 1)) != 0 || !inside_segments(heap, addr_of(page), kPageSize) ||
            ++pages > heap->cached_page_bytes / kPageSize)
            return w.bad(page, kPageSize, kWalkFree);
        w.examine(page, kPageSize, kWalkFree);
        if (w.fill) w.fill_range(static_cast<char *>(page) + 4, kPageSize - 4);
        if (!w.report(page, kPageSize, kWalkFree)) return kHeapOk;
    }
    if (pages * kPageSize != heap->cached_page_bytes) return w.bad(heap->cached_pages, heap->cached_page_bytes, kWalkFree);
    if (heap->class_table == nullptr) return kHeapOk;
    std::uint32_t a = heap->pool_align;
    std::uint32_t table = addr_of(heap->class_table);
    if ((a != 4 && a != 8 && a != 16) || heap->pool_align_copy != a || (1u << heap->pool_shift) != a ||
        heap->pool_base % a != 0 || heap->pool_max_rounded % a != 0 || heap->pool_max_rounded < heap->pool_base)
        return w.bad(heap, sizeof(HeapRecord), kWalkUsed);
    std::uint32_t classes = (heap->pool_max_rounded - heap->pool_base) / a + 1;
    if ((table & 15) != 8 || !inside_segments(heap, table, classes * 12)) return w.bad(heap->class_table, classes * 12, kWalkUsed);
    for (std::uint32_t c = 0; c < classes; ++c) {
        w.examine(heap->class_table, classes * 12, kWalkUsed);
        PoolClass &pc = heap->class_table[c];
        PoolTile *lists[2] = {pc.available, pc.full};
        for (PoolTile *tile : lists) {
            PoolTile *previous = nullptr;
            std::uint32_t budget = heap->tile_bytes / 32 + 1;
            for (; tile != nullptr; previous = tile, tile = tile->next) {
                if (budget-- == 0) return w.bad(tile, sizeof(PoolTile), kWalkUsed);
                int status = check_tile(w, tile, previous, c);
                if (status != kHeapOk) return status;
            }
        }
    }
    return kHeapOk;
}

int check_tree(Walk &w) {
    HeapRecord *heap = w.heap;
    LinkStack &stack = *w.stack;
    std::uint32_t previous_end = 0;
    std::uint32_t budget = heap->total_bytes / 16 + 1;
    const TreeLink *link = &heap->root;
    for (;;) {
        // Down the left spine, checking each link against its parent.
        while (link->addr != nullptr) {
            FreeNode *node = link->addr;
            std::uint32_t at = addr_of(node);
            if ((at & 15) != 0 || link->size < 16 || (link->size & 15) != 0 || !inside_segments(heap, at, link->size) ||
                budget-- == 0)
                return w.bad(node, link->size, kWalkFree);
            w.examine(node, link->size, kWalkFree);
            if (node->left.size > link->size || node->right.size > link->size)
                return w.bad(node, link->size, kWalkFree);
            if (!stack.push(link)) return w.bad(node, link->size, kWalkFree);
            link = &node->left;
        }
        if (stack.empty()) return kHeapOk;
        link = stack.pop();
        FreeNode *node = link->addr;
        std::uint32_t at = addr_of(node);
        if (at <= previous_end && previous_end != 0) return w.bad(node, link->size, kWalkFree);
        w.examine(node, link->size, kWalkFree);
        char *marker = reinterpret_cast<char *>(node) + 16;
        if (link->size > 16 && *marker != kCleanMarker && *marker != kDirtyMarker)
            return w.bad(node, link->size, kWalkFree);
        if (w.fill && link->size > 16) {
            // The marker first: a fill cut short by a fault leaves it sound.
            *marker = kDirtyMarker;
            w.fill_range(marker + 1, link->size - 17);
        }
        if (!w.report(node, link->size, kWalkFree)) return kHeapOk;
        previous_end = at + link->size;
        link = &node->right;
    }
}

int check_structures(Walk &w) {
    HeapRecord *heap = w.heap;
    w.examine(heap, sizeof(HeapRecord), kWalkUsed);
    if (heap->head_magic != kHeapMagic || heap->tail_magic != kHeapMagic) return kHeapBadBegin;
    if (heap->total_bytes == 0 && heap->large_bytes == 0) return kHeapEmpty;
    if (w.cache_damage != nullptr) return w.bad(w.cache_damage, 16, kWalkFree);
    // The tracking table of the debugging heap would be checked first.
    int status = check_allocated_list(w);
    if (status == kHeapOk && !w.stopped) status = check_pools(w);
    if (status == kHeapOk && !w.stopped) status = check_tree(w);
    return status;
}

// Runs the checks with the recovery point registered.  An access violation
// while heap memory is read or filled comes back here through setjmp, with
// the record already unwound off the chain; the entry being examined is then
// the damaged one.  Kept out of line so that nothing of heap_check's own
// frame lives across the setjmp.
__attribute__((noinline)) int guarded_check(Walk &w) {
    Recovery recovery;
    recovery.registration.previous = nullptr;
    recovery.registration.handler = &recovery_handler;
    recovery.armed = false;
    recovery.jumping = false;
    recovery.walk = &w;
    if (setjmp(recovery.resume) != 0) {
        w.recovery = nullptr;
        return w.bad(w.at, w.at_length, w.at_kind);
    }
    if (DosSetExceptionHandler(&recovery.registration) != 0) internal_error(FatalSite::kTraverseRecoverySet);
    w.recovery = &recovery;
    recovery.armed = true;
    __atomic_signal_fence(__ATOMIC_SEQ_CST);
    int status = check_structures(w);
    __atomic_signal_fence(__ATOMIC_SEQ_CST);
    recovery.armed = false;
    w.recovery = nullptr;
    if (DosUnsetExceptionHandler(&recovery.registration) != 0) internal_error(FatalSite::kTraverseRecoveryUnset);
    return status;
}

}  // namespace

int heap_check(HeapRecord *heap, bool fill, unsigned char fill_byte, HeapWalkCallback callback) {
    // A handle that is not a live heap is refused before its lock is touched.
    if (!heap_is_live(heap)) return kHeapBadBegin;
    DeferralScope deferral;
    LockGuard heap_guard(heap_lock_of(heap), FatalSite::kTraverseHeapRequest, FatalSite::kTraverseHeapRelease);
    // Cached blocks are walked and checked as the free blocks of the tree
    // they become again; no cache of the heap takes blocks meanwhile.
    CacheQuiet quiet(heap);
    if (!traversal_lock_setup()) internal_error(FatalSite::kTraverseRequest);
    TraversalHold traversal;
    // A memory fault while a structure is examined comes back from
    // guarded_check as status 2, that entry reported to the callback, and
    // both locks are released below as on every other path.
    LinkStack stack;
    Walk w{heap, fill, fill_byte, callback};
    w.stack = &stack;
    w.traversal = &traversal;
    w.heap_guard = &heap_guard;
    w.cache_damage = quiet.damaged();
    return guarded_check(w);
}

}  // namespace vrx
