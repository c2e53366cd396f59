// The stack of the process's initial thread, found when a caller first asks
// for the thread's information block (DosGetInfoBlocks), not at load: the
// host's own answer (pthread_getattr_np) reads the mapping list through its
// buffered streams, which is a good part of what a program that never asks
// would otherwise bring in at start-up.  This reader uses only calls that are
// safe in a signal handler (open, read, getrlimit, no allocation), since the
// first caller may be one.
#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "internal.h"

// The dynamic loader's record of where the initial thread's stack began
// (the address of argc as the kernel left it).
extern "C" void *__libc_stack_end;

namespace vrxplat {
namespace {

constexpr uintptr_t kPageMask = 4095;

// Reads "FROM-TO ..." lines of /proc/self/maps one character at a time and
// keeps the mapping that holds ADDRESS and the end of the one below it.
struct MapsScan {
    uintptr_t address;
    uintptr_t from = 0, to = 0;  // the line being read
    int field = 0;               // 0: FROM, 1: TO, 2: the rest of the line
    uintptr_t previous_end = 0;  // end of the last mapping below ADDRESS
    uintptr_t found_end = 0, found_previous_end = 0;
    bool found = false;

    void take(char c) {
        if (c == '\n') {
            if (!found && from <= address && address < to) {
                found = true;
                found_end = to;
                found_previous_end = previous_end;
            } else if (to <= address) {
                previous_end = to;
            }
            from = to = 0;
            field = 0;
            return;
        }
        if (field == 2) return;
        if (c == '-' && field == 0) {
            field = 1;
            return;
        }
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            field = 2;
            return;
        }
        uintptr_t &value = field == 0 ? from : to;
        value = value << 4 | static_cast<uintptr_t>(digit);
    }
};

}  // namespace

bool initial_thread_stack(void **low, void **high) {
    int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    MapsScan scan;
    scan.address = reinterpret_cast<uintptr_t>(__libc_stack_end);
    char buffer[512];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) scan.take(buffer[i]);
    }
    close(fd);
    if (!scan.found) return false;
    // The same bounds as the host's answer: the top is the page above the
    // start of the stack; the stack may grow down by the stack limit less
    // what lies above that page, in whole pages, or down to the mapping
    // below it when that comes first.
    uintptr_t top = (scan.address & ~kPageMask) + kPageMask + 1;
    uintptr_t room = top - scan.found_previous_end;
    struct rlimit limit;
    if (getrlimit(RLIMIT_STACK, &limit) == 0) {
        uintptr_t allowed = (static_cast<uintptr_t>(limit.rlim_cur) - (scan.found_end - top)) & ~kPageMask;
        if (limit.rlim_cur != RLIM_INFINITY && allowed < room) room = allowed;
    }
    *low = reinterpret_cast<void *>(top - room);
    *high = reinterpret_cast<void *>(top);
    return true;
}

}  // namespace vrxplat
