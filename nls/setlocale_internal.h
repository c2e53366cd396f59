// setlocale, localeconv and nl_langinfo under their exported names.
#ifndef VRX_NLS_SETLOCALE_INTERNAL_H
#define VRX_NLS_SETLOCALE_INTERNAL_H

#include "nls/locale_object.h"

namespace vrx {

inline constexpr int kLocaleAll = -1;

char *setlocale(int category, const char *name);
Conventions *localeconv();
char *nl_langinfo(int item);

// Points the message service at the name of LC_MESSAGES.
void setlocale_connect_messages();

}  // namespace vrx

#endif
