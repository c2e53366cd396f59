// Test fixtures for the heap: a user heap in memory the test owns, with a
// get-more function that hands out further memory and a release function
// that records what comes back; and an accounting check that every byte of
// a heap is in exactly one place.
#ifndef VRX_TESTS_HEAP_FIXTURE_H
#define VRX_TESTS_HEAP_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "heap/heap_internal.h"

namespace heap_test {

// Memory areas handed to heaps by the tests, and what came back.
struct MemoryLog {
    std::vector<void *> given;
    std::vector<std::pair<void *, std::size_t>> released;
    std::uint32_t unit = 65536;  // get-more rounds up to this
    bool refuse = false;
};
extern MemoryLog *g_log;

void *test_get_more(vrx::HeapRecord *heap, std::size_t *size, int *clean);
void test_release(vrx::HeapRecord *heap, void *memory, std::size_t length);

// Bytes in the free tree, walking the links directly.
std::uint32_t tree_bytes(const vrx::HeapRecord *heap);

// total == large bytes in use + tile bytes + free tree bytes.
::testing::AssertionResult accounts_balance(const vrx::HeapRecord *heap);

class UserHeap : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    vrx::HeapRecord *make(std::size_t size, int type = vrx::kHeapTypeRegular, bool grow = true);

    MemoryLog log_;
    std::vector<void *> areas_;
    vrx::HeapRecord *heap_ = nullptr;
};

}  // namespace heap_test

#endif
