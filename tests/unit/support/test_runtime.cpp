/*
 * Starts the library once per process, and runs a function in a forked child whose standard error
 * comes back through a pipe.
 */
#include "test_runtime.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "runtime/startup.h"

namespace vrx_test {

RuntimeUp::RuntimeUp() {
    static bool up = [] { return vrx::_CRT_init() == 0; }();
    if (!up) {
        ADD_FAILURE() << "_CRT_init failed";
        std::abort();
    }
}

int run_in_child(void (*body)(), std::string *stderr_text) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipe_fds[0]);
        dup2(pipe_fds[1], 2);
        body();
        _exit(0);
    }
    // While the parent holds a write end, read() never sees end of file. Draining before waitpid
    // keeps a full pipe from blocking the child.
    close(pipe_fds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (stderr_text != nullptr) *stderr_text = text;
    // A child killed by signal 6 gives 134.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace vrx_test
