// Test support: brings the runtime up once in the test process, as the
// library's initialisation entry does in a program.
#ifndef VRX_TESTS_TEST_RUNTIME_H
#define VRX_TESTS_TEST_RUNTIME_H

#include <string>

#include "heap/heap.h"

namespace vrx_test {

// Ensures _CRT_init has run (once per test process) and stays up.
struct RuntimeUp {
    RuntimeUp();
};

// Runs `body` in a forked child and returns its exit status (as waitpid's
// WEXITSTATUS) with its standard error captured into *stderr_text.
int run_in_child(void (*body)(), std::string *stderr_text = nullptr);

}  // namespace vrx_test

#endif
