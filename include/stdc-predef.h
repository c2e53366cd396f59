/* What the implementation leaves out, for programs that test it: included
   before every translation unit by the compiler drivers (-include), as the
   compiler itself would include it from a standard include directory.
   There is no threads.h and no complex.h. wchar_t holds code page values,
   not ISO 10646, so __STDC_ISO_10646__ is not defined. */
#ifndef _VRX_STDC_PREDEF_H
#define _VRX_STDC_PREDEF_H
#define __STDC_NO_THREADS__ 1
#define __STDC_NO_COMPLEX__ 1
#endif
