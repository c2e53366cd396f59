// Information blocks, the environment, system values, threads, thread-local
// words, DosExit and its termination routines, child processes.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <vrxplat/utc_clock.h>

#include "platform_test_util.h"

using plat_test::ScratchDir;

extern char **environ;

namespace {

static_assert(sizeof(plat_datetime) == 11);
static_assert(sizeof(plat_resultcodes) == 8);

TEST(InfoBlocks, ThreadAndProcessBlocks) {
    plat_tib *tib = nullptr;
    plat_pib *pib = nullptr;
    ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), 0u);
    ASSERT_NE(tib, nullptr);
    EXPECT_EQ(tib, DosPlatCurrentTib());
    ASSERT_NE(tib->tib2, nullptr);
    EXPECT_EQ(tib->tib2->thread_id, 1u);  // the first thread
    int local;
    EXPECT_LE(tib->stack_base, static_cast<void *>(&local));
    EXPECT_GT(tib->stack_limit, static_cast<void *>(&local));
    ASSERT_NE(pib, nullptr);
    EXPECT_EQ(pib->pid, uint32_t(getpid()));
    EXPECT_EQ(pib->parent_pid, uint32_t(getppid()));
    EXPECT_EQ(pib->module_handle, uint32_t(reinterpret_cast<uintptr_t>(dlopen(nullptr, RTLD_NOW))));
    // The command line: program, zero, arguments joined by blanks, two zeros.
    const char *cl = pib->command_line;
    ASSERT_NE(cl, nullptr);
    char exe[512];
    FILE *f = fopen("/proc/self/cmdline", "rb");
    ASSERT_NE(f, nullptr);
    size_t n = fread(exe, 1, sizeof exe - 1, f);
    fclose(f);
    exe[n] = 0;
    EXPECT_STREQ(cl, exe);
    std::string args;
    for (size_t at = strlen(exe) + 1; at < n; at += strlen(exe + at) + 1) {
        if (!args.empty()) args += ' ';
        args += exe + at;
    }
    const char *a = cl + strlen(cl) + 1;
    EXPECT_EQ(std::string(a), args);
    EXPECT_EQ(a[strlen(a) + 1], 0);
    // The environment block holds what the process started with.
    size_t count = 0;
    for (const char *e = pib->environment; *e; e += strlen(e) + 1) ++count;
    size_t host_count = 0;
    for (char **e = environ; *e; ++e) ++host_count;
    EXPECT_GT(count, 0u);
    EXPECT_LE(count, host_count + 1);
    const char *value = nullptr;
    ASSERT_EQ(DosScanEnv("PATH", &value), 0u);
    EXPECT_STREQ(value, getenv("PATH"));
    EXPECT_EQ(DosScanEnv("VRXPLAT_SURELY_UNSET", &value), uint32_t(PLAT_ERROR_ENVVAR_NOT_FOUND));
}

// The initial thread's stack bounds are found only when the block is first
// handed out, by the layer's own reading of the mappings: they must be the
// host's answer, also when that first request comes from a signal handler
// running on an alternate stack (each test runs in a process of its own, so
// this is the first request).
plat_tib *g_tib_from_handler;

void ask_for_blocks(int) { DosGetInfoBlocks(&g_tib_from_handler, nullptr); }

TEST(InfoBlocks, InitialThreadStackAsTheHostReportsIt) {
    ASSERT_EQ(syscall(SYS_gettid), syscall(SYS_getpid)) << "runs on the initial thread";
    static char alternate[64 * 1024];
    stack_t stack = {}, previous_stack = {};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    ASSERT_EQ(sigaltstack(&stack, &previous_stack), 0);
    struct sigaction action = {}, previous = {};
    action.sa_handler = ask_for_blocks;
    action.sa_flags = SA_ONSTACK;
    ASSERT_EQ(sigaction(SIGUSR2, &action, &previous), 0);
    raise(SIGUSR2);
    sigaction(SIGUSR2, &previous, nullptr);
    sigaltstack(&previous_stack, nullptr);
    plat_tib *tib = g_tib_from_handler;
    ASSERT_NE(tib, nullptr);
    EXPECT_EQ(tib, DosPlatCurrentTib());
    pthread_attr_t attr;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
    void *low = nullptr;
    size_t size = 0;
    ASSERT_EQ(pthread_attr_getstack(&attr, &low, &size), 0);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(tib->stack_base, low);
    EXPECT_EQ(tib->stack_limit, static_cast<char *>(low) + size);
}

void *tib_of_host_thread(void *) {
    plat_tib *tib = DosPlatCurrentTib();
    static plat_tib copy;
    copy = *tib;
    return &copy;
}

TEST(InfoBlocks, BlocksForThreadsTheLayerDidNotStart) {
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, nullptr, tib_of_host_thread, nullptr), 0);
    void *r;
    pthread_join(t, &r);
    plat_tib *tib = static_cast<plat_tib *>(r);
    EXPECT_EQ(tib->exception_chain, reinterpret_cast<void *>(0xFFFFFFFFu));
    EXPECT_NE(tib->tib2->thread_id, DosPlatCurrentTib()->tib2->thread_id);
    EXPECT_NE(tib->tib2->thread_id, 0u);
}

TEST(SysInfo, ValuesAndErrors) {
    uint32_t v[26];
    ASSERT_EQ(DosQuerySysInfo(1, 26, v, sizeof v), 0u);
    EXPECT_EQ(v[0], 260u);
    EXPECT_EQ(v[10], 20u);
    EXPECT_EQ(v[11], 45u);
    EXPECT_EQ(v[12], 0u);
    EXPECT_EQ(v[22], 255u);
    EXPECT_EQ(v[25], uint32_t(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_GT(v[16], 0u);  // total physical memory
    // Asked on their own, as start-up asks: the processor count, and each
    // memory figure (the only values that need the kernel's memory report).
    uint32_t one = 0;
    ASSERT_EQ(DosQuerySysInfo(26, 26, &one, 4), 0u);
    EXPECT_EQ(one, v[25]);
    for (uint32_t value = 17; value <= 19; ++value) {
        one = 0;
        ASSERT_EQ(DosQuerySysInfo(value, value, &one, 4), 0u);
        EXPECT_GT(one, 0u) << value;
    }
    EXPECT_NEAR(double(v[14]), double(time(nullptr)), 2.0);
    uint32_t ms1, ms2;
    ASSERT_EQ(DosQuerySysInfo(14, 14, &ms1, 4), 0u);
    DosSleep(20);
    ASSERT_EQ(DosQuerySysInfo(14, 14, &ms2, 4), 0u);
    EXPECT_GE(ms2 - ms1, 19u);
    EXPECT_LT(ms2 - ms1, 2000u);
    EXPECT_EQ(DosQuerySysInfo(0, 3, v, sizeof v), uint32_t(PLAT_ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosQuerySysInfo(5, 27, v, sizeof v), uint32_t(PLAT_ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosQuerySysInfo(5, 4, v, sizeof v), uint32_t(PLAT_ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosQuerySysInfo(11, 13, v, 11), uint32_t(PLAT_ERROR_BUFFER_OVERFLOW));
}

// DosGetDateTime at a moment whose universal time is known: the call is
// made again until the clock's second did not change around it.
plat_datetime date_time_at(time_t *utc) {
    plat_datetime dt{};
    for (;;) {
        time_t before = time(nullptr);
        EXPECT_EQ(DosGetDateTime(&dt), 0u);
        if (time(nullptr) == before) {
            *utc = before;
            return dt;
        }
    }
}

int g_source_calls = 0;
int fixed_source(int64_t, plat_datetime *local) {
    ++g_source_calls;
    *local = plat_datetime{};
    local->hours = 7;
    local->day = 2;
    local->month = 3;
    local->year = 2004;
    local->timezone = -60;
    local->weekday = 2;
    return 0;
}
int failing_source(int64_t, plat_datetime *) { return 1; }

// The host's reading of TZ never makes the local time: without a source
// from the library it is universal time, with one it is what the source says
// (hundredths from the clock), and a source that cannot say gives way to
// universal time again.
TEST(SysInfo, DateTimeComesFromTheLibrarysSourceNeverFromTheHostsZone) {
    const char *saved = getenv("TZ");
    std::string saved_tz = saved != nullptr ? saved : "";
    setenv("TZ", "JST-9", 1);
    tzset();
    struct Case {
        plat_local_time_source source;
        bool fixed;
    };
    const Case cases[] = {{nullptr, false}, {fixed_source, true}, {failing_source, false}};
    for (const Case &c : cases) {
        ASSERT_EQ(DosPlatSetLocalTimeSource(c.source), 0u);
        time_t utc = 0;
        plat_datetime dt = date_time_at(&utc);
        EXPECT_LT(dt.hundredths, 100);
        if (c.fixed) {
            EXPECT_EQ(dt.hours, 7);
            EXPECT_EQ(dt.year, 2004);
            EXPECT_EQ(dt.timezone, -60);
            continue;
        }
        struct tm tm;
        gmtime_r(&utc, &tm);
        EXPECT_EQ(dt.hours, tm.tm_hour);
        EXPECT_EQ(dt.minutes, tm.tm_min);
        EXPECT_EQ(dt.day, tm.tm_mday);
        EXPECT_EQ(dt.month, tm.tm_mon + 1);
        EXPECT_EQ(dt.year, tm.tm_year + 1900);
        EXPECT_EQ(dt.weekday, tm.tm_wday);
        EXPECT_EQ(dt.timezone, 0);
    }
    EXPECT_GT(g_source_calls, 0);
    DosPlatSetLocalTimeSource(nullptr);
    if (saved != nullptr) setenv("TZ", saved_tz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

// A zone three hours west of Greenwich with no daylight time.
int three_hours_west(int64_t utc_seconds, plat_datetime *local) {
    time_t t = static_cast<time_t>(utc_seconds - 3 * 3600);
    struct tm tm;
    if (gmtime_r(&t, &tm) == nullptr) return 1;
    *local = plat_datetime{};
    local->hours = static_cast<uint8_t>(tm.tm_hour);
    local->minutes = static_cast<uint8_t>(tm.tm_min);
    local->seconds = static_cast<uint8_t>(tm.tm_sec);
    local->day = static_cast<uint8_t>(tm.tm_mday);
    local->month = static_cast<uint8_t>(tm.tm_mon + 1);
    local->year = static_cast<uint16_t>(tm.tm_year + 1900);
    local->timezone = 180;
    local->weekday = static_cast<uint8_t>(tm.tm_wday);
    return 0;
}

uint16_t packed_date(int year, int month, int day) { return static_cast<uint16_t>(day | month << 5 | (year - 1980) << 9); }
uint16_t packed_time(int hour, int minute, int second) {
    return static_cast<uint16_t>(second / 2 | minute << 5 | hour << 11);
}

// File dates are local time of the library's zone too, both ways: the host's
// reading of TZ (here nine hours east) plays no part.
class FileDates : public ScratchDir {};
TEST_F(FileDates, FollowTheLibrarysZoneNeverTheHosts) {
    const char *saved = getenv("TZ");
    std::string saved_tz = saved != nullptr ? saved : "";
    setenv("TZ", "JST-9", 1);
    tzset();
    std::string file = host("dated");
    int fd = open(file.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    const time_t noon = 1592222400;  // 2020-06-15 12:00:00 UTC
    struct Case {
        plat_local_time_source source;
        int local_hour;  // of the universal noon
    };
    for (const Case &c : {Case{nullptr, 12}, Case{three_hours_west, 9}}) {
        ASSERT_EQ(DosPlatSetLocalTimeSource(c.source), 0u);
        struct timespec ts[2] = {{noon, 0}, {noon, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), ts, 0), 0);
        plat_filestatus3 fs{};
        ASSERT_EQ(DosQueryPathInfo(sys("dated").c_str(), 1, &fs, sizeof fs), 0u);
        EXPECT_EQ(fs.date_last_write, packed_date(2020, 6, 15));
        EXPECT_EQ(fs.time_last_write, packed_time(c.local_hour, 0, 0));
        // 10 January 2021 08:30:00 local back to the host's universal time.
        fs.date_last_write = packed_date(2021, 1, 10);
        fs.time_last_write = packed_time(8, 30, 0);
        fs.date_last_access = fs.time_last_access = 0;
        fs.date_creation = fs.time_creation = 0;
        ASSERT_EQ(DosSetPathInfo(sys("dated").c_str(), 1, &fs, sizeof fs, 0), 0u);
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mtime, 1610267400 + (c.local_hour == 9 ? 3 * 3600 : 0));  // 2021-01-10 08:30 UTC
    }
    DosPlatSetLocalTimeSource(nullptr);
    if (saved != nullptr) setenv("TZ", saved_tz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

std::atomic<uint32_t> g_ran{0};
void thread_body(uint32_t param) { g_ran += param; }
void thread_exits(uint32_t) {
    g_ran += 100;
    DosExit(PLAT_EXIT_THREAD, 0);
    g_ran += 1000;  // never
}

TEST(Threads, CreateSuspendResumeWait) {
    g_ran = 0;
    plat_tid tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, thread_body, 5, PLAT_CREATE_SUSPENDED, 65536), 0u);
    EXPECT_GT(tid, 1u);
    EXPECT_LT(tid, 10000u);
    DosSleep(30);
    EXPECT_EQ(g_ran.load(), 0u);  // suspended
    plat_tid w = tid;
    EXPECT_EQ(DosWaitThread(&w, PLAT_DCWW_NOWAIT), uint32_t(PLAT_ERROR_THREAD_NOT_TERMINATED));
    ASSERT_EQ(DosResumeThread(tid), 0u);
    ASSERT_EQ(DosWaitThread(&w, PLAT_DCWW_WAIT), 0u);
    EXPECT_EQ(g_ran.load(), 5u);
    EXPECT_EQ(DosWaitThread(&w, PLAT_DCWW_WAIT), uint32_t(PLAT_ERROR_INVALID_THREADID));
    // DosExit ends only the thread; waiting for any thread finds it.
    ASSERT_EQ(DosCreateThread(&tid, thread_exits, 0, 0, 0), 0u);
    plat_tid any = 0;
    ASSERT_EQ(DosWaitThread(&any, PLAT_DCWW_WAIT), 0u);
    EXPECT_EQ(any, tid);
    EXPECT_EQ(g_ran.load(), 105u);
    plat_tid unknown = 4000;
    EXPECT_EQ(DosWaitThread(&unknown, PLAT_DCWW_WAIT), uint32_t(PLAT_ERROR_INVALID_THREADID));
    EXPECT_EQ(DosResumeThread(4000), uint32_t(PLAT_ERROR_INVALID_THREADID));
}

// The thread-start hook: called once, on the starting thread, before a
// second thread can run.  Each test needs a process that has had one thread
// so far, which ctest gives it; run with others in one process, it skips.
std::atomic<int> g_hook_calls{0};
std::atomic<bool> g_worker_ran{false};
std::atomic<bool> g_worker_ran_before_hook{false};
std::atomic<uint32_t> g_hook_thread{0};
void count_hook() {
    ++g_hook_calls;
    if (g_worker_ran) g_worker_ran_before_hook = true;
    g_hook_thread = DosPlatCurrentTib()->tib2->thread_id;
}
void hook_worker(uint32_t) { g_worker_ran = true; }

TEST(Threads, StartHookRunsOnceBeforeASecondThreadStarts) {
    if (DosPlatSetThreadStartHook(count_hook) != 0) GTEST_SKIP() << "a second thread ran earlier in this process";
    uint32_t self = DosPlatCurrentTib()->tib2->thread_id;
    EXPECT_EQ(g_hook_calls.load(), 0);
    for (int i = 0; i < 2; ++i) {
        plat_tid tid = 0;
        ASSERT_EQ(DosCreateThread(&tid, hook_worker, 0, 0, 0), 0u);
        ASSERT_EQ(DosWaitThread(&tid, PLAT_DCWW_WAIT), 0u);
    }
    EXPECT_TRUE(g_worker_ran.load());
    EXPECT_EQ(g_hook_calls.load(), 1);
    EXPECT_FALSE(g_worker_ran_before_hook.load());
    EXPECT_EQ(g_hook_thread.load(), self);  // on the creating thread
    EXPECT_EQ(DosPlatSetThreadStartHook(count_hook), 1);
}

TEST(Threads, StartHookSeesAThreadThePlatformDidNotStart) {
    if (DosPlatSetThreadStartHook(count_hook) != 0) GTEST_SKIP() << "a second thread ran earlier in this process";
    uint32_t self = DosPlatCurrentTib()->tib2->thread_id;
    std::thread other([] { DosPlatCurrentTib(); });
    other.join();
    EXPECT_EQ(g_hook_calls.load(), 1);
    EXPECT_NE(g_hook_thread.load(), self);
    EXPECT_EQ(DosPlatSetThreadStartHook(count_hook), 1);
}

uint32_t *g_words;
std::atomic<uint32_t> g_seen{99};
void words_thread(uint32_t) {
    // A new thread's words start at zero, and its copy is its own.
    uint32_t *mine = DosPlatThreadLocalWords(g_words);
    g_seen = mine[0] + mine[1];
    mine[0] = 77;
}

TEST(Threads, ThreadLocalWords) {
    ASSERT_EQ(DosAllocThreadLocalMemory(2, &g_words), 0u);
    g_words[0] = 11;
    g_words[1] = 12;
    EXPECT_EQ(DosPlatThreadLocalWords(g_words), g_words);
    plat_tid tid;
    ASSERT_EQ(DosCreateThread(&tid, words_thread, 0, 0, 0), 0u);
    ASSERT_EQ(DosWaitThread(&tid, PLAT_DCWW_WAIT), 0u);
    EXPECT_EQ(g_seen.load(), 0u);
    EXPECT_EQ(g_words[0], 11u);
    // The words run out after 32.
    uint32_t *all;
    EXPECT_EQ(DosAllocThreadLocalMemory(31, &all), uint32_t(PLAT_ERROR_NOT_ENOUGH_MEMORY));
    ASSERT_EQ(DosFreeThreadLocalMemory(g_words), 0u);
    ASSERT_EQ(DosAllocThreadLocalMemory(32, &all), 0u);
    uint32_t *one;
    EXPECT_EQ(DosAllocThreadLocalMemory(1, &one), uint32_t(PLAT_ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(DosFreeThreadLocalMemory(all), 0u);
    EXPECT_EQ(DosFreeThreadLocalMemory(all), uint32_t(PLAT_ERROR_INVALID_PARAMETER));
}

int g_out_fd;
void first_registered() { (void)!write(g_out_fd, "first;", 6); }
void second_registered() {
    (void)!write(g_out_fd, "second;", 7);
    DosExit(PLAT_EXIT_PROCESS, 9);  // ending again from a routine does not rerun it
}

TEST(Exit, RunsRegisteredRoutinesNewestFirstOnce) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    int status = plat_test::in_child([&] {
        close(p[0]);
        g_out_fd = p[1];
        DosPlatRegisterTermination(first_registered);
        DosPlatRegisterTermination(second_registered);
        DosExit(PLAT_EXIT_PROCESS, 42);
        _exit(1);
    });
    close(p[1]);
    char buf[64] = {};
    size_t n = 0;
    for (ssize_t r; (r = read(p[0], buf + n, sizeof buf - 1 - n)) > 0;) n += size_t(r);
    close(p[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9);  // the routine's own exit
    EXPECT_STREQ(buf, "second;first;");
}

class Exec : public ScratchDir {};

TEST_F(Exec, SyncAsyncAndWaitChild) {
    plat_resultcodes rc = {99, 99};
    char fail[32];
    const char args[] = "sh\0-c \"exit 7\"\0";
    ASSERT_EQ(DosExecPgm(fail, sizeof fail, PLAT_EXEC_SYNC, args, nullptr, &rc, "C:\\bin\\sh"), 0u);
    EXPECT_EQ(rc.termination_code, uint32_t(PLAT_TC_EXIT));
    EXPECT_EQ(rc.result_code, 7u);
    // The environment block becomes the child's environment.
    const char env[] = "VRX_A=one\0VRX_B=two words\0";
    // Blanks inside double quotes stay in one argument; \" is a quote.
    const char args2[] = "sh\0-c \"test \\\"$VRX_A/$VRX_B\\\" = \\\"one/two words\\\"\"\0";
    ASSERT_EQ(DosExecPgm(fail, sizeof fail, PLAT_EXEC_SYNC, args2, env, &rc, "/bin/sh"), 0u);
    EXPECT_EQ(rc.result_code, 0u) << "sh saw another environment";
    // Asynchronous with result: the pid comes back and DosWaitChild collects it.
    const char args3[] = "sh\0-c \"kill -9 $$\"\0";
    ASSERT_EQ(DosExecPgm(fail, sizeof fail, PLAT_EXEC_ASYNCRESULT, args3, nullptr, &rc, "C:\\bin\\sh"), 0u);
    plat_pid pid = rc.termination_code, got = 0;
    EXPECT_GT(pid, 1u);
    ASSERT_EQ(DosWaitChild(PLAT_DCWA_PROCESS, PLAT_DCWW_WAIT, &rc, &got, pid), 0u);
    EXPECT_EQ(got, pid);
    EXPECT_EQ(rc.termination_code, uint32_t(PLAT_TC_KILLPROCESS));
    EXPECT_EQ(rc.result_code, 9u);
    EXPECT_EQ(DosWaitChild(PLAT_DCWA_PROCESS, PLAT_DCWW_NOWAIT, &rc, &got, 0), uint32_t(PLAT_ERROR_WAIT_NO_CHILDREN));
    // A child that is still running.
    const char args4[] = "sh\0-c \"sleep 0.3\"\0";
    ASSERT_EQ(DosExecPgm(fail, sizeof fail, PLAT_EXEC_ASYNCRESULT, args4, nullptr, &rc, "C:\\bin\\sh"), 0u);
    pid = rc.termination_code;
    EXPECT_EQ(DosWaitChild(PLAT_DCWA_PROCESS, PLAT_DCWW_NOWAIT, &rc, &got, 0), uint32_t(PLAT_ERROR_CHILD_NOT_COMPLETE));
    EXPECT_EQ(DosKillProcess(1, pid), 0u);
    ASSERT_EQ(DosWaitChild(PLAT_DCWA_PROCESS, PLAT_DCWW_WAIT, &rc, &got, 0), 0u);
    EXPECT_EQ(got, pid);
    EXPECT_EQ(rc.termination_code, uint32_t(PLAT_TC_KILLPROCESS));
    // A child nobody waits for.
    ASSERT_EQ(DosExecPgm(fail, sizeof fail, PLAT_EXEC_ASYNC, args, nullptr, &rc, "C:\\bin\\sh"), 0u);
    EXPECT_GT(rc.termination_code, 1u);
    EXPECT_EQ(DosWaitChild(PLAT_DCWA_PROCESS, PLAT_DCWW_WAIT, &rc, &got, 0), uint32_t(PLAT_ERROR_WAIT_NO_CHILDREN));
}

TEST_F(Exec, ProgramErrors) {
    plat_resultcodes rc;
    char fail[64];
    const char args[] = "x\0\0";
    EXPECT_EQ(DosExecPgm(fail, sizeof fail, 0, args, nullptr, &rc, sys("none").c_str()),
              uint32_t(PLAT_ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(std::string(fail), sys("none"));
    make_file("text", "just words\n");
    chmod(host("text").c_str(), 0755);
    EXPECT_EQ(DosExecPgm(fail, sizeof fail, 0, args, nullptr, &rc, sys("text").c_str()),
              uint32_t(PLAT_ERROR_BAD_EXE_FORMAT));
    // "prog.exe" finds "prog".
    make_file("prog", "#!/bin/sh\nexit 3\n");
    chmod(host("prog").c_str(), 0755);
    ASSERT_EQ(DosExecPgm(fail, sizeof fail, 0, args, nullptr, &rc, sys("prog.exe").c_str()), 0u);
    EXPECT_EQ(rc.result_code, 3u);
    plat_pid got;
    EXPECT_EQ(DosWaitChild(PLAT_DCWA_PROCESS, PLAT_DCWW_NOWAIT, &rc, &got, 0), uint32_t(PLAT_ERROR_WAIT_NO_CHILDREN));
    // The child starts in the layer's current directory.
    char saved[300];
    uint32_t size = sizeof saved;
    ASSERT_EQ(DosQueryCurrentDir(3, saved, &size), 0u);
    ASSERT_EQ(DosSetCurrentDir(sys_.c_str()), 0u);
    const char args5[] = "sh\0-c \"test -x prog\"\0";
    ASSERT_EQ(DosExecPgm(fail, sizeof fail, 0, args5, nullptr, &rc, "C:\\bin\\sh"), 0u);
    EXPECT_EQ(rc.result_code, 0u);
    ASSERT_EQ(DosSetCurrentDir((std::string("C:\\") + saved).c_str()), 0u);
    EXPECT_EQ(DosKillProcess(1, 0), uint32_t(PLAT_ERROR_INVALID_PROCID));
}

}  // namespace
