// The printf and scanf functions as the rest of the library calls them.
#ifndef VRX_FORMAT_STDIO_FORMAT_H
#define VRX_FORMAT_STDIO_FORMAT_H

#include <cstddef>

#include "format/printf_engine.h"
#include "runtime/runtime_data.h"

namespace vrx {

namespace fmt {
// errno of a null format, stream or string.
inline constexpr int kErrnoBadArgument = 12;
}  // namespace fmt

int sprintf(char *buffer, const char *format, ...);
int _sprintfansi(char *buffer, const char *format, ...);
int _sprintfieee(char *buffer, const char *format, ...);
int vsprintf(char *buffer, const char *format, fmt::VaList args);
int _vsprintfieee(char *buffer, const char *format, fmt::VaList args);
int snprintf(char *buffer, std::size_t n, const char *format, ...);
int vsnprintf(char *buffer, std::size_t n, const char *format, fmt::VaList args);

int _swprintfansi(char16_t *buffer, std::size_t n, const char16_t *format, ...);
int _swprintfieee(char16_t *buffer, std::size_t n, const char16_t *format, ...);
int vswprintf(char16_t *buffer, std::size_t n, const char16_t *format, fmt::VaList args);
int _vswprintfieee(char16_t *buffer, std::size_t n, const char16_t *format, fmt::VaList args);

}  // namespace vrx

#endif
