/* Which names beyond the C standard's the standard headers declare.  A
   program compiled in a strict mode (-std=c99, -std=c11: __STRICT_ANSI__)
   sees only the standard's names and the reserved ones (a leading
   underscore), so it may use names such as strrev or wcwidth for its own
   functions; _POSIX_C_SOURCE or _XOPEN_SOURCE bring back the POSIX names,
   _GNU_SOURCE, _DEFAULT_SOURCE or _BSD_SOURCE all of them.  Without a strict
   mode every name is declared. */
#ifndef _VRX_FEATURES_H
#define _VRX_FEATURES_H

/* The library's own names beyond POSIX (stricmp, strlwr, struct dtconv). */
#if !defined(__STRICT_ANSI__) || defined(_GNU_SOURCE) || defined(_DEFAULT_SOURCE) || defined(_BSD_SOURCE)
#define __VRX_EXTENSIONS 1
#else
#define __VRX_EXTENSIONS 0
#endif

/* POSIX and X/Open names (strdup, strptime, wcwidth, isascii). */
#if __VRX_EXTENSIONS || defined(_POSIX_C_SOURCE) || defined(_POSIX_SOURCE) || defined(_XOPEN_SOURCE)
#define __VRX_POSIX 1
#else
#define __VRX_POSIX 0
#endif

/* The C99 names (long long, va_copy, _Exit): C99 and later, C++11 and
   later, and the modes without __STRICT_ANSI__. */
#if !defined(__STRICT_ANSI__) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L) || \
    (defined(__cplusplus) && __cplusplus >= 201103L)
#define __VRX_C99 1
#else
#define __VRX_C99 0
#endif

/* The C11 names (max_align_t, static_assert, quick_exit): C11 and later,
   C++11 and later. */
#if (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L) || (defined(__cplusplus) && __cplusplus >= 201103L)
#define __VRX_C11 1
#else
#define __VRX_C11 0
#endif

#endif
