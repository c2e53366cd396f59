// Thread identifiers, the end of a thread through DosExit, threads nobody
// waits for; child processes: signals and handles a child starts with, the
// argument text's backslash rule, host-style PATH lists.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform_test_util.h"

using plat_test::ScratchDir;

namespace {

std::atomic<int> g_after_exit{0};
std::atomic<int> g_reached{0};

// Leaves through DosExit from a few frames up; nothing after it runs.
__attribute__((noinline)) void deep_exit(int depth) {
    if (depth > 0) {
        deep_exit(depth - 1);
        g_after_exit = 1;
        return;
    }
    g_reached = 1;
    DosExit(PLAT_EXIT_THREAD, 0);
    g_after_exit = 2;
}

void exits_deep(uint32_t) { deep_exit(5); }

TEST(ThreadEnd, DosExitGoesBackToTheBaseFrame) {
    g_after_exit = 0;
    g_reached = 0;
    plat_tid tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, exits_deep, 0, 0, 0), 0u);
    ASSERT_EQ(DosWaitThread(&tid, PLAT_DCWW_WAIT), 0u);
    EXPECT_EQ(g_reached.load(), 1);
    EXPECT_EQ(g_after_exit.load(), 0);
}

std::atomic<uint32_t> g_seen_tid{0};
void note_tid(uint32_t) { g_seen_tid = DosPlatCurrentTib()->tib2->thread_id; }

TEST(ThreadIds, LowestFreeIdentifierIsReused) {
    plat_tid a = 0, b = 0;
    ASSERT_EQ(DosCreateThread(&a, note_tid, 0, 0, 0), 0u);
    ASSERT_EQ(DosWaitThread(&a, PLAT_DCWW_WAIT), 0u);
    EXPECT_EQ(g_seen_tid.load(), a);
    ASSERT_EQ(DosCreateThread(&b, note_tid, 0, 0, 0), 0u);
    ASSERT_EQ(DosWaitThread(&b, PLAT_DCWW_WAIT), 0u);
    EXPECT_EQ(a, b);  // collected, so given again
}

std::atomic<int> g_done{0};
void count_done(uint32_t) { ++g_done; }

TEST(ThreadIds, ThreadsNobodyWaitsForNeitherFillTheTableNorGrowTheIdentifiers) {
    g_done = 0;
    const int kThreads = 3000;  // many more than the table holds
    uint32_t highest = 0;
    for (int i = 0; i < kThreads; ++i) {
        plat_tid tid = 0;
        ASSERT_EQ(DosCreateThread(&tid, count_done, 0, 0, 0), 0u) << "thread " << i;
        if (tid > highest) highest = tid;
        while (g_done.load() < i - 8) DosSleep(0);  // a few run at a time
    }
    while (g_done.load() < kThreads) DosSleep(1);
    EXPECT_LT(highest, 200u);  // the kept finished ones and the few running
}

// ---------------------------------------------------------------- children

class Spawn : public ScratchDir {
protected:
    // Runs "sh -c SCRIPT" synchronously (SCRIPT holds no double quote); its
    // exit code.
    uint32_t sh(const std::string &script, const char *env = nullptr) {
        std::string args = std::string("sh") + '\0' + "-c \"" + script + "\"" + '\0' + '\0';
        plat_resultcodes rc = {99, 99};
        char fail[64];
        EXPECT_EQ(DosExecPgm(fail, sizeof fail, PLAT_EXEC_SYNC, args.data(), env, &rc, "/bin/sh"), 0u);
        EXPECT_EQ(rc.termination_code, uint32_t(PLAT_TC_EXIT));
        return rc.result_code;
    }
    std::string read_back(const std::string &leaf) {
        std::string text;
        FILE *f = fopen(host(leaf).c_str(), "r");
        if (f == nullptr) return "(none)";
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        fclose(f);
        return text;
    }
};

TEST_F(Spawn, ChildStartsWithDefaultSignalsAndNoneBlocked) {
    struct sigaction ignore {}, old_int {}, old_usr {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGUSR1, &ignore, &old_usr);
    sigset_t block, old_mask;
    sigemptyset(&block);
    sigaddset(&block, SIGUSR2);
    sigaddset(&block, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &block, &old_mask);
    std::string out = host("status");
    uint32_t code = sh("grep -E '^Sig(Ign|Blk)' /proc/self/status > '" + out + "'");
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGUSR1, &old_usr, nullptr);
    EXPECT_EQ(code, 0u);
    // Nothing is blocked, and nothing is ignored but the host C library's
    // two internal signals (32 and 33, bits 31 and 32), which its own
    // posix_spawn leaves ignored for the new image's library to take over.
    std::string status = read_back("status");
    unsigned long long blocked = ~0ull, ignored = ~0ull;
    ASSERT_EQ(sscanf(status.c_str(), "SigBlk:\t%llx\nSigIgn:\t%llx", &blocked, &ignored), 2) << status;
    EXPECT_EQ(blocked, 0ull);
    EXPECT_EQ(ignored & ~0x180000000ull, 0ull);
}

TEST_F(Spawn, OnlyInheritableHandlesReachTheChild) {
    uint32_t kept = 0, private_handle = 0, action = 0;
    make_file("a");
    make_file("b");
    ASSERT_EQ(DosOpen(sys("a").c_str(), &kept, &action, 0, 0, 0x01, 0x0042, nullptr), 0u);
    ASSERT_EQ(DosOpen(sys("b").c_str(), &private_handle, &action, 0, 0, 0x01, 0x00C2, nullptr), 0u);
    std::string script = "test -e /proc/self/fd/" + std::to_string(kept) + " && ! test -e /proc/self/fd/" +
                         std::to_string(private_handle);
    EXPECT_EQ(sh(script), 0u);
    DosClose(kept);
    DosClose(private_handle);
}

// The argument text as a parent quotes it: backslashes count only before a
// quote.
TEST_F(Spawn, BackslashesBeforeAQuote) {
    struct Case {
        const char *text;      // the argument text after the program name
        const char *expected;  // the arguments the child sees, each ended by '|'
    } cases[] = {
        {"a b", "a|b|"},
        {"\"a b\"", "a b|"},
        {"\\\"x\\\"", "\"x\"|"},          // \" is a quote
        {"\"C:\\dir one\\\\\"", "C:\\dir one\\|"},  // 2n backslashes and a quote: n, and the quote groups
        {"a\\\\\\\"b", "a\\\"b|"},       // 2n+1: n and a quote
        {"a\\\\b c\\d", "a\\\\b|c\\d|"},  // not before a quote: as they are
        {"\"\" x", "|x|"},                 // an empty argument
    };
    for (const Case &c : cases) {
        std::string out = host("args");
        std::string args = std::string("sh") + '\0' + "-c \"for a; do printf '%s|' \\\"$a\\\"; done > " + out +
                           "\" sh " + c.text + '\0' + '\0';
        plat_resultcodes rc;
        char fail[8];
        ASSERT_EQ(DosExecPgm(fail, sizeof fail, PLAT_EXEC_SYNC, args.data(), nullptr, &rc, "/bin/sh"), 0u);
        EXPECT_EQ(read_back("args"), c.expected) << c.text;
    }
}

TEST_F(Spawn, SearchPathTakesHostStyleLists) {
    make_file("found.cmd", "#!/bin/sh\n");
    char buffer[300];
    std::string list = "/nonexistent/dir:" + host_ + ":/usr/bin";
    ASSERT_EQ(DosSearchPath(0, list.c_str(), "found.cmd", buffer, sizeof buffer), 0u);
    EXPECT_EQ(std::string(buffer), sys("found.cmd"));
    std::string mixed = "C:\\nonexistent;" + sys_;
    ASSERT_EQ(DosSearchPath(0, mixed.c_str(), "found.cmd", buffer, sizeof buffer), 0u);
    EXPECT_EQ(std::string(buffer), sys("found.cmd"));
    EXPECT_EQ(DosSearchPath(0, "/nonexistent:/also/not", "found.cmd", buffer, sizeof buffer),
              uint32_t(PLAT_ERROR_FILE_NOT_FOUND));
}

}  // namespace
