// Runtime data: TEMPMEM, the runtime block's values
// at load, per-thread records.
#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

#include "process/environment.h"
#include "runtime/runtime_data.h"
#include "runtime/startup.h"
#include "runtime/thread_data.h"
#include "test_runtime.h"

namespace {

// Case is ignored and blanks or tabs may only follow the word: "oN \t " counts, while " on", "on
// x" and a null value do not.
TEST(TempMem, OnlyOnFollowedByBlanksCounts) {
    struct Case { const char *value; bool on; };
    const Case cases[] = {
        {"ON", true},   {"on  ", true}, {"On\t", true}, {"oN \t ", true},
        {"one", false}, {" on", false}, {"o", false},   {"", false},
        {"off", false}, {"on x", false}, {nullptr, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vrx::tempmem_value_is_on(c.value), c.on) << (c.value ? c.value : "(null)");
}

TEST(RuntimeBlock, StartsAsTheLoaderLeavesIt) {
    const vrx::RuntimeGlobals &g = vrx::runtime_globals;
    // The explicit length of 8 keeps the comparison from relying on a terminator after the eye
    // catcher.
    EXPECT_EQ(std::string(g.eye_catcher, 8), "QVR3GLOB");
    EXPECT_EQ(g.reserved0, 0x01000000u);
    EXPECT_EQ(g.process, &vrx::process_info);
    EXPECT_EQ(*vrx::xdata::_PGLOBAL_PTR, &vrx::runtime_globals);
}

void *errno_on_new_thread(void *) {
    // A thread the library did not start gets its record on first use.
    vrx::ThreadData *td = vrx::_CrtGetLocalData();
    // The values are copied to the heap before the record is released, so they outlive both it and
    // the thread; the joining test deletes the pair.
    auto *seen = new std::pair<std::uint32_t, vrx::HeapRecord *>(td->random_seed, td->default_heap);
    *vrx::_errno() = 77;
    vrx::thread_data_release_current();
    return seen;
}

TEST(ThreadData, EachThreadHasItsOwnRecord) {
    vrx_test::RuntimeUp up;
    *vrx::_errno() = 5;
    *vrx::__doserrno() = 123;
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, nullptr, errno_on_new_thread, nullptr), 0);
    void *result = nullptr;
    pthread_join(thread, &result);
    auto *seen = static_cast<std::pair<std::uint32_t, vrx::HeapRecord *> *>(result);
    EXPECT_EQ(seen->first, 1u);
    EXPECT_EQ(seen->second, *vrx::xdata::_reg_heap);
    delete seen;
    // The other thread stored 77 through its own _errno(), so 5 here shows that the write did not
    // reach this thread's record.
    EXPECT_EQ(*vrx::_errno(), 5);
    EXPECT_EQ(*vrx::__doserrno(), 123u);
}

TEST(ThreadData, ReleasedRecordIsNoLongerReachable) {
    vrx_test::RuntimeUp up;
    vrx::ThreadData *first = vrx::_CrtGetLocalData();
    // A nonzero value makes stale contents visible: the record fetched after the release must read
    // 0 again.
    first->errno_value = 9;
    vrx::thread_data_release_current();
    // This has to come before the next _CrtGetLocalData(), which would give the thread a record
    // again.
    EXPECT_EQ(vrx::thread_data_if_present(), nullptr);
    vrx::ThreadData *second = vrx::_CrtGetLocalData();
    EXPECT_EQ(second->errno_value, 0);
    EXPECT_EQ(second->random_seed, 1u);
}

TEST(ThreadData, AccessorsPointIntoTheRecord) {
    vrx_test::RuntimeUp up;
    vrx::ThreadData *td = vrx::_CrtGetLocalData();
    // Comparing addresses, not values, proves that a write through the accessor lands in the
    // record.
    EXPECT_EQ(vrx::_errno(), &td->errno_value);
    EXPECT_EQ(vrx::__doserrno(), &td->doserrno_value);
}

}  // namespace
