// __cppstore: the slot of the C++ state is the calling thread's own.
#include <gtest/gtest.h>

#include <pthread.h>

#include "cxx/cxx_state.h"
#include "runtime/thread_data.h"
#include "test_runtime.h"

namespace {

// Compares the pointer from __cppstore with the address of cxx_state in the calling thread's
// record, then checks that a second thread gets a different pointer.
TEST(Cppstore, IsTheSlotInTheThreadsRecord) {
    vrx_test::RuntimeUp up;
    vrx::ThreadData *td = vrx::_CrtGetLocalData();
    EXPECT_EQ(vrx::__cppstore(), &td->cxx_state);
}

TEST(Cppstore, EachThreadHasItsOwnSlot) {
    vrx_test::RuntimeUp up;
    vrx::CxxThreadState **mine = vrx::__cppstore();
    vrx::CxxThreadState **other = nullptr;
    pthread_t t;
    ASSERT_EQ(pthread_create(
                  &t, nullptr,
                  [](void *out) -> void * {
                      *static_cast<vrx::CxxThreadState ***>(out) = vrx::__cppstore();
                      // The slot's address is stored before the record is released; after the join
                      // it is only compared, never followed.
                      vrx::thread_data_release_current();
                      return nullptr;
                  },
                  &other),
              0);
    pthread_join(t, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, mine);
}

}  // namespace
