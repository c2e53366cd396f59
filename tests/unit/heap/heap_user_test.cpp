// User heaps in caller memory: creation, the large allocator's sizes and
// rounding, calloc's clean markers, reallocation, freeing bad blocks,
// statistics, growing, minimising and destroying.
#include <gtest/gtest.h>

#include <cstring>

#include "heap_fixture.h"

namespace {

using heap_test::accounts_balance;
using heap_test::UserHeap;
using namespace vrx;

// The sizes probe the 256-byte limit from both sides: 255 is refused, exactly 256 is accepted, and
// an offset start fails because aligning it to 16 costs 15 of its 256 bytes. Refused types are 0,
// 2 and 5.
TEST(HeapCreate, RefusesBadMemoryAndTypes) {
    alignas(16) static unsigned char area[4096];
    struct Case { void *memory; std::size_t size; int type; bool made; };
    const Case cases[] = {
        {nullptr, 4096, 4, false}, {area, 255, 4, false}, {area + 1, 256, 4, false},  // 241 left after alignment
        {area, 4096, 2, false},    {area, 4096, 5, false}, {area, 4096, 0, false},
        {area, 4096, 4, true},     {area, 4096, 1, true},  {area, 4096, 3, true},     {area, 4096, 6, true},
        {area, 256, 4, true},
    };
    // All cases share one static area, so each accepted heap is built over the remains of the one
    // before.
    for (const Case &c : cases) {
        HeapRecord *h = _ucreate(c.memory, c.size, 1, c.type, nullptr, nullptr);
        EXPECT_EQ(h != nullptr, c.made) << c.size << " type " << c.type;
        if (h == nullptr) continue;
        EXPECT_EQ(h->head_magic, 0xBEEFAAAAu);
        EXPECT_EQ(h->tail_magic, 0xBEEFAAAAu);
        // Bit 2 of the type only adds sharing, so it is masked off first: types 1 and 3 give a
        // tiled heap, 4 and 6 a regular one.
        EXPECT_EQ(h->tiled, (c.type & ~2) == 1 ? 1 : 0);
        EXPECT_EQ(h->shared, (c.type & 2) ? 1 : 0);
        EXPECT_EQ(h->debug_fields[1], 0xFFFFFFFFu);
        EXPECT_EQ(h->debug_fields[3], 0xFFFFFFFFu);
        EXPECT_EQ(h->debug_fields[7], 0xFFFFFFFFu);
        // The lock is closed by hand because the heap is never destroyed here and the next case
        // overwrites its record.
        _SemClose(&h->lock);
    }
}

// The start at area + 4 is rounded up to area + 16, which costs 12 bytes. The tail is rounded down
// to a multiple of 16 as well, so both kinds of loss show up in the segment's fields.
TEST(HeapCreate, RecordTakesTheFirst256BytesAndTheRestIsOneSegment) {
    alignas(16) static unsigned char area[8192 + 8];
    HeapRecord *h = _ucreate(area + 4, 8192, 1, 4, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(reinterpret_cast<unsigned char *>(h), area + 16);
    auto *seg = h->segments;
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(seg->magic, 0xBEEF);
    EXPECT_EQ(seg->magic_tail, 0xBEEFBBBBu);
    EXPECT_EQ(reinterpret_cast<unsigned char *>(seg), area + 16 + 256);
    // 8192 - 12 (front) - 256 = 7924 bytes given, 7920 of them used.
    EXPECT_EQ(seg->usable, 7920u - 16);
    EXPECT_EQ(seg->front_offset, 0);
    // 7924 bytes remain after the record; 7920 is the largest multiple of 16 within them, which
    // leaves 4 at the end.
    EXPECT_EQ(seg->tail_slack, 4);
    EXPECT_EQ(h->initial_segment, area + 16 + 256);
    EXPECT_EQ(h->total_bytes, seg->usable);
    EXPECT_EQ(h->large_bytes, 0u);
    // Nothing is allocated yet, so the whole segment is a single free block, held at the root of
    // the free tree.
    EXPECT_EQ(h->root.size, seg->usable);
    EXPECT_EQ(h->lowest, reinterpret_cast<std::uint32_t>(seg) + 24);
    EXPECT_EQ(h->smallest_segment, seg->usable);
    EXPECT_EQ(_uheapchk(h), 0);
    _SemClose(&h->lock);
}

// With exactly 256 bytes the record uses everything. The heap is valid but has no segment space,
// which the check reports as 1, distinct from 0 for a sound heap with memory and 3 for a destroyed
// one.
TEST(HeapCreate, WithNoRoomBeyondTheRecordIsEmpty) {
    alignas(16) static unsigned char area[256];
    HeapRecord *h = _ucreate(area, sizeof area, 1, 4, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->total_bytes, 0u);
    EXPECT_EQ(_uheapchk(h), 1);
    EXPECT_EQ(_umalloc(h, 1), nullptr);
    _SemClose(&h->lock);
}

TEST_F(UserHeap, ListedBlocksAreSixteenAlignedWithExactSizes) {
    ASSERT_NE(make(65536, 4, false), nullptr);
    const std::uint32_t sizes[] = {1, 13, 15, 16, 17, 100, 4000};
    std::uint32_t in_use = 0;
    for (std::uint32_t n : sizes) {
        void *p = _umalloc(heap_, n);
        ASSERT_NE(p, nullptr) << n;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
        EXPECT_EQ(_msize(p), n);
        EXPECT_EQ(_mheap(p), heap_);
        // A block's length is its size plus a 16-byte header, rounded up to 16. Sizes 1 to 16 take
        // 32 bytes, 17 takes 48, 100 takes 128 and 4000 takes 4016.
        in_use += (n + 31) & ~15u;
        EXPECT_EQ(heap_->large_bytes, in_use);
        // The list links headers, not data, so its head is 16 bytes below the pointer just
        // returned.
        EXPECT_EQ(heap_->alloc_list, static_cast<char *>(p) - 16) << "newest first";
    }
    EXPECT_EQ(_umalloc(heap_, 0), nullptr);
    // In 32 bits 0xFFFFFFF0 + 31 wraps to 0xF, which the mask turns into 0. An unchecked request
    // would look like a block of no length.
    EXPECT_EQ(_umalloc(heap_, 0xFFFFFFF0u), nullptr) << "rounding must not wrap";
    EXPECT_TRUE(accounts_balance(heap_));
    EXPECT_EQ(_uheapchk(heap_), 0);
}

TEST_F(UserHeap, FirstFitByAddressAndCoalescing) {
    ASSERT_NE(make(65536, 4, false), nullptr);
    // The four blocks lie one after another, 128 bytes each. d stays in use, so freeing c leaves a
    // separate hole instead of joining the large free remainder above.
    void *a = _umalloc(heap_, 100), *b = _umalloc(heap_, 100), *c = _umalloc(heap_, 100), *d = _umalloc(heap_, 100);
    _ufree(a);
    _ufree(c);
    // Both holes fit: the lower one is taken.
    EXPECT_EQ(_umalloc(heap_, 50), a);
    _ufree(a);
    // c is still free and a has just been freed again, so b has a free neighbour on both sides.
    // The joined block is 384 bytes, enough for the 320 that a request for 300 needs; no single
    // hole was.
    _ufree(b);  // a, b and c join into one block
    EXPECT_EQ(_umalloc(heap_, 300), a);
    EXPECT_TRUE(accounts_balance(heap_));
    EXPECT_EQ(_uheapchk(heap_), 0);
    _ufree(a);
    _ufree(d);
    EXPECT_EQ(heap_->large_bytes, 0u);
    // The root can equal the total only if the tree holds one block, so this catches a missed join
    // that the byte count alone would not.
    EXPECT_EQ(heap_->root.size, heap_->total_bytes) << "everything joined again";
}

// Each bad free must leave the byte count, the free count and the list head exactly as recorded
// beforehand. b sits between two blocks in use, so its freed memory cannot merge with a neighbour.
TEST_F(UserHeap, FreeIgnoresBlocksThatAreNotTheHeaps) {
    ASSERT_NE(make(65536, 4, false), nullptr);
    auto *a = static_cast<char *>(_umalloc(heap_, 64));
    void *b = _umalloc(heap_, 64);
    void *keep = _umalloc(heap_, 64);
    _ufree(b);
    const std::uint32_t in_use = heap_->large_bytes, frees = heap_->large_frees;
    void *list = heap_->alloc_list;
    _ufree(b);      // second free of the same block
    _ufree(a + 8);  // misaligned
    _ufree(nullptr);
    // Inside a block in use, data before an address that names unmapped
    // memory where a tile's address would be is followed by nothing that
    // faults.
    auto *inside = reinterpret_cast<std::uint32_t *>(a + 32);
    // The word lies at a + 28, within a's own 64 bytes, so it damages no header and a can still be
    // freed normally below.
    inside[-1] = 0x10;
    _ufree(inside);
    EXPECT_EQ(heap_->large_bytes, in_use);
    EXPECT_EQ(heap_->large_frees, frees);
    EXPECT_EQ(heap_->alloc_list, list);
    EXPECT_EQ(_uheapchk(heap_), 0);
    EXPECT_TRUE(accounts_balance(heap_));
    // These real frees show that the ignored ones did not damage the heap.
    _ufree(a);
    _ufree(keep);
    EXPECT_EQ(heap_->large_bytes, 0u);
    EXPECT_EQ(heap_->alloc_list, nullptr);
}

// A tracked block (the debug heap's: an ordinary block whose data begins
// with its tracking index and a 0 word) is one only in a heap that has a
// tracking table.  Inside a block in use, words that look like a tracked
// header are the program's data: freeing there changes nothing.  With a
// table, the stored size is the ordinary header's, 16 bytes before.
TEST_F(UserHeap, TrackedBlocksNeedATrackingTable) {
    ASSERT_NE(make(65536, 4, false), nullptr);
    auto *big = static_cast<std::uint32_t *>(_umalloc(heap_, 512));
    std::uint32_t *inside = big + 16;  // 64 bytes in, 16-aligned
    // The four words imitate a header placed in bytes 48 to 63 of the block's data: a size, the
    // true heap address, an index and the 0 word. Only the missing table tells it from a tracked
    // block.
    inside[-4] = 200;                  // a stored size
    inside[-3] = reinterpret_cast<std::uint32_t>(heap_);
    inside[-2] = 40;
    inside[-1] = 0;
    const std::uint32_t in_use = heap_->large_bytes;
    _ufree(inside);
    EXPECT_EQ(heap_->large_bytes, in_use);
    EXPECT_EQ(_urealloc(inside, 8), nullptr);
    EXPECT_EQ(heap_->large_bytes, in_use);
    // Had the false free gone through, part of the big block would be in the free tree and a later
    // request could land in it. Each new block must lie wholly below or wholly above its 512
    // bytes.
    for (int i = 0; i < 8; ++i) {
        auto *p = static_cast<char *>(_umalloc(heap_, 40));
        EXPECT_TRUE(p + 40 <= reinterpret_cast<char *>(big) || p >= reinterpret_cast<char *>(big) + 512);
    }
    EXPECT_EQ(_uheapchk(heap_), 0);

    // A heap with a table: a tracked block made as the debug heap makes it.
    static std::uint32_t table[4];
    // A non-zero first debug field is what makes this heap count as having a tracking table.
    heap_->debug_fields[0] = reinterpret_cast<std::uint32_t>(table);
    heap_->internal = 1;
    // The request is 12 bytes more than the program's 100. The first 8 hold the index and the 0
    // word, and the program's pointer starts after them.
    auto *data = static_cast<std::uint32_t *>(large_alloc(heap_, 100 + 12, true));
    heap_->internal = 0;
    ASSERT_NE(data, nullptr);
    data[0] = 3;  // tracking index
    data[1] = 0;
    std::uint32_t *tracked = data + 2;
    // The header stores 112, so the 12 extra bytes have to be taken off to report the size the
    // program asked for.
    EXPECT_EQ(_msize(tracked), 100u);
    EXPECT_EQ(_mheap(tracked), heap_);
    const std::uint32_t before = heap_->large_bytes;
    _ufree(tracked);
    EXPECT_EQ(heap_->large_bytes, before - ordinary_length(112));
    // The table is detached again so that the checks below, and whatever the fixture does next,
    // see an ordinary heap.
    heap_->debug_fields[0] = 0;
    EXPECT_EQ(_uheapchk(heap_), 0);
    EXPECT_TRUE(accounts_balance(heap_));
}

// A freed block's header is reused for tree links. Unlinking it a second time would treat those as
// list pointers and corrupt the list, so the second free has to be recognised before anything is
// unlinked.
TEST_F(UserHeap, SecondFreeOfAListedBlockLeavesTheListIntact) {
    ASSERT_NE(make(65536, 4, false), nullptr);
    void *blocks[6];
    for (void *&p : blocks) p = _umalloc(heap_, 48);
    // Blocks 2 and 4 have neighbours in use on both sides, so each becomes a tree node of its own
    // and its header is overwritten.
    _ufree(blocks[2]);
    _ufree(blocks[4]);  // its tree links now lie where the list links were
    _ufree(blocks[2]);
    _ufree(blocks[4]);
    int listed = 0;
    // The walk follows the raw links, so a broken one shows as a wrong count: 6 blocks less 2
    // freed leaves 4.
    for (auto *h = static_cast<ListedHeader *>(heap_->alloc_list); h != nullptr; h = h->next) ++listed;
    EXPECT_EQ(listed, 4);
    EXPECT_EQ(_uheapchk(heap_), 0);
    for (int i : {0, 1, 3, 5}) _ufree(blocks[i]);
    EXPECT_EQ(heap_->alloc_list, nullptr);
    EXPECT_TRUE(accounts_balance(heap_));
}

TEST_F(UserHeap, CallocClearsByTheCleanMarker) {
    ASSERT_NE(make(65536, 4, false), nullptr);
    EXPECT_EQ(_ucalloc(heap_, 0, 8), nullptr);
    // The true product is 2 to the 32nd, which is 0 when cut to 32 bits, so the multiplication
    // must be checked before its result is used.
    EXPECT_EQ(_ucalloc(heap_, 0x10000, 0x10000), nullptr) << "product beyond 32 bits";
    EXPECT_EQ(_ucalloc(heap_, 0x10001, 0xFFFF), nullptr) << "product beyond 32 bits";
    // Fresh memory is clean: only the marker byte is cleared.
    auto *p = static_cast<unsigned char *>(_ucalloc(heap_, 10, 100));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0) << i;
    std::memset(p, 0x5A, 1000);
    _ufree(p);
    // The block is dirty now; the same memory comes back cleared.
    auto *q = static_cast<unsigned char *>(_ucalloc(heap_, 1000, 1));
    // The same address is needed for the test to mean anything: it proves that the bytes checked
    // next are the ones filled with 0x5A.
    ASSERT_EQ(q, p);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(q[i], 0) << i;
    // Small requests are cleared whatever the marker says.
    _ufree(q);
    // The block is free at this point. Its tree node lies in the 16 bytes before q, so the write
    // spoils the marker byte at q[0] and the data after it, but not the links.
    std::memset(q, 0x77, 64);
    auto *r = static_cast<unsigned char *>(_ucalloc(heap_, 1, 16));
    for (int i = 0; i < 16; ++i) ASSERT_EQ(r[i], 0) << i;
}

TEST_F(UserHeap, UheapsetFillsFreeMemoryAndMarksItDirty) {
    ASSERT_NE(make(65536, 4, false), nullptr);
    auto *p = static_cast<unsigned char *>(_umalloc(heap_, 200));
    // Keeps the freed block apart from the free remainder, so its node starts exactly at p - 16.
    void *hold = _umalloc(heap_, 16);
    _ufree(p);
    // Only the low byte of the fill value counts: 0x1AA fills with 0xAA.
    EXPECT_EQ(_uheapset(heap_, 0x1AA), 0);
    auto *node = reinterpret_cast<unsigned char *>(p - 16);
    // The marker is the first byte after the 16-byte node, which is also the first data byte of a
    // later block. It becomes 'D' for dirty, so the fill pattern starts one byte further on.
    EXPECT_EQ(node[16], 'D');
    for (int i = 17; i < 216; ++i) ASSERT_EQ(node[i], 0xAA) << i;
    auto *q = static_cast<unsigned char *>(_ucalloc(heap_, 1, 200));
    // The request gets the filled block back, so the zeros below come from clearing and not from
    // fresh memory.
    ASSERT_EQ(q, p);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(q[i], 0) << i;
    _ufree(hold);
}

TEST_F(UserHeap, ReallocShrinksInPlaceAndGrowsByMoving) {
    ASSERT_NE(make(65536, 4, false), nullptr);
    // A null pointer names no heap to allocate from, so this does not act as an allocation.
    EXPECT_EQ(_urealloc(nullptr, 10), nullptr);
    auto *p = static_cast<unsigned char *>(_umalloc(heap_, 200));
    for (int i = 0; i < 200; ++i) p[i] = static_cast<unsigned char>(i);
    // Same length: the size changes only.
    EXPECT_EQ(_urealloc(p, 190), p);
    EXPECT_EQ(_msize(p), 190u);
    const std::uint32_t before = heap_->large_bytes;
    // Smaller: the tail goes back to the tree.
    EXPECT_EQ(_urealloc(p, 40), p);
    EXPECT_EQ(_msize(p), 40u);
    // The count was taken after the resize to 190, whose length is 208. Size 40 needs 64, so 144
    // bytes go back.
    EXPECT_EQ(heap_->large_bytes, before - (((190 + 31) & ~15u) - ((40 + 31) & ~15u)));
    EXPECT_TRUE(accounts_balance(heap_));
    // Larger: a new block, the contents copied.
    auto *q = static_cast<unsigned char *>(_urealloc(p, 5000));
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(q[i], i);
    // A failed growth leaves the block as it was.
    EXPECT_EQ(_urealloc(q, 1u << 20), nullptr);
    EXPECT_EQ(_msize(q), 5000u);
    // Size 0 frees the block and returns null, so null alone does not tell the caller that the
    // block survived. The zero byte count also shows that the earlier move freed the old block.
    EXPECT_EQ(_urealloc(q, 0), nullptr);
    EXPECT_EQ(heap_->large_bytes, 0u);
    EXPECT_EQ(_uheapchk(heap_), 0);
}

// Reallocating a block that was freed hands out no free memory: a listed
// block whose header survived inside a coalesced free block (kept at the
// same length, shrunk, or grown), and a pool cell on its tile's free list.
TEST_F(UserHeap, ReallocOfAFreedBlockHandsOutNoFreeMemory) {
    struct Case {
        const char *what;
        // b has size 48 and so a length of 64. Size 40 also needs 64, size 8 needs 32 and size 400
        // needs 416, which gives one case for each path through reallocation.
        std::uint32_t new_size;
    } cases[] = {{"same length", 40}, {"shrunk", 8}, {"grown", 400}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(make(65536, 4, false), nullptr);
        // A large free block just below b, higher in the tree than b's
        // place: b's free joins it without writing over b's header.
        void *a = _umalloc(heap_, 20000), *b = _umalloc(heap_, 48), *keep = _umalloc(heap_, 48);
        _ufree(a);
        _ufree(b);
        ASSERT_EQ(header_heap(b), heap_) << "b's header lies inside the free block as it was";
        const std::uint32_t in_use = heap_->large_bytes;
        // The stale header still names this heap and a plausible size, so the header alone cannot
        // prove that the block is in use.
        EXPECT_EQ(_urealloc(b, c.new_size), nullptr);
        EXPECT_EQ(heap_->large_bytes, in_use);
        EXPECT_EQ(_uheapchk(heap_), 0);
        EXPECT_TRUE(accounts_balance(heap_));
        _ufree(keep);
        EXPECT_EQ(heap_->large_bytes, 0u);
    }
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 256, 0, 0), 0);
    void *keep = _umalloc(heap_, 24), *cell = _umalloc(heap_, 24);
    _ufree(cell);
    EXPECT_EQ(_urealloc(cell, 24), nullptr) << "the cell is free";
    EXPECT_EQ(_urealloc(cell, 100), nullptr);
    // If the freed cell had been handed out or listed twice, these two requests could receive the
    // same address.
    void *x = _umalloc(heap_, 24), *y = _umalloc(heap_, 24);
    EXPECT_NE(x, y);
    EXPECT_EQ(_uheapchk(heap_), 0);
    _ufree(x);
    _ufree(y);
    _ufree(keep);
}

TEST_F(UserHeap, StatisticsCountBlocksAndBytes) {
    ASSERT_NE(make(65536, 4, false), nullptr);
    void *a = _umalloc(heap_, 13);
    void *b = _umalloc(heap_, 100);
    _ufree(a);
    HeapStats s;
    // Filling the structure with 0xCC first makes a field that the call leaves unset fail the
    // checks for zero.
    std::memset(&s, 0xCC, sizeof s);
    ASSERT_EQ(_ustats(heap_, &s), 0);
    EXPECT_EQ(s._provided, heap_->total_bytes);
    // Only b is still in use: 100 + 31 rounded down to 16 is 128. The 32 bytes of a are no longer
    // counted, though its allocation and its free both are.
    EXPECT_EQ(s._used, 128u);
    EXPECT_EQ(s._tiled, 0);
    EXPECT_EQ(s._shared, 0);
    EXPECT_EQ(s._max_free, heap_->root.size);
    EXPECT_EQ(s._allocations, 2u);
    EXPECT_EQ(s._frees, 1u);
    EXPECT_EQ(s._pool_min, 0u);
    EXPECT_EQ(s._pool_max, 0u);
    EXPECT_EQ(s._tile_bytes, 0u);
    EXPECT_EQ(s._reserved[0], 0u);
    EXPECT_EQ(s._reserved[1], 0u);
    _ufree(b);
}

TEST_F(UserHeap, GrowsThroughGetMoreAndGivesSegmentsBack) {
    log_.unit = 65536;
    ASSERT_NE(make(4096), nullptr);
    void *big = _umalloc(heap_, 100000);
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(log_.given.size(), 1u);
    // The request for 100000 is given two units of 65536. The new segment goes to the front of the
    // list, and 16 of its bytes are its own header.
    EXPECT_EQ(heap_->segments->usable, 131072u - 16);
    EXPECT_TRUE(accounts_balance(heap_));
    _ufree(big);
    EXPECT_TRUE(log_.released.empty()) << "regular heaps keep memory until _uheapmin";
    EXPECT_EQ(_uheapmin(heap_), 0);
    ASSERT_EQ(log_.released.size(), 1u);
    EXPECT_EQ(log_.released[0].first, log_.given[0]);
    EXPECT_EQ(log_.released[0].second, 131072u);
    EXPECT_EQ(heap_->segments->next, nullptr) << "the initial segment stays";
    EXPECT_TRUE(accounts_balance(heap_));
    EXPECT_EQ(_uheapchk(heap_), 0);
    log_.refuse = true;
    // Only the initial 4096 bytes remain after minimising, so this request depends on the refused
    // growth and must fail cleanly.
    EXPECT_EQ(_umalloc(heap_, 100000), nullptr);
}

TEST_F(UserHeap, AddMemoryMakesASegment) {
    ASSERT_NE(make(4096, 4, false), nullptr);
    alignas(16) static unsigned char more[8192];
    EXPECT_EQ(_uaddmem(heap_, more, 32, 1), nullptr) << "too small";
    EXPECT_EQ(_uaddmem(nullptr, more, sizeof more, 1), nullptr);
    const std::uint32_t total = heap_->total_bytes;
    // Aligning more + 3 up to more + 16 drops 13 of the 8189 bytes. The 8176 left less a 16-byte
    // segment header give the 8160 added to the total.
    EXPECT_EQ(_uaddmem(heap_, more + 3, sizeof more - 3, 0), heap_);
    EXPECT_EQ(heap_->total_bytes, total + 8192 - 16 - 16);
    // 6000 bytes cannot fit in the initial 4096, so the block has to come from the added segment.
    void *p = _umalloc(heap_, 6000);
    ASSERT_NE(p, nullptr);
    EXPECT_GE(static_cast<unsigned char *>(p), more);
    EXPECT_EQ(*static_cast<char *>(p), 'D') << "memory added as not clean";
    EXPECT_EQ(_uheapchk(heap_), 0);
    _ufree(p);
}

TEST_F(UserHeap, DestroyRefusesABusyHeapUnlessForced) {
    ASSERT_NE(make(4096), nullptr);
    void *p = _umalloc(heap_, 100000);  // a second segment
    ASSERT_NE(p, nullptr);
    // Refusal also returns 0, so a caller cannot tell it from success by the result; the magic
    // numbers below show that the heap is untouched.
    EXPECT_EQ(_udestroy(heap_, 0), 0);
    EXPECT_EQ(heap_->head_magic, 0xBEEFAAAAu) << "still alive";
    EXPECT_NE(_umalloc(heap_, 10), nullptr);
    EXPECT_EQ(_udestroy(heap_, 1), 0);
    EXPECT_EQ(heap_->head_magic, 0xDEADBEEFu);
    EXPECT_EQ(heap_->tail_magic, 0xDEADBEEFu);
    // Only the segment obtained through the callback is released. The initial memory belongs to
    // the caller, which is why the record can still be read here.
    ASSERT_EQ(log_.released.size(), 1u);
    EXPECT_EQ(log_.released[0].first, log_.given[0]);
    // A destroyed heap is refused by every function that checks it, without
    // waiting on its (cleared) lock.
    HeapStats s;
    // Refusal has no common value: it is -1, null, 1 from _upool or 3 from _uheapchk, depending on
    // the function.
    EXPECT_EQ(_ustats(heap_, &s), -1);
    EXPECT_EQ(_udefault(heap_), nullptr);
    EXPECT_EQ(_umalloc(heap_, 10), nullptr);
    EXPECT_EQ(_uheapmin(heap_), -1);
    EXPECT_EQ(_upool(heap_, 1, 100, 0, 0), 1);
    EXPECT_EQ(_uheapchk(heap_), 3);
    EXPECT_EQ(_udestroy(heap_, 1), -1);
    EXPECT_EQ(_uopen(heap_), -1);
    EXPECT_EQ(_uclose(heap_), -1);
    EXPECT_EQ(_mheap(p), nullptr);
    _ufree(p);  // ignored
}

TEST_F(UserHeap, TiledHeapGivesLargeBlocksASegmentOfTheirOwn) {
    log_.unit = 65536;
    ASSERT_NE(make(4096, 1), nullptr);
    void *small = _umalloc(heap_, 1000);
    ASSERT_NE(small, nullptr);
    void *p = _umalloc(heap_, 100000);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(log_.given.size(), 1u);
    // The 32 bytes are the segment's header and the block's header, 16 each.
    EXPECT_EQ(static_cast<char *>(p) - 32, log_.given[0]) << "first block of the new segment";
    EXPECT_EQ(_msize(p), 131072u - 32) << "the slack goes with the block";
    // The block already owns the slack up to this size, so growing into it moves nothing.
    EXPECT_EQ(_urealloc(p, 131072 - 32), p);
    EXPECT_TRUE(accounts_balance(heap_));
    _ufree(p);
    // In a regular heap the segment would wait for _uheapmin; here freeing its only block returns
    // it straight away.
    ASSERT_EQ(log_.released.size(), 1u) << "given back at once";
    EXPECT_EQ(log_.released[0].second, 131072u);
    EXPECT_EQ(heap_->segments->next, nullptr);
    EXPECT_TRUE(accounts_balance(heap_));
    EXPECT_EQ(_uheapchk(heap_), 0);
    _ufree(small);
}

TEST_F(UserHeap, WalkSeesEveryBlockAndCanStop) {
    ASSERT_NE(make(65536, 4, false), nullptr);
    void *a = _umalloc(heap_, 10);
    void *b = _umalloc(heap_, 20);
    void *c = _umalloc(heap_, 30);
    _ufree(b);
    struct Seen { const void *p; std::size_t n; int kind; };
    // The callback is a lambda without captures, as a plain function pointer requires, so what it
    // shares with the test has to be static.
    static std::vector<Seen> seen;
    static int stop_after;
    seen.clear();
    stop_after = 100;
    auto cb = [](const void *p, std::size_t n, int kind, int status, const char *file, std::size_t line) -> int {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(file, nullptr);
        seen.push_back({p, n, kind});
        // A non-zero result stops the walk. The countdown gives one at the first call when it
        // starts at 1, and not at all within four calls when it starts at 100.
        return --stop_after == 0;
    };
    EXPECT_EQ(_uheap_walk(heap_, cb), 0);
    ASSERT_EQ(seen.size(), 4u);
    // Blocks in use come first, in list order with the newest leading, and free blocks follow.
    // Kind 5 marks the former and kind 4 the latter.
    EXPECT_EQ(seen[0].p, c);
    EXPECT_EQ(seen[0].n, 30u);
    EXPECT_EQ(seen[0].kind, 5);
    EXPECT_EQ(seen[1].p, a);
    // A free block is reported by its node address and full length, not by data pointer and
    // requested size: b's 20 bytes show as 48, starting 16 lower.
    EXPECT_EQ(seen[2].p, static_cast<char *>(b) - 16);
    EXPECT_EQ(seen[2].n, 48u);
    EXPECT_EQ(seen[2].kind, 4);
    EXPECT_EQ(seen[3].kind, 4);
    seen.clear();
    stop_after = 1;
    // Stopping early is not an error, so the result is still 0.
    EXPECT_EQ(_uheap_walk(heap_, cb), 0);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(UserHeap, DefaultHeapIsPerThreadAfterTheOverrideGoes) {
    ASSERT_NE(make(65536, 4, false), nullptr);
    HeapRecord *runtime = _runtime_heap();
    ASSERT_NE(runtime, nullptr);
    // Passing null only asks for the current default and changes nothing.
    EXPECT_EQ(_udefault(nullptr), runtime);
    alignas(16) static unsigned char dead[512];
    std::memset(dead, 0, sizeof dead);
    // The zeroed record has no valid magic numbers, so it is refused. The next call still returns
    // the runtime heap, which shows that the default did not change.
    EXPECT_EQ(_udefault(reinterpret_cast<HeapRecord *>(dead)), nullptr);
    EXPECT_EQ(_udefault(heap_), runtime);
    EXPECT_EQ(default_heap_override, nullptr) << "cleared for good";
    void *p = vrx::malloc(40);
    EXPECT_EQ(_mheap(p), heap_);
    vrx::free(p);
    // The default goes back to the runtime heap while heap_ still exists, so later allocations on
    // this thread do not go to the test's heap.
    EXPECT_EQ(_udefault(runtime), heap_);
    p = vrx::malloc(40);
    EXPECT_EQ(_mheap(p), runtime);
    vrx::free(p);
}

}  // namespace
