// Heap checking survives a memory fault: a heap whose segment is reserved
// but only partly committed, with a header or a free-tree link pointed into
// the uncommitted part (an address that passes the segment checks but
// faults), is reported as damaged by _uheapchk, _uheapset and _uheap_walk,
// with the entry being examined given to the callback; the program goes on,
// both locks are free again and the exception chain is as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>
#include <unistd.h>

#include <vrxplat/exceptions.h>
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "heap/heap_internal.h"
#include "heap/thread_cache.h"
#include "test_runtime.h"

namespace {

using namespace vrx;

constexpr std::uint32_t kAreaBytes = 65536;
constexpr std::uint32_t kCommittedBytes = 16384;

struct Entry {
    const void *address;
    std::size_t length;
    int kind;
    int status;
};
Entry g_entries[256];
int g_entry_count;

int record_entry(const void *address, std::size_t length, int kind, int status, const char *, std::size_t) {
    if (g_entry_count < 256) g_entries[g_entry_count] = Entry{address, length, kind, status};
    ++g_entry_count;
    return 0;
}

// Runs `body` on another thread and says whether it ended within the time:
// a lock left held by the faulting check would keep it waiting.
template <typename Body>
bool finishes_on_another_thread(Body body) {
    auto done = std::async(std::launch::async, body);
    return done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

class PartlyCommittedHeap : public ::testing::Test {
protected:
    void SetUp() override {
        vrx_test::RuntimeUp up;
        // The blocks' places are the test's: the caches stay off.
        heap_caches_on = false;
        ASSERT_EQ(DosAllocMem(&area_, kAreaBytes, PLAT_PAG_READ | PLAT_PAG_WRITE), 0u);
        ASSERT_EQ(DosSetMem(area_, kCommittedBytes, PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE), 0u);
        heap_ = _ucreate(area_, kAreaBytes, 0, kHeapTypeRegular, nullptr, nullptr);
        ASSERT_NE(heap_, nullptr);
        // Blocks low in the committed part; the rest of the segment is one
        // free block that runs on into the uncommitted pages.
        for (void *&b : blocks_) {
            b = _umalloc(heap_, 200);
            ASSERT_NE(b, nullptr);
            ASSERT_LT(static_cast<char *>(b), static_cast<char *>(area_) + kCommittedBytes / 2);
        }
        _ufree(blocks_[1]);  // a second free block, so that the tree has a child link
        chain_ = DosPlatCurrentTib()->exception_chain;
    }
    void TearDown() override {
        heap_caches_on = true;
        if (area_ != nullptr) DosFreeMem(area_);
    }

    // A 16-aligned address in the uncommitted part of the segment.
    void *uncommitted() const { return static_cast<char *>(area_) + kAreaBytes - 8192; }
    ListedHeader *header(void *block) const {
        return reinterpret_cast<ListedHeader *>(static_cast<char *>(block) - 16);
    }
    // Both locks are free (another thread can take them: checking takes
    // the heap's lock and the traversal lock) and this thread's exception
    // chain is back as it was.  With `allocate` (a sound heap) the other
    // thread allocates and frees as well.
    void expect_recovered(bool allocate = false) {
        EXPECT_EQ(DosPlatCurrentTib()->exception_chain, chain_);
        HeapRecord *heap = heap_;
        EXPECT_TRUE(finishes_on_another_thread([heap, allocate] {
            (void)_uheapchk(heap);
            if (allocate) {
                void *p = _umalloc(heap, 32);
                EXPECT_NE(p, nullptr);
                _ufree(p);
            }
        }));
    }

    void *area_ = nullptr;
    HeapRecord *heap_ = nullptr;
    void *blocks_[4] = {};
    void *chain_ = nullptr;
};

TEST_F(PartlyCommittedHeap, SoundHeapChecksCleanWhileItsFreeBlockReachesUncommittedPages) {
    EXPECT_EQ(_uheapchk(heap_), kHeapOk);
    g_entry_count = 0;
    EXPECT_EQ(_uheap_walk(heap_, record_entry), kHeapOk);
    EXPECT_EQ(g_entry_count, 5);  // three blocks in use, two free
    for (int i = 0; i < g_entry_count && i < 256; ++i) EXPECT_EQ(g_entries[i].status, kHeapOk);
}

// A link or header pointed at the uncommitted address: each checking entry
// reports status 2, the walk's callback sees that address as the damaged
// entry, and after the repair every check is clean again.
struct Corruption {
    const char *name;
    void (*apply)(HeapRecord *heap, void **blocks, void *target);
    int kind;  // of the entry the callback sees damaged
};

const Corruption kCorruptions[] = {
    {"allocated list link",
     [](HeapRecord *, void **b, void *target) {
         reinterpret_cast<ListedHeader *>(static_cast<char *>(b[2]) - 16)->next = static_cast<ListedHeader *>(target);
     },
     kWalkUsed},
    {"free tree root",
     [](HeapRecord *h, void **, void *target) {
         h->root.addr = static_cast<FreeNode *>(target);
         h->root.size = 64;
     },
     kWalkFree},
    {"free tree child link",
     [](HeapRecord *h, void **, void *target) {
         FreeNode *root = h->root.addr;
         TreeLink *child = root->left.addr != nullptr ? &root->left : &root->right;
         child->addr = static_cast<FreeNode *>(target);
         child->size = 32;
     },
     kWalkFree},
};

TEST_F(PartlyCommittedHeap, FaultOnACorruptedLinkIsReportedAsABadNode) {
    for (const Corruption &c : kCorruptions) {
        SCOPED_TRACE(c.name);
        // What the corruption overwrites, to put back afterwards.
        unsigned char record_copy[sizeof(HeapRecord)];
        std::memcpy(record_copy, heap_, sizeof record_copy);
        unsigned char low_copy[kCommittedBytes];
        std::memcpy(low_copy, area_, sizeof low_copy);
        c.apply(heap_, blocks_, uncommitted());

        EXPECT_EQ(_uheapchk(heap_), kHeapBadNode);
        expect_recovered();
        g_entry_count = 0;
        EXPECT_EQ(_uheap_walk(heap_, record_entry), kHeapBadNode);
        ASSERT_GE(g_entry_count, 1);
        const Entry &last = g_entries[g_entry_count - 1];
        EXPECT_EQ(last.status, kHeapBadNode);
        EXPECT_EQ(last.address, uncommitted());
        EXPECT_EQ(last.kind, c.kind);
        for (int i = 0; i + 1 < g_entry_count; ++i) EXPECT_EQ(g_entries[i].status, kHeapOk);
        expect_recovered();
        EXPECT_EQ(_uheapset(heap_, 0x5A), kHeapBadNode);
        expect_recovered();

        // Repaired: every check is clean, the locks work.
        std::memcpy(area_, low_copy, sizeof low_copy);
        std::memcpy(heap_, record_copy, sizeof record_copy);
        EXPECT_EQ(_uheapchk(heap_), kHeapOk);
        g_entry_count = 0;
        EXPECT_EQ(_uheap_walk(heap_, record_entry), kHeapOk);
        EXPECT_EQ(g_entry_count, 5);
        expect_recovered(true);
    }
}

TEST_F(PartlyCommittedHeap, FillFaultingInTheUncommittedPagesIsABadNodeUntilTheyAreCommitted) {
    // Checking reads only the free blocks' first 17 bytes; filling writes
    // them whole and reaches the uncommitted pages.
    EXPECT_EQ(_uheapchk(heap_), kHeapOk);
    EXPECT_EQ(_uheapset(heap_, 0xA5), kHeapBadNode);
    expect_recovered(true);
    g_entry_count = 0;
    EXPECT_EQ(_uheapchk(heap_), kHeapOk);  // the cut-short fill left the heap sound
    EXPECT_EQ(_uheapset(heap_, 0xA5), kHeapBadNode);  // the recovery point works a second time
    expect_recovered(true);

    ASSERT_EQ(DosSetMem(static_cast<char *>(area_) + kCommittedBytes, kAreaBytes - kCommittedBytes,
                        PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE),
              0u);
    EXPECT_EQ(_uheapset(heap_, 0xA5), kHeapOk);
    EXPECT_EQ(static_cast<unsigned char *>(uncommitted())[0], 0xA5);
    EXPECT_EQ(_uheapchk(heap_), kHeapOk);
}

// A fault inside the caller's callback is not the heap's damage: it is not
// turned into a status, it reaches the handlers as any fault does.
// The callback faults on its first call only, so that a check that took the
// fault for its own would go on and return.
void *g_fault_address;
int g_callback_calls;
int faulting_callback(const void *, std::size_t, int, int, const char *, std::size_t) {
    if (g_callback_calls++ == 0) return *static_cast<volatile int *>(g_fault_address);
    return 0;
}

struct CallbackFaultSeen {
    plat_registration registration;
    bool seen;
};
CallbackFaultSeen g_outer;
uint32_t outer_handler(plat_report *report, plat_registration *, plat_context *, void *) {
    if ((report->handler_flags & (PLAT_EH_UNWINDING | PLAT_EH_EXIT_UNWIND)) != 0) return PLAT_XCPT_CONTINUE_SEARCH;
    if (report->exception_num == PLAT_XCPT_ACCESS_VIOLATION && report->parameters[1] ==
                                                                   reinterpret_cast<std::uintptr_t>(g_fault_address)) {
        std::fprintf(stderr, "fault in the callback reached the outer handler\n");
        std::fflush(stderr);
        _exit(7);
    }
    return PLAT_XCPT_CONTINUE_SEARCH;
}

void walk_with_faulting_callback(HeapRecord *heap) {
    g_outer.registration.previous = nullptr;
    g_outer.registration.handler = outer_handler;
    DosSetExceptionHandler(&g_outer.registration);
    int status = _uheap_walk(heap, faulting_callback);
    std::fprintf(stderr, "walk returned %d\n", status);
    std::fflush(stderr);
    _exit(0);
}

TEST_F(PartlyCommittedHeap, FaultInsideTheCallbackIsNotTakenByTheCheck) {
    g_fault_address = uncommitted();
    g_callback_calls = 0;
    EXPECT_EXIT(walk_with_faulting_callback(heap_), ::testing::ExitedWithCode(7),
                "fault in the callback reached the outer handler");
}

}  // namespace
