#ifndef _VRX_FLOAT_H
#define _VRX_FLOAT_H
#include <_vrx/features.h>
#ifdef __cplusplus
extern "C" {
#endif

/* Characteristics of the floating types (IEEE single, double and the x87
   unit's 80-bit extended format for long double).  The values are the
   compiler's own exact ones: a shorter decimal literal is evaluated in
   extended precision in the strict modes (FLT_EVAL_METHOD 2) and would
   not be the float's value. */
#define FLT_RADIX 2
/* The current rounding direction (fesetround changes it): the x87 control
   word's rounding field, 0 nearest, 1 down, 2 up, 3 toward zero, gives 1,
   3, 2 and 0. */
static __inline__ int __vrx_flt_rounds(void) {
    unsigned short __cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(__cw));
    return (0x2D >> ((__cw >> 9) & 6)) & 3;
}
#define FLT_ROUNDS (__vrx_flt_rounds())

#define FLT_MANT_DIG 24
#define FLT_DIG 6
#define FLT_EPSILON __FLT_EPSILON__
#define FLT_MIN __FLT_MIN__
#define FLT_MAX __FLT_MAX__
#define FLT_MIN_EXP (-125)
#define FLT_MAX_EXP 128
#define FLT_MIN_10_EXP (-37)
#define FLT_MAX_10_EXP 38

#define DBL_MANT_DIG 53
#define DBL_DIG 15
#define DBL_EPSILON __DBL_EPSILON__
#define DBL_MIN __DBL_MIN__
#define DBL_MAX __DBL_MAX__
#define DBL_MIN_EXP (-1021)
#define DBL_MAX_EXP 1024
#define DBL_MIN_10_EXP (-307)
#define DBL_MAX_10_EXP 308

#define LDBL_MANT_DIG 64
#define LDBL_DIG 18
#define LDBL_EPSILON __LDBL_EPSILON__
#define LDBL_MIN __LDBL_MIN__
#define LDBL_MAX __LDBL_MAX__
#define LDBL_MIN_EXP (-16381)
#define LDBL_MAX_EXP 16384
#define LDBL_MIN_10_EXP (-4931)
#define LDBL_MAX_10_EXP 4932

#if __VRX_C99
#define FLT_EVAL_METHOD __FLT_EVAL_METHOD__
#define DECIMAL_DIG 21
#endif

#if __VRX_C11 || !defined(__STRICT_ANSI__)
#define FLT_TRUE_MIN __FLT_DENORM_MIN__
#define FLT_DECIMAL_DIG 9
#define FLT_HAS_SUBNORM 1
#define DBL_TRUE_MIN __DBL_DENORM_MIN__
#define DBL_DECIMAL_DIG 17
#define DBL_HAS_SUBNORM 1
#define LDBL_TRUE_MIN __LDBL_DENORM_MIN__
#define LDBL_DECIMAL_DIG 21
#define LDBL_HAS_SUBNORM 1
#endif

#if __VRX_EXTENSIONS
/* The x87 control word: exception masks, precision and rounding. */
#define EM_INVALID 0x0001
#define EM_DENORMAL 0x0002
#define EM_ZERODIVIDE 0x0004
#define EM_OVERFLOW 0x0008
#define EM_UNDERFLOW 0x0010
#define EM_INEXACT 0x0020
#define MCW_EM 0x003F
#define PC_24 0x0000
#define PC_53 0x0200
#define PC_64 0x0300
#define MCW_PC 0x0300
#define RC_NEAR 0x0000
#define RC_DOWN 0x0400
#define RC_UP 0x0800
#define RC_CHOP 0x0C00
#define MCW_RC 0x0C00
#define IC_PROJECTIVE 0x0000
#define IC_AFFINE 0x1000
#define MCW_IC 0x1000
/* What _fpreset loads: all exceptions masked, 64-bit precision, nearest. */
#define CW_DEFAULT 0x037F

/* The x87 status word's exception flags. */
#define SW_INVALID 0x0001
#define SW_DENORMAL 0x0002
#define SW_ZERODIVIDE 0x0004
#define SW_OVERFLOW 0x0008
#define SW_UNDERFLOW 0x0010
#define SW_INEXACT 0x0020
#define SW_STACKFAULT 0x0040
#endif

/* Loads (new & mask) | (old & ~mask) and returns the old control word. */
unsigned int _control87(unsigned int __new_word, unsigned int __mask);
/* The status word. */
unsigned int _status87(void);
/* The status word; the exception flags are then cleared. */
unsigned int _clear87(void);
/* Reinitialises the unit and loads CW_DEFAULT. */
void _fpreset(void);
/* Reinitialises the unit. */
void _fpninit(void);

#ifdef __cplusplus
}
#endif
#endif
