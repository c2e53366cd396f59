// Shared pieces of the stream tests: a fixture with the runtime up and a
// fresh directory, and short names for errno and the stream record's state.
#ifndef VRX_TESTS_STDIO_TEST_SUPPORT_H
#define VRX_TESTS_STDIO_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "runtime/runtime_data.h"
#include "stdio/memory_file.h"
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

// Memory files outlive their streams and the fixtures: each test that makes
// them ends with none open and deletes them all.
inline void expect_memory_files_closed_and_delete_them() {
    vrx::LockGuard list(&vrx::runtime_globals.file_name_lock, vrx::FatalSite::kRemoveListRelease);
    while (auto *m = static_cast<vrx::MemoryFile *>(vrx::runtime_globals.memfile_list)) {
        EXPECT_EQ(m->open_count, 0u) << m->name;
        vrx::memory_file_delete(m);
    }
}

// The stream tests that mean the same on a disk file and on a memory file
// run on both: the file named is a disk file in the fixture's directory, or
// the memory file of the same name.
enum class Target { kDisk, kMemory };

class TargetStreamTest : public StreamTest, public ::testing::WithParamInterface<Target> {
protected:
    void TearDown() override { expect_memory_files_closed_and_delete_them(); }
    bool memory() const { return GetParam() == Target::kMemory; }
    // The mode gets "type=memory" for a memory file.
    vrx::FILE *open_target(const char *name, const char *mode) {
        std::string m = mode;
        if (memory()) m += " type=memory";
        return vrx::fopen(path(name).c_str(), m.c_str());
    }
    void seed(const char *name, const std::string &bytes) {
        if (!memory()) return dir_.write(name, bytes);
        vrx::FILE *f = open_target(name, "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(vrx::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        ASSERT_EQ(vrx::fclose(f), 0);
    }
    std::string contents(const char *name) {
        if (!memory()) return dir_.read(name);
        vrx::FILE *f = open_target(name, "rb");
        EXPECT_NE(f, nullptr);
        if (f == nullptr) return "";
        std::string out;
        char block[4096];
        for (std::size_t n; (n = vrx::fread(block, 1, sizeof block, f)) != 0;) out.append(block, n);
        vrx::fclose(f);
        return out;
    }
    // A text stream's line feeds as the file holds them: carriage return and
    // line feed on disk, untranslated in memory.
    std::string file_text(const std::string &s) const {
        if (memory()) return s;
        std::string out;
        for (char c : s) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    }
};

inline void PrintTo(Target t, std::ostream *os) { *os << (t == Target::kDisk ? "disk" : "memory"); }

inline std::string target_name(const ::testing::TestParamInfo<Target> &info) {
    return info.param == Target::kDisk ? "Disk" : "Memory";
}

#define VRX_ON_DISK_AND_IN_MEMORY(suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Targets, suite, ::testing::Values(vrx_test::Target::kDisk, vrx_test::Target::kMemory), \
                             vrx_test::target_name)

}  // namespace vrx_test

#endif
