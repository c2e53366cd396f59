// _SysQueryPathInfo, _SysGetPathAttr, _SysSetPathAttr, _SysFileExist and
// _SysGetFullPathname: queries and changes of a path's file information.  Each query may need a
// handle of its own in the system, so each raises the handle limit and
// retries once when the system has none left.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

namespace {

std::uint32_t query_standard(const char *path, plat_filestatus3 *status) {
    return sys::retry_on_handle_limit(
        [&] { return DosQueryPathInfo(path, PLAT_FIL_STANDARD, status, sizeof *status); },
        sys::raise_handle_limit);
}

}  // namespace

std::uint32_t _SysQueryPathInfo(const char *path, SysPathInfo *info) {
    plat_filestatus3 status;
    std::uint32_t rc = query_standard(path, &status);
    if (rc == 0) sys::fill_path_info(status, info);
    return rc;
}

std::uint32_t _SysGetPathAttr(const char *path, std::uint32_t *attributes) {
    plat_filestatus3 status;
    std::uint32_t rc = query_standard(path, &status);
    if (rc == 0) *attributes = status.attributes;
    return rc;
}

std::uint32_t _SysSetPathAttr(const char *path, std::uint32_t attributes) {
    plat_filestatus3 status;
    std::uint32_t rc = query_standard(path, &status);
    if (rc != 0) return rc;
    status.attributes = attributes;
    return DosSetPathInfo(path, PLAT_FIL_STANDARD, &status, sizeof status, 0);
}

std::uint32_t _SysFileExist(const char *path) {
    plat_filestatus3 status;
    return query_standard(path, &status);
}

std::uint32_t _SysGetFullPathname(const char *path, std::uint32_t size, char *buffer) {
    static_assert(PLAT_FIL_QUERYFULLNAME == 5);
    return sys::retry_on_handle_limit([&] { return DosQueryPathInfo(path, PLAT_FIL_QUERYFULLNAME, buffer, size); },
                                      sys::raise_handle_limit);
}

}  // namespace vrx
