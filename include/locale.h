/*
 * Declares locale selection and the numeric and monetary conventions.
 */
#ifndef _VRX_LOCALE_H
#define _VRX_LOCALE_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif

/* Lies outside the category numbers 0 to 7, so it cannot be mistaken for a single category. */
#define LC_ALL (-1)
#define LC_COLLATE 0
#define LC_CTYPE 1
#define LC_NUMERIC 2
#define LC_MONETARY 3
#define LC_TIME 4
#define LC_TOD 5
#define LC_MESSAGES 6
#define LC_SYNTAX 7

/* struct lconv: the numeric and monetary conventions. */
#define __VRX_LCONV_TAG lconv
#include <_vrx/locale_records.h>
#undef __VRX_LCONV_TAG

char *setlocale(int category, const char *name);
struct lconv *localeconv(void);

#ifdef __cplusplus
}
#endif
#endif
