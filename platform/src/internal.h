// What the parts of the platform layer share: the state captured at load, the
// drive table and name resolution, the table of open handles, and the
// translation of Linux errors into system return codes.
#ifndef VRXPLAT_SRC_INTERNAL_H
#define VRXPLAT_SRC_INTERNAL_H

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <vrxplat/vrxplat.h>

#define PLAT_EXPORT extern "C" __attribute__((visibility("default")))

namespace vrxplat {

// ---------------------------------------------------------------- load-time state

// Filled by the layer's constructor from what the dynamic loader passes it.
struct Process {
    char *command_line;  // "program\0arguments\0\0"
    char *environment;   // "A=1\0B=2\0\0"
    uint32_t environment_size;  // bytes, final zero included
    uint32_t code_page;  // VRXPLAT_CODEPAGE, else 850
    plat_pib pib;
};
extern Process g_process;

// Whether TEXT begins with the N bytes of PREFIX.  The start-up paths
// (environment scans, the drive of the working directory) use this rather
// than strncmp, whose host form sits apart from everything else start-up
// runs of the host's library and would be brought in for these alone.
inline bool starts_with(const char *text, const char *prefix, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (text[i] != prefix[i]) return false;
    return true;
}

// Start-up's own text and byte helpers, for the same reason: the host's
// string functions for this processor lie in blocks of its code that
// nothing else start-up runs touches, so that one call of them at load
// would make a whole block resident in every program.  (The layer is built
// without loop-to-call rewriting, so these stay loops.)
inline size_t text_length(const char *s) {
    size_t n = 0;
    while (s[n] != 0) ++n;
    return n;
}
inline void copy_bytes(void *to, const void *from, size_t n) {
    auto *d = static_cast<char *>(to);
    auto *s = static_cast<const char *>(from);
    for (size_t i = 0; i < n; ++i) d[i] = s[i];
}
inline void clear_bytes(void *to, size_t n) {
    auto *d = static_cast<char *>(to);
    for (size_t i = 0; i < n; ++i) d[i] = 0;
}
// The first (or with `last`, the last) C in S, or null.
inline const char *find_char(const char *s, char c, bool last = false) {
    const char *found = nullptr;
    for (; *s != 0; ++s)
        if (*s == c) {
            found = s;
            if (!last) break;
        }
    return found;
}
inline bool same_text(const char *a, const char *b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// The value of NAME in the environment captured at load, or null.
const char *captured_env(const char *name);

// Sets up the thread information block of the calling thread if it has none.
plat_tib *current_tib();
// Called by the layer's constructor, on the process's initial thread.
void note_initial_thread();
// The bounds of the initial thread's stack as the host reports them
// (initial_stack.cpp); safe in a signal handler.
bool initial_thread_stack(void **low, void **high);
// Small identifier of the calling thread (1 for the first thread to ask).
uint32_t current_thread_id();
// Runs the thread-end call the calling thread armed, if any (thread_end_watch.cpp).
void run_thread_end_watch();

// ---------------------------------------------------------------- errors

// The system return code for a Linux errno value.  ENOENT is reported as file
// not found; callers that can tell a missing directory use missing_rc().
plat_rc rc_from_errno(int e);
// 2 when the parent directory of the host path exists, 3 when it does not.
plat_rc missing_rc(const char *host_path);

// ---------------------------------------------------------------- names

enum { kMaxPath = 260, kMaxComponent = 255, kHostPathMax = 4096 };
// The largest file size and position: the programs' positions are signed
// 32-bit numbers.
constexpr int64_t kLargestFileSize = 0x7FFFFFFF;

struct Resolved {
    uint32_t drive;            // 1 for A:
    char name[kMaxPath + 8];   // canonical system form "C:\DIR\FILE"
    char host[kHostPathMax];   // the host path
};

// Either slash separates the parts of a system name.
inline bool is_sep(char c) { return c == '\\' || c == '/'; }

enum { kAllowWildcards = 1 };
// Resolves a system name against the drive table and the current directories.
// Returns 0, 15 for a drive that is not mapped, 123 for an invalid name, 206
// when the name is too long.
plat_rc resolve(const char *name, Resolved *out, unsigned options = 0);
// The host root of a drive (null when not mapped).
const char *drive_root(uint32_t drive);
// Whether the canonical name is the current directory of its drive.
bool is_current_directory(const Resolved &r);
// Changes the host's working directory to the layer's current directory
// (used by a new child process before it runs its program).
void enter_current_directory();

// ---------------------------------------------------------------- open handles

// The open mode of every handle the layer opened, for share checks and for
// DosQueryFHState.
struct HandleEntry {
    uint8_t in_use;
    uint8_t type_known;
    uint8_t type;  // PLAT_HANDTYPE_*
    uint8_t reserved;
    uint32_t mode;  // open mode word as opened
    dev_t dev;
    ino_t ino;
};
// Whether a file with this identity is open with a mode that denies ACCESS
// (0 read, 1 write, 2 read-write) to others, or is open for an access that
// SHARE denies.  Called under the handle lock.
bool share_conflict(dev_t dev, ino_t ino, uint32_t access, uint32_t share);
// Whether the file is open in the process with any deny mode.
bool open_with_deny_mode(dev_t dev, ino_t ino);
void handle_lock();
void handle_unlock();
// Records a handle (called under the handle lock).
void handle_record(int fd, uint32_t mode, dev_t dev, ino_t ino);
// Copies the record of one handle to another (null source clears the target).
void handle_copy(int from, int to);
void handle_forget(int fd);
bool handle_get(int fd, HandleEntry *out);

// ---------------------------------------------------------------- dates

// Local time is the library's own time zone (the source it sets through
// DosPlatSetLocalTimeSource), or universal time while it has set none; the
// host's reading of TZ plays no part.  The local date and time of a
// universal time; false when it has none.
bool local_time_of(int64_t utc_seconds, plat_datetime *local);
// The universal time of local date and time fields; false when out of range.
bool utc_of_local(int year, int month, int day, int hour, int minute, int second, int64_t *utc_seconds);
// Packed date and time words of a host time, in local time.
void pack_time(time_t t, uint16_t *date, uint16_t *time_word);
// A host time from packed words (local time); false when both are zero.
bool unpack_time(uint16_t date, uint16_t time_word, time_t *out);
void fill_status(const struct stat &st, plat_filestatus3 *fs);
uint32_t attributes_of(const struct stat &st);

// ---------------------------------------------------------------- helpers

// Copies a zero-ended string into a buffer of SIZE bytes; false when it does
// not fit (nothing is written then).
bool copy_out(char *buffer, uint32_t size, const char *text);

// While a thread holds one of the layer's locks, the stop that ends the
// process (process_exit.cpp) waits until the last one is released, so that
// the termination routines that run afterwards never meet a lock of the
// layer held by a thread that no longer runs.
void stop_hold_enter();
void stop_hold_leave();
// A condition wait under the one lock the thread holds (for Lock::wait): it
// waits in short steps, and a stop that fell due meanwhile is taken with the
// lock let go.
void stoppable_wait(pthread_cond_t &cond, pthread_mutex_t &m);

struct Lock {
    explicit Lock(pthread_mutex_t &m) : m_(m) {
        stop_hold_enter();
        pthread_mutex_lock(&m_);
    }
    ~Lock() {
        pthread_mutex_unlock(&m_);
        stop_hold_leave();
    }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;
    // Waits on COND, the lock given up meanwhile; may return early, so the
    // caller checks its condition again.  The thread may be stopped here.
    void wait(pthread_cond_t &cond) { stoppable_wait(cond, m_); }
    // Lets go of the lock for a call that may wait without bound, and takes
    // it again.
    template <class Call>
    auto without(Call call) {
        pthread_mutex_unlock(&m_);
        stop_hold_leave();
        auto result = call();
        stop_hold_enter();
        pthread_mutex_lock(&m_);
        return result;
    }

private:
    pthread_mutex_t &m_;
};

// A lock held across a wait of no bounded length (a key from the console),
// which the stop that ends the process must not wait for; the termination
// routines never need what it guards.
struct UnboundedLock {
    explicit UnboundedLock(pthread_mutex_t &m) : m_(m) { pthread_mutex_lock(&m_); }
    ~UnboundedLock() { pthread_mutex_unlock(&m_); }
    UnboundedLock(const UnboundedLock &) = delete;
    UnboundedLock &operator=(const UnboundedLock &) = delete;

private:
    pthread_mutex_t &m_;
};

// ---------------------------------------------------------------- threads and the end of the process
// Marks a thread DosCreateThread started as finished, for DosWaitThread.
void thread_finished(uint32_t tid);
// Ends the calling thread: a thread DosCreateThread started goes back to its
// base frame (and is marked finished there); another ends through the host.
[[noreturn]] void exit_current_thread();
// Puts back the terminal settings of a key read that a stopped thread left
// in the middle (console.cpp).
void console_restore_terminal();
// Stops the calling thread for good when DosExit is ending the process on
// another thread.
void stop_if_process_ending();
// A thread DosCreateThread started has done with the program (all that is
// left is the host's end of the thread): the stop does not wait for it.
void thread_leaving();
// A thread starts: should the system give it the identifier of one that
// left, it is not taken for that one.
void thread_arriving();


}  // namespace vrxplat

#endif
