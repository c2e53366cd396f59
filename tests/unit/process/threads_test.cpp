// Threads the library starts: what a new thread starts with, the start
// record and the thread's runtime record freed, suspended creation,
// failures, and many threads starting and ending threads with nothing left
// behind on the runtime heap.
#include <gtest/gtest.h>

#include <atomic>

#include <vrxplat/exceptions.h>
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "heap/heap_internal.h"
#include "process/threads.h"
#include "runtime/runtime_data.h"
#include "runtime/signals/signals.h"
#include "runtime/thread_data.h"
#include "test_runtime.h"

namespace {

std::size_t heap_in_use() {
    vrx::HeapStats stats{};
    EXPECT_EQ(vrx::_ustats(*vrx::xdata::_reg_heap, &stats), 0);
    return stats._used;
}

// Waits for the thread with identifier TID to end (the platform keeps it
// for a wait).
void wait_thread(int tid) {
    plat_tid t = static_cast<plat_tid>(tid);
    ASSERT_EQ(DosWaitThread(&t, PLAT_DCWW_WAIT), 0u);
}

struct Seen {
    void *argument = nullptr;
    int errno_value = -1;
    unsigned long seed = 0;
    bool exception_handler = false;
    std::uint16_t fpu_control = 0;
    unsigned long id_word = 0;
    bool heap_default = false;
    std::atomic<int> done{0};
};

void record_start(void *argument) {
    auto *seen = static_cast<Seen *>(argument);
    seen->argument = argument;
    vrx::ThreadData *td = vrx::_CrtGetLocalData();
    seen->errno_value = td->errno_value;
    seen->seed = td->random_seed;
    seen->heap_default = td->default_heap == *vrx::xdata::_reg_heap;
    auto *head = static_cast<plat_registration *>(DosPlatCurrentTib()->exception_chain);
    seen->exception_handler = head != PLAT_XCPT_END_OF_CHAIN && head->handler == vrx::_Exception;
    std::uint16_t cw = 0;
    asm volatile("fnstcw %0" : "=m"(cw));
    seen->fpu_control = cw;
    seen->id_word = *vrx::__threadid();
    seen->done = 1;
}

TEST(BeginThread, NewThreadStartsFreshWithTheLibrarysHandler) {
    vrx_test::RuntimeUp up;
    vrx::_CrtGetLocalData()->errno_value = 33;
    // The creating thread's control word is not inherited.
    std::uint16_t mine = 0, odd = 0x0272;
    asm volatile("fnstcw %0" : "=m"(mine));
    asm volatile("fldcw %0" : : "m"(odd));
    Seen seen;
    int tid = vrx::_beginthread(record_start, nullptr, 0, &seen);
    asm volatile("fldcw %0" : : "m"(mine));
    ASSERT_GT(tid, 1);
    wait_thread(tid);
    EXPECT_EQ(seen.argument, &seen);
    EXPECT_EQ(seen.errno_value, 0);
    EXPECT_EQ(seen.seed, 1u);
    EXPECT_TRUE(seen.heap_default);
    EXPECT_TRUE(seen.exception_handler);
    EXPECT_EQ(seen.fpu_control, 0x037F);  // the processor's initial state
    EXPECT_EQ(seen.id_word, static_cast<unsigned long>(tid));
    EXPECT_EQ(*vrx::__threadid(), 1u);  // the first thread's word
}

void leaves_state_behind(void *) {
    // Buffers hung on the thread's record go with it.
    vrx::ThreadData *td = vrx::_CrtGetLocalData();
    td->temp_name = static_cast<char *>(vrx::malloc(260));
    td->error_text_a = static_cast<char *>(vrx::malloc(100));
    vrx::_CrtGetLocalData()->errno_value = 5;
}

void ends_itself(void *argument) {
    leaves_state_behind(argument);
    vrx::_endthread();
}

TEST(BeginThread, EndingFreesTheStartRecordAndTheThreadsRecord) {
    vrx_test::RuntimeUp up;
    vrx::_CrtGetLocalData();
    std::size_t before = heap_in_use();
    for (auto routine : {leaves_state_behind, ends_itself}) {
        int tid = vrx::_beginthread(routine, nullptr, 65536, nullptr);
        ASSERT_GT(tid, 0);
        wait_thread(tid);
        EXPECT_EQ(heap_in_use(), before);
    }
}

std::atomic<int> g_ran{0};
void count_run(void *) { ++g_ran; }

TEST(BeginThread, SuspendedUntilResumedAndNoIdentifierPointerNeeded) {
    vrx_test::RuntimeUp up;
    g_ran = 0;
    unsigned long id = 0;
    int tid = vrx::_beginthreadex(count_run, nullptr, 0, nullptr, vrx::kThreadCreateSuspended, &id);
    ASSERT_GT(tid, 0);
    EXPECT_EQ(id, static_cast<unsigned long>(tid));
    DosSleep(30);
    EXPECT_EQ(g_ran.load(), 0);
    ASSERT_EQ(DosResumeThread(static_cast<plat_tid>(tid)), 0u);
    wait_thread(tid);
    EXPECT_EQ(g_ran.load(), 1);
    // A null identifier pointer is not written through.
    tid = vrx::_beginthreadex(count_run, nullptr, 0, nullptr, 0, nullptr);
    ASSERT_GT(tid, 0);
    wait_thread(tid);
    EXPECT_EQ(g_ran.load(), 2);
}

TEST(BeginThread, FailureGivesMinusOneAndKeepsNothing) {
    vrx_test::RuntimeUp up;
    vrx::_CrtGetLocalData();
    std::size_t before = heap_in_use();
    unsigned long id = 12345;
    // Flags the system does not know make the creation fail.
    EXPECT_EQ(vrx::_beginthreadex(count_run, nullptr, 0, nullptr, 0x100, &id), -1);
    EXPECT_EQ(vrx::_CrtGetLocalData()->errno_value, 60);
    EXPECT_EQ(vrx::_CrtGetLocalData()->doserrno_value, 87u);
    EXPECT_EQ(id, 12345u);
    EXPECT_EQ(heap_in_use(), before);  // the start record went back
}

TEST(BeginThread, NullStartRoutineIsRefusedBeforeAThreadExists) {
    vrx_test::RuntimeUp up;
    vrx::_CrtGetLocalData();
    std::size_t before = heap_in_use();
    unsigned long id = 12345;
    vrx::_CrtGetLocalData()->errno_value = 0;
    EXPECT_EQ(vrx::_beginthread(nullptr, nullptr, 0, nullptr), -1);
    EXPECT_EQ(vrx::_CrtGetLocalData()->errno_value, 36);
    vrx::_CrtGetLocalData()->errno_value = 0;
    EXPECT_EQ(vrx::_beginthreadex(nullptr, nullptr, 0, nullptr, 0, &id), -1);
    EXPECT_EQ(vrx::_CrtGetLocalData()->errno_value, 36);
    EXPECT_EQ(id, 12345u);
    EXPECT_EQ(heap_in_use(), before);
}

// 64 threads, each starting and ending short threads for a while, some
// ending through _endthread and some by returning; none is waited for.
std::atomic<int> g_children{0};
void child(void *argument) {
    vrx::_CrtGetLocalData()->errno_value = 1;  // a record to free
    ++g_children;
    if (reinterpret_cast<std::uintptr_t>(argument) & 1) vrx::_endthread();
}

std::atomic<int> g_parents_done{0};
std::atomic<int> g_failures{0};
void parent(void *) {
    for (std::uintptr_t i = 0; i < 20; ++i) {
        if (vrx::_beginthread(child, nullptr, 0, reinterpret_cast<void *>(i)) < 0) ++g_failures;
        DosSleep(0);
    }
    ++g_parents_done;
}

TEST(BeginThread, ManyThreadsStartingThreadsLeaveNothingBehind) {
    vrx_test::RuntimeUp up;
    vrx::_CrtGetLocalData();
    std::size_t before = heap_in_use();
    g_children = 0;
    g_parents_done = 0;
    g_failures = 0;
    for (int i = 0; i < 64; ++i) ASSERT_GT(vrx::_beginthread(parent, nullptr, 0, nullptr), 0);
    while (g_parents_done.load() < 64 || g_children.load() + g_failures.load() < 64 * 20) DosSleep(1);
    DosSleep(50);  // the last ones finish their ending
    EXPECT_EQ(g_failures.load(), 0);
    EXPECT_EQ(g_children.load(), 64 * 20);
    EXPECT_EQ(heap_in_use(), before);
    // Identifiers stay small: a new thread gets one of the low numbers.
    int tid = vrx::_beginthread(count_run, nullptr, 0, nullptr);
    EXPECT_GT(tid, 0);
    EXPECT_LT(tid, 200);
}

}  // namespace
