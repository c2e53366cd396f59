// Exported data of the locale functions (runtime/exported_data.h says how
// these are built and reached).
#include "nls/char_tables.h"

// The character tables start at the C locale's; setlocale rewrites them.
VRX_EXPORTED_DATA(const std::uint16_t *, _ctype) = c_locale_tables.ctype + 1;
VRX_EXPORTED_DATA(const std::int16_t *, _toupptbl) = c_locale_tables.upper + 1;
VRX_EXPORTED_DATA(const std::int16_t *, _tolowtbl) = c_locale_tables.lower + 1;
VRX_EXPORTED_DATA(const std::uint16_t *, _ctype_cmask) = nullptr;
VRX_EXPORTED_DATA(const std::uint8_t *, _ctype_ctypeidx) = nullptr;
VRX_EXPORTED_DATA(const std::uint32_t *, _ctype_mask) = nullptr;
VRX_EXPORTED_DATA(const std::uint8_t *, _ctype_upperidx) = nullptr;
VRX_EXPORTED_DATA(const std::uint16_t *, _ctype_upper) = nullptr;
VRX_EXPORTED_DATA(const std::uint8_t *, _ctype_loweridx) = nullptr;
VRX_EXPORTED_DATA(const std::uint16_t *, _ctype_lower) = nullptr;
VRX_EXPORTED_DATA(int, _mb_cur_max) = 2;
