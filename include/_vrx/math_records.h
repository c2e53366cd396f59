/* The record a math error hook receives.  Included by the public header
   math.h, which names it MathErrorInfo, and by the library's own code
   (math/math_error.h), which checks the layout; the tag is a reserved name,
   so the library's unit tests can include this beside the host C library. */
#ifndef _VRX_MATH_RECORDS_H
#define _VRX_MATH_RECORDS_H

struct __vrx_math_error_info {
    int type;          /* 1 domain, 2 singularity, 3 overflow, 4 underflow, 5 total loss, 7 other */
    char *name;        /* the function's name */
    double first_arg;  /* the arguments of the failing call */
    double second_arg;
    double retval;     /* the default result; the hook may change it */
};

#endif
