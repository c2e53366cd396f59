/* Program entry.  The Linux loader leaves argc, argv and the environment on
   the stack; they are handed to the start-up code with the stack aligned to
   16 bytes, as the compiler expects at every call. */
    .text
    .globl _start
    .type _start, @function
_start:
    xorl %ebp, %ebp
    popl %esi                   /* argc */
    movl %esp, %ecx             /* argv */
    leal 4(%ecx,%esi,4), %edx   /* envp: past argv's terminating null */
    andl $-16, %esp
    subl $4, %esp
    pushl %edx
    pushl %ecx
    pushl %esi
    call __vrx_program_start
    hlt
    .size _start, . - _start
    .section .note.GNU-stack, "", @progbits
