/* The wide-character functions of streams, declared once for wchar.h and
   (outside the strict modes) stdio.h.  Included inside their extern "C"
   blocks.  A wide character on a stream is a single byte, or a lead byte
   times 256 plus its trail byte. */
#ifndef _VRX_WIDE_STREAM_FUNCTIONS_H
#define _VRX_WIDE_STREAM_FUNCTIONS_H
#define __VRX_NEED_WCHAR_T
#include <_vrx/size_t.h>

#ifndef _VRX_WINT_T
#define _VRX_WINT_T
typedef unsigned int wint_t;
#endif
#ifndef WEOF
#define WEOF ((wint_t)0xffffffffu)
#endif

struct _FILE; /* FILE of stdio.h */

wint_t fgetwc(struct _FILE *__stream);
wint_t getwc(struct _FILE *__stream);
wint_t getwchar(void);
wint_t fputwc(wint_t __wc, struct _FILE *__stream);
wint_t putwc(wint_t __wc, struct _FILE *__stream);
wint_t putwchar(wint_t __wc);
wint_t ungetwc(wint_t __wc, struct _FILE *__stream);
wchar_t *fgetws(wchar_t *__s, int __n, struct _FILE *__stream);
int fputws(const wchar_t *__s, struct _FILE *__stream);
int fwide(struct _FILE *__stream, int __mode);

/* The wide printf and scanf families: the standard names are the ...ansi
   forms (the standard dialect) under another symbol, declared as functions
   so that a program may take their addresses or #undef them; the ...ieee
   forms print and read NaN and infinity as words and know '%F'. */
int wprintf(const wchar_t *, ...) __asm__("_wprintfansi");
int fwprintf(struct _FILE *, const wchar_t *, ...) __asm__("_fwprintfansi");
int swprintf(wchar_t *, size_t, const wchar_t *, ...) __asm__("_swprintfansi");
int wscanf(const wchar_t *, ...) __asm__("_wscanfansi");
int fwscanf(struct _FILE *, const wchar_t *, ...) __asm__("_fwscanfansi");
int swscanf(const wchar_t *, const wchar_t *, ...) __asm__("_swscanfansi");
int _wprintfansi(const wchar_t *, ...);
int vwprintf(const wchar_t *, __builtin_va_list);
int _wprintfieee(const wchar_t *, ...);
int _vwprintfieee(const wchar_t *, __builtin_va_list);
int _fwprintfansi(struct _FILE *, const wchar_t *, ...);
int vfwprintf(struct _FILE *, const wchar_t *, __builtin_va_list);
int _fwprintfieee(struct _FILE *, const wchar_t *, ...);
int _vfwprintfieee(struct _FILE *, const wchar_t *, __builtin_va_list);
/* At most n wide characters, the terminating zero included; -1 when the
   output did not fit. */
int _swprintfansi(wchar_t *, size_t, const wchar_t *, ...);
int vswprintf(wchar_t *, size_t, const wchar_t *, __builtin_va_list);
int _swprintfieee(wchar_t *, size_t, const wchar_t *, ...);
int _vswprintfieee(wchar_t *, size_t, const wchar_t *, __builtin_va_list);
int _wscanfansi(const wchar_t *, ...);
int _wscanfieee(const wchar_t *, ...);
int _fwscanfansi(struct _FILE *, const wchar_t *, ...);
int _fwscanfieee(struct _FILE *, const wchar_t *, ...);
int _swscanfansi(const wchar_t *, const wchar_t *, ...);
int _swscanfieee(const wchar_t *, const wchar_t *, ...);

#endif
