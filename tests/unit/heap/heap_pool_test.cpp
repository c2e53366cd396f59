// Pools: size classes, page tiles and block tiles, back pointers, empty
// tiles, reconfiguration with cells still in use, and the byte accounting
// shared with the large allocator.
#include <gtest/gtest.h>

#include <cstring>

#include "heap_fixture.h"

namespace {

using heap_test::accounts_balance;
using heap_test::UserHeap;
using namespace vrx;

PoolTile *page_of(void *p) { return reinterpret_cast<PoolTile *>(reinterpret_cast<std::uintptr_t>(p) & ~4095u); }

TEST_F(UserHeap, PoolClassesFollowTheAlignment) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    struct Case { int flags; std::uint32_t align, shift, size, cell; };
    const Case cases[] = {
        {0, 8, 3, 13, 16}, {0, 8, 3, 100, 104}, {0, 8, 3, 256, 256}, {0, 8, 3, 257, 272},
        {4, 4, 2, 13, 16}, {4, 4, 2, 1, 4},      {16, 16, 4, 17, 32}, {16, 16, 4, 300, 320},
        {20, 4, 2, 5, 8},  // 4 wins over 16
    };
    for (const Case &c : cases) {
        ASSERT_EQ(_upool(heap_, 1, 1024, 0, c.flags), 0);
        EXPECT_EQ(heap_->pool_align, c.align);
        EXPECT_EQ(heap_->pool_align_copy, c.align);
        EXPECT_EQ(heap_->pool_shift, c.shift);
        void *p = _umalloc(heap_, c.size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % c.align, 0u);
        EXPECT_EQ(_msize(p), c.size <= 256 ? c.cell : c.cell - c.align) << c.size << " flags " << c.flags;
        EXPECT_EQ(heap_->pool_bytes, c.cell);
        EXPECT_EQ(_mheap(p), heap_);
        EXPECT_EQ(_uheapchk(heap_), 0);
        _ufree(p);
        EXPECT_EQ(heap_->pool_bytes, 0u);
        EXPECT_TRUE(accounts_balance(heap_));
    }
}

TEST_F(UserHeap, CellsOfOneClassShareAPageTile) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 256, 0, 0), 0);
    EXPECT_EQ(heap_->pool_base, 8u);
    EXPECT_EQ(heap_->pool_max_rounded, 256u);
    void *cells[32];
    for (void *&p : cells) p = _umalloc(heap_, 100);
    PoolTile *tile = page_of(cells[0]);
    EXPECT_EQ(tile->magic, 0xFEEDF00Du);
    EXPECT_EQ(tile->heap, heap_);
    EXPECT_EQ(tile->cell_count, 39u) << "4064 bytes after the tile header";
    EXPECT_EQ(tile->cls, 12u) << "104-byte cells: the thirteenth class of 8-byte steps from 8";
    EXPECT_EQ(tile->in_use, 32u);
    for (void *p : cells) EXPECT_EQ(page_of(p), tile);
    EXPECT_TRUE(heap_->tile_bytes == 65536u || heap_->tile_bytes == 61440u) << heap_->tile_bytes;
    EXPECT_TRUE(accounts_balance(heap_));
    for (void *p : cells) _ufree(p);
    EXPECT_EQ(tile->magic, 0xFEEDF00Du) << "the only tile of its class stays";
    EXPECT_EQ(tile->in_use, 0u);
    EXPECT_EQ(_umalloc(heap_, 100), cells[31]) << "last freed, first reused";
    EXPECT_EQ(_uheapchk(heap_), 0);
    HeapStats s;
    ASSERT_EQ(_ustats(heap_, &s), 0);
    EXPECT_EQ(s._pool_allocations, 33u);
    EXPECT_EQ(s._pool_frees, 32u);
    EXPECT_EQ(s._pool_used, 104u);
    EXPECT_EQ(s._pool_alignment, 8u);
    EXPECT_EQ(s._pool_min, 1u);
    EXPECT_EQ(s._pool_max, 256u);
    EXPECT_EQ(s._used, 104u + heap_->large_bytes);
}

TEST_F(UserHeap, FullTilesMoveAndEmptyTilesGoToTheCache) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 256, 0, 0), 0);
    const int per_tile = 4064 / 256;
    std::vector<void *> cells;
    for (int i = 0; i < per_tile * 2 + 1; ++i) cells.push_back(_umalloc(heap_, 256));
    PoolClass &pc = heap_->class_table[31];  // 256-byte cells, the last class
    ASSERT_NE(pc.full, nullptr);
    EXPECT_NE(pc.full->next, nullptr) << "two full tiles";
    EXPECT_EQ(pc.current, page_of(cells.back()));
    // Emptying a full tile that is not alone sends it to the cached pages.
    PoolTile *first = page_of(cells[0]);
    for (int i = 0; i < per_tile; ++i) _ufree(cells[i]);
    EXPECT_EQ(heap_->cached_pages, first);
    EXPECT_EQ(heap_->cached_page_bytes, 4096u);
    EXPECT_EQ(_uheapchk(heap_), 0);
    EXPECT_TRUE(accounts_balance(heap_));
    // _uheapmin hands cached pages, the page region and empty tiles back.
    for (std::size_t i = per_tile; i < cells.size(); ++i) _ufree(cells[i]);
    EXPECT_EQ(_uheapmin(heap_), 0);
    EXPECT_EQ(heap_->tile_bytes, 0u);
    EXPECT_EQ(heap_->cached_pages, nullptr);
    EXPECT_EQ(heap_->carve_ptr, nullptr);
    EXPECT_TRUE(accounts_balance(heap_));
    EXPECT_EQ(heap_->large_bytes, 400u) << "only the class table is left: 32 classes of 12 bytes, header 8, rounded to 16";
    EXPECT_EQ(_uheapchk(heap_), 0);
}

TEST_F(UserHeap, KeepEmptyTilesStaysWithTheClass) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 256, 0, 1), 0);
    EXPECT_EQ(heap_->keep_empty, 1);
    std::vector<void *> cells;
    for (int i = 0; i < 40; ++i) cells.push_back(_umalloc(heap_, 200));
    const std::uint32_t tiles = heap_->tile_bytes;
    for (void *p : cells) _ufree(p);
    EXPECT_EQ(heap_->cached_pages, nullptr);
    const std::uint32_t region = heap_->carve_bytes;
    EXPECT_NE(region, 0u);
    EXPECT_EQ(_uheapmin(heap_), 0);
    EXPECT_EQ(heap_->tile_bytes, tiles) << "nothing of the pools goes back";
    EXPECT_EQ(heap_->carve_bytes, region) << "the page region stays";
    EXPECT_EQ(page_of(cells[0])->magic, 0xFEEDF00Du) << "the tiles stayed";
    EXPECT_TRUE(accounts_balance(heap_));
}

TEST_F(UserHeap, BlockTilesUseBackPointers) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 257, 2000, 4, 0), 0);
    void *cells[9];
    for (void *&p : cells) p = _umalloc(heap_, 1000);
    auto *tile = static_cast<PoolTile **>(cells[0])[-1];
    EXPECT_EQ(tile->magic, 0xFEEDC0DEu);
    EXPECT_EQ(tile->cell_count, 4);
    EXPECT_EQ(_msize(cells[0]), 1000u) << "cell 1008 less the back-pointer area";
    EXPECT_EQ(heap_->tile_bytes, 3u * (((1008 * 4 + 24) + 23) & ~15u));
    EXPECT_TRUE(accounts_balance(heap_));
    EXPECT_EQ(_uheapchk(heap_), 0);
    void *p = cells[1];
    _ufree(p);
    EXPECT_EQ(static_cast<void **>(p)[-1], nullptr) << "back pointer cleared";
    for (void *c : cells)
        if (c != p) _ufree(c);
    EXPECT_TRUE(accounts_balance(heap_));
    EXPECT_EQ(_uheapchk(heap_), 0);
}

TEST_F(UserHeap, CallocOfACellClearsTheCell) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 512, 0, 0), 0);
    for (std::uint32_t n : {24u, 300u}) {
        auto *p = static_cast<unsigned char *>(_umalloc(heap_, n));
        std::memset(p, 0xEE, _msize(p));
        _ufree(p);
        auto *q = static_cast<unsigned char *>(_ucalloc(heap_, 1, n));
        ASSERT_EQ(q, p);
        for (std::size_t i = 0; i < _msize(q); ++i) ASSERT_EQ(q[i], 0) << n << " byte " << i;
        _ufree(q);
    }
}

TEST_F(UserHeap, ReallocOfACellMovesToTheLargeAllocator) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 256, 0, 0), 0);
    auto *p = static_cast<char *>(_umalloc(heap_, 13));
    std::memcpy(p, "0123456789abc", 13);
    EXPECT_EQ(_urealloc(p, 16), p) << "same cell size";
    auto *q = static_cast<char *>(_urealloc(p, 20));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(tile_of(q), nullptr);
    EXPECT_EQ(std::memcmp(q, "0123456789abc", 13), 0);
    EXPECT_EQ(_msize(q), 20u);
    EXPECT_EQ(heap_->pool_bytes, 0u);
    EXPECT_EQ(_urealloc(q, 0), nullptr);
    EXPECT_TRUE(accounts_balance(heap_));
}

TEST_F(UserHeap, UpoolRefusesBadLimitsAndKeepsThePools) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 8, 128, 0, 0), 0);
    PoolClass *table = heap_->class_table;
    EXPECT_EQ(_upool(heap_, 100, 50, 0, 0), 1);
    EXPECT_EQ(heap_->class_table, table) << "left as they were";
    EXPECT_EQ(heap_->pool_max, 128u);
    // A maximum near 2^32 must not wrap into a tiny class table.
    EXPECT_EQ(_upool(heap_, 1, 0xFFFFFFFFu, 0, 0), 1);
    EXPECT_EQ(_upool(heap_, 1, 0xFFFFFFF9u, 0, 0), 1);
    EXPECT_EQ(heap_->pool_max, 0u);
    EXPECT_EQ(_upool(heap_, 1, 100, 0xFFFF, 0), 1);
    EXPECT_EQ(_upool(heap_, 1, 100, 0xFFFE, 0), 0);
    EXPECT_EQ(_uheapchk(heap_), 0);
    EXPECT_TRUE(accounts_balance(heap_));
}

TEST_F(UserHeap, PoolsOffWithCellsInUseKeepTheCellsUsable) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 1024, 0, 0), 0);
    void *small = _umalloc(heap_, 40);
    void *large = _umalloc(heap_, 600);
    const std::size_t small_size = _msize(small), large_size = _msize(large);
    ASSERT_EQ(_upool(heap_, 0, 0, 0, 0), 0);
    EXPECT_EQ(heap_->class_table, nullptr);
    EXPECT_EQ(heap_->tile_bytes, 0u);
    EXPECT_TRUE(accounts_balance(heap_));
    // New pools with other classes: the old cells must not index them.
    ASSERT_EQ(_upool(heap_, 100, 200, 0, 16), 0);
    EXPECT_EQ(_msize(small), small_size);
    EXPECT_EQ(_msize(large), large_size);
    EXPECT_EQ(_mheap(small), heap_);
    void *fresh = _umalloc(heap_, 150);
    _ufree(small);
    _ufree(large);
    _ufree(fresh);
    EXPECT_EQ(_uheapchk(heap_), 0);
    EXPECT_TRUE(accounts_balance(heap_));
    EXPECT_EQ(_upool(heap_, 0, 0, 0, 0), 0);
    EXPECT_EQ(_uheapmin(heap_), 0);
    EXPECT_EQ(heap_->large_bytes, 0u) << "every tile went back";
}

TEST_F(UserHeap, TheTileMagicInProgramDataIsNotATile) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 64, 0, 0), 0);
    auto *big = static_cast<unsigned char *>(_umalloc(heap_, 20000));
    // A page start inside the big block gets the page tile magic, and a
    // block whose caller address lies in that page is then asked about.
    auto page = (reinterpret_cast<std::uintptr_t>(big) + 4095) & ~4095u;
    auto *words = reinterpret_cast<std::uint32_t *>(page);
    words[0] = 0xFEEDF00Du;
    words[1] = 0x12345670;  // not a heap
    void *inside = reinterpret_cast<void *>(page + 48);
    EXPECT_EQ(tile_of(inside), nullptr);
    words[1] = reinterpret_cast<std::uint32_t>(heap_);  // names the heap, but no class of it
    words[5] = 0xFFF00000u;                            // count and class
    EXPECT_EQ(tile_of(inside), nullptr);
    EXPECT_EQ(_msize(big), 20000u);
    _ufree(big);
    EXPECT_EQ(heap_->large_bytes, 112u) << "the class table: 8 classes of 12 bytes, header 8, rounded to 16";
    EXPECT_EQ(_uheapchk(heap_), 0);
}

TEST_F(UserHeap, LargeRequestsTakeCachedPagesBack) {
    ASSERT_NE(make(128 * 1024, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 256, 0, 0), 0);
    std::vector<void *> cells;
    for (int i = 0; i < 39 * 10; ++i) cells.push_back(_umalloc(heap_, 100));
    for (void *p : cells) ASSERT_NE(p, nullptr);
    for (void *p : cells) _ufree(p);
    const std::uint32_t cached = heap_->cached_page_bytes;
    EXPECT_EQ(cached, 9u * 4096);
    EXPECT_GT(heap_->carve_bytes, 0u);
    // More than the root holds: the region and the cached pages go back first.
    void *big = _umalloc(heap_, heap_->root.size + heap_->carve_bytes + 2 * 4096);
    EXPECT_EQ(heap_->carve_bytes, 0u);
    EXPECT_LT(heap_->cached_page_bytes, cached);
    if (big != nullptr) _ufree(big);
    EXPECT_TRUE(accounts_balance(heap_));
    EXPECT_EQ(_uheapchk(heap_), 0);
}

}  // namespace

// A second free of a cell leaves the heap as after the first, whatever the
// state of its tile: in the middle of a tile, the only cell of a tile (whose
// free empties it), a cell of a full tile, a 4-byte cell (no room for the
// free marker), a block-tile cell, and a cell of a tile left over from
// torn-down pools.
TEST_F(UserHeap, ASecondFreeOfACellChangesNothing) {
    struct Case {
        const char *what;
        int flags;
        std::uint32_t size;
        int before, after;  // cells allocated before and after the one freed twice
        bool tear_down;     // pools reconfigured between the two frees
    } cases[] = {
        {"middle of a tile", 0, 24, 3, 3, false},
        {"only cell of its tile", 0, 24, 0, 0, false},
        {"cell of a full tile", 0, 256, 0, 4064 / 256 - 1, false},
        {"4-byte cell", 4, 4, 2, 2, false},
        {"block-tile cell", 0, 300, 1, 1, false},
        {"left-over tile", 0, 40, 2, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(make(1 << 20, 4, false), nullptr);
        ASSERT_EQ(_upool(heap_, 1, 512, 0, c.flags), 0);
        std::vector<void *> others;
        for (int i = 0; i < c.before; ++i) others.push_back(_umalloc(heap_, c.size));
        void *twice = _umalloc(heap_, c.size);
        for (int i = 0; i < c.after; ++i) others.push_back(_umalloc(heap_, c.size));
        ASSERT_NE(twice, nullptr);
        _ufree(twice);
        if (c.tear_down) {
            ASSERT_EQ(_upool(heap_, 1, 128, 0, 0), 0);
        }
        HeapStats first;
        ASSERT_EQ(_ustats(heap_, &first), 0);
        const std::uint32_t tiles = heap_->tile_bytes, large = heap_->large_bytes;
        _ufree(twice);
        HeapStats second;
        ASSERT_EQ(_ustats(heap_, &second), 0);
        EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
        EXPECT_EQ(heap_->tile_bytes, tiles);
        EXPECT_EQ(heap_->large_bytes, large);
        EXPECT_EQ(_uheapchk(heap_), 0);
        EXPECT_TRUE(accounts_balance(heap_));
        void *a = _umalloc(heap_, c.size), *b = _umalloc(heap_, c.size);
        EXPECT_NE(a, b);
        for (void *o : others) EXPECT_TRUE(a != o && b != o);
        _ufree(a);
        _ufree(b);
        for (void *o : others) _ufree(o);
        EXPECT_EQ(_uheapchk(heap_), 0);
    }
}

// Data of a live cell that reads as a link of the free list (here: the end
// of the list) costs a look at the tile's free list, and the free goes
// through.
TEST_F(UserHeap, ACellThatLooksFreeIsStillFreed) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 256, 0, 0), 0);
    void *keep = _umalloc(heap_, 16);
    auto *p = static_cast<std::uint32_t *>(_umalloc(heap_, 16));
    p[0] = reinterpret_cast<std::uint32_t>(p) ^ kFreeCellKey;
    _ufree(p);
    EXPECT_EQ(heap_->pool_bytes, 16u);
    EXPECT_EQ(_umalloc(heap_, 16), p) << "the cell went back to its tile";
    _ufree(keep);
}

// An address inside a cell, on the pool alignment but not at the cell's
// start, is not a cell: freeing it changes nothing, and no later allocation
// overlaps a cell in use.
TEST_F(UserHeap, AnAddressInsideACellIsNotFreed) {
    struct Case {
        int flags;
        std::uint32_t size;   // request
        std::uint32_t inset;  // bytes past the cell's start
    } cases[] = {{0, 24, 8}, {0, 24, 16}, {0, 100, 56}, {4, 12, 4}, {16, 48, 32}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_NE(make(1 << 20, 4, false), nullptr);
        ASSERT_EQ(_upool(heap_, 1, 256, 0, c.flags), 0);
        std::vector<void *> cells;
        for (int i = 0; i < 4; ++i) cells.push_back(_umalloc(heap_, c.size));
        HeapStats before;
        ASSERT_EQ(_ustats(heap_, &before), 0);
        _ufree(static_cast<char *>(cells[1]) + c.inset);
        HeapStats after;
        ASSERT_EQ(_ustats(heap_, &after), 0);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
        EXPECT_EQ(_uheapchk(heap_), 0);
        const std::uint32_t cell = static_cast<std::uint32_t>(_msize(cells[0]));
        for (int i = 0; i < 8; ++i) {
            auto *p = static_cast<char *>(_umalloc(heap_, c.size));
            for (void *q : cells) EXPECT_TRUE(p + cell <= static_cast<char *>(q) || p >= static_cast<char *>(q) + cell);
            cells.push_back(p);
        }
        for (void *q : cells) _ufree(q);
        EXPECT_EQ(heap_->pool_bytes, 0u);
    }
}

// A cell of a tile that was never handed out is not freed: the fresh part
// of a tile hands it out once, later.
TEST_F(UserHeap, ACellNeverHandedOutIsNotFreed) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 256, 0, 0), 0);
    auto *a = static_cast<char *>(_umalloc(heap_, 24));
    auto *b = static_cast<char *>(_umalloc(heap_, 24));
    ASSERT_EQ(b, a + 24) << "cells are handed out in address order from the fresh part";
    HeapStats before;
    ASSERT_EQ(_ustats(heap_, &before), 0);
    _ufree(b + 24);
    _ufree(b + 48);
    HeapStats after;
    ASSERT_EQ(_ustats(heap_, &after), 0);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(page_of(a)->in_use, 2u);
    void *c = _umalloc(heap_, 24), *d = _umalloc(heap_, 24), *e = _umalloc(heap_, 24);
    EXPECT_TRUE(c != d && d != e && c != e);
    EXPECT_EQ(_uheapchk(heap_), 0);
    for (void *p : {static_cast<void *>(a), static_cast<void *>(b), c, d, e}) _ufree(p);
    EXPECT_EQ(heap_->pool_bytes, 0u);
}

// The divide-free multiple test of cell offsets agrees with the remainder
// for every cell size, over a page of offsets and at the top of the range.
TEST(CellDivisor, AgreesWithTheRemainder) {
    for (std::uint32_t d = 1; d <= 256; ++d) {
        for (std::uint32_t n = 0; n <= 8192; ++n) ASSERT_EQ(is_cell_multiple(n, d), n % d == 0) << n << " / " << d;
        for (std::uint32_t n = 0xFFFFFFFFu - 600; n != 0; ++n) ASSERT_EQ(is_cell_multiple(n, d), n % d == 0) << n << " / " << d;
    }
}

// Data that holds a block tile's address just before an address is not a
// back pointer unless the address is one of that tile's cells: freeing
// there changes nothing.
TEST_F(UserHeap, ABlockTileAddressInDataIsNotABackPointer) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 1024, 0, 0), 0);
    void *cell = _umalloc(heap_, 300);
    PoolTile *tile = tile_of(cell);
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->magic, 0xFEEDC0DEu);
    auto *big = static_cast<std::uint32_t *>(_umalloc(heap_, 4000));
    std::uint32_t *at = big + 16;
    at[-1] = reinterpret_cast<std::uint32_t>(tile);
    EXPECT_EQ(tile_of(at), nullptr);
    HeapStats before;
    ASSERT_EQ(_ustats(heap_, &before), 0);
    _ufree(at);
    HeapStats after;
    ASSERT_EQ(_ustats(heap_, &after), 0);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(tile->in_use, 1u);
    // Inside the tile but off a cell's start.
    static_cast<std::uint32_t *>(cell)[0] = reinterpret_cast<std::uint32_t>(tile);
    EXPECT_EQ(tile_of(static_cast<char *>(cell) + 4), nullptr);
    EXPECT_EQ(_uheapchk(heap_), 0);
    _ufree(cell);
    _ufree(big);
}

// A heap that ended without _udestroy stays on the list of known heaps; a
// block tile made later where its record was is still found as a tile.
TEST_F(UserHeap, ATileWhereAnEndedHeapWasIsATile) {
    ASSERT_NE(make(65536, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 1024, 0, 0), 0);
    // Use up the heap's own segment, so that the next tile comes from the
    // memory added below.
    while (heap_->root.size > 64) ASSERT_NE(_umalloc(heap_, heap_->root.size - 48), nullptr);
    auto *added = static_cast<char *>(std::aligned_alloc(4096, 16384));
    areas_.push_back(added);
    HeapRecord *ended = _ucreate(added + 16, 4096, 0, 4, nullptr, nullptr);
    ASSERT_EQ(reinterpret_cast<char *>(ended), added + 16);
    ASSERT_EQ(_uaddmem(heap_, added, 16384, 0), heap_) << "the ended heap's memory is given to another heap";
    void *cell = _umalloc(heap_, 300);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(static_cast<PoolTile **>(cell)[-1], reinterpret_cast<PoolTile *>(ended)) << "the tile lies where the record was";
    EXPECT_NE(tile_of(cell), nullptr);
    EXPECT_EQ(_msize(cell), 304u) << "a 312-byte cell less its back-pointer area";
    void *zeroed = _ucalloc(heap_, 1, 300);
    EXPECT_NE(zeroed, nullptr);
    const std::uint32_t in_use = heap_->pool_bytes;
    _ufree(cell);
    EXPECT_LT(heap_->pool_bytes, in_use);
    EXPECT_EQ(_uheapchk(heap_), 0);
}

// A tile left over from torn-down pools keeps no fresh part: a free of one
// of its cells never handed out changes nothing, and the tile goes back to
// the tree only when its last cell in use is freed.
TEST_F(UserHeap, ALeftOverTileRefusesACellNeverHandedOut) {
    ASSERT_NE(make(1 << 20, 4, false), nullptr);
    ASSERT_EQ(_upool(heap_, 1, 256, 0, 0), 0);
    auto *cell = static_cast<char *>(_umalloc(heap_, 32));
    PoolTile *tile = page_of(cell);
    ASSERT_EQ(_upool(heap_, 1, 128, 0, 0), 0) << "pools torn down with the cell in use";
    ASSERT_EQ(tile->cls, 0xFFFFu);
    const std::uint32_t in_use = heap_->large_bytes;
    _ufree(cell + 32);
    _ufree(cell + 64);
    EXPECT_EQ(tile->in_use, 1u);
    EXPECT_EQ(tile->magic, 0xFEEDF00Du);
    EXPECT_EQ(heap_->large_bytes, in_use);
    _ufree(cell);
    EXPECT_EQ(heap_->large_bytes, in_use - 4096) << "the tile's page went back to the tree";
    EXPECT_EQ(_uheapchk(heap_), 0);
}
