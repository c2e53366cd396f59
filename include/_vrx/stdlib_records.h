/* The quotient and remainder records of div, ldiv and lldiv.  Included by
   the public header stdlib.h, which names them div_t, ldiv_t and lldiv_t,
   and by the library's own code (string/string_functions.h), which checks
   the layouts; the tags are reserved names, so the library's unit tests can
   include this beside the host C library. */
#ifndef _VRX_STDLIB_RECORDS_H
#define _VRX_STDLIB_RECORDS_H

struct __vrx_div_t {
    int quot;
    int rem;
};
struct __vrx_ldiv_t {
    long quot;
    long rem;
};
struct __vrx_lldiv_t {
    __extension__ long long quot;
    __extension__ long long rem;
};

#endif
