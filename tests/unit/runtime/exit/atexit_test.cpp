// Exit lists: reverse order, each routine once, growth by 32, closed after
// running (also to routines that register from inside the run).
#include <gtest/gtest.h>

#include <string>

#include "runtime/exit/exit_list.h"
#include "test_runtime.h"

namespace {

// Registers routines that each append one letter to a shared trace, runs the list and compares the
// trace with the expected order. The fixture gives each test a fresh list and points g_list at it,
// so that a routine can try to register on the very list that is running. The trace and the late
// result are globals, so they are reset before use.
std::string g_trace;
vrx::ExitList *g_list = nullptr;
// Stays -1 until registers_late runs; then it holds the result of _atexit, 0 for accepted or 1 for
// refused.
int g_late_registration = -1;

void routine_a() { g_trace += 'a'; }
void routine_b() { g_trace += 'b'; }
void routine_c() { g_trace += 'c'; }
void registers_late() {
    g_trace += 'L';
    g_late_registration = vrx::_atexit(routine_a, g_list);
}

struct ExitListFixture : ::testing::Test {
    vrx_test::RuntimeUp up;
    vrx::ExitList list{};
    void SetUp() override {
        ASSERT_EQ(vrx::_SemCreate(&list.lock, 1), vrx::kSemOk);
        g_trace.clear();
        g_list = &list;
        g_late_registration = -1;
    }
    void TearDown() override { vrx::_SemClose(&list.lock); }
};

TEST_F(ExitListFixture, RunsNewestFirstEachOnceThenStaysClosed) {
    ASSERT_EQ(vrx::_atexit(routine_a, &list), 0);
    ASSERT_EQ(vrx::_atexit(routine_b, &list), 0);
    ASSERT_EQ(vrx::_atexit(routine_c, &list), 0);
    ASSERT_EQ(vrx::_atexit(registers_late, &list), 0);
    EXPECT_EQ(vrx::__run_exit_list(&list), 0);
    EXPECT_EQ(g_trace, "Lcba");
    EXPECT_EQ(g_late_registration, 1) << "a registration while the list runs must be refused";
    EXPECT_EQ(vrx::_atexit(routine_a, &list), 1);
    EXPECT_EQ(vrx::__run_exit_list(&list), 0);
    EXPECT_EQ(g_trace, "Lcba");
}

TEST_F(ExitListFixture, GrowsByThirtyTwo) {
    EXPECT_EQ(list.capacity, 0);
    for (int i = 0; i < 32; ++i) ASSERT_EQ(vrx::_atexit(routine_a, &list), 0);
    EXPECT_EQ(list.capacity, 32);
    // The 33rd entry finds all 32 places taken, so the capacity goes to 64.
    ASSERT_EQ(vrx::_atexit(routine_b, &list), 0);
    EXPECT_EQ(list.capacity, 64);
    EXPECT_EQ(list.count, 33);
    vrx::__run_exit_list(&list);
    EXPECT_EQ(g_trace, "b" + std::string(32, 'a'));
}

TEST(DefaultExitList, RoutineRegisteringDuringTheRunIsRefusedNotDeadlocked) {
    vrx_test::RuntimeUp up;
    // In a child: the default list is the process's own and runs once.
    int code = vrx_test::run_in_child([] {
        // Null selects the default list, so registers_late targets the same list as the two
        // registrations below.
        g_list = nullptr;
        g_trace.clear();
        vrx::_atexit(routine_a, nullptr);
        vrx::_atexit(registers_late, nullptr);
        vrx::_run_exit_list();
        vrx::_exit(g_trace == "La" && g_late_registration == 1 ? 0 : 1);
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
