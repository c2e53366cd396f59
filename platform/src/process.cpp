// Child processes: DosExecPgm over fork and execve, DosWaitChild over waitpid,
// DosKillProcess.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "internal.h"

namespace vrxplat {
namespace {

// argv from the argument block "program\0arguments\0\0": the program name,
// then the argument text split at blanks and tabs.  Double quotes group
// blanks into one argument and are removed; \" stands for a quote.
char **build_argv(const char *args, const char *program, char **storage) {
    const char *name = args && *args ? args : program;
    const char *text = args ? args + strlen(args) + 1 : "";
    size_t tl = strlen(text), nl = strlen(name);
    char *buf = static_cast<char *>(malloc(nl + 1 + tl + 1));
    char **argv = static_cast<char **>(malloc((tl / 2 + 3) * sizeof(char *)));
    if (buf == nullptr || argv == nullptr) {
        free(buf);
        free(argv);
        return nullptr;
    }
    memcpy(buf, name, nl + 1);
    size_t argc = 0;
    argv[argc++] = buf;
    char *out = buf + nl + 1;
    const char *p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == 0) break;
        argv[argc++] = out;
        bool quoted = false;
        while (*p != 0 && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '\\' && p[1] == '"') {
                *out++ = '"';
                p += 2;
            } else if (*p == '"') {
                quoted = !quoted;
                ++p;
            } else {
                *out++ = *p++;
            }
        }
        *out++ = 0;
    }
    argv[argc] = nullptr;
    *storage = buf;
    return argv;
}

// envp from an environment block; a null block passes the process's own.
// The platform's settings go along unless the block sets them.
char **build_envp(const char *env) {
    if (env == nullptr) env = g_process.environment;
    static const char *const kSettings[] = {"VRXPLAT_DRIVES", "VRXPLAT_CODEPAGE"};
    size_t count = 0;
    for (const char *p = env; *p; p += strlen(p) + 1) ++count;
    char **envp = static_cast<char **>(malloc((count + 3) * sizeof(char *)));
    if (envp == nullptr) return nullptr;
    size_t n = 0;
    for (const char *p = env; *p; p += strlen(p) + 1) envp[n++] = const_cast<char *>(p);
    for (const char *setting : kSettings) {
        size_t sl = strlen(setting);
        bool present = false;
        for (size_t i = 0; i < n; ++i)
            if (strncmp(envp[i], setting, sl) == 0 && envp[i][sl] == '=') present = true;
        const char *mine = captured_env(setting);
        if (!present && mine != nullptr) envp[n++] = const_cast<char *>(mine - sl - 1);
    }
    envp[n] = nullptr;
    return envp;
}

plat_rc check_program(const char *host) {
    struct stat st;
    if (stat(host, &st) != 0) return errno == ENOENT ? missing_rc(host) : rc_from_errno(errno);
    if (S_ISDIR(st.st_mode)) return PLAT_ERROR_ACCESS_DENIED;
    int fd = open(host, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return rc_from_errno(errno);
    char magic[4] = {0, 0, 0, 0};
    ssize_t n = read(fd, magic, sizeof magic);
    close(fd);
    bool elf = n == 4 && memcmp(magic, "\177ELF", 4) == 0;
    bool script = n >= 2 && magic[0] == '#' && magic[1] == '!';
    if (!elf && !script) return PLAT_ERROR_BAD_EXE_FORMAT;
    if (access(host, X_OK) != 0) return PLAT_ERROR_ACCESS_DENIED;
    return PLAT_NO_ERROR;
}

void fill_results(int status, plat_resultcodes *results) {
    if (results == nullptr) return;
    if (WIFEXITED(status)) {
        results->termination_code = PLAT_TC_EXIT;
        results->result_code = static_cast<uint32_t>(WEXITSTATUS(status));
        return;
    }
    int sig = WTERMSIG(status);
    switch (sig) {
    case SIGSEGV: case SIGBUS: case SIGILL: case SIGFPE: results->termination_code = PLAT_TC_TRAP; break;
    case SIGKILL: case SIGTERM: case SIGINT: case SIGHUP: case SIGQUIT: results->termination_code = PLAT_TC_KILLPROCESS; break;
    default: results->termination_code = PLAT_TC_EXCEPTION; break;
    }
    results->result_code = static_cast<uint32_t>(sig);
}

ssize_t read_full(int fd, void *buf, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = read(fd, static_cast<char *>(buf) + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

void write_full(int fd, const void *buf, size_t n) {
    while (n > 0) {
        ssize_t r = write(fd, buf, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return;
        buf = static_cast<const char *>(buf) + r;
        n -= static_cast<size_t>(r);
    }
}

// In the new process: enter the directory, run the program; on failure send
// errno back through the pipe.
[[noreturn]] void run_child(int report, const char *dir, const char *host, char **argv, char **envp) {
    if (dir != nullptr && chdir(dir) != 0) {
        // The current directory went away: the program starts in the parent's.
    }
    execve(host, argv, envp);
    int e = errno;
    write_full(report, &e, sizeof e);
    _exit(127);
}

}  // namespace
}  // namespace vrxplat

using namespace vrxplat;

// flags 0: wait and fill the result codes; 1 and 2: return at once with the
// process identifier in results->termination_code (a child started with 1 is
// not the caller's to wait for).  The program is a system name resolved
// through the drive table; "x.exe" also finds "x".
PLAT_EXPORT plat_rc DosExecPgm(char *fail_name, uint32_t fail_size, uint32_t flags, const char *args,
                               const char *env, plat_resultcodes *results, const char *program) {
    if (program == nullptr || results == nullptr || flags > PLAT_EXEC_ASYNCRESULT) return PLAT_ERROR_INVALID_PARAMETER;
    if (fail_name != nullptr && fail_size > 0) fail_name[0] = 0;
    Resolved r;
    plat_rc rc = resolve(program, &r);
    if (rc != 0) return rc;
    struct stat st;
    size_t hl = strlen(r.host);
    if (stat(r.host, &st) != 0 && hl > 4 && strcasecmp(r.host + hl - 4, ".exe") == 0) {
        r.host[hl - 4] = 0;
        if (stat(r.host, &st) != 0) r.host[hl - 4] = '.';
    }
    rc = check_program(r.host);
    if (rc != 0) {
        if (fail_name != nullptr && fail_size > 0) {
            strncpy(fail_name, program, fail_size - 1);
            fail_name[fail_size - 1] = 0;
        }
        return rc;
    }
    Resolved cur;
    const char *dir = resolve(".", &cur) == 0 ? cur.host : nullptr;
    char *argbuf = nullptr;
    char **argv = build_argv(args, program, &argbuf);
    char **envp = build_envp(env);
    if (argv == nullptr || envp == nullptr) {
        free(argbuf);
        free(argv);
        free(envp);
        return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    }
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        free(argbuf);
        free(argv);
        free(envp);
        return rc_from_errno(errno);
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        if (flags == PLAT_EXEC_ASYNC) {
            // A child nobody waits for: the program runs in a grandchild, which
            // the system's reaper takes over when this one ends.
            pid_t grandchild = fork();
            if (grandchild < 0) _exit(127);
            if (grandchild > 0) {
                write_full(report[1], &grandchild, sizeof grandchild);
                _exit(0);
            }
        }
        run_child(report[1], dir, r.host, argv, envp);
    }
    close(report[1]);
    free(argbuf);
    free(argv);
    free(envp);
    if (pid < 0) {
        close(report[0]);
        return rc_from_errno(errno);
    }
    pid_t program_pid = pid;
    if (flags == PLAT_EXEC_ASYNC) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (read_full(report[0], &program_pid, sizeof program_pid) != sizeof program_pid) {
            close(report[0]);
            return PLAT_ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    int child_errno = 0;
    ssize_t n = read_full(report[0], &child_errno, sizeof child_errno);
    close(report[0]);
    if (n == sizeof child_errno) {
        // The program did not start: reap the child and report why.
        if (flags != PLAT_EXEC_ASYNC) {
            int status;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        if (fail_name != nullptr && fail_size > 0) {
            strncpy(fail_name, program, fail_size - 1);
            fail_name[fail_size - 1] = 0;
        }
        if (child_errno == ENOENT) return PLAT_ERROR_FILE_NOT_FOUND;
        if (child_errno == ENOEXEC) return PLAT_ERROR_BAD_EXE_FORMAT;
        return rc_from_errno(child_errno);
    }
    if (flags != PLAT_EXEC_SYNC) {
        results->termination_code = static_cast<uint32_t>(program_pid);
        results->result_code = 0;
        return PLAT_NO_ERROR;
    }
    int status;
    for (;;) {
        if (waitpid(pid, &status, 0) == pid) break;
        if (errno != EINTR) return rc_from_errno(errno);
    }
    fill_results(status, results);
    return PLAT_NO_ERROR;
}

// pid 0 waits for any child.  128 when there are no children, 303 when PID
// is not one of them, 129 with option 1 when none has ended yet, 95 when a
// signal handler interrupts the wait.  Termination codes: 0 exit (the exit
// code as result), 2 a trap signal, 3 a kill signal, 4 any other signal (the
// signal number as result).
PLAT_EXPORT plat_rc DosWaitChild(uint32_t action, uint32_t option, plat_resultcodes *results,
                                 plat_pid *pid_out, plat_pid pid) {
    if (action > PLAT_DCWA_PROCESSTREE || option > PLAT_DCWW_NOWAIT) return PLAT_ERROR_INVALID_PARAMETER;
    int status = 0;
    pid_t got = waitpid(pid == 0 ? -1 : static_cast<pid_t>(pid), &status,
                        option == PLAT_DCWW_NOWAIT ? WNOHANG : 0);
    if (got < 0) {
        int e = errno;
        if (e == EINTR) return PLAT_ERROR_INTERRUPT;
        if (e == ECHILD) {
            if (pid == 0) return PLAT_ERROR_WAIT_NO_CHILDREN;
            siginfo_t info;
            memset(&info, 0, sizeof info);
            if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return PLAT_ERROR_WAIT_NO_CHILDREN;
            return PLAT_ERROR_INVALID_PROCID;
        }
        return rc_from_errno(e);
    }
    if (got == 0) return PLAT_ERROR_CHILD_NOT_COMPLETE;
    fill_results(status, results);
    if (pid_out != nullptr) *pid_out = static_cast<plat_pid>(got);
    return PLAT_NO_ERROR;
}

// The kill request is SIGTERM, which a program may handle as the system's
// kill-process signal.  action 0 (the whole tree) signals the process group
// when the process leads one.
PLAT_EXPORT plat_rc DosKillProcess(uint32_t action, plat_pid pid) {
    if (action > 1) return PLAT_ERROR_INVALID_PARAMETER;
    if (pid == 0 || static_cast<int32_t>(pid) < 0) return PLAT_ERROR_INVALID_PROCID;
    pid_t p = static_cast<pid_t>(pid);
    if (action == 0 && getpgid(p) == p && kill(-p, SIGTERM) == 0) return PLAT_NO_ERROR;
    if (kill(p, SIGTERM) != 0) return errno == ESRCH ? plat_rc(PLAT_ERROR_INVALID_PROCID) : rc_from_errno(errno);
    return PLAT_NO_ERROR;
}
