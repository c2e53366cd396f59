// The printf and scanf functions as the rest of the library calls them.
#ifndef VRX_FORMAT_STDIO_FORMAT_H
#define VRX_FORMAT_STDIO_FORMAT_H

#include <cstddef>

#include "format/printf_engine.h"
#include "runtime/runtime_data.h"
#include "stdio/stream.h"

namespace vrx {

namespace fmt {
// errno of a null format, stream or string.
inline constexpr int kErrnoBadArgument = 12;

// The engines over each sink and source, with their checks of the format
// and the target.
int to_string(char *buffer, const char *format, VaList args, Dialect dialect);
// The VaList must already be started, and the caller still ends it. Its position is indeterminate
// after the call, so a second pass over the same arguments needs a copy made beforehand.
int to_stream(FILE *f, const char *format, VaList args, Dialect dialect);
int to_wide_stream(FILE *f, const char16_t *format, VaList args, Dialect dialect);
int from_stream(FILE *f, const char *format, VaList args, Dialect dialect);
int from_wide_stream(FILE *f, const char16_t *format, VaList args, Dialect dialect);
// The scanning engine's entry: a stream source (kind kSinkStream) or a
// string (kSinkString).
int __goscan(int kind, void *source, const char *format, VaList args, Dialect dialect);
}  // namespace fmt

// Arguments in the variable part get the default promotions: a float arrives as a double, a char
// or short as an int.
int printf(const char *format, ...);
int vprintf(const char *format, fmt::VaList args);
int _printfansi(const char *format, ...);
int _printfieee(const char *format, ...);
int _vprintfieee(const char *format, fmt::VaList args);
int fprintf(FILE *f, const char *format, ...);
int vfprintf(FILE *f, const char *format, fmt::VaList args);
int _fprintfansi(FILE *f, const char *format, ...);
int _fprintfieee(FILE *f, const char *format, ...);
int _vfprintfieee(FILE *f, const char *format, fmt::VaList args);
// char16_t is a distinct type in C++, so the format is a u"..." literal; an L"..." literal does
// not convert to it.
int _wprintfansi(const char16_t *format, ...);
int vwprintf(const char16_t *format, fmt::VaList args);
int _wprintfieee(const char16_t *format, ...);
int _vwprintfieee(const char16_t *format, fmt::VaList args);
int _fwprintfansi(FILE *f, const char16_t *format, ...);
int vfwprintf(FILE *f, const char16_t *format, fmt::VaList args);
int _fwprintfieee(FILE *f, const char16_t *format, ...);
int _vfwprintfieee(FILE *f, const char16_t *format, fmt::VaList args);
// The variable arguments are pointers to the objects to fill. The compiler converts none of them,
// so a pointer to a type of another size than the conversion names makes the engine write the
// wrong number of bytes.
int scanf(const char *format, ...);
int _scanfansi(const char *format, ...);
int _scanfieee(const char *format, ...);
int fscanf(FILE *f, const char *format, ...);
int _fscanfansi(FILE *f, const char *format, ...);
int _fscanfieee(FILE *f, const char *format, ...);
int _wscanfansi(const char16_t *format, ...);
int _wscanfieee(const char16_t *format, ...);
int _fwscanfansi(FILE *f, const char16_t *format, ...);
int _fwscanfieee(FILE *f, const char16_t *format, ...);

// No size is passed, so the buffer must hold the whole output and its terminator: "%d" with -12345
// needs 7 characters.
int sprintf(char *buffer, const char *format, ...);
int _sprintfansi(char *buffer, const char *format, ...);
int _sprintfieee(char *buffer, const char *format, ...);
int vsprintf(char *buffer, const char *format, fmt::VaList args);
int _vsprintfieee(char *buffer, const char *format, fmt::VaList args);
// Here n includes the terminator. With n 4 and the output "12345" the buffer holds "123" and the
// result is 5, so a result of n or more means the text was cut; check that before using the result
// as an offset into the buffer.
int snprintf(char *buffer, std::size_t n, const char *format, ...);
int vsnprintf(char *buffer, std::size_t n, const char *format, fmt::VaList args);

// Unlike _sprintfansi, the wide form takes a size as its second argument.
int _swprintfansi(char16_t *buffer, std::size_t n, const char16_t *format, ...);
int _swprintfieee(char16_t *buffer, std::size_t n, const char16_t *format, ...);
int vswprintf(char16_t *buffer, std::size_t n, const char16_t *format, fmt::VaList args);
int _vswprintfieee(char16_t *buffer, std::size_t n, const char16_t *format, fmt::VaList args);

// Compare the result with the number of values wanted instead of testing it for nonzero, since a
// null string or input that ends early gives -1.
int sscanf(const char *s, const char *format, ...);
int _sscanfansi(const char *s, const char *format, ...);
int _sscanfieee(const char *s, const char *format, ...);
// Not exported: the library's own callers and the tests.
int vsscanf(const char *s, const char *format, fmt::VaList args);
int _swscanfansi(const char16_t *s, const char16_t *format, ...);
int _swscanfieee(const char16_t *s, const char16_t *format, ...);

}  // namespace vrx

#endif
