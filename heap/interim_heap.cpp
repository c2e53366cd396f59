// Interim runtime heap.
//
// A small first-fit allocator over committed system memory: one lock per
// heap, an address-ordered free list with coalescing, segments added as the
// heap grows.  It lets the runtime start and run until the heap manager
// proper replaces it; it has none of the heap manager's records, checking or
// statistics.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"

namespace vrx {

// The first word holds the size whether the block is free or handed out. The second word is the
// list link while the block is free and the used marker while it is handed out, so both states
// share one 8-byte header.
struct FreeBlock {
    std::uint32_t size;  // bytes, header included
    FreeBlock *next;
};

// `allocate` and `free` hold `lock` while they change the free list; creation and release do not
// take it, so no other thread may use the heap during those two.
struct HeapRecord {
    std::uint32_t magic;
    RuntimeLock lock;
    std::uint32_t segment_flags;    // system memory flags of new segments
    std::uint32_t segment_granule;  // segments are multiples of this size
    void *segments;                 // first segment; each starts with the next's address
    FreeBlock *free_list;
};

HeapRecord *_reg_heap = nullptr;

namespace {

constexpr std::uint32_t kHeaderSize = 8;  // the size word and a used marker
constexpr std::uint32_t kUsedMarker = 0x55534544;
constexpr std::uint32_t kHeapMagic = 0x48454150;

// Static storage starts zeroed: before creation `magic` does not match, so `_umalloc` returns
// null, and `heap_of_block` finds no segments to search.
HeapRecord runtime_heap_record;
HeapRecord tiled_heap_record;

// `value + unit - 1` must not wrap, hence the size limits in the callers. A request of 100 plus
// its header gives 108, and with a unit of 16 that becomes 112.
std::uint32_t round_up(std::uint32_t value, std::uint32_t unit) { return (value + unit - 1) / unit * unit; }

// Inserts a free block in address order and merges it with its neighbours.
void insert_free(HeapRecord *heap, FreeBlock *block) {
    FreeBlock **link = &heap->free_list;
    FreeBlock *prev = nullptr;
    while (*link != nullptr && *link < block) {
        prev = *link;
        link = &(*link)->next;
    }
    block->next = *link;
    *link = block;
    auto *end = reinterpret_cast<char *>(block) + block->size;
    // Merging with the following block comes first, so that when `block` also touches `prev`, the
    // merge below passes on the combined size and the right link.
    if (block->next != nullptr && end == reinterpret_cast<char *>(block->next)) {
        block->size += block->next->size;
        block->next = block->next->next;
    }
    if (prev != nullptr && reinterpret_cast<char *>(prev) + prev->size == reinterpret_cast<char *>(block)) {
        prev->size += block->size;
        prev->next = block->next;
    }
}

bool add_segment(HeapRecord *heap, std::uint32_t at_least) {
    if (at_least > 0x7FFF0000u) return false;
    // The first 16 bytes of a segment are kept for the link to the next one. They also keep free
    // blocks of adjoining segments from merging. With a granule of 1 MB, a request for 256 yields
    // a segment of 1048576 bytes and one free block of 1048560.
    std::uint32_t size = round_up(at_least + 16, heap->segment_granule);
    void *base = nullptr;
    if (DosAllocMem(&base, size, heap->segment_flags) != 0) return false;
    auto *segment = static_cast<void **>(base);
    segment[0] = heap->segments;
    heap->segments = segment;
    auto *block = reinterpret_cast<FreeBlock *>(static_cast<char *>(base) + 16);
    block->size = size - 16;
    insert_free(heap, block);
    return true;
}

bool create_heap(HeapRecord *heap, std::uint32_t flags, std::uint32_t granule) {
    heap->segment_flags = flags;
    heap->segment_granule = granule;
    heap->segments = nullptr;
    heap->free_list = nullptr;
    if (_SemCreate(&heap->lock, 1) != kSemOk) return false;
    if (!add_segment(heap, 256)) {
        _SemClose(&heap->lock);
        return false;
    }
    // Set last, so that `_umalloc` refuses the heap until it has a lock and a first segment.
    heap->magic = kHeapMagic;
    return true;
}

void release_heap(HeapRecord *heap) {
    heap->magic = 0xDEADBEEF;
    _SemClose(&heap->lock);
    void *segment = heap->segments;
    while (segment != nullptr) {
        // The link lies inside the segment, so it must be read before the memory goes back.
        void *next = static_cast<void **>(segment)[0];
        DosFreeMem(segment);
        segment = next;
    }
    heap->segments = nullptr;
    heap->free_list = nullptr;
}

// Returns the address 8 bytes past the block's start, or null when the request is too large or no
// segment can be added.
void *allocate(HeapRecord *heap, std::size_t request) {
    if (request > 0x7FFF0000u) return nullptr;
    std::uint32_t need = round_up(static_cast<std::uint32_t>(request) + kHeaderSize, 16);
    if (need < sizeof(FreeBlock) + kHeaderSize) need = 16;
    LockGuard guard(heap->lock, "_umalloc", 1, 2);
    // The second pass runs only after a segment large enough for `need` has joined the list.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (FreeBlock **link = &heap->free_list; *link != nullptr; link = &(*link)->next) {
            FreeBlock *block = *link;
            if (block->size < need) continue;
            // Sizes are multiples of 16, so the remainder is either zero or large enough for a
            // header. It takes the block's place in the list, which keeps the address order
            // without a new search.
            if (block->size - need >= 16) {
                auto *rest = reinterpret_cast<FreeBlock *>(reinterpret_cast<char *>(block) + need);
                rest->size = block->size - need;
                rest->next = block->next;
                *link = rest;
                block->size = need;
            } else {
                *link = block->next;
            }
            auto *header = reinterpret_cast<std::uint32_t *>(block);
            header[1] = kUsedMarker;
            return header + 2;
        }
        if (attempt == 0 && !add_segment(heap, need)) return nullptr;
    }
    return nullptr;
}

HeapRecord *heap_of_thread() { return _CrtGetLocalData()->default_heap; }

std::uint32_t *header_of(void *block) { return static_cast<std::uint32_t *>(block) - 2; }

// Searches only the two runtime heaps; null means that neither owns the address.
HeapRecord *heap_of_block(void *block) {
    // Blocks carry no heap pointer in this interim allocator: look for the
    // segment that holds the block.
    HeapRecord *heaps[] = {&runtime_heap_record, &tiled_heap_record};
    for (HeapRecord *heap : heaps) {
        for (void *segment = heap->segments; segment != nullptr; segment = static_cast<void **>(segment)[0]) {
            std::uint32_t size = 0, flags = 0;
            if (DosQueryMem(segment, &size, &flags) != 0) continue;
            auto *start = static_cast<char *>(segment);
            if (static_cast<char *>(block) > start && static_cast<char *>(block) < start + size) return heap;
        }
    }
    return nullptr;
}

}  // namespace

bool heap_create_runtime_heaps() {
    if (!create_heap(&runtime_heap_record, PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE, 1u << 20))
        return false;
    if (!create_heap(&tiled_heap_record, PLAT_OBJ_TILE | PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE,
                     1u << 16)) {
        release_heap(&runtime_heap_record);
        return false;
    }
    // Published only once both heaps exist; until then `heap_alloc_general` returns null.
    _reg_heap = &runtime_heap_record;
    return true;
}

void heap_release_runtime_heaps() {
    release_heap(&tiled_heap_record);
    release_heap(&runtime_heap_record);
    _reg_heap = nullptr;
}

void *heap_alloc_general(std::size_t size) {
    if (_reg_heap == nullptr) return nullptr;
    return allocate(_reg_heap, size);
}

// A size of zero still yields a distinct block, 16 bytes with its header, that has to be freed.
void *_umalloc(HeapRecord *heap, std::size_t size) {
    if (heap == nullptr || heap->magic != kHeapMagic) return nullptr;
    return allocate(heap, size == 0 ? 1 : size);
}

void *malloc(std::size_t size) { return _umalloc(heap_of_thread(), size); }

void *calloc(std::size_t count, std::size_t size) {
    // Refuses a product that would wrap: 0x10000 times 0x10000 would come out as 0. The test for
    // zero avoids dividing by it.
    if (size != 0 && count > 0xFFFFFFFFu / size) return nullptr;
    std::size_t total = count * size;
    auto *p = static_cast<unsigned char *>(malloc(total));
    if (p != nullptr)
        for (std::size_t i = 0; i < total; ++i) p[i] = 0;
    return p;
}

// The owner is found by address, so a block can be freed by a thread whose default heap is another
// one.
void free(void *block) {
    if (block == nullptr) return;
    std::uint32_t *header = header_of(block);
    if (header[1] != kUsedMarker) return;
    HeapRecord *heap = heap_of_block(block);
    if (heap == nullptr) return;
    LockGuard guard(heap->lock, "free", 1, 2);
    header[1] = 0;
    insert_free(heap, reinterpret_cast<FreeBlock *>(header));
}

void *realloc(void *block, std::size_t size) {
    if (block == nullptr) return malloc(size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    // This is the block's capacity, not the size once asked for: a request of 20 occupies 32 bytes
    // and leaves 24 usable, so growing to 24 returns the same block. Shrinking gives no memory
    // back.
    std::uint32_t old_size = header_of(block)[0] - kHeaderSize;
    if (size <= old_size) return block;
    auto *fresh = static_cast<unsigned char *>(malloc(size));
    // The old block stays allocated and unchanged when no new one can be had.
    if (fresh == nullptr) return nullptr;
    auto *old = static_cast<unsigned char *>(block);
    for (std::uint32_t i = 0; i < old_size; ++i) fresh[i] = old[i];
    free(block);
    return fresh;
}

}  // namespace vrx
