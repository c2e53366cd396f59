/*
 * Backs the heap tests with memory from the C library and checks a heap's byte counts. SetUp
 * points g_log at the fixture's own log, and the two callbacks, which get no fixture pointer,
 * reach it through that global. Memory a heap gives back is just recorded; TearDown frees it
 * together with the areas from make, so a heap must not be used after that.
 */
#include "heap_fixture.h"

#include <cstring>

#include "heap/thread_cache.h"
#include "test_runtime.h"

namespace heap_test {

MemoryLog *g_log = nullptr;

void *test_get_more(vrx::HeapRecord *, std::size_t *size, int *clean) {
    if (g_log == nullptr || g_log->refuse) return nullptr;
    // Rounds up to whole units: with 65536, a request for 70000 becomes 131072. The heap learns
    // the larger size through *size.
    std::size_t want = (*size + g_log->unit - 1) / g_log->unit * g_log->unit;
    void *memory = std::aligned_alloc(4096, want);
    if (memory == nullptr) return nullptr;
    // The memory is reported as clean below, so it has to be zeroed.
    std::memset(memory, 0, want);
    g_log->given.push_back(memory);
    *size = want;
    *clean = 1;
    return memory;
}

void test_release(vrx::HeapRecord *, void *memory, std::size_t length) {
    if (g_log != nullptr) g_log->released.emplace_back(memory, length);
}

std::uint32_t tree_bytes(const vrx::HeapRecord *heap) {
    std::uint32_t sum = 0;
    std::vector<const vrx::TreeLink *> stack{&heap->root};
    // A block's size is kept in the link leading to it, not in the block. The links must form a
    // tree; a loop would keep this from ending.
    while (!stack.empty()) {
        const vrx::TreeLink *link = stack.back();
        stack.pop_back();
        if (link->addr == nullptr) continue;
        sum += link->size;
        stack.push_back(&link->addr->left);
        stack.push_back(&link->addr->right);
    }
    return sum;
}

::testing::AssertionResult accounts_balance(const vrx::HeapRecord *heap) {
    std::uint32_t tree = tree_bytes(heap);
    if (heap->total_bytes == heap->large_bytes + heap->tile_bytes + tree) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "total " << heap->total_bytes << " != in use " << heap->large_bytes
                                         << " + tiles " << heap->tile_bytes << " + free " << tree;
}

void UserHeap::SetUp() {
    vrx_test::RuntimeUp up;
    g_log = &log_;
    // The tests of the tree's order and of the allocated list look at the
    // engines under the caches; the random sequences turn them back on.
    vrx::heap_caches_on = false;
}

void UserHeap::TearDown() {
    vrx::heap_caches_on = true;
    g_log = nullptr;
    for (void *p : log_.given) std::free(p);
    for (void *p : areas_) std::free(p);
}

vrx::HeapRecord *UserHeap::make(std::size_t size, int type, bool grow) {
    // aligned_alloc wants a multiple of the alignment, so 5000 bytes take 8192; the heap is still
    // told 5000.
    void *area = std::aligned_alloc(4096, (size + 4095) / 4096 * 4096);
    std::memset(area, 0, size);
    areas_.push_back(area);
    heap_ = vrx::_ucreate(area, size, 1, type, grow ? test_get_more : nullptr, grow ? test_release : nullptr);
    return heap_;
}

}  // namespace heap_test
