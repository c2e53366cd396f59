// The handle table: one flag word per system file handle, indexed by the
// handle number, in reserved memory committed page by page.
#ifndef VRX_IO_HANDLE_TABLE_H
#define VRX_IO_HANDLE_TABLE_H

#include <cstdint>

namespace vrx {

inline constexpr std::uint32_t kHandleTableBytes = 266240;
inline constexpr std::uint32_t kHandleLimit = 65536;  // handles 0 to 65,535 have entries
inline constexpr std::uint32_t kEntriesInFirstPage = 1022;
inline constexpr std::uint32_t kEntriesPerPage = 1024;
static_assert(8 + kHandleLimit * 4 <= kHandleTableBytes);
static_assert(8 + kEntriesInFirstPage * 4 == 4096);

// Flag word bits.
inline constexpr std::uint32_t kHandleDevice = 0x01;
inline constexpr std::uint32_t kHandleText = 0x02;
inline constexpr std::uint32_t kHandleAppend = 0x04;
inline constexpr std::uint32_t kHandleCtrlZRead = 0x08;
inline constexpr std::uint32_t kHandleCtrlZRemoved = 0x10;
inline constexpr std::uint32_t kHandleCtrlZDropped = 0x20;

struct HandleTable {
    std::uint32_t reserved;
    std::uint32_t committed_entries;
    // one 32-bit entry per handle follows, up to the committed count
};

bool handle_table_reserve();
void handle_table_release();
// Sets a handle's flag word, committing table pages as needed.
bool handle_table_set_flags(std::uint32_t handle, std::uint32_t flags);
// A handle's flag word, 0 for a handle without an entry.
std::uint32_t handle_table_get_flags(std::uint32_t handle);

}  // namespace vrx

#endif
