// The entries of the exception model that must be written in assembly: the
// raise (which captures the caller's registers as they are), the unwind
// (which keeps the caller's preserved registers for its continuation), and
// the two ways back into interrupted or continued code.  The C++ halves are
// in exception_chain.cpp (vrxplat_raise_dispatch, vrxplat_unwind); the
// offsets are those of plat_context (vrxplat/exceptions.h) and of
// UnwindCaller (exceptions_internal.h).

// DosRaiseException(report): the context is the caller's state at the return
// from the call (eax 0, so a resumed caller sees the result 0).  The record
// sits at least 48 bytes below the caller's stack pointer, which the resume
// relies on.  The x87 save leaves the unit initialised, so the handlers start
// with a clean one (a pending exception of the caller cannot go off inside
// them); the caller's image comes back on resume or on return.
    .text
    .globl DosRaiseException
    .type DosRaiseException, @function
DosRaiseException:
    pushl %ebp
    movl %esp, %ebp
    subl $256, %esp
    andl $-16, %esp
    leal 16(%esp), %eax
    movl $0x0F, 0(%eax)
    movl %edi, 128(%eax)
    movl %esi, 132(%eax)
    movl $0, 136(%eax)
    movl %ebx, 140(%eax)
    movl %edx, 144(%eax)
    movl %ecx, 148(%eax)
    movl 0(%ebp), %ecx
    movl %ecx, 152(%eax)
    movl 4(%ebp), %ecx
    movl %ecx, 156(%eax)
    leal 8(%ebp), %ecx
    movl %ecx, 168(%eax)
    pushfl
    popl %ecx
    movl %ecx, 164(%eax)
    xorl %ecx, %ecx
    movw %gs, %cx
    movl %ecx, 112(%eax)
    movw %fs, %cx
    movl %ecx, 116(%eax)
    movw %es, %cx
    movl %ecx, 120(%eax)
    movw %ds, %cx
    movl %ecx, 124(%eax)
    movw %cs, %cx
    movl %ecx, 160(%eax)
    movw %ss, %cx
    movl %ecx, 172(%eax)
    fnsave 4(%eax)
    movl 8(%ebp), %ecx
    movl %ecx, 0(%esp)
    movl %eax, 4(%esp)
    call vrxplat_raise_dispatch
    leal 16(%esp), %ecx
    fnclex
    frstor 4(%ecx)
    leave
    ret
    .size DosRaiseException, . - DosRaiseException

// DosUnwindException(target, target_ip, report): the caller's ebx, esi, edi,
// frame pointer and stack pointer after the return go into an UnwindCaller
// on this frame for the continuation, then vrxplat_unwind does the work.
    .globl DosUnwindException
    .type DosUnwindException, @function
DosUnwindException:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    subl $52, %esp
    andl $-16, %esp
    movl %ebx, 16(%esp)
    movl %esi, 20(%esp)
    movl %edi, 24(%esp)
    movl 0(%ebp), %eax
    movl %eax, 28(%esp)
    leal 8(%ebp), %eax
    movl %eax, 32(%esp)
    movl 8(%ebp), %eax
    movl %eax, 0(%esp)
    movl 12(%ebp), %eax
    movl %eax, 4(%esp)
    movl 16(%ebp), %eax
    movl %eax, 8(%esp)
    leal 16(%esp), %eax
    movl %eax, 12(%esp)
    call vrxplat_unwind
    leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
    .size DosUnwindException, . - DosUnwindException

// vrxplat_resume_context(context, extended): continues at the context's
// instruction with its registers, flags and (when the context holds it) x87
// image.  EXTENDED, when not null, is a 16-byte aligned fxsave image (the
// SSE registers of interrupted code) loaded first, here and not by the
// caller, so that no compiled code (a sanitizer's hook before a call that
// does not return, say) runs between it and the resume; its x87 part may
// hold the pending exception of a fault, which is cleared, and the
// context's x87 image is loaded over it.  The
// last three words (eax, flags, instruction) are copied just below the
// target stack pointer, where nothing lives (i386 code keeps nothing below
// its stack pointer), and taken from there by pop, popf and ret.
    .globl vrxplat_resume_context
    .hidden vrxplat_resume_context
    .type vrxplat_resume_context, @function
vrxplat_resume_context:
    movl 8(%esp), %ecx
    testl %ecx, %ecx
    jz 2f
    fxrstor (%ecx)
    fnclex
2:
    movl 4(%esp), %eax
    testl $8, 0(%eax)
    jz 1f
    fnclex
    frstor 4(%eax)
1:
    pushl 156(%eax)
    pushl 164(%eax)
    pushl 136(%eax)
    pushl 140(%eax)
    pushl 148(%eax)
    pushl 144(%eax)
    pushl 132(%eax)
    pushl 128(%eax)
    pushl 152(%eax)
    pushl 168(%eax)
    movl 0(%esp), %ecx
    subl $12, %ecx
    movl 36(%esp), %edx
    movl %edx, 8(%ecx)
    movl 32(%esp), %edx
    movl %edx, 4(%ecx)
    movl 28(%esp), %edx
    movl %edx, 0(%ecx)
    movl 24(%esp), %ebx
    movl 16(%esp), %edx
    movl 12(%esp), %esi
    movl 8(%esp), %edi
    movl 4(%esp), %ebp
    movl 20(%esp), %eax
    movl %ecx, %esp
    movl %eax, %ecx
    popl %eax
    popfl
    ret
    .size vrxplat_resume_context, . - vrxplat_resume_context

// vrxplat_continue_at(caller, ip): jumps to ip with the preserved registers,
// frame and stack pointer of the UnwindCaller, and eax 0.
    .globl vrxplat_continue_at
    .hidden vrxplat_continue_at
    .type vrxplat_continue_at, @function
vrxplat_continue_at:
    movl 4(%esp), %eax
    movl 8(%esp), %ecx
    movl 0(%eax), %ebx
    movl 4(%eax), %esi
    movl 8(%eax), %edi
    movl 12(%eax), %ebp
    movl 16(%eax), %esp
    xorl %eax, %eax
    jmp *%ecx
    .size vrxplat_continue_at, . - vrxplat_continue_at

    .section .note.GNU-stack,"",@progbits
