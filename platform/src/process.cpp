// Child processes: DosExecPgm over posix_spawn, DosWaitChild over waitpid,
// DosKillProcess.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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
// blanks into one argument and are removed.  Backslashes are taken as they
// are except before a double quote: 2n backslashes and a quote give n
// backslashes and the quote groups; 2n+1 give n backslashes and a quote
// character.  "" is an empty argument.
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
            if (*p == '\\') {
                size_t run = 0;
                while (p[run] == '\\') ++run;
                if (p[run] != '"') {
                    for (size_t i = 0; i < run; ++i) *out++ = '\\';
                    p += run;
                    continue;
                }
                for (size_t i = 0; i < run / 2; ++i) *out++ = '\\';
                p += run;
                if (run % 2 == 1) {
                    *out++ = '"';
                    ++p;
                }
                // An even run leaves the quote to group.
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

// Starts the program with posix_spawn: every signal back at its default
// action and none blocked (whatever the parent ignores or blocks, and the
// layer's own catchers), in the layer's current directory.  Descriptors the
// layer and the library open are all close-on-exec, so the child inherits
// only the program's own inheritable handles.  Returns an errno value.
int spawn_program(pid_t *pid, const char *dir, const char *host, char **argv, char **envp) {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    if (posix_spawnattr_init(&attr) != 0) return ENOMEM;
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    int e = posix_spawn_file_actions_init(&actions);
    if (e == 0) {
        if (dir != nullptr) posix_spawn_file_actions_addchdir_np(&actions, dir);
        e = posix_spawn(pid, host, &actions, &attr, argv, envp);
        if (e != 0 && dir != nullptr && (e == ENOENT || e == ENOTDIR) && access(host, F_OK) == 0) {
            // The current directory went away: the program starts in the
            // host's working directory instead.
            posix_spawn_file_actions_destroy(&actions);
            posix_spawn_file_actions_init(&actions);
            e = posix_spawn(pid, host, &actions, &attr, argv, envp);
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    posix_spawnattr_destroy(&attr);
    return e;
}

// A program nobody waits for: a short-lived intermediate process starts it
// and ends at once, so the program's end goes to the system's reaper.  The
// program's identifier, or an errno value, comes back through the pipe.
int spawn_detached(pid_t *pid, const char *dir, const char *host, char **argv, char **envp) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;
    pid_t middle = fork();
    if (middle < 0) {
        int e = errno;
        close(report[0]);
        close(report[1]);
        return e;
    }
    if (middle == 0) {
        pid_t program = 0;
        int e = spawn_program(&program, dir, host, argv, envp);
        int reply[2] = {e, static_cast<int>(program)};
        write_full(report[1], reply, sizeof reply);
        _exit(0);
    }
    close(report[1]);
    int status;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int reply[2] = {EAGAIN, 0};
    if (read_full(report[0], reply, sizeof reply) != sizeof reply) reply[0] = EAGAIN;
    close(report[0]);
    *pid = static_cast<pid_t>(reply[1]);
    return reply[0];
}

plat_rc spawn_rc(int e) {
    if (e == ENOENT) return PLAT_ERROR_FILE_NOT_FOUND;
    if (e == ENOEXEC) return PLAT_ERROR_BAD_EXE_FORMAT;
    return rc_from_errno(e);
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
    pid_t pid = 0;
    int e = flags == PLAT_EXEC_ASYNC ? spawn_detached(&pid, dir, r.host, argv, envp)
                                     : spawn_program(&pid, dir, r.host, argv, envp);
    free(argbuf);
    free(argv);
    free(envp);
    if (e != 0) {
        if (fail_name != nullptr && fail_size > 0) {
            strncpy(fail_name, program, fail_size - 1);
            fail_name[fail_size - 1] = 0;
        }
        return spawn_rc(e);
    }
    if (flags != PLAT_EXEC_SYNC) {
        results->termination_code = static_cast<uint32_t>(pid);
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
