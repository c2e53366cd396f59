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

int sscanf(const char *s, const char *format, ...);
int _sscanfansi(const char *s, const char *format, ...);
int _sscanfieee(const char *s, const char *format, ...);
// Not exported: the library's own callers and the tests.
int vsscanf(const char *s, const char *format, fmt::VaList args);
int _swscanfansi(const char16_t *s, const char16_t *format, ...);
int _swscanfieee(const char16_t *s, const char16_t *format, ...);

}  // namespace vrx

#endif
