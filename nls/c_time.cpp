// The C locale's time methods: the time functions' own formatter and parser
// over the time data of the object they are called with.
#include "nls/locale_internal.h"
#include "time/time_functions.h"
#include "time/time_items.h"

namespace vrx {

std::size_t c_time_strftime(TimeObject *self, char *s, std::size_t max, const char *format, const void *tm) {
    return format_time(self->items, s, max, format, static_cast<const Tm *>(tm));
}

char *c_time_strptime(TimeObject *self, const char *s, const char *format, void *tm) {
    return parse_time(self->items, s, format, static_cast<Tm *>(tm));
}

// The wide form formats with the current time data, which is this object's
// whenever the C time method is the current one.
std::size_t c_time_wcsftime(TimeObject *, char16_t *s, std::size_t max, const char16_t *format, const void *tm) {
    return wcsftime(s, max, format, static_cast<const Tm *>(tm));
}

void *c_time_localdtconv(TimeObject *self) { return self->items.conventions; }

}  // namespace vrx
