// Code pages and their lead-byte ranges.  The current code page is the
// VRXPLAT_CODEPAGE setting read at load (850 when unset); the ranges come from
// dbcs_table.inc, made by tools/gen_dbcs_table.py.
#include <string.h>

#include "internal.h"

namespace vrxplat {
namespace {

struct DbcsEntry {
    uint32_t code_page;
    uint32_t count;
    uint8_t ranges[4][2];
};

const DbcsEntry kDbcsTable[] = {
#include "dbcs_table.inc"
};

const DbcsEntry *dbcs_entry(uint32_t cp) {
    for (const auto &e : kDbcsTable)
        if (e.code_page == cp) return &e;
    return nullptr;
}

}  // namespace
}  // namespace vrxplat

using namespace vrxplat;

// The prepared code pages: the current one, then 437 (850 when the current
// one is 437).  A buffer too small for both gets the current one and 473; one
// smaller than 4 bytes gets nothing and 111.
PLAT_EXPORT plat_rc DosQueryCp(uint32_t size, uint32_t *code_pages, uint32_t *out_size) {
    if (code_pages == nullptr || out_size == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    uint32_t list[2] = {g_process.code_page, g_process.code_page == 437 ? 850u : 437u};
    if (size < 4) {
        *out_size = 0;
        return PLAT_ERROR_BUFFER_OVERFLOW;
    }
    code_pages[0] = list[0];
    if (size < 8) {
        *out_size = 4;
        return PLAT_ERROR_CPLIST_TOO_SMALL;
    }
    code_pages[1] = list[1];
    *out_size = 8;
    return PLAT_NO_ERROR;
}

// Pairs of first and last lead bytes, then a pair of zeros.  Code page 0 is
// the current one; a code page the table does not know counts as single-byte.
PLAT_EXPORT plat_rc DosQueryDBCSEnv(uint32_t size, const plat_countrycode *cc, char *buffer) {
    if (buffer == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    uint32_t cp = cc != nullptr && cc->codepage != 0 ? cc->codepage : g_process.code_page;
    const DbcsEntry *e = dbcs_entry(cp);
    uint32_t pairs = e != nullptr ? e->count : 0;
    uint32_t need = pairs * 2 + 2;
    if (size < need) return PLAT_ERROR_BUFFER_OVERFLOW;
    for (uint32_t i = 0; i < pairs; ++i) {
        buffer[2 * i] = static_cast<char>(e->ranges[i][0]);
        buffer[2 * i + 1] = static_cast<char>(e->ranges[i][1]);
    }
    buffer[2 * pairs] = 0;
    buffer[2 * pairs + 1] = 0;
    return PLAT_NO_ERROR;
}
