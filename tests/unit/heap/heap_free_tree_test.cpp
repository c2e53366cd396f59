// The free tree against a model of the free address ranges: frees in orders
// that join a block with neither, one or both neighbours (and make the joined
// block climb above links that are no larger), each allocation checked to be
// the lowest-addressed fit, and insertions that overlap a free block refused
// with the tree and the refused memory left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "heap_fixture.h"

namespace {

using heap_test::accounts_balance;
using heap_test::UserHeap;
using namespace vrx;

using Ranges = std::map<std::uint32_t, std::uint32_t>;  // start -> length

inline std::uint32_t addr(const void *p) { return reinterpret_cast<std::uint32_t>(p); }

// In-order walk of the tree, checking the size order on the way.
::testing::AssertionResult tree_ranges(const TreeLink &link, std::uint32_t limit, Ranges *out) {
    if (link.addr == nullptr) return ::testing::AssertionSuccess();
    if (link.size > limit) return ::testing::AssertionFailure() << "link of " << link.size << " below " << limit;
    auto left = tree_ranges(link.addr->left, link.size, out);
    if (!left) return left;
    (*out)[addr(link.addr)] = link.size;
    return tree_ranges(link.addr->right, link.size, out);
}

::testing::AssertionResult tree_matches(const HeapRecord *heap, const Ranges &model) {
    Ranges seen;
    auto shape = tree_ranges(heap->root, 0xFFFFFFFFu, &seen);
    if (!shape) return shape;
    if (seen == model) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "tree {";
    for (auto &[s, n] : seen) failure << " " << std::hex << s << "+" << std::dec << n;
    failure << " } model {";
    for (auto &[s, n] : model) failure << " " << std::hex << s << "+" << std::dec << n;
    return failure << " }";
}

void model_free(Ranges &model, std::uint32_t start, std::uint32_t length) {
    auto next = model.lower_bound(start);
    if (next != model.end() && next->first == start + length) {
        length += next->second;
        next = model.erase(next);
    }
    if (next != model.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second == start) {
            prev->second += length;
            return;
        }
    }
    model[start] = length;
}

// The lowest-addressed range that fits, as the allocation must find it.
std::uint32_t model_alloc(Ranges &model, std::uint32_t length) {
    for (auto it = model.begin(); it != model.end(); ++it) {
        if (it->second < length) continue;
        std::uint32_t start = it->first, rest = it->second - length;
        model.erase(it);
        if (rest != 0) model[start + length] = rest;
        return start;
    }
    return 0;
}

class FreeTree : public UserHeap {
protected:
    void SetUp() override {
        UserHeap::SetUp();
        ASSERT_NE(make(256 * 1024, kHeapTypeRegular, false), nullptr);
        tree_ranges(heap_->root, 0xFFFFFFFFu, &model_);
    }

    void *alloc(std::uint32_t size) {
        std::uint32_t expected = model_alloc(model_, listed_length(size));
        void *p = _umalloc(heap_, size);
        EXPECT_NE(expected, 0u);
        EXPECT_EQ(addr(p), expected + 16) << "not the lowest-addressed fit for " << size;
        return p;
    }

    void release(void *p) {
        model_free(model_, addr(p) - 16, listed_length(static_cast<std::uint32_t>(_msize(p))));
        _ufree(p);
    }

    void expect_sound() {
        EXPECT_EQ(_uheapchk(heap_), 0);
        EXPECT_TRUE(accounts_balance(heap_));
        EXPECT_TRUE(tree_matches(heap_, model_));
    }

    Ranges model_;
};

// Sizes that vary so that joined blocks outgrow their parents now and then.
std::uint32_t size_of(int i) { return 16 + static_cast<std::uint32_t>((i * 37) % 11) * 48 + (i % 3 == 0 ? 1500 : 0); }

TEST_F(FreeTree, EveryFreeOrderJoinsAndKeepsFirstFit) {
    constexpr int kBlocks = 96;
    struct Order { const char *name; std::vector<int> indices; };
    std::vector<Order> orders;
    std::vector<int> up(kBlocks);
    for (int i = 0; i < kBlocks; ++i) up[i] = i;
    orders.push_back({"ascending", up});
    orders.push_back({"descending", std::vector<int>(up.rbegin(), up.rend())});
    std::vector<int> evens_then_odds;
    for (int i = 0; i < kBlocks; i += 2) evens_then_odds.push_back(i);
    for (int i = 1; i < kBlocks; i += 2) evens_then_odds.push_back(i);
    orders.push_back({"evens then odds", evens_then_odds});
    std::vector<int> middle_out;
    for (int d = 0; d < kBlocks / 2; ++d) {
        middle_out.push_back(kBlocks / 2 - 1 - d);
        middle_out.push_back(kBlocks / 2 + d);
    }
    orders.push_back({"middle out", middle_out});
    for (unsigned seed : {1u, 2u, 3u}) {
        std::vector<int> shuffled = up;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(seed));
        orders.push_back({"shuffled", shuffled});
    }
    for (const Order &order : orders) {
        SCOPED_TRACE(order.name);
        std::vector<void *> blocks(kBlocks);
        for (int i = 0; i < kBlocks; ++i) blocks[i] = alloc(size_of(i));
        expect_sound();
        for (int k = 0; k < kBlocks && !HasFailure(); ++k) {
            release(blocks[order.indices[k]]);
            expect_sound();
            // Every so often a hole is reused at once, first fit.
            if (k % 7 == 3) {
                void *again = alloc(24);
                expect_sound();
                release(again);
                expect_sound();
            }
        }
        // Everything joined back into the one free block of the segment.
        EXPECT_EQ(model_.size(), 1u);
        EXPECT_EQ(heap_->root.addr != nullptr ? heap_->root.addr->left.addr : nullptr, nullptr);
        EXPECT_EQ(heap_->root.addr != nullptr ? heap_->root.addr->right.addr : nullptr, nullptr);
    }
}

TEST_F(FreeTree, LongRandomRunMatchesTheModel) {
    std::mt19937 rng(7);
    std::vector<void *> live;
    for (int step = 0; step < 6000 && !HasFailure(); ++step) {
        if (!live.empty() && (live.size() > 200 || rng() % 2 == 0)) {
            std::size_t k = rng() % live.size();
            release(live[k]);
            live[k] = live.back();
            live.pop_back();
        } else {
            live.push_back(alloc(1 + rng() % 400));
        }
        if (step % 16 == 0) expect_sound();
    }
    for (void *p : live) release(p);
    expect_sound();
}

// A block that overlaps a free block is refused before anything changes:
// the tree, and the 16 bytes at the refused address that a placed block
// would have taken for its links.
TEST_F(FreeTree, OverlappingInsertionChangesNothing) {
    std::vector<void *> blocks;
    for (int i = 0; i < 12; ++i) blocks.push_back(alloc(200));
    release(blocks[3]);  // a free block of 224 bytes between used ones
    release(blocks[8]);
    expect_sound();
    char *free_block = static_cast<char *>(blocks[3]) - 16;
    struct Case { const char *what; char *start; std::uint32_t length; };
    const Case cases[] = {
        {"inside a free block", free_block + 64, 32},
        {"the free block itself", free_block, 224},
        {"ending inside a free block", free_block - 32, 64},
        {"starting inside a free block", free_block + 208, 64},
        {"covering a free block", free_block - 16, 256},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        unsigned char before[16];
        std::memcpy(before, c.start, 16);
        TreeLink root = heap_->root;
        EXPECT_FALSE(tree_insert(heap_, c.start, c.length));
        EXPECT_EQ(std::memcmp(before, c.start, 16), 0);
        EXPECT_EQ(heap_->root.addr, root.addr);
        EXPECT_EQ(heap_->root.size, root.size);
        expect_sound();
    }
    for (void *p : blocks)
        if (p != blocks[3] && p != blocks[8]) release(p);
    expect_sound();
}

}  // namespace
