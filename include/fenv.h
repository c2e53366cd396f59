#ifndef _VRX_FENV_H
#define _VRX_FENV_H
#ifdef __cplusplus
extern "C" {
#endif

/* The floating-point environment of the x87 unit.  These are inline
   functions over the unit's control and status words (float.h has the
   library's _control87 family).  A math function that reports an error
   clears the flags of its computation; a successful one leaves the flags
   its arithmetic raised (inexact, and underflow for a subnormal result),
   and clears error flags that were set before it was called. */

typedef unsigned short fexcept_t;
typedef struct {
    unsigned short __control_word;
    unsigned short __reserved1;
    unsigned short __status_word;
    unsigned short __reserved2;
    unsigned short __tag_word;
    unsigned short __reserved3;
    unsigned int __instruction_pointer;
    unsigned short __code_selector;
    unsigned short __opcode;
    unsigned int __data_pointer;
    unsigned short __data_selector;
    unsigned short __reserved4;
} fenv_t;

#define FE_INVALID 0x01
#define FE_DENORMAL 0x02
#define FE_DIVBYZERO 0x04
#define FE_OVERFLOW 0x08
#define FE_UNDERFLOW 0x10
#define FE_INEXACT 0x20
#define FE_ALL_EXCEPT 0x3F

#define FE_TONEAREST 0x0000
#define FE_DOWNWARD 0x0400
#define FE_UPWARD 0x0800
#define FE_TOWARDZERO 0x0C00

/* The environment _fpreset gives: control word 0x037F, no flags. */
static const fenv_t _VRX_FE_DFL_ENV = {0x037F, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0};
#define FE_DFL_ENV (&_VRX_FE_DFL_ENV)

static __inline__ int feclearexcept(int __excepts) {
    fenv_t __env;
    __asm__ __volatile__("fnstenv %0" : "=m"(__env));
    __env.__status_word &= (unsigned short)~(__excepts & FE_ALL_EXCEPT);
    __asm__ __volatile__("fldenv %0" : : "m"(__env));
    return 0;
}

static __inline__ int fegetexceptflag(fexcept_t *__flags, int __excepts) {
    unsigned short __sw;
    __asm__ __volatile__("fnstsw %0" : "=a"(__sw));
    *__flags = (fexcept_t)(__sw & __excepts & FE_ALL_EXCEPT);
    return 0;
}

static __inline__ int fetestexcept(int __excepts) {
    unsigned short __sw;
    __asm__ __volatile__("fnstsw %0" : "=a"(__sw));
    return __sw & __excepts & FE_ALL_EXCEPT;
}

static __inline__ int fesetexceptflag(const fexcept_t *__flags, int __excepts) {
    fenv_t __env;
    __excepts &= FE_ALL_EXCEPT;
    __asm__ __volatile__("fnstenv %0" : "=m"(__env));
    __env.__status_word = (unsigned short)((__env.__status_word & ~__excepts) | (*__flags & __excepts));
    __asm__ __volatile__("fldenv %0" : : "m"(__env));
    return 0;
}

/* Raises the exceptions: an unmasked one traps as the hardware would. */
static __inline__ int feraiseexcept(int __excepts) {
    fexcept_t __flags = (fexcept_t)__excepts;
    fesetexceptflag(&__flags, __excepts);
    __asm__ __volatile__("fwait");
    return 0;
}

static __inline__ int fegetround(void) {
    unsigned short __cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(__cw));
    return __cw & 0x0C00;
}

static __inline__ int fesetround(int __round) {
    unsigned short __cw;
    if ((__round & ~0x0C00) != 0) return 1;
    __asm__ __volatile__("fnstcw %0" : "=m"(__cw));
    __cw = (unsigned short)((__cw & ~0x0C00) | __round);
    __asm__ __volatile__("fldcw %0" : : "m"(__cw));
    return 0;
}

static __inline__ int fegetenv(fenv_t *__env) {
    /* fnstenv masks all exceptions; the control word is loaded back. */
    __asm__ __volatile__("fnstenv %0\n\tfldcw %0" : "=m"(*__env));
    return 0;
}

static __inline__ int fesetenv(const fenv_t *__env) {
    __asm__ __volatile__("fldenv %0" : : "m"(*__env));
    return 0;
}

static __inline__ int feholdexcept(fenv_t *__env) {
    fenv_t __held;
    fegetenv(__env);
    __held = *__env;
    __held.__control_word |= FE_ALL_EXCEPT;
    __held.__status_word &= (unsigned short)~FE_ALL_EXCEPT;
    __asm__ __volatile__("fldenv %0" : : "m"(__held));
    return 0;
}

static __inline__ int feupdateenv(const fenv_t *__env) {
    int __raised = fetestexcept(FE_ALL_EXCEPT);
    fesetenv(__env);
    feraiseexcept(__raised);
    return 0;
}

#ifdef __cplusplus
}
#endif
#endif
