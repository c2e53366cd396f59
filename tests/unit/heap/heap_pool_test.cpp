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
    EXPECT_EQ(tile->cell_count, 4064 / 104);
    EXPECT_EQ(tile->cls, (104 - 8) / 8);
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
    PoolClass &pc = heap_->class_table[(256 - 8) / 8];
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
    EXPECT_EQ(heap_->large_bytes, ((((heap_->pool_max_rounded - heap_->pool_base) / 8 + 1) * 12 + 23) & ~15u))
        << "only the class table is left";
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
    EXPECT_EQ(_uheapmin(heap_), 0);
    EXPECT_LT(heap_->tile_bytes, tiles) << "the page region went back";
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
    EXPECT_EQ(heap_->large_bytes, ((((heap_->pool_max_rounded - heap_->pool_base) / 8 + 1) * 12 + 23) & ~15u));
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
