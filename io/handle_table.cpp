// The handle table.
#include "io/handle_table.h"

#include <vrxplat/vrxplat.h>

#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"

namespace vrx {

namespace {

HandleTable *g_table = nullptr;

std::uint32_t *entries() { return reinterpret_cast<std::uint32_t *>(g_table) + 2; }

// Commits every page from the first uncommitted entry up to the page that
// holds `handle`.  Runs under the handle table lock.
bool commit_to_handle(std::uint32_t handle) {
    LockGuard guard(&runtime_globals.handle_table_lock, FatalSite::kHandleTableRequest, FatalSite::kHandleTableRelease);
    std::uint32_t committed = g_table->committed_entries;
    if (handle < committed) return true;
    // Byte offset of the first uncommitted entry is page aligned.
    std::uint32_t first = 8 + committed * 4;
    std::uint32_t last_page_end = ((8 + handle * 4) / PLAT_PAGE_SIZE + 1) * PLAT_PAGE_SIZE;
    auto *base = reinterpret_cast<char *>(g_table);
    if (DosSetMem(base + first, last_page_end - first, PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE) != 0)
        return false;
    g_table->committed_entries = committed + (last_page_end - first) / 4;
    return true;
}

}  // namespace

bool handle_table_reserve() {
    void *base = nullptr;
    if (DosAllocMem(&base, kHandleTableBytes, PLAT_PAG_READ | PLAT_PAG_WRITE) != 0) return false;
    if (DosSetMem(base, PLAT_PAGE_SIZE, PLAT_PAG_COMMIT | PLAT_PAG_READ | PLAT_PAG_WRITE) != 0) {
        DosFreeMem(base);
        return false;
    }
    g_table = static_cast<HandleTable *>(base);
    g_table->committed_entries = kEntriesInFirstPage;
    return true;
}

void handle_table_release() {
    if (g_table == nullptr) return;
    DosFreeMem(g_table);
    g_table = nullptr;
}

bool handle_table_set_flags(std::uint32_t handle, std::uint32_t flags) {
    if (g_table == nullptr || handle >= kHandleLimit) return false;
    if (handle >= g_table->committed_entries && !commit_to_handle(handle)) return false;
    // The word keeps the 16-bit value sign-extended.
    entries()[handle] = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(flags)));
    return true;
}

std::uint32_t handle_table_get_flags(std::uint32_t handle) {
    if (g_table == nullptr || handle >= g_table->committed_entries) return 0;
    return entries()[handle] & 0xFFFF;
}

}  // namespace vrx
