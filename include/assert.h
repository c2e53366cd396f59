/* assert: diagnostics.  This header may be included again after NDEBUG
   changes; each inclusion defines assert anew. */
#ifndef _VRX_ASSERT_DECLARED
#define _VRX_ASSERT_DECLARED
#ifdef __cplusplus
extern "C" {
#endif
/* Writes runtime message 101 (the expression, the file and the line) to the
   message handle and calls abort. */
void _assert(const char *__expression, const char *__file, unsigned int __line) __attribute__((__noreturn__));
#ifdef __cplusplus
}
#endif
#endif

#if !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L && __STDC_VERSION__ < 202311L
#undef static_assert
#define static_assert _Static_assert
#endif

#undef assert
#ifdef NDEBUG
#define assert(ignore) ((void)0)
#else
#define assert(expression) ((expression) ? (void)0 : _assert(#expression, __FILE__, __LINE__))
#endif
