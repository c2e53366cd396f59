// Start-up and termination of the character tables and the locale.
#ifndef VRX_NLS_NLS_STARTUP_H
#define VRX_NLS_NLS_STARTUP_H

#include "runtime/runtime_lock.h"

namespace vrx {

extern RuntimeLock locale_lock;

bool nls_build_character_tables();
bool nls_create_locale_lock();
void nls_release();

}  // namespace vrx

#endif
