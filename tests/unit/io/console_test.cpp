// The console functions over a keyboard that is a pipe: push-back, the
// order of pushed-back and waiting keys, lines, output, and a thread waiting
// for a key while other threads use the console lock.  (Keys of a real
// terminal, with escape sequences, Ctrl-C and code page text, are the
// program test console_keys, run on a pseudo-terminal.)
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "io/console/console.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"
#include "runtime/signals/signals.h"
#include "test_runtime.h"

namespace {

int keyboard_writer = -1;  // the writing end of the child's keyboard

// Runs body in a child whose keyboard (descriptor 0) is a fresh pipe, with
// `typed` already written to it; the pipe's writing end stays open, so the
// keyboard never ends.  The child's exit code (a hang is ended after 10 s).
int with_keyboard(const std::string &typed, void (*body)()) {
    static std::string pending;
    static void (*run)();
    pending = typed;
    run = body;
    return vrx_test::run_in_child([] {
        int fds[2];
        if (pipe(fds) != 0) _exit(90);
        dup2(fds[0], 0);
        keyboard_writer = fds[1];
        if (!pending.empty() && write(fds[1], pending.data(), pending.size()) < 0) _exit(91);
        alarm(10);
        run();
    });
}

std::uint32_t no_op_handler(plat_report *, plat_registration *, plat_context *, void *) {
    return PLAT_XCPT_CONTINUE_SEARCH;
}

class Console : public ::testing::Test {
protected:
    vrx_test::RuntimeUp up_;
};

TEST_F(Console, PushBackComesFirstAndOnlyOnce) {
    EXPECT_EQ(with_keyboard("ab", [] {
                  if (vrx::_ungetch(-1) != -1) _exit(2);
                  if (vrx::_ungetch('z') != 'z') _exit(3);
                  if (vrx::_ungetch('y') != -1) _exit(4);  // one place only
                  if (vrx::_kbhit() != 255) _exit(5);
                  if (vrx::_getche() != 'z') _exit(6);  // a pushed-back character is not echoed
                  if (vrx::_getch() != 'a') _exit(7);
                  if (vrx::_kbhit() != 255) _exit(8);  // 'b' waits
                  if (vrx::_getch() != 'b') _exit(9);
                  if (vrx::_kbhit() != 0) _exit(10);
              }),
              0);
}

TEST_F(Console, ExtendedKeyLeavesItsScanCodePending) {
    EXPECT_EQ(with_keyboard("", [] {
                  // As the keyboard leaves a cursor key: prefix read, scan code pending.
                  vrx::runtime_globals.console_pending_key = 0x48;
                  vrx::runtime_globals.console_pending_count = 1;
                  if (vrx::_kbhit() != 255) _exit(2);
                  if (vrx::_getch() != 0x48) _exit(3);
                  if (vrx::runtime_globals.console_pending_count != 0) _exit(4);
              }),
              0);
}

TEST_F(Console, LinesOfAtMostTheGivenLength) {
    EXPECT_EQ(with_keyboard("hello\nworld wide\n", [] {
                  char buffer[2 + 8 + 1];
                  buffer[0] = 0;
                  buffer[1] = 'x';
                  if (vrx::_cgets(buffer) != buffer + 2 || buffer[1] != 0 || buffer[2] != 0) _exit(2);
                  buffer[0] = 8;
                  char *line = vrx::_cgets(buffer);
                  if (line != buffer + 2 || buffer[1] != 5 || std::string(line) != "hello") _exit(3);
                  line = vrx::_cgets(buffer);
                  if (buffer[1] != 8 || std::string(line) != "world wi") _exit(4);
              }),
              0);
}

// Output that the screen refuses fails with errno 60; what fits in one
// buffer is written in one piece.
TEST_F(Console, OutputFailuresAndCounts) {
    EXPECT_EQ(with_keyboard("", [] {
                  int screen[2];
                  if (pipe(screen) != 0) _exit(2);
                  dup2(screen[1], 1);
                  if (vrx::_cprintf("%s=%d;", "n", 42) != 5) _exit(3);
                  if (vrx::_putch('!') != '!' || vrx::_cputs("ok") != 0) _exit(4);
                  char got[16] = {};
                  if (read(screen[0], got, sizeof got) != 8 || std::string(got) != "n=42;!ok") _exit(5);
                  close(1);
                  vrx::set_errno(0);
                  if (vrx::_cprintf("%d", 1) != -1 || vrx::_CrtGetLocalData()->errno_value != 60) _exit(6);
                  if (vrx::_putch('x') != -1 || vrx::_cputs("y") != -1) _exit(7);
                  if (vrx::_cputs(nullptr) != -1) _exit(8);
              }),
              0);
}

// While one thread waits for a key, the console lock stays free: _eh_add
// (which takes it), _putch and _kbhit of other threads go on at once, and
// the waiting thread gets the key typed afterwards.
TEST_F(Console, WaitingForAKeyHoldsNoLock) {
    EXPECT_EQ(with_keyboard("", [] {
                  vrx::sem_set_one_thread_mode(false);
                  std::atomic<int> got{-2};
                  std::thread reader([&] { got = vrx::_getch(); });
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
                  auto start = std::chrono::steady_clock::now();
                  if (vrx::_eh_add(no_op_handler) != 0) _exit(2);
                  if (vrx::_eh_del(no_op_handler) != 0) _exit(3);
                  if (vrx::_kbhit() != 0) _exit(4);
                  if (vrx::_ungetch('p') != 'p' || vrx::_getch() != 'p') _exit(5);
                  auto took = std::chrono::steady_clock::now() - start;
                  if (took > std::chrono::milliseconds(200)) _exit(6);
                  if (got != -2) _exit(7);  // still waiting
                  if (write(keyboard_writer, "k", 1) != 1) _exit(8);
                  reader.join();
                  if (got != 'k') _exit(9);
              }),
              0);
}

}  // namespace
