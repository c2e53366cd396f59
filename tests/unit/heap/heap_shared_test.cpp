// A shared heap: created in shared memory by one process, opened by a child
// made by fork; each sees the other's blocks, and the shared lock keeps
// both processes' allocations apart.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <vrxplat/vrxplat.h>

#include "heap_fixture.h"
#include "test_runtime.h"

namespace {

using heap_test::accounts_balance;
using namespace vrx;

struct Mailbox {
    void *from_parent;
    void *from_child[64];
    volatile int child_done;
};

TEST(SharedHeap, TwoProcessesSeeEachOthersBlocks) {
    vrx_test::RuntimeUp up;
    void *memory = nullptr;
    const std::uint32_t size = 1 << 20;
    ASSERT_EQ(DosAllocSharedMem(&memory, nullptr, size, PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE), 0u);
    HeapRecord *heap = _ucreate(memory, size, 1, kHeapTypeRegular | kHeapTypeShared, nullptr, nullptr);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->shared, 1);
    EXPECT_EQ(heap->lock.shared, 1u);
    ASSERT_EQ(_upool(heap, 1, 128, 0, 0), 0);
    auto *box = static_cast<Mailbox *>(_ucalloc(heap, 1, sizeof(Mailbox)));
    ASSERT_NE(box, nullptr);
    char *text = static_cast<char *>(_umalloc(heap, 64));
    std::strcpy(text, "written by the parent");
    box->from_parent = text;

    pid_t child = fork();
    if (child == 0) {
        // The child opens the heap before its first use.
        int rc = DosGetSharedMem(memory, PLAT_PAG_READ | PLAT_PAG_WRITE) == 0 && _uopen(heap) == 0 ? 0 : 10;
        if (rc == 0 && std::strcmp(static_cast<char *>(box->from_parent), "written by the parent") != 0) rc = 11;
        for (int i = 0; rc == 0 && i < 64; ++i) {
            char *p = static_cast<char *>(_umalloc(heap, i % 2 ? 40 : 400));
            if (p == nullptr) rc = 12;
            else std::strcpy(p, "from the child");
            box->from_child[i] = p;
            for (int j = 0; rc == 0 && j < 200; ++j) _ufree(_umalloc(heap, 24 + j));
        }
        _ufree(box->from_parent);  // a parent's block freed by the child
        if (rc == 0 && _uheapchk(heap) != 0) rc = 13;
        _uclose(heap);
        box->child_done = 1;
        _exit(rc);
    }
    ASSERT_GT(child, 0);
    // Meanwhile the parent works on the same heap under the shared lock.
    for (int j = 0; j < 20000; ++j) _ufree(_umalloc(heap, 16 + j % 700));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(box->child_done, 1);
    for (void *p : box->from_child) {
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(static_cast<char *>(p), "from the child");
        EXPECT_EQ(_mheap(p), heap);
        _ufree(p);
    }
    EXPECT_EQ(_uheapchk(heap), 0);
    EXPECT_TRUE(accounts_balance(heap));
    HeapStats s;
    ASSERT_EQ(_ustats(heap, &s), 0);
    EXPECT_EQ(s._shared, 1);
    EXPECT_EQ(s._used, heap->large_bytes) << "no cells left in use";
    _ufree(box);
    EXPECT_EQ(_udestroy(heap, 1), 0);
    EXPECT_EQ(DosFreeSharedMem(memory), 0u);
}

}  // namespace
