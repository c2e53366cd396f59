// Event semaphores.  The whole state of a semaphore is one word, its post
// count: 0 is reset, anything else posted.  Waiters sleep on that word with
// futex waits.  Private semaphores live in the layer's own memory; shared
// ones (and every named one) in a shared mapping made at load, which child
// processes made by fork see at the same address.  A handle gives the table,
// the slot and the slot's generation, so that a closed handle stays invalid.
#include <errno.h>
#include <limits.h>
#include <linux/futex.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "internal.h"

namespace vrxplat {
namespace {

// Keeps event semaphores in two fixed tables, one private to the process and one shared across
// fork. Calls given a handle turn it into a slot through slot_of. Create, open and close change a
// table under its lock, while post, reset, query and wait take no lock and work on the atomic post
// count. init_semaphores has to run before shared semaphores are used; while g_shared is null,
// creating one reports lack of memory.
enum { kMaxName = 255, kPrivateSlots = 4096, kSharedSlots = 512, kMaxPosts = 0xFFFF };
// The top two bits of a handle choose the table. A handle with neither or both set, 0 included,
// names no slot.
enum : uint32_t { kPrivateKind = 0x40000000u, kSharedKind = 0x80000000u, kKindMask = 0xC0000000u };

struct Slot {
    uint32_t word;  // the post count, and the futex word
    uint32_t in_use;
    // Raised by the last close and not reset when the slot is reused, so handles from before the
    // close stop matching.
    uint32_t generation;
    // Create sets 1, an open adds 1 and a close takes 1; the slot is freed when it reaches 0.
    int32_t opens;
};
struct SharedSlot {
    // Must stay the first member: DosCloseEventSem casts a Slot pointer back to its SharedSlot to
    // clear the name.
    Slot s;
    char name[kMaxName + 1];  // "" for an unnamed semaphore
};
struct SharedTable {
    pthread_mutex_t lock;  // process-shared
    SharedSlot slots[kSharedSlots];
};

Slot g_private[kPrivateSlots];
pthread_mutex_t g_private_lock = PTHREAD_MUTEX_INITIALIZER;
SharedTable *g_shared;

// Bits 0-15 hold the index, bits 16-29 the low 14 bits of the generation, bits 30-31 the kind.
// Private slot 5 at generation 2 gives 0x40020005.
plat_hev make_handle(uint32_t kind, uint32_t index, uint32_t generation) {
    return kind | (generation & 0x3FFF) << 16 | index;
}

// The slot a handle names, or null.
Slot *slot_of(plat_hev hev, bool *shared) {
    uint32_t index = hev & 0xFFFF, gen = (hev >> 16) & 0x3FFF;
    Slot *s = nullptr;
    switch (hev & kKindMask) {
    case kPrivateKind:
        if (index < kPrivateSlots) s = &g_private[index];
        *shared = false;
        break;
    case kSharedKind:
        if (g_shared != nullptr && index < kSharedSlots) s = &g_shared->slots[index].s;
        *shared = true;
        break;
    default: return nullptr;
    }
    // The acquire load pairs with the release store that ends a creation: a thread that sees
    // in_use set also sees the count written before it.
    if (s == nullptr || !__atomic_load_n(&s->in_use, __ATOMIC_ACQUIRE) || (s->generation & 0x3FFF) != gen)
        return nullptr;
    return s;
}

// For a wait, value is what the word must still hold; for a wake, it is how many sleepers to wake.
long futex(uint32_t *word, int op, uint32_t value, const struct timespec *ts) {
    return syscall(SYS_futex, word, op, value, ts, nullptr, 0);
}

// "\SEM32\..." (either separator, any case).
bool valid_name(const char *name) {
    size_t n = strlen(name);
    // The prefix takes 7 characters, so at least one must follow. The upper limit leaves room for
    // the terminating zero in SharedSlot::name.
    if (n <= 7 || n > kMaxName) return false;
    if (!((name[0] == '\\' || name[0] == '/') && strncasecmp(name + 1, "SEM32", 5) == 0 &&
          (name[6] == '\\' || name[6] == '/')))
        return false;
    return true;
}

bool same_name(const char *a, const char *b) {
    for (;; ++a, ++b) {
        // Both separators compare equal and ASCII letters lose their case, so "/sem32/a" matches
        // "\SEM32\A".
        char x = *a == '/' ? '\\' : *a, y = *b == '/' ? '\\' : *b;
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
        if (x == 0) return true;
    }
}

// The caller holds g_shared->lock and has checked that g_shared is not null. Unnamed slots never
// match, because a valid name is not empty.
int find_named(const char *name) {
    for (int i = 0; i < kSharedSlots; ++i)
        if (g_shared->slots[i].s.in_use && same_name(g_shared->slots[i].name, name)) return i;
    return -1;
}

void now_monotonic(struct timespec *ts) { clock_gettime(CLOCK_MONOTONIC, ts); }

}  // namespace

void init_semaphores() {
    // Anonymous pages start zeroed, so every slot begins free at generation 0.
    void *p = mmap(nullptr, sizeof(SharedTable), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    SharedTable *t = static_cast<SharedTable *>(p);
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    // Without this attribute the mutex could only be used by threads of a single process.
    pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    pthread_mutex_init(&t->lock, &attr);
    pthread_mutexattr_destroy(&attr);
    g_shared = t;
}

}  // namespace vrxplat

using namespace vrxplat;

// A semaphore created posted starts with a post count of 1.
PLAT_EXPORT plat_rc DosCreateEventSem(const char *name, plat_hev *hev, uint32_t attributes, uint32_t posted) {
    if (hev == nullptr || (attributes & ~static_cast<uint32_t>(PLAT_DC_SEM_SHARED)))
        return PLAT_ERROR_INVALID_PARAMETER;
    // A name forces the shared table, even when the caller did not ask for a shared semaphore.
    bool shared = (attributes & PLAT_DC_SEM_SHARED) || name != nullptr;
    if (name != nullptr && !valid_name(name)) return PLAT_ERROR_INVALID_NAME;
    uint32_t initial = posted ? 1 : 0;
    if (!shared) {
        Lock lock(g_private_lock);
        for (uint32_t i = 0; i < kPrivateSlots; ++i) {
            Slot &s = g_private[i];
            if (s.in_use) continue;
            s.word = initial;
            s.opens = 1;
            // Stored last, because slot_of reads in_use without the lock and must not find a
            // half-filled slot.
            __atomic_store_n(&s.in_use, 1u, __ATOMIC_RELEASE);
            *hev = make_handle(kPrivateKind, i, s.generation);
            return PLAT_NO_ERROR;
        }
        return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    }
    if (g_shared == nullptr) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    Lock lock(g_shared->lock);
    // The check and the filling of the slot happen under one lock, so two processes cannot both
    // create the same name.
    if (name != nullptr && find_named(name) >= 0) return PLAT_ERROR_DUPLICATE_NAME;
    for (uint32_t i = 0; i < kSharedSlots; ++i) {
        SharedSlot &ss = g_shared->slots[i];
        if (ss.s.in_use) continue;
        ss.s.word = initial;
        ss.s.opens = 1;
        strcpy(ss.name, name ? name : "");
        __atomic_store_n(&ss.s.in_use, 1u, __ATOMIC_RELEASE);
        *hev = make_handle(kSharedKind, i, ss.s.generation);
        return PLAT_NO_ERROR;
    }
    return PLAT_ERROR_NOT_ENOUGH_MEMORY;
}

// By name, or (name null) the semaphore whose handle is in *hev.
PLAT_EXPORT plat_rc DosOpenEventSem(const char *name, plat_hev *hev) {
    if (hev == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    if (name != nullptr) {
        if (!valid_name(name)) return PLAT_ERROR_INVALID_NAME;
        if (g_shared == nullptr) return PLAT_ERROR_SEM_NOT_FOUND;
        Lock lock(g_shared->lock);
        int i = find_named(name);
        if (i < 0) return PLAT_ERROR_SEM_NOT_FOUND;
        ++g_shared->slots[i].s.opens;
        *hev = make_handle(kSharedKind, static_cast<uint32_t>(i), g_shared->slots[i].s.generation);
        return PLAT_NO_ERROR;
    }
    bool shared = false;
    Slot *s = slot_of(*hev, &shared);
    if (s == nullptr) return PLAT_ERROR_INVALID_HANDLE;
    Lock lock(shared ? g_shared->lock : g_private_lock);
    // The first lookup only tells which lock to take. The semaphore may have been closed before
    // the lock was obtained, so the handle is checked again.
    if (slot_of(*hev, &shared) != s) return PLAT_ERROR_INVALID_HANDLE;
    ++s->opens;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosCloseEventSem(plat_hev hev) {
    bool shared = false;
    Slot *s = slot_of(hev, &shared);
    if (s == nullptr) return PLAT_ERROR_INVALID_HANDLE;
    Lock lock(shared ? g_shared->lock : g_private_lock);
    if (slot_of(hev, &shared) != s) return PLAT_ERROR_INVALID_HANDLE;
    if (--s->opens > 0) return PLAT_NO_ERROR;
    // Changing the generation and clearing in_use both happen under the lock that creation takes,
    // so the slot cannot be reused halfway through.
    ++s->generation;
    __atomic_store_n(&s->in_use, 0u, __ATOMIC_RELEASE);
    // Anyone still asleep on it wakes and finds the handle gone.
    __atomic_store_n(&s->word, 1u, __ATOMIC_RELEASE);
    // The private forms work only within one process, so the shared table needs the plain ones.
    // Waiters choose their operation by the same test.
    futex(&s->word, shared ? FUTEX_WAKE : FUTEX_WAKE_PRIVATE, INT_MAX, nullptr);
    s->word = 0;
    if (shared) reinterpret_cast<SharedSlot *>(s)->name[0] = 0;
    return PLAT_NO_ERROR;
}

// A post of a posted semaphore returns 299 but still counts.
PLAT_EXPORT plat_rc DosPostEventSem(plat_hev hev) {
    bool shared = false;
    Slot *s = slot_of(hev, &shared);
    if (s == nullptr) return PLAT_ERROR_INVALID_HANDLE;
    uint32_t cur = __atomic_load_n(&s->word, __ATOMIC_RELAXED);
    do {
        // A failed exchange reloads cur, so the limit is tested again on each try. At 65535 the
        // count stays as it is.
        if (cur >= kMaxPosts) return PLAT_ERROR_TOO_MANY_POSTS;
    } while (!__atomic_compare_exchange_n(&s->word, &cur, cur + 1, true, __ATOMIC_ACQ_REL, __ATOMIC_RELAXED));
    // cur is the count before this post. Waiters sleep only on 0, so going from 1 to 2 needs no
    // wake.
    if (cur != 0) return PLAT_ERROR_ALREADY_POSTED;
    futex(&s->word, shared ? FUTEX_WAKE : FUTEX_WAKE_PRIVATE, INT_MAX, nullptr);
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosResetEventSem(plat_hev hev, uint32_t *post_count) {
    if (post_count == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    bool shared = false;
    Slot *s = slot_of(hev, &shared);
    if (s == nullptr) return PLAT_ERROR_INVALID_HANDLE;
    // Reading and clearing in one step means that a post arriving meanwhile is either counted here
    // or left for the next reset.
    uint32_t old = __atomic_exchange_n(&s->word, 0u, __ATOMIC_ACQ_REL);
    *post_count = old;
    return old == 0 ? PLAT_ERROR_ALREADY_RESET : PLAT_NO_ERROR;
}

// Waits until the semaphore is posted: 640 when the time runs out (at once for
// a time-out of 0), 95 when a signal handler interrupts the wait (a handler
// installed with SA_RESTART makes the kernel resume the wait instead).
PLAT_EXPORT plat_rc DosWaitEventSem(plat_hev hev, uint32_t timeout_ms) {
    bool shared = false;
    Slot *s = slot_of(hev, &shared);
    if (s == nullptr) return PLAT_ERROR_INVALID_HANDLE;
    // Tested before the time-out, so a posted semaphore succeeds even with a time-out of 0.
    // Waiting does not use up the post.
    if (__atomic_load_n(&s->word, __ATOMIC_ACQUIRE) != 0) return PLAT_NO_ERROR;
    if (timeout_ms == PLAT_SEM_IMMEDIATE_RETURN) return PLAT_ERROR_TIMEOUT;
    const bool forever = timeout_ms == PLAT_SEM_INDEFINITE_WAIT;
    struct timespec deadline;
    if (!forever) {
        now_monotonic(&deadline);
        deadline.tv_sec += timeout_ms / 1000;
        deadline.tv_nsec += static_cast<long>(timeout_ms % 1000) * 1000000L;
        // Carries into the seconds: 1500 ms from 10.7 s gives 11 s and 1200000000 ns, which
        // becomes 12.2 s.
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_nsec -= 1000000000L;
            ++deadline.tv_sec;
        }
    }
    const int op = shared ? FUTEX_WAIT : FUTEX_WAIT_PRIVATE;
    for (;;) {
        if (slot_of(hev, &shared) != s) return PLAT_ERROR_INVALID_HANDLE;
        if (__atomic_load_n(&s->word, __ATOMIC_ACQUIRE) != 0) return PLAT_NO_ERROR;
        struct timespec left, *tsp = nullptr;
        if (!forever) {
            struct timespec now;
            now_monotonic(&now);
            // FUTEX_WAIT takes a relative time, so what is left is worked out on each pass and
            // early wakes do not lengthen the wait. From 10.7 s to 12.2 s gives 2 s and -500000000
            // ns, borrowed into 1.5 s.
            left.tv_sec = deadline.tv_sec - now.tv_sec;
            left.tv_nsec = deadline.tv_nsec - now.tv_nsec;
            if (left.tv_nsec < 0) {
                left.tv_nsec += 1000000000L;
                --left.tv_sec;
            }
            if (left.tv_sec < 0) return PLAT_ERROR_TIMEOUT;
            tsp = &left;
        }
        // The kernel sleeps only if the word is still 0. A post after the load above makes the
        // call fail at once, and the loop then sees the new count.
        if (futex(&s->word, op, 0, tsp) != 0) {
            if (errno == EINTR) return PLAT_ERROR_INTERRUPT;
            if (errno == ETIMEDOUT) {
                // A post that arrives just as the time runs out still counts as success.
                if (__atomic_load_n(&s->word, __ATOMIC_ACQUIRE) != 0) return PLAT_NO_ERROR;
                return PLAT_ERROR_TIMEOUT;
            }
        }
    }
}

PLAT_EXPORT plat_rc DosQueryEventSem(plat_hev hev, uint32_t *post_count) {
    if (post_count == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    bool shared = false;
    Slot *s = slot_of(hev, &shared);
    if (s == nullptr) return PLAT_ERROR_INVALID_HANDLE;
    *post_count = __atomic_load_n(&s->word, __ATOMIC_ACQUIRE);
    return PLAT_NO_ERROR;
}
