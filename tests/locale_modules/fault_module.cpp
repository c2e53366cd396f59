// Locale modules that setlocale must refuse, one per build definition:
//   FAULT_NULL     instantiate returns null
//   FAULT_MAGIC    the object's magic is wrong
//   FAULT_VERSION  the object's version is older than 0x00040000
//   FAULT_NO_ENTRY the module has no instantiate entry
// Each is built like a real module: freestanding, binding to nothing.
#include "nls/locale_object.h"

namespace {

vrx::LocaleObject object = {};

}  // namespace

#if defined(FAULT_NO_ENTRY)
extern "C" __attribute__((visibility("default"))) vrx::LocaleObject *instantiate_locale(
    const vrx::LocaleServices *, vrx::LocaleLinkBlock **) {
    return &object;
}
#else
extern "C" __attribute__((visibility("default"))) vrx::LocaleObject *instantiate(
    const vrx::LocaleServices *, vrx::LocaleLinkBlock **) {
#if defined(FAULT_NULL)
    return nullptr;
#elif defined(FAULT_MAGIC)
    object.header = {vrx::kTypeLocale, 0x434C, vrx::kLocaleVersion, 0};
    return &object;
#elif defined(FAULT_VERSION)
    object.header = {vrx::kTypeLocale, vrx::kLocaleMagic, 0x00030000, 0};
    return &object;
#else
#error "a fault module needs one of FAULT_NULL, FAULT_MAGIC, FAULT_VERSION, FAULT_NO_ENTRY"
#endif
}
#endif
