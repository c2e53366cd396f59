#ifndef _VRX_WCTYPE_H
#define _VRX_WCTYPE_H
#ifdef __cplusplus
extern "C" {
#endif

#ifndef _VRX_WINT_T
#define _VRX_WINT_T
typedef unsigned int wint_t;
#endif
#ifndef WEOF
#define WEOF ((wint_t)0xffffffffu)
#endif

/* A class is a mask; a transformation is the locale's mapping method. */
typedef unsigned int wctype_t;
typedef unsigned int (*wctrans_t)(void *, unsigned int);

/* The wide tables of the current locale for characters above 255: a block
   number per high byte (0: none) and 256-entry blocks. */
extern const unsigned char *_ctype_ctypeidx;
extern const unsigned int *_ctype_mask;
extern const unsigned short *_ctype_cmask;
extern const unsigned char *_ctype_upperidx;
extern const unsigned short *_ctype_upper;
extern const unsigned char *_ctype_loweridx;
extern const unsigned short *_ctype_lower;

int iswalnum(wint_t wc);
int iswalpha(wint_t wc);
int iswblank(wint_t wc);
int iswcntrl(wint_t wc);
int iswdigit(wint_t wc);
int iswgraph(wint_t wc);
int iswlower(wint_t wc);
int iswprint(wint_t wc);
int iswpunct(wint_t wc);
int iswspace(wint_t wc);
int iswupper(wint_t wc);
int iswxdigit(wint_t wc);
wctype_t wctype(const char *name);
int iswctype(wint_t wc, wctype_t class_mask);
wint_t towupper(wint_t wc);
wint_t towlower(wint_t wc);
wctrans_t wctrans(const char *name);
wint_t towctrans(wint_t wc, wctrans_t transformation);

#ifdef __cplusplus
}
#endif
#endif
