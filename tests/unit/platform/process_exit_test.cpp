// Ending the process: DosExit stops the other threads before the termination
// routines run (wherever they are: computing, waiting on a semaphore,
// waiting for another thread, opening a pipe, reading a key, inside a lock of
// the host's), does not wait for a thread already in the host's end of a
// thread, tells the routines what became of them, keeps the exit code of the
// first thread to end the process, and puts back the terminal a stopped key
// read left changed.
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>

#include <string>

#include "platform_test_util.h"

namespace {

int g_report = -1;  // where a termination routine writes what it saw

void say_others() {
    uint32_t others = DosPlatExitThreads();
    const char *text = others == PLAT_EXIT_ALONE           ? "alone\n"
                       : others == PLAT_EXIT_OTHERS_STOPPED ? "others stopped\n"
                                                            : "others running\n";
    (void)!write(g_report, text, strlen(text));
}

// Runs BODY in a child whose termination routine reports what DosExit found;
// returns the report and stores the exit code.
template <class Body>
std::string exit_report(Body body, int *code) {
    int p[2];
    if (pipe(p) != 0) return "pipe";
    int status = plat_test::in_child([&] {
        close(p[0]);
        g_report = p[1];
        DosPlatRegisterTermination(say_others);
        body();
    });
    close(p[1]);
    std::string got;
    char buf[128];
    for (ssize_t n; (n = read(p[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
    close(p[0]);
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return got;
}

volatile uint32_t g_spins;
void spin(uint32_t) {
    for (;;) g_spins = g_spins + 1;
}

plat_hev g_never;
void wait_forever(uint32_t) { DosWaitEventSem(g_never, PLAT_SEM_INDEFINITE_WAIT); }

void wait_for_thread(uint32_t tid) {
    plat_tid t = tid;
    DosWaitThread(&t, PLAT_DCWW_WAIT);
}

std::string g_fifo;
void open_fifo(uint32_t) {
    plat_handle h;
    uint32_t action;
    DosOpen(g_fifo.c_str(), &h, &action, 0, 0, PLAT_OPEN_ACTION_OPEN_IF_EXISTS, PLAT_OPEN_SHARE_DENYNONE, nullptr);
}

// Would end the process a while after the first thread has begun to end it
// (not a while after it started: under load the first thread may be late).
plat_hev g_ending;
void exit_later(uint32_t code) {
    DosWaitEventSem(g_ending, PLAT_SEM_INDEFINITE_WAIT);
    DosSleep(500);
    DosExit(PLAT_EXIT_PROCESS, code);
}

TEST(ProcessExit, AloneTheRoutinesAreToldSo) {
    int code = -1;
    EXPECT_EQ(exit_report([] { DosExit(PLAT_EXIT_PROCESS, 5); }, &code), "alone\n");
    EXPECT_EQ(code, 5);
}

TEST(ProcessExit, OtherThreadsAreStoppedWhereverTheyAre) {
    char dir[] = "/tmp/vrxplat-exit-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string fifo_host = std::string(dir) + "/fifo";
    ASSERT_EQ(mkfifo(fifo_host.c_str(), 0600), 0);
    g_fifo = plat_test::sys_name(fifo_host);
    int code = -1;
    std::string got = exit_report(
        [] {
            alarm(20);
            if (DosCreateEventSem(nullptr, &g_never, 0, 0) != 0) _exit(2);
            if (DosCreateEventSem(nullptr, &g_ending, 0, 0) != 0) _exit(2);
            plat_tid tid, spinner = 0;
            for (int i = 0; i < 3; ++i)
                if (DosCreateThread(&spinner, spin, 0, 0, 65536) != 0) _exit(3);
            if (DosCreateThread(&tid, wait_forever, 0, 0, 65536) != 0) _exit(4);
            if (DosCreateThread(&tid, wait_for_thread, spinner, 0, 65536) != 0) _exit(5);
            if (DosCreateThread(&tid, open_fifo, 0, 0, 65536) != 0) _exit(8);  // waits for a writer
            // One that would end the process itself a little later: it is
            // stopped first, and the code stays the one asked for here.
            if (DosCreateThread(&tid, exit_later, 9, 0, 65536) != 0) _exit(6);
            DosSleep(10);
            DosPostEventSem(g_ending);
            DosExit(PLAT_EXIT_PROCESS, 7);
        },
        &code);
    EXPECT_EQ(got, "others stopped\n");
    EXPECT_EQ(code, 7);
    unlink(fifo_host.c_str());
    rmdir(dir);
}

// A thread stopped inside a lock of the host's own (here the dynamic
// linker's module list, which a thread is walking) holds it for ever: the
// others stop all the same, so nothing on the way to stopping may take such
// a lock, not even on a signal stack.
volatile uint32_t g_spins_seen[2];
void spin_counted(uint32_t slot) {
    for (;;) g_spins_seen[slot] = g_spins_seen[slot] + 1;
}

volatile int g_walking;
void walk_modules_for_ever(uint32_t) {
    dl_iterate_phdr(
        [](dl_phdr_info *, size_t, void *) -> int {
            g_walking = 1;
            for (;;) g_spins = g_spins + 1;
        },
        nullptr);
}

TEST(ProcessExit, AThreadStoppedInsideAHostLockHoldsNoOtherUp) {
    int code = -1;
    std::string got = exit_report(
        [] {
            alarm(20);
            plat_tid tid;
            for (uint32_t slot = 0; slot < 2; ++slot)
                if (DosCreateThread(&tid, spin_counted, slot, 0, 65536) != 0) _exit(2);
            // Both spin (their start, which may read the module list, is
            // behind them) before the list is held.
            while (g_spins_seen[0] == 0 || g_spins_seen[1] == 0) DosSleep(1);
            if (DosCreateThread(&tid, walk_modules_for_ever, 0, 0, 65536) != 0) _exit(3);
            while (!g_walking) DosSleep(1);
            DosExit(PLAT_EXIT_PROCESS, 3);
        },
        &code);
    EXPECT_EQ(got, "others stopped\n");
    EXPECT_EQ(code, 3);
}

// A thread that has returned is left to the host's end of a thread, which
// runs with every signal blocked; should it wait there for a lock that a
// stopped thread took the hand-over of, it waits for ever.  It runs nothing
// of the program's any more: the end of the process does not wait for it.
// (A key destructor stands in for the host's end that never finishes.)
volatile int g_in_host_end;
void returns_into_a_host_end_that_never_finishes(uint32_t) {
    static pthread_key_t key;
    pthread_key_create(&key, [](void *) {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        g_in_host_end = 1;
        for (;;) pause();
    });
    pthread_setspecific(key, &key);
}

TEST(ProcessExit, AThreadInTheHostsEndOfAThreadHoldsTheEndNotUp) {
    int code = -1;
    std::string got = exit_report(
        [] {
            alarm(20);
            plat_tid tid;
            if (DosCreateThread(&tid, spin_counted, 0, 0, 65536) != 0) _exit(2);
            if (DosCreateThread(&tid, returns_into_a_host_end_that_never_finishes, 0, 0, 65536) != 0) _exit(3);
            while (!g_in_host_end) DosSleep(1);
            DosExit(PLAT_EXIT_PROCESS, 6);
        },
        &code);
    EXPECT_EQ(got, "others stopped\n");
    EXPECT_EQ(code, 6);
}

// A thread waiting for a key on a terminal has it in its character mode; the
// end of the process stops that thread and puts the line mode back.
TEST(ProcessExit, StoppedKeyReadLeavesTheTerminalAsItWas) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::string slave_name = ptsname(master);
    struct termios before;
    int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    ASSERT_NE(before.c_lflag & ICANON, 0u);
    int code = -1;
    std::string got = exit_report(
        [&] {
            alarm(20);
            dup2(slave, 0);
            plat_tid tid;
            if (DosCreateThread(
                    &tid, [](uint32_t) {
                        plat_kbdkeyinfo k;
                        KbdCharIn(&k, PLAT_IO_WAIT, 0);
                    },
                    0, 0, 65536) != 0)
                _exit(2);
            // Until the reader has the terminal in its character mode.
            for (int i = 0; i < 2000; ++i) {
                struct termios now;
                if (tcgetattr(0, &now) == 0 && (now.c_lflag & ICANON) == 0) break;
                DosSleep(1);
            }
            DosExit(PLAT_EXIT_PROCESS, 4);
        },
        &code);
    EXPECT_EQ(got, "others stopped\n");
    EXPECT_EQ(code, 4);
    struct termios after;
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_NE(after.c_lflag & ICANON, 0u);
    EXPECT_NE(after.c_lflag & ECHO, 0u);
    close(slave);
    close(master);
}

}  // namespace

