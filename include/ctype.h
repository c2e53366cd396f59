#ifndef _VRX_CTYPE_H
#define _VRX_CTYPE_H
#ifdef __cplusplus
extern "C" {
#endif

/* The current locale's tables, each addressing the entry of 0 of a table
   valid from -1 (EOF) to 255.  setlocale changes them. */
extern const unsigned short *_ctype;
extern const short *_toupptbl;
extern const short *_tolowtbl;

/* Bits of the _ctype masks. */
#define _IS_XDIGIT 0x0001
#define _IS_DIGIT 0x0002
#define _IS_SP 0x0004
#define _IS_SPACE 0x0008
#define _IS_PUNCT 0x0010
#define _IS_CNTRL 0x0020
#define _IS_LOWER 0x0040
#define _IS_UPPER 0x0080
#define _IS_ALPHA 0x0100
#define _IS_GRAPH 0x0200
#define _IS_PRINT 0x0400
#define _IS_ALNUM 0x0800
#define _IS_BLANK 0x1000

int isalnum(int c);
int isalpha(int c);
int isblank(int c);
int iscntrl(int c);
int isdigit(int c);
int isgraph(int c);
int islower(int c);
int isprint(int c);
int ispunct(int c);
int isspace(int c);
int isupper(int c);
int isxdigit(int c);
int toupper(int c);
int tolower(int c);

#ifndef __cplusplus
/* One table load and one mask. */
#define isalnum(c) (_ctype[(c)] & _IS_ALNUM)
#define isalpha(c) (_ctype[(c)] & _IS_ALPHA)
#define isblank(c) (_ctype[(c)] & _IS_BLANK)
#define iscntrl(c) (_ctype[(c)] & _IS_CNTRL)
#define isdigit(c) (_ctype[(c)] & _IS_DIGIT)
#define isgraph(c) (_ctype[(c)] & _IS_GRAPH)
#define islower(c) (_ctype[(c)] & _IS_LOWER)
#define isprint(c) (_ctype[(c)] & _IS_PRINT)
#define ispunct(c) (_ctype[(c)] & _IS_PUNCT)
#define isspace(c) (_ctype[(c)] & _IS_SPACE)
#define isupper(c) (_ctype[(c)] & _IS_UPPER)
#define isxdigit(c) (_ctype[(c)] & _IS_XDIGIT)
#define toupper(c) ((int)_toupptbl[(c)])
#define tolower(c) ((int)_tolowtbl[(c)])
#endif

/* ASCII helpers. */
#define isascii(c) ((unsigned)(c) < 128)
#define toascii(c) ((c) & 0x7f)

#ifdef __cplusplus
}
#endif
#endif
