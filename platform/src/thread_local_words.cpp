// Thread-local words: DosAllocThreadLocalMemory, DosFreeThreadLocalMemory
// and the look-up of the calling thread's copy of words that another thread
// was given.
#include "internal.h"

namespace vrxplat {
namespace {

enum { kThreadWords = 32 };
__thread uint32_t t_words[kThreadWords] __attribute__((tls_model("initial-exec")));

// Thread-local words: which are allocated, and the address each allocation
// was handed out with (so that any thread's copy can be found from it).
uint32_t g_words_used;
uint32_t g_words_count[kThreadWords];
uint32_t *g_words_given[kThreadWords];
pthread_mutex_t g_words_lock = PTHREAD_MUTEX_INITIALIZER;
// Changes at every allocation and release of words: a thread's remembered
// lookup below holds only while it is unchanged.
uint32_t g_words_generation;

// Each thread remembers the last address it looked up that is not its own
// copy, so that a thread other than the allocating one finds its copy in one
// step from the second lookup on.
__thread const uint32_t *t_last_given __attribute__((tls_model("initial-exec")));
__thread uint32_t t_last_generation __attribute__((tls_model("initial-exec")));
__thread int t_last_index __attribute__((tls_model("initial-exec")));

}  // namespace
}  // namespace vrxplat

using namespace vrxplat;

PLAT_EXPORT plat_rc DosAllocThreadLocalMemory(uint32_t count, uint32_t **words) {
    if (words == nullptr || count == 0 || count > kThreadWords) return PLAT_ERROR_INVALID_PARAMETER;
    Lock lock(g_words_lock);
    for (uint32_t i = 0; i + count <= kThreadWords; ++i) {
        uint32_t mask = (count == 32 ? 0xFFFFFFFFu : ((1u << count) - 1)) << i;
        if (g_words_used & mask) continue;
        g_words_used |= mask;
        g_words_count[i] = count;
        uint32_t *p = &t_words[i];
        for (uint32_t k = 0; k < count; ++k) p[k] = 0;
        __atomic_store_n(&g_words_given[i], p, __ATOMIC_RELEASE);
        __atomic_add_fetch(&g_words_generation, 1, __ATOMIC_RELEASE);
        *words = p;
        return PLAT_NO_ERROR;
    }
    return PLAT_ERROR_NOT_ENOUGH_MEMORY;
}

namespace {
// The index of an allocation from an address of it in any thread.
int words_index(const uint32_t *words) {
    if (words >= t_words && words < t_words + kThreadWords) return static_cast<int>(words - t_words);
    for (int i = 0; i < kThreadWords; ++i)
        if (__atomic_load_n(&g_words_given[i], __ATOMIC_ACQUIRE) == words) return i;
    return -1;
}
}  // namespace

PLAT_EXPORT plat_rc DosFreeThreadLocalMemory(uint32_t *words) {
    Lock lock(g_words_lock);
    int i = words_index(words);
    if (i < 0 || g_words_count[i] == 0) return PLAT_ERROR_INVALID_PARAMETER;
    uint32_t count = g_words_count[i];
    uint32_t mask = (count == 32 ? 0xFFFFFFFFu : ((1u << count) - 1)) << i;
    g_words_used &= ~mask;
    g_words_count[i] = 0;
    __atomic_store_n(&g_words_given[i], static_cast<uint32_t *>(nullptr), __ATOMIC_RELEASE);
    __atomic_add_fetch(&g_words_generation, 1, __ATOMIC_RELEASE);
    return PLAT_NO_ERROR;
}

// Thread-local words are per thread but their addresses are not the same in
// every thread: the calling thread's copy of the words that WORDS (an
// address DosAllocThreadLocalMemory gave in any thread) stands for.
PLAT_EXPORT uint32_t *DosPlatThreadLocalWords(uint32_t *words) {
    if (words >= t_words && words < t_words + kThreadWords) return words;
    uint32_t generation = __atomic_load_n(&g_words_generation, __ATOMIC_ACQUIRE);
    if (words == t_last_given && generation == t_last_generation && words != nullptr) return &t_words[t_last_index];
    int i = words_index(words);
    if (i < 0) return nullptr;
    t_last_given = words;
    t_last_generation = generation;
    t_last_index = i;
    return &t_words[i];
}
