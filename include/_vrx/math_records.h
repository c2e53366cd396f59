/* The record a math error hook receives and the complex value _cabs takes.
   Included by the public header math.h, which names the first
   MathErrorInfo, and by the library's own code (math/math_error.h,
   math/math_functions.h), which checks the layouts; the tags are reserved
   names, so the library's unit tests can include this beside the host C
   library. */
#ifndef _VRX_MATH_RECORDS_H
#define _VRX_MATH_RECORDS_H

struct __vrx_math_error_info {
    int type;          /* 1 domain, 2 singularity, 3 overflow, 4 underflow, 5 total loss, 7 other */
    char *name;        /* the function's name */
    double first_arg;  /* the arguments of the failing call */
    double second_arg;
    double retval;     /* the default result; the hook may change it */
};

struct _complex {
    double x; /* real part */
    double y; /* imaginary part */
};

#endif
