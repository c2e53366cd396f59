// The byte classification and case functions: one load from the current
// locale's tables and one mask.  ctype.h gives C programs the same as macros.
#include "nls/char_tables.h"
#include "nls/ctype_functions.h"
#include "runtime/exported_data.h"

namespace vrx {

namespace {
inline int mask_of(int c, std::uint16_t bit) { return (*xdata::_ctype)[c] & bit; }
}  // namespace

int isalnum(int c) { return mask_of(c, kCtAlnum); }
int isalpha(int c) { return mask_of(c, kCtAlpha); }
int isblank(int c) { return mask_of(c, kCtBlank); }
int iscntrl(int c) { return mask_of(c, kCtCntrl); }
int isdigit(int c) { return mask_of(c, kCtDigit); }
int isgraph(int c) { return mask_of(c, kCtGraph); }
int islower(int c) { return mask_of(c, kCtLower); }
int isprint(int c) { return mask_of(c, kCtPrint); }
int ispunct(int c) { return mask_of(c, kCtPunct); }
int isspace(int c) { return mask_of(c, kCtSpace); }
int isupper(int c) { return mask_of(c, kCtUpper); }
int isxdigit(int c) { return mask_of(c, kCtXdigit); }
int toupper(int c) { return (*xdata::_toupptbl)[c]; }
int tolower(int c) { return (*xdata::_tolowtbl)[c]; }

}  // namespace vrx
