// Date, time, the millisecond counter, code pages and lead bytes.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

SysDateTime *_SysGetDateTime(SysDateTime *now) { return sys::get_date_time(now, DosGetDateTime); }

std::uint32_t _SysGetTickCount() {
    static_assert(PLAT_QSV_MS_COUNT == 14);
    std::uint32_t milliseconds = 0;
    DosQuerySysInfo(PLAT_QSV_MS_COUNT, PLAT_QSV_MS_COUNT, &milliseconds, sizeof milliseconds);
    return milliseconds;
}

std::uint32_t _SysQueryCp(std::uint32_t *code_page) { return sys::query_cp(code_page, DosQueryCp); }

std::uint32_t _SysQueryDBCSEnv(std::uint32_t size, const SysCountryCode *country, char *buffer) {
    return DosQueryDBCSEnv(size, reinterpret_cast<const plat_countrycode *>(country), buffer);
}

}  // namespace vrx
