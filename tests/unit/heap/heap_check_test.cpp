// Heap checking finds each kind of damage: the heap record, listed blocks,
// the pool records and tiles, and the free tree; the callback sees the
// damaged entry with status 2.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "heap_fixture.h"

namespace {

using heap_test::UserHeap;
using namespace vrx;

// One way to break a sound heap. The test builds a new heap for each entry, so nothing has to be
// put back after apply.
struct Damage {
    const char *name;
    // Expected from both the walk and the plain check: 3 when the record's own magic is wrong, 2
    // for the other damage in the table.
    int status;
    // When this runs, blocks[4] and cells[1] are already freed; the other pointers are still in
    // use.
    std::function<void(HeapRecord *, void **blocks, void **cells)> apply;
};

int g_bad_reports;
// Returns 0 even for a damaged entry, so the walk is not stopped from here and a second damaged
// report would be counted too.
int count_bad(const void *, std::size_t, int kind, int status, const char *, std::size_t) {
    if (status == 2) {
        ++g_bad_reports;
        EXPECT_TRUE(kind == 4 || kind == 5);
    }
    return 0;
}

// Takes the left child if there is one, else the right. child_link makes the same choice, so a
// case can compute an address from the node and store it in the link that leads to it. Both need a
// non-null root.
FreeNode *child_node(HeapRecord *h) {
    FreeNode *root = h->root.addr;
    return root->left.addr != nullptr ? root->left.addr : root->right.addr;
}
TreeLink *child_link(HeapRecord *h) {
    FreeNode *root = h->root.addr;
    return root->left.addr != nullptr ? &root->left : &root->right;
}
// A listed block's header is the 16 bytes just before the address the caller holds.
ListedHeader *header(void *p) { return reinterpret_cast<ListedHeader *>(static_cast<char *>(p) - 16); }
// Clearing the low 12 bits gives the start of the 4096-byte page, where the tile's record lies:
// 0x12345 gives 0x12000. The cases use it for the 40-byte cells; the 400-byte cell reaches its
// tile through the pointer stored just before it.
PoolTile *page_of(void *p) { return reinterpret_cast<PoolTile *>(reinterpret_cast<std::uintptr_t>(p) & ~4095u); }

TEST_F(UserHeap, CheckFindsEveryDamagedStructure) {
    const Damage cases[] = {
        {"head magic", 3, [](HeapRecord *h, void **, void **) { h->tail_magic = 0xDEADBEEF; }},
        {"listed block misaligned", 2,
         [](HeapRecord *h, void **b, void **) { header(b[3])->next = reinterpret_cast<ListedHeader *>(reinterpret_cast<char *>(header(b[2])) + 4); }},
        {"listed block outside", 2,
         [](HeapRecord *h, void **b, void **) { header(b[3])->next = reinterpret_cast<ListedHeader *>(0x100000); }},
        {"listed block of another heap", 2, [](HeapRecord *h, void **b, void **) { header(b[1])->heap = nullptr; }},
        {"listed block size", 2, [](HeapRecord *h, void **b, void **) { header(b[1])->size = h->large_bytes + 1; }},
        {"listed block back link", 2, [](HeapRecord *h, void **b, void **) { header(b[1])->prev = nullptr; }},
        {"listed list loop", 2, [](HeapRecord *h, void **b, void **) { header(b[0])->next = header(b[3]); }},
        {"pool alignment", 2, [](HeapRecord *h, void **, void **) { h->pool_align_copy = 4; }},
        {"pool shift", 2, [](HeapRecord *h, void **, void **) { h->pool_shift = 2; }},
        {"pool rounded size", 2, [](HeapRecord *h, void **, void **) { h->pool_max_rounded += 4; }},
        {"class table address", 2, [](HeapRecord *h, void **, void **) { h->class_table = reinterpret_cast<PoolClass *>(reinterpret_cast<char *>(h->class_table) + 4); }},
        {"page region pointer", 2, [](HeapRecord *h, void **, void **) { h->carve_ptr += 16; }},
        {"page region count", 2, [](HeapRecord *h, void **, void **) { h->carve_bytes += 8; }},
        {"page region too large", 2, [](HeapRecord *h, void **, void **) { h->carve_bytes = 65536; }},
        {"page region half set", 2, [](HeapRecord *h, void **, void **) { h->carve_ptr = nullptr; }},
        {"cached page count", 2, [](HeapRecord *h, void **, void **) { h->cached_page_bytes += 4096; }},
        {"cached page link", 2, [](HeapRecord *h, void **, void **) { *static_cast<std::uint32_t *>(h->cached_pages) = 0x100; }},
        {"tile magic", 2, [](HeapRecord *h, void **, void **c) { page_of(c[0])->magic = 0xFEEDC0DE; }},
        {"tile owner", 2, [](HeapRecord *h, void **, void **c) { page_of(c[0])->heap = reinterpret_cast<HeapRecord *>(0x1000); }},
        {"tile class", 2, [](HeapRecord *h, void **, void **c) { page_of(c[0])->cls += 1; }},
        {"tile list link", 2, [](HeapRecord *h, void **, void **c) { page_of(c[0])->prev = page_of(c[0]); }},
        {"tile free cell", 2, [](HeapRecord *h, void **, void **c) { page_of(c[0])->free_cells = static_cast<char *>(c[1]) + 4; }},
        {"tile in-use count", 2, [](HeapRecord *h, void **, void **c) { page_of(c[0])->in_use = 5000; }},
        {"block tile magic", 2, [](HeapRecord *h, void **, void **c) { static_cast<PoolTile **>(c[2])[-1]->magic = 0; }},
        {"free block misaligned", 2, [](HeapRecord *h, void **, void **) { child_link(h)->addr = reinterpret_cast<FreeNode *>(reinterpret_cast<char *>(child_node(h)) + 8); }},
        {"free block outside", 2, [](HeapRecord *h, void **, void **) { child_link(h)->addr = reinterpret_cast<FreeNode *>(0x10000); }},
        {"free block size order", 2, [](HeapRecord *h, void **, void **) { child_link(h)->size = h->root.size + 16; }},
        {"free block address order", 2, [](HeapRecord *h, void **, void **) {
             // Lower addresses belong on the left, so swapping the two links breaks the address
             // order while each child's link still carries its own size.
             FreeNode *root = h->root.addr;
             std::swap(root->left, root->right);
         }},
        {"clean marker", 2, [](HeapRecord *h, void **, void **) { reinterpret_cast<char *>(child_node(h))[16] = 'X'; }},
        {"root size", 2, [](HeapRecord *h, void **, void **) { h->root.size += 8; }},
    };
    for (const Damage &d : cases) {
        SCOPED_TRACE(d.name);
        // Without growth functions the heap has just this one 1 MiB area. The areas of earlier
        // cases stay allocated until TearDown, so a ruined heap is simply left behind.
        HeapRecord *h = make(1 << 20, 4, false);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(_upool(h, 1, 512, 2, 0), 0);
        void *blocks[6];
        for (void *&p : blocks) p = _umalloc(h, 1000);
        // The 40- and 400-byte requests land in pool tiles, while the 1000-byte ones above are
        // listed blocks with a header.
        void *cells[4] = {_umalloc(h, 40), _umalloc(h, 40), _umalloc(h, 400), _umalloc(h, 40)};
        // Gives the tile a free cell, which the free cell case then replaces with a misaligned
        // address.
        _ufree(cells[1]);
        _ufree(blocks[4]);  // a free block on each side of the root
        void *more[40];
        // 40 cells of 200 bytes need 8000 bytes, more than one 4096-byte page can hold, so several
        // tiles come into use.
        for (void *&p : more) p = _umalloc(h, 200);
        for (void *p : more) _ufree(p);  // an empty tile goes to the cached pages
        // The heap must be sound here, or a later status could not be put down to the damage.
        ASSERT_EQ(_uheapchk(h), 0);
        // The cases write through these pointers or change them, so each must be set before apply
        // runs.
        ASSERT_NE(h->cached_pages, nullptr);
        ASSERT_NE(h->carve_ptr, nullptr);
        ASSERT_NE(h->root.addr->left.addr, nullptr);
        d.apply(h, blocks, cells);
        g_bad_reports = 0;
        EXPECT_EQ(_uheap_walk(h, count_bad), d.status);
        // A status 2 walk reports exactly one damaged entry; with status 3 the callback sees none.
        EXPECT_EQ(g_bad_reports, d.status == 2 ? 1 : 0);
        // The damage is still in place after the walk, so the check without a callback must reach
        // the same status.
        EXPECT_EQ(_uheapchk(h), d.status);
        EXPECT_EQ(h->lock.count, -1) << "both locks released";
    }
}

// A block of 0x55 bytes and a null handle both give status 3, the same as a heap whose magic was
// overwritten.
TEST(HeapCheck, RefusesAHandleThatIsNotAHeap) {
    alignas(16) static unsigned char junk[512];
    std::memset(junk, 0x55, sizeof junk);
    EXPECT_EQ(_uheapchk(reinterpret_cast<HeapRecord *>(junk)), 3);
    EXPECT_EQ(_uheapchk(nullptr), 3);
}

}  // namespace
