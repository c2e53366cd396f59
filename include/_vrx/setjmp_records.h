/* The buffer of setjmp and longjmp: frame pointer, return address, stack
   pointer, ebx, edi, esi, exception handler chain head, floating-point
   control word.  Included by the public header setjmp.h, which names it
   jmp_buf, and by the library's own code (runtime/signals/signals.h). */
#ifndef _VRX_SETJMP_RECORDS_H
#define _VRX_SETJMP_RECORDS_H

typedef int __vrx_jmp_buf[8];

#endif
