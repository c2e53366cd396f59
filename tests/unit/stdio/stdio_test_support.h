// Shared pieces of the stream tests: a fixture with the runtime up and a
// fresh directory, and short names for errno and the stream record's state.
#ifndef VRX_TESTS_STDIO_TEST_SUPPORT_H
#define VRX_TESTS_STDIO_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>

#include "runtime/runtime_data.h"
#include "stdio/stdio_functions.h"
#include "temp_dir.h"
#include "test_runtime.h"

namespace vrx_test {

inline int error_number() { return vrx::_CrtGetLocalData()->errno_value; }
inline void clear_error_number() { vrx::_CrtGetLocalData()->errno_value = 0; }

class StreamTest : public ::testing::Test {
protected:
    RuntimeUp up_;
    TempDir dir_;
    std::string path(const char *name) const { return dir_.path(name); }
    vrx::FILE *open(const char *name, const char *mode) { return vrx::fopen(path(name).c_str(), mode); }
    // Everything the stream delivers with fgetc until end of file.
    static std::string drain(vrx::FILE *f) {
        std::string out;
        for (int c; (c = vrx::fgetc(f)) != -1;) out += static_cast<char>(c);
        return out;
    }
};

}  // namespace vrx_test

#endif
