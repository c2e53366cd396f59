// Files and handles.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

static_assert(sys::open_attribute(0xFFFFFFFFu) == 0x37);
static_assert(sys::open_mode(0x0042, 0x0000) == 0x2042);
static_assert(sys::open_mode(0x0002, 0x4021) == 0x6002);  // attribute bits stay out of the mode
static_assert(sys::open_mode(0, 0xFFFFFFFFu) == 0xFFFFFFC8u);

std::uint32_t _SysOpenFile(std::uint32_t open_flags, std::uint32_t open_mode, std::uint32_t attributes,
                           const char *name, std::uint32_t *handle, std::uint32_t *action) {
    const std::uint32_t file_attribute = sys::open_attribute(attributes);
    const std::uint32_t mode = sys::open_mode(open_mode, attributes);
    return sys::retry_on_handle_limit(
        [&] { return DosOpen(name, handle, action, 0, file_attribute, open_flags, mode, nullptr); },
        sys::raise_handle_limit);
}

std::uint32_t _SysCloseFile(std::uint32_t handle) { return DosClose(handle); }

std::uint32_t _SysReadFile(std::uint32_t handle, void *buffer, std::uint32_t count, std::uint32_t *read) {
    return DosRead(handle, buffer, count, read);
}

std::uint32_t _SysWriteFile(std::uint32_t handle, const void *buffer, std::uint32_t count,
                            std::uint32_t *written) {
    return sys::write_file(handle, buffer, count, written, DosWrite);
}

std::uint32_t _SysSetFilePtr(std::uint32_t handle, std::int32_t offset, std::uint32_t origin,
                             std::uint32_t *position) {
    return DosSetFilePtr(handle, offset, origin, position);
}

std::uint32_t _SysSetFileSize(std::uint32_t handle, std::uint32_t size) { return DosSetFileSize(handle, size); }

std::uint32_t _SysGetFileSize(std::uint32_t handle, std::uint32_t *size) {
    plat_filestatus3 status;
    std::uint32_t rc = DosQueryFileInfo(handle, PLAT_FIL_STANDARD, &status, sizeof status);
    if (rc == 0) *size = status.file_size;
    return rc;
}

std::uint32_t _SysDupHandle(std::uint32_t handle, std::uint32_t *target) {
    return sys::dup_handle(handle, target, DosDupHandle, sys::raise_handle_limit);
}

std::uint32_t _SysQueryHType(std::uint32_t handle, std::uint32_t *type) {
    return sys::query_htype(handle, type, DosQueryHType);
}

std::uint32_t _SysQueryFHState(std::uint32_t handle, std::uint32_t *state) { return DosQueryFHState(handle, state); }

std::uint32_t _SysResetBuffers(std::uint32_t handle) { return DosResetBuffer(handle); }

void _SysGetStdHandle() {}

}  // namespace vrx
