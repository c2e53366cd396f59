// Message retrieval over the message files of tools/msgc.py: insertions,
// cutting, the return codes, and where a file is looked for (current
// directory, DPATH, the library's data directory; a path used as given).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <vrxplat/vrxplat.h>

#include "message_compiler.h"

namespace {

std::string make_temp_dir() {
    char tmpl[] = "/tmp/vrx-msg-XXXXXX";
    const char *dir = mkdtemp(tmpl);
    EXPECT_NE(dir, nullptr);
    return dir ? dir : "";
}

using vrx_test::compile_messages;

struct Fetched {
    plat_rc rc;
    std::string text;
    uint32_t length;
};

Fetched fetch(const char *file, uint32_t number, const std::vector<const char *> &inserts = {},
              uint32_t size = 255) {
    std::vector<char> buffer(size + 16, '#');
    uint32_t length = 12345;
    plat_rc rc = DosTrueGetMessage(nullptr, inserts.data(), static_cast<uint32_t>(inserts.size()), buffer.data(),
                                   size, number, file, &length);
    // Nothing is written beyond the buffer's size.
    for (uint32_t i = size; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '#') << "byte " << i;
    return {rc, std::string(buffer.data(), length <= size ? length : 0), length};
}

class MessageFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = make_temp_dir();
        file_ = dir_ + "/test.msg";
        ASSERT_EQ(compile_messages("# test messages\n"
                          "10 plain text\n"
                          "11 A %1 B %2\n"
                          "12 %2%1\n"
                          "13 100%% sure\n"
                          "14 %3 is not given\n"
                          "15\n"
                          "16 trailing\\s\n"
                          "17 tab\\there\n"
                          "5099 local %1 %2\n",
                          file_),
                  0);
    }
    void TearDown() override { system(("rm -rf '" + dir_ + "'").c_str()); }
    std::string dir_, file_;
};

TEST_F(MessageFile, ExpandsInsertions) {
    struct Case {
        uint32_t number;
        std::vector<const char *> inserts;
        const char *want;
    } cases[] = {
        {10, {}, "plain text"},
        {11, {"x", "y"}, "A x B y"},
        {12, {"x", "y"}, "yx"},
        {13, {}, "100% sure"},
        {14, {"a", "b"}, "%3 is not given"},  // an insertion not passed stays as it is
        {11, {"", ""}, "A  B "},
        {15, {}, ""},
        {16, {}, "trailing "},
        {17, {}, "tab\there"},
    };
    for (const Case &c : cases) {
        Fetched f = fetch(file_.c_str(), c.number, c.inserts);
        EXPECT_EQ(f.rc, 0u) << c.number;
        EXPECT_EQ(f.text, c.want) << c.number;
        EXPECT_EQ(f.length, std::strlen(c.want)) << c.number;
    }
}

TEST_F(MessageFile, CutsAtTheBufferSizeWithCode316) {
    Fetched f = fetch(file_.c_str(), 11, {"xxxx", "y"}, 5);
    EXPECT_EQ(f.rc, 316u);
    EXPECT_EQ(f.length, 5u);
    EXPECT_EQ(f.text, "A xxx");
    // Exactly fitting is not cut.
    f = fetch(file_.c_str(), 10, {}, 10);
    EXPECT_EQ(f.rc, 0u);
    EXPECT_EQ(f.text, "plain text");
    f = fetch(file_.c_str(), 10, {}, 0);
    EXPECT_EQ(f.rc, 316u);
    EXPECT_EQ(f.length, 0u);
}

TEST_F(MessageFile, ReportsFailures) {
    EXPECT_EQ(fetch(file_.c_str(), 9).rc, 317u);
    EXPECT_EQ(fetch(file_.c_str(), 9).length, 0u);
    EXPECT_EQ(fetch(file_.c_str(), 6000).rc, 317u);
    EXPECT_EQ(fetch((dir_ + "/none.msg").c_str(), 10).rc, 2u);
    std::vector<const char *> ten(10, "x");
    EXPECT_EQ(fetch(file_.c_str(), 10, ten).rc, 320u);
    // Not a message file: a text file, and a message file cut short.
    std::string bad = dir_ + "/bad.msg";
    std::ofstream(bad) << "this is no message file at all, but long enough";
    EXPECT_EQ(fetch(bad.c_str(), 10).rc, 319u);
    std::ifstream in(file_, std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(bad, std::ios::binary) << whole.substr(0, whole.size() - 4);
    EXPECT_EQ(fetch(bad.c_str(), 10).rc, 319u);
    uint32_t length = 0;
    char buffer[8];
    EXPECT_EQ(DosTrueGetMessage(nullptr, nullptr, 0, buffer, sizeof buffer, 10, file_.c_str(), nullptr), 87u);
    EXPECT_EQ(DosTrueGetMessage(nullptr, nullptr, 0, buffer, sizeof buffer, 10, nullptr, &length), 87u);
}

TEST_F(MessageFile, SystemNameWithDriveAndBackslashes) {
    // Drive C: is the host's root directory.
    std::string name = "C:" + file_;
    for (char &c : name)
        if (c == '/') c = '\\';
    Fetched f = fetch(name.c_str(), 11, {"1", "2"});
    EXPECT_EQ(f.rc, 0u);
    EXPECT_EQ(f.text, "A 1 B 2");
}

TEST(MessageSearch, BareNameFindsTheLibrarysMessageFile) {
    // The unit tests run from the build tree: share/ beside lib/.
    Fetched f = fetch("qmtrtmsg.msg", 5099, {"getenv", "199"});
    EXPECT_EQ(f.rc, 0u);
    EXPECT_NE(f.text.find("getenv"), std::string::npos) << f.text;
    EXPECT_NE(f.text.find("199"), std::string::npos) << f.text;
}

TEST(MessageSearch, APathIsUsedAsGiven) {
    // The data directory has the file, but a path is never searched for.
    EXPECT_EQ(fetch("/nonexistent-dir/qmtrtmsg.msg", 5099).rc, 2u);
    EXPECT_EQ(fetch("C:\\nonexistent-dir\\qmtrtmsg.msg", 5099).rc, 2u);
}

TEST_F(MessageFile, CurrentDirectoryComesBeforeTheDataDirectory) {
    ASSERT_EQ(compile_messages("5099 local %1 %2\n", dir_ + "/qmtrtmsg.msg"), 0);
    char saved[300];
    uint32_t size = sizeof saved;
    ASSERT_EQ(DosQueryCurrentDir(0, saved, &size), 0u);
    ASSERT_EQ(DosSetCurrentDir(dir_.c_str()), 0u);
    Fetched f = fetch("qmtrtmsg.msg", 5099, {"a", "b"});
    std::string back = std::string("\\") + saved;
    DosSetCurrentDir(back.c_str());
    EXPECT_EQ(f.rc, 0u);
    EXPECT_EQ(f.text, "local a b");
    // Back in the original directory the library's own file answers.
    EXPECT_NE(fetch("qmtrtmsg.msg", 5099, {"a", "b"}).text, "local a b");
}

// DPATH is read from the environment the process started with, so the cases
// run in a fresh copy of this test program.
std::string run_self(const std::string &filter, const std::vector<std::string> &env) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        std::string f = "--gtest_filter=" + filter;
        char *argv[] = {const_cast<char *>("self"), const_cast<char *>(f.c_str()),
                        const_cast<char *>("--gtest_also_run_disabled_tests"), nullptr};
        std::vector<char *> envp;
        for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
        envp.push_back(nullptr);
        execve("/proc/self/exe", argv, envp.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// Run only by the test below, in a child: prints what the bare name yields.
TEST(MessageSearchChild, DISABLED_PrintMessage) {
    Fetched f = fetch("qmtrtmsg.msg", 5099, {"a", "b"});
    printf("<<%u:%s>>\n", f.rc, f.text.c_str());
}

TEST(MessageSearch, DpathDirectoriesInOrderThenTheDataDirectory) {
    std::string one = make_temp_dir(), two = make_temp_dir(), three = make_temp_dir();
    ASSERT_EQ(compile_messages("5099 two %1 %2\n", two + "/qmtrtmsg.msg"), 0);
    ASSERT_EQ(compile_messages("5099 three %1 %2\n", three + "/qmtrtmsg.msg"), 0);
    const std::string filter = "MessageSearchChild.DISABLED_PrintMessage";
    // The first directory has no file, so the second answers before the third;
    // an empty element and a trailing separator are fine.
    EXPECT_NE(run_self(filter, {"DPATH=" + one + ";;" + two + "/;" + three}).find("<<0:two a b>>"),
              std::string::npos);
    EXPECT_NE(run_self(filter, {"DPATH=" + three + ";" + two}).find("<<0:three a b>>"), std::string::npos);
    // Without a DPATH hit the library's data directory answers ...
    std::string out = run_self(filter, {"DPATH=" + one});
    EXPECT_NE(out.find("<<0:"), std::string::npos) << out;
    EXPECT_EQ(out.find("two"), std::string::npos) << out;
    // ... unless VRXPLAT_DATA_DIR names another one, here an empty one.
    EXPECT_NE(run_self(filter, {"DPATH=" + one, "VRXPLAT_DATA_DIR=" + one}).find("<<2:>>"), std::string::npos);
    EXPECT_NE(run_self(filter, {"VRXPLAT_DATA_DIR=" + two}).find("<<0:two a b>>"), std::string::npos);
    system(("rm -rf '" + one + "' '" + two + "' '" + three + "'").c_str());
}

TEST(MessageInsert, ExpandsATextInMemory) {
    const char *inserts[2] = {"left", "right"};
    char buffer[32];
    uint32_t length = 0;
    const char text[] = "%2 and %1, 50%%";
    ASSERT_EQ(DosInsertMessage(inserts, 2, text, sizeof text - 1, buffer, sizeof buffer, &length), 0u);
    EXPECT_EQ(std::string(buffer, length), "right and left, 50%");
    EXPECT_EQ(DosInsertMessage(inserts, 2, text, sizeof text - 1, buffer, 4, &length), 316u);
    EXPECT_EQ(std::string(buffer, length), "righ");
}

TEST(MessageCompiler, RejectsBadSources) {
    std::string dir = make_temp_dir();
    const std::string long_source = "1 " + std::string(256, 'a') + "\n";
    struct Case {
        const char *source;
        int want;
    } cases[] = {
        {"1 one\n2 two\n", 0},
        {"1 one\n1 again\n", 1},                        // a number twice
        {"1 bad %0 insertion\n", 1},                    // %0 is no insertion
        {"1 ends with %\n", 1},                         // a lone % at the end
        {"1 bad \\q escape\n", 1},                      // unknown escape
        {"x1 no number\n", 1},                          // no number first
        {"70000 too big\n", 1},                         // above 65535
        {long_source.c_str(), 1},                       // longer than 255
    };
    for (const Case &c : cases) EXPECT_EQ(compile_messages(c.source, dir + "/out.msg"), c.want) << c.source;
    std::string ok = "1 " + std::string(255, 'a') + "\n";
    EXPECT_EQ(compile_messages(ok, dir + "/out.msg"), 0);
    Fetched f = fetch((dir + "/out.msg").c_str(), 1);
    EXPECT_EQ(f.rc, 0u);
    EXPECT_EQ(f.text, std::string(255, 'a'));
    system(("rm -rf '" + dir + "'").c_str());
}

// The file layout, read back byte by byte: header, index order, offsets.
TEST(MessageCompiler, WritesTheDocumentedLayout) {
    std::string dir = make_temp_dir();
    ASSERT_EQ(compile_messages("20 second\n3 first\n", dir + "/x.msg"), 0);
    std::ifstream in(dir + "/x.msg", std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto word = [&d](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(d[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(d[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(d[at + 3])) << 24;
    };
    ASSERT_GE(d.size(), 32u + 24u);
    EXPECT_EQ(d.substr(0, 8), "VRXMSGF1");
    EXPECT_EQ(word(8), 1u);            // version
    EXPECT_EQ(word(12), 2u);           // entries
    EXPECT_EQ(word(16), 32u);          // index
    EXPECT_EQ(word(20), 32u + 24u);    // texts
    EXPECT_EQ(word(24), d.size());     // whole size
    EXPECT_EQ(word(32), 3u);           // ascending numbers
    EXPECT_EQ(word(44), 20u);
    EXPECT_EQ(d.substr(word(36), word(40)), "first");
    EXPECT_EQ(d[word(36) + word(40)], '\0');
    EXPECT_EQ(d.substr(word(48), word(52)), "second");
    system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
