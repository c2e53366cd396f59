// The handle table.
#include "io/handle_table.h"

#include <vrxplat/vrxplat.h>

#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"
#include "runtime/sys/sys.h"

namespace vrx {

namespace {

// Keeps one flag word per handle in a large reserved block, of which only the first page is
// committed at the start. Setting or reading a word beyond the committed count first commits pages
// under the lock; other accesses take no lock. handle_table_reserve must run first: until then
// lookups give 0 and stores give false.
HandleTable *g_table = nullptr;

// Skips the two 32-bit header words, so entry 0 starts at byte 8.
std::uint32_t *entries() { return reinterpret_cast<std::uint32_t *>(g_table) + 2; }

// Commits every page from the first uncommitted entry up to the page that
// holds `handle`.  Runs under the handle table lock.
bool commit_to_handle(std::uint32_t handle) {
    LockGuard guard(&runtime_globals.handle_table_lock, FatalSite::kHandleTableRequest, FatalSite::kHandleTableRelease);
    // Read again under the lock, as another thread may have committed the page since the caller
    // looked.
    std::uint32_t committed = g_table->committed_entries;
    if (handle < committed) return true;
    // Byte offset of the first uncommitted entry is page aligned.
    std::uint32_t first = 8 + committed * 4;
    // Handle 2000 lies at byte 8008, in the second page, so the end is 8192; with 1022 entries
    // committed, first is 4096 and the count becomes 2046.
    std::uint32_t last_page_end = ((8 + handle * 4) / PLAT_PAGE_SIZE + 1) * PLAT_PAGE_SIZE;
    auto *base = reinterpret_cast<char *>(g_table);
    if (_SysSetMem(base + first, last_page_end - first, kSysMemCommit | kSysMemRead | kSysMemWrite, 0) != 0)
        return false;
    // Published only after the commit succeeded; the release pairs with the acquire load, so a
    // thread that sees the new count can use the pages.
    __atomic_store_n(&g_table->committed_entries, committed + (last_page_end - first) / 4, __ATOMIC_RELEASE);
    return true;
}

}  // namespace

bool handle_table_reserve() {
    void *base = nullptr;
    if (_SysAllocMem(&base, kHandleTableBytes, kSysMemRead | kSysMemWrite, 0) != 0) return false;
    // The count itself lives in the first page, which must be committed before it is written.
    if (_SysSetMem(base, PLAT_PAGE_SIZE, kSysMemCommit | kSysMemRead | kSysMemWrite, 0) != 0) {
        _SysFreeMem(base);
        return false;
    }
    g_table = static_cast<HandleTable *>(base);
    g_table->committed_entries = kEntriesInFirstPage;
    return true;
}

void handle_table_release() {
    if (g_table == nullptr) return;
    _SysFreeMem(g_table);
    g_table = nullptr;
}

std::uint32_t handle_table_committed_entries() {
    return g_table != nullptr ? __atomic_load_n(&g_table->committed_entries, __ATOMIC_ACQUIRE) : 0;
}

bool handle_table_set_flags(std::uint32_t handle, std::uint32_t flags) {
    if (g_table == nullptr || handle >= kHandleLimit) return false;
    if (handle >= handle_table_committed_entries() && !commit_to_handle(handle)) return false;
    // The word keeps the 16-bit value sign-extended.
    entries()[handle] = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(flags)));
    return true;
}

int _get_handle_flags(int fd) {
    if (g_table == nullptr || fd < 0 || static_cast<std::uint32_t>(fd) >= kHandleLimit) return 0;
    auto handle = static_cast<std::uint32_t>(fd);
    if (handle >= handle_table_committed_entries() && !commit_to_handle(handle)) return 0;
    // The mask undoes the sign extension: a stored 0xFFFF8000 reads back as 0x8000.
    return static_cast<int>(entries()[handle] & 0xFFFF);
}

int _is_fd_open(int fd) {
    std::uint32_t type = 0;
    return fd >= 0 && _SysQueryHType(static_cast<std::uint32_t>(fd), &type) == 0 ? 1 : 0;
}

}  // namespace vrx
