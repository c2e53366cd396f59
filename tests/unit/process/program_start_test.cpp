// What a spawn hands the system: the program's name after the name rules
// and the look-up, and the argument block with the arguments quoted so the
// child's parser gives them back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "process/child_processes.h"
#include "process/environment.h"
#include "runtime/runtime_data.h"
#include "test_runtime.h"

namespace {

std::string block_text(const char *block) {
    // program \0 text \0 \0, shown with | for the zeros
    std::string out = block;
    out += '|';
    const char *text = block + strlen(block) + 1;
    out += text;
    out += '|';
    EXPECT_EQ(text[strlen(text) + 1], '\0');
    return out;
}

TEST(ArgumentBlock, QuotedWhereTheParserWouldChangeThem) {
    vrx_test::RuntimeUp up;
    struct Case {
        std::vector<const char *> arguments;
        const char *expected;
    } cases[] = {
        {{"prog", "a", "b"}, "prog|a b|"},
        {{"prog", "two words"}, "prog|\"two words\"|"},
        {{"prog", ""}, "prog|\"\"|"},
        {{"prog", "say \"hi\""}, "prog|\"say \\\"hi\\\"\"|"},
        {{"prog", "tab\there"}, "prog|\"tab\there\"|"},
        {{"prog", "C:\\dir\\"}, "prog|C:\\dir\\|"},             // no quote needed: backslashes as they are
        {{"prog", "C:\\my dir\\"}, "prog|\"C:\\my dir\\\\\"|"},  // doubled before the closing quote
        {{"prog", "a\\\"b"}, "prog|\"a\\\\\\\"b\"|"},            // backslash, quote: 2n+1 and the quote
        {{"", "x"}, "C:\\BIN\\PROG.EXE|x|"},                     // an empty first argument: the program's name
        {{"first name", "x"}, "first name|x|"},                  // the first is not parsed by the child
    };
    for (const Case &c : cases) {
        std::vector<const char *> list = c.arguments;
        list.push_back(nullptr);
        char *block = vrx::build_argument_block(list.data(), "C:\\BIN\\PROG.EXE");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block_text(block), c.expected);
        vrx::free(block);
    }
    // No list, or one whose first entry is null: the name and empty text.
    const char *empty[] = {nullptr};
    for (const char *const *list : {static_cast<const char *const *>(nullptr), static_cast<const char *const *>(empty)}) {
        char *block = vrx::build_argument_block(list, "C:\\BIN\\PROG.EXE");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::memcmp(block, "C:\\BIN\\PROG.EXE\0\0\0", 18), 0);
        vrx::free(block);
    }
}

class ProgramName : public ::testing::Test {
protected:
    void SetUp() override {
        vrx_test::RuntimeUp up;
        char tmpl[] = "/tmp/vrx-progname-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        mkdir((dir_ + "/bin").c_str(), 0755);
        mkdir((dir_ + "/dir.d").c_str(), 0755);
        for (const char *leaf : {"PROG.EXE", "plain", "dir.d/TOOL.EXE", "bin/FOUND.EXE", "bin/BOTH.EXE", "BOTH.EXE"})
            make(leaf);
        saved_path_ = vrx::getenv("PATH") ? std::string("PATH=") + vrx::getenv("PATH") : "PATH";
        path_setting_ = "PATH=/nonexistent:" + dir_ + "/bin";
        vrx::_putenv(path_setting_.c_str());
        std::uint32_t size = sizeof saved_cwd_;
        ASSERT_EQ(DosQueryCurrentDir(0, saved_cwd_, &size), 0u);
        ASSERT_EQ(DosSetCurrentDir(dir_.c_str()), 0u);
    }
    void TearDown() override {
        DosSetCurrentDir((std::string("\\") + saved_cwd_).c_str());
        vrx::_putenv(saved_path_.c_str());
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(::system(cmd.c_str()), 0);
    }
    void make(const std::string &leaf) {
        FILE *f = fopen((dir_ + "/" + leaf).c_str(), "w");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    // The resolved name, or "errno N".
    std::string resolve(const char *path, vrx::NameSearch search = vrx::NameSearch::kNone) {
        char *name = nullptr;
        vrx::_CrtGetLocalData()->errno_value = 0;
        if (!vrx::resolve_program_name(path, search, &name)) {
            EXPECT_EQ(name, nullptr);
            return "errno " + std::to_string(vrx::_CrtGetLocalData()->errno_value);
        }
        std::string out = name;
        vrx::free(name);
        return out;
    }
    std::string sys(const std::string &leaf) const {
        std::string s = "C:";
        for (char c : dir_ + "/" + leaf) s += c == '/' ? '\\' : c;
        return s;
    }
    std::string dir_, saved_path_, path_setting_;
    char saved_cwd_[300];
};

TEST_F(ProgramName, ExtensionRules) {
    EXPECT_EQ(resolve((dir_ + "/PROG").c_str()), dir_ + "/PROG.EXE");
    EXPECT_EQ(resolve((dir_ + "/PROG  ").c_str()), dir_ + "/PROG.EXE");  // trailing blanks
    EXPECT_EQ(resolve((dir_ + "/plain.").c_str()), dir_ + "/plain");     // a final dot: no extension
    EXPECT_EQ(resolve((dir_ + "/plain").c_str()), "errno 23");           // plain.EXE does not exist
    EXPECT_EQ(resolve((dir_ + "/dir.d/TOOL").c_str()), dir_ + "/dir.d/TOOL.EXE");  // the dot of a directory
    EXPECT_EQ(resolve((dir_ + "/PROG.EXE").c_str()), dir_ + "/PROG.EXE");
    EXPECT_EQ(resolve(nullptr), "errno 23");
    EXPECT_EQ(resolve(""), "errno 23");
    EXPECT_EQ(resolve("   "), "errno 23");
    std::string long_name(257, 'x');
    EXPECT_EQ(resolve(long_name.c_str()), "errno 23");  // too long for the extension
    std::string too_long(260, 'x');
    too_long[0] = '/';
    EXPECT_EQ(resolve((too_long + ".").c_str()), "errno 23");
}

TEST_F(ProgramName, SearchOrder) {
    using vrx::NameSearch;
    EXPECT_EQ(resolve("FOUND", NameSearch::kCurrentThenPath), sys("bin/FOUND.EXE"));  // along a host-style PATH
    EXPECT_EQ(resolve("PROG", NameSearch::kCurrentThenPath), sys("PROG.EXE"));        // the current directory
    EXPECT_EQ(resolve("BOTH", NameSearch::kCurrentThenPath), sys("BOTH.EXE"));        // the current directory first
    EXPECT_EQ(resolve("BOTH", NameSearch::kPathOnly), sys("bin/BOTH.EXE"));           // the command processor's way
    EXPECT_EQ(resolve("PROG", NameSearch::kPathOnly), "errno 23");
    EXPECT_EQ(resolve("NONE", NameSearch::kCurrentThenPath), "errno 23");
    // A name with a drive or a root is not searched.
    EXPECT_EQ(resolve((dir_ + "/bin/FOUND").c_str(), NameSearch::kCurrentThenPath), dir_ + "/bin/FOUND.EXE");
}

}  // namespace

namespace {

class ProgramStart : public ProgramName {};

int spawn_wait(const std::string &path) {
    const char *arguments[] = {"x", nullptr};
    vrx::_CrtGetLocalData()->errno_value = 0;
    return vrx::_spawnv(vrx::kSpawnWait, path.c_str(), const_cast<char *const *>(arguments));
}

TEST_F(ProgramStart, StartFailuresAndTheirErrorNumbers) {
    auto errno_value = [] { return vrx::_CrtGetLocalData()->errno_value; };
    // Not a program: text with the execute bit.
    make("TEXT.EXE");
    chmod((dir_ + "/TEXT.EXE").c_str(), 0755);
    EXPECT_EQ(spawn_wait(dir_ + "/TEXT"), -1);
    EXPECT_EQ(errno_value(), 37);
    // A program the caller may not run.
    {
        FILE *f = fopen((dir_ + "/LOCKED.EXE").c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("#!/bin/sh\nexit 0\n", f);
        fclose(f);
        chmod((dir_ + "/LOCKED.EXE").c_str(), 0644);
    }
    EXPECT_EQ(spawn_wait(dir_ + "/LOCKED"), -1);
    EXPECT_EQ(errno_value(), 24);
    // A script that runs, with its exit code.
    {
        FILE *f = fopen((dir_ + "/RUNS.EXE").c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("#!/bin/sh\nexit 3\n", f);
        fclose(f);
        chmod((dir_ + "/RUNS.EXE").c_str(), 0755);
    }
    EXPECT_EQ(spawn_wait(dir_ + "/RUNS"), 3);
    const char *arguments[] = {"x", nullptr};
    EXPECT_EQ(vrx::_spawnv(5, (dir_ + "/RUNS").c_str(), const_cast<char *const *>(arguments)), -1);
    EXPECT_EQ(errno_value(), 36);
    int status = 0;
    EXPECT_EQ(vrx::_wait(&status), -1);
    EXPECT_EQ(errno_value(), 34);
    EXPECT_EQ(vrx::_cwait(&status, 1, 2), -1);
    EXPECT_EQ(errno_value(), 36);
}

TEST(Modules, LoadAndFree) {
    vrx_test::RuntimeUp up;
    unsigned long module = 0;
    ASSERT_EQ(vrx::_loadmod("libm.so.6", &module), 0);
    EXPECT_NE(module, 0u);
    EXPECT_EQ(vrx::_freemod(module), 0);
    vrx::_CrtGetLocalData()->errno_value = 0;
    EXPECT_EQ(vrx::_loadmod("VRXNOSUCHMOD", &module), -1);
    EXPECT_EQ(vrx::_CrtGetLocalData()->errno_value, 47);
    EXPECT_EQ(vrx::_getpid(), static_cast<int>(getpid()));
}

}  // namespace
