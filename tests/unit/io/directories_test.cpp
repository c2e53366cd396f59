// The file system functions against real directories: access and permission
// checks, making, entering and removing directories, the current directory
// of each drive, full names and the search along a variable's directories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "heap/heap_internal.h"
#include "io/file_system.h"
#include "process/environment.h"
#include "runtime/runtime_data.h"
#include "temp_dir.h"
#include "test_runtime.h"

namespace {

int error_number() { return vrx::_CrtGetLocalData()->errno_value; }
unsigned long os_error() { return vrx::_CrtGetLocalData()->doserrno_value; }

// The system's name of a host path below the root (C: is the host's root).
std::string system_name(const std::string &host) {
    std::string out = "C:";
    for (char c : host) out += c == '/' ? '\\' : c;
    return out;
}

class Directories : public ::testing::Test {
protected:
    void SetUp() override {
        char *cwd = vrx::_getcwd(nullptr, 0);
        ASSERT_NE(cwd, nullptr);
        saved_cwd_ = cwd;
        vrx::free(cwd);
        saved_drive_ = vrx::_getdrive();
    }
    void TearDown() override {
        vrx::_chdrive(saved_drive_);
        vrx::_chdir(saved_cwd_.c_str());
    }
    std::string name(const char *leaf) { return system_name(dir_.path(leaf)); }
    std::string base() { return system_name(dir_.path("")).substr(0, system_name(dir_.path("")).size() - 1); }

    vrx_test::RuntimeUp up_;
    vrx_test::TempDir dir_;
    std::string saved_cwd_;
    int saved_drive_ = 0;
};

TEST_F(Directories, AccessModes) {
    dir_.write("plain", "x");
    dir_.write("locked", "x");
    ASSERT_EQ(chmod(dir_.path("locked").c_str(), 0444), 0);
    mkdir(dir_.path("sub").c_str(), 0777);
    struct Case {
        const char *leaf;
        int mode;
        int result;
        int err;
    } cases[] = {
        {"plain", 0, 0, 0},   {"plain", 2, 0, 0},     {"plain", 4, 0, 0},   {"plain", 6, 0, 0},
        {"locked", 4, 0, 0},  {"sub", 0, 0, 0},       {"missing", 0, -1, 23}, {"missing", 4, -1, 23},
        {"plain", 1, -1, 36}, {"plain", 8, -1, 36},
    };
    for (const Case &c : cases) {
        vrx::set_errno(0);
        EXPECT_EQ(vrx::_access(name(c.leaf).c_str(), c.mode), c.result) << c.leaf << " " << c.mode;
        if (c.result != 0) {
            EXPECT_EQ(error_number(), c.err) << c.leaf << " " << c.mode;
        }
    }
    if (geteuid() != 0) {  // root may write anything
        EXPECT_EQ(vrx::_access(name("locked").c_str(), 2), -1);
        EXPECT_EQ(error_number(), 24);
    }
}

TEST_F(Directories, ChmodSetsAndClearsReadOnly) {
    dir_.write("f", "x");
    std::string f = name("f");
    struct stat st;
    ASSERT_EQ(vrx::_chmod(f.c_str(), 0x100), 0);
    ASSERT_EQ(stat(dir_.path("f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    ASSERT_EQ(vrx::_chmod(f.c_str(), 0x180), 0);
    ASSERT_EQ(stat(dir_.path("f").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & 0200, 0u);
    EXPECT_EQ(vrx::_chmod(f.c_str(), 0x100), 0);
    EXPECT_EQ(vrx::_chmod(f.c_str(), 0x80), 0);
    ASSERT_EQ(stat(dir_.path("f").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & 0200, 0u);
    for (int bad : {0, 0x40, 0x1C0, 0x181}) {
        EXPECT_EQ(vrx::_chmod(f.c_str(), bad), -1) << bad;
        EXPECT_EQ(error_number(), 36);
    }
    EXPECT_EQ(vrx::_chmod(name("missing").c_str(), 0x100), -1);
    EXPECT_EQ(error_number(), 23);
}

TEST_F(Directories, MakeEnterAndRemove) {
    std::string sub = name("sub");
    ASSERT_EQ(vrx::_mkdir(sub.c_str()), 0);
    EXPECT_TRUE(dir_.exists("sub"));
    EXPECT_EQ(vrx::_mkdir(sub.c_str()), -1);  // exists
    EXPECT_EQ(error_number(), 24);
    EXPECT_EQ(vrx::_mkdir(name("no/such/dir").c_str()), -1);
    EXPECT_EQ(error_number(), 23);

    // Both separators; the current directory is where relative names go.
    std::string slashed = sub;
    for (char &c : slashed)
        if (c == '\\') c = '/';
    ASSERT_EQ(vrx::_chdir(slashed.c_str()), 0);
    char buffer[300];
    ASSERT_EQ(vrx::_getcwd(buffer, sizeof buffer), buffer);
    EXPECT_EQ(std::string(buffer), sub);
    ASSERT_EQ(vrx::_mkdir("inner"), 0);
    EXPECT_TRUE(dir_.exists("sub/inner"));
    EXPECT_EQ(vrx::_rmdir("inner"), 0);
    EXPECT_FALSE(dir_.exists("sub/inner"));
    EXPECT_EQ(vrx::_chdir(".."), 0);
    EXPECT_EQ(std::string(vrx::_getcwd(buffer, sizeof buffer)), base());

    EXPECT_EQ(vrx::_chdir(name("missing").c_str()), -1);
    EXPECT_EQ(error_number(), 23);
    dir_.write("sub/file", "x");
    EXPECT_EQ(vrx::_rmdir(sub.c_str()), -1);  // not empty
    EXPECT_EQ(error_number(), 24);
    EXPECT_EQ(vrx::_rmdir(name("missing/x").c_str()), -1);
    EXPECT_EQ(error_number(), 23);
}

TEST_F(Directories, GetcwdBufferSizes) {
    ASSERT_EQ(vrx::_chdir(base().c_str()), 0);
    std::string want = base();
    char exact[300];
    // Exactly the length and its zero fits; one less is errno 2.
    EXPECT_EQ(vrx::_getcwd(exact, static_cast<int>(want.size() + 1)), exact);
    EXPECT_EQ(std::string(exact), want);
    EXPECT_EQ(vrx::_getcwd(exact, static_cast<int>(want.size())), nullptr);
    EXPECT_EQ(error_number(), 2);
    EXPECT_EQ(vrx::_getcwd(exact, 0), nullptr);
    EXPECT_EQ(error_number(), 2);
    // Without a buffer: at least the size asked for.
    char *made = vrx::_getcwd(nullptr, 1000);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::string(made), want);
    EXPECT_GE(vrx::_msize(made), 1000u);
    vrx::free(made);
    made = vrx::_getcwd(nullptr, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::string(made), want);
    vrx::free(made);
}

TEST_F(Directories, DrivesKeepTheirOwnDirectories) {
    EXPECT_EQ(vrx::_getdrive(), 3);  // the tests run below the host root, drive C
    ASSERT_EQ(vrx::_chdir(base().c_str()), 0);
    char buffer[300];
    EXPECT_EQ(std::string(vrx::_getdcwd(3, buffer, sizeof buffer)), base());
    // An unmapped drive cannot become current, and its directory is unknown.
    EXPECT_EQ(vrx::_chdrive(17), -1);
    EXPECT_EQ(error_number(), 60);
    EXPECT_EQ(os_error(), 15u);
    EXPECT_EQ(vrx::_getdrive(), 3);
    EXPECT_EQ(vrx::_getdcwd(17, buffer, sizeof buffer), nullptr);
    EXPECT_EQ(error_number(), 60);
    EXPECT_EQ(vrx::_getdcwd(0, buffer, sizeof buffer), nullptr);
    EXPECT_EQ(error_number(), 60);
    EXPECT_EQ(vrx::_getdrive(), 3);
    char *made = vrx::_getdcwd(3, nullptr, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::string(made), base());
    vrx::free(made);
}

TEST_F(Directories, FullPathForms) {
    ASSERT_EQ(vrx::_chdir(base().c_str()), 0);
    mkdir(dir_.path("sub").c_str(), 0777);
    std::string b = base();
    struct Case {
        std::string path, want;
    } cases[] = {
        {"file", b + "\\file"},
        {"sub\\", b + "\\sub"},          // the trailing backslash is dropped
        {"sub/../sub/x/", b + "\\sub\\x"},
        {"C:", b},                        // a drive alone: its current directory
        {"c:\\", "C:\\"},                 // the root keeps its backslash
        {".", b},
        {b + "/sub", b + "\\sub"},
    };
    for (const Case &c : cases) {
        char buffer[300];
        char *got = vrx::_fullpath(buffer, c.path.c_str(), sizeof buffer);
        ASSERT_EQ(got, buffer) << c.path;
        EXPECT_EQ(std::string(got), c.want) << c.path;
    }
    char *made = vrx::_fullpath(nullptr, nullptr, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::string(made), b);
    EXPECT_GE(vrx::_msize(made), 260u);
    vrx::free(made);
}

TEST_F(Directories, FullPathFailures) {
    char small[4];
    EXPECT_EQ(vrx::_fullpath(small, "C:\\longer\\name", sizeof small), nullptr);
    EXPECT_EQ(error_number(), 2);
    std::string long_path(260, 'a');
    EXPECT_EQ(vrx::_fullpath(nullptr, long_path.c_str(), 0), nullptr);
    EXPECT_EQ(error_number(), 2);
    long_path.resize(259);  // fits the copy; too long as a full name
    EXPECT_EQ(vrx::_fullpath(nullptr, long_path.c_str(), 0), nullptr);
    EXPECT_EQ(vrx::_fullpath(nullptr, "Q:\\x", 0), nullptr);  // unmapped drive
    EXPECT_EQ(error_number(), 60);
    EXPECT_EQ(os_error(), 15u);
}

// A failing call that allocated its own buffer gives it back.
TEST_F(Directories, FullPathFailureFreesItsBuffer) {
    vrx::HeapStats before{}, after{};
    vrx::HeapRecord *heap = *vrx::xdata::_reg_heap;
    ASSERT_EQ(vrx::_fullpath(nullptr, "Q:\\x", 0), nullptr);  // the thread's record is made once
    ASSERT_EQ(vrx::_ustats(heap, &before), 0);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(vrx::_fullpath(nullptr, "Q:\\x", 0), nullptr);
    ASSERT_EQ(vrx::_ustats(heap, &after), 0);
    EXPECT_EQ(after._allocations - before._allocations, after._frees - before._frees);
    EXPECT_EQ(after._used, before._used);
}

TEST_F(Directories, SearchEnvLooksInTheCurrentDirectoryThenTheList) {
    mkdir(dir_.path("one").c_str(), 0777);
    mkdir(dir_.path("two").c_str(), 0777);
    mkdir(dir_.path("here").c_str(), 0777);
    dir_.write("two/tool.exe", "x");
    dir_.write("one/both", "x");
    dir_.write("two/both", "x");
    dir_.write("here/local", "x");
    mkdir(dir_.path("one/adir").c_str(), 0777);
    // One entry written with slashes (it names nothing, so no answer below
    // depends on how the search spells it back).
    std::string missing = name("missing");
    for (char &c : missing)
        if (c == '\\') c = '/';
    std::string list = "VRXTESTPATH=;" + missing + ";" + name("one") + "\\;" + name("two");
    std::vector<char> entry(list.begin(), list.end());
    entry.push_back('\0');
    char *environment[] = {entry.data(), nullptr};
    char **saved = *vrx::xdata::_environ;
    *vrx::xdata::_environ = environment;
    ASSERT_EQ(vrx::_chdir(name("here").c_str()), 0);
    char result[vrx::kMaxPath];
    vrx::_searchenv("tool.exe", "VRXTESTPATH", result);
    EXPECT_EQ(std::string(result), name("two") + "\\tool.exe");
    vrx::_searchenv("both", "VRXTESTPATH", result);  // the first directory that has it
    EXPECT_EQ(std::string(result), name("one") + "\\both");
    vrx::_searchenv("local", "VRXTESTPATH", result);  // the current directory first, as a full name
    EXPECT_EQ(std::string(result), name("here") + "\\local");
    vrx::_searchenv("adir", "VRXTESTPATH", result);  // directories are not files
    EXPECT_EQ(std::string(result), "");
    vrx::_searchenv("nothing", "VRXTESTPATH", result);
    EXPECT_EQ(std::string(result), "");
    // A pattern names no file: neither the list nor the current directory
    // gives it back as found.
    for (const char *pattern : {"*.exe", "too?.exe", "t*", "loca?"}) {
        vrx::_searchenv(pattern, "VRXTESTPATH", result);
        EXPECT_EQ(std::string(result), "") << pattern;
    }
    vrx::_searchenv("nothing", "VRXUNSET", result);
    EXPECT_EQ(std::string(result), "");
    *vrx::xdata::_environ = saved;
}

// A list entry too long to join with the name is passed over: the result
// never grows past the largest path, and the next entry is still tried.
TEST_F(Directories, SearchEnvBoundsTheResult) {
    mkdir(dir_.path("two").c_str(), 0777);
    dir_.write("two/tool", "x");
    std::string list = "VRXTESTPATH=C:\\" + std::string(300, 'x') + ";" + name("two");
    std::vector<char> entry(list.begin(), list.end());
    entry.push_back('\0');
    char *environment[] = {entry.data(), nullptr};
    char **saved = *vrx::xdata::_environ;
    *vrx::xdata::_environ = environment;
    struct {
        char result[vrx::kMaxPath];
        char guard[64];
    } out;
    memset(&out, 'G', sizeof out);
    vrx::_searchenv("tool", "VRXTESTPATH", out.result);
    *vrx::xdata::_environ = saved;
    EXPECT_EQ(std::string(out.result), name("two") + "\\tool");
    EXPECT_EQ(std::string(out.guard, 64), std::string(64, 'G'));
}

}  // namespace
