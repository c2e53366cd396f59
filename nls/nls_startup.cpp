// Start-up and termination of the locale lock and the character tables.
//
// Interim: the classification tables come with the character class
// functions; until then there is nothing to build.
#include "nls/nls_startup.h"

namespace vrx {

RuntimeLock locale_lock = {};

bool nls_build_character_tables() { return true; }

bool nls_create_locale_lock() { return _SemCreate(&locale_lock, 1) == kSemOk; }

void nls_release() { _SemClose(&locale_lock); }

}  // namespace vrx
