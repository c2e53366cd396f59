// setjmp and longjmp.
//
// The jump buffer holds, in order: the caller's frame pointer, the return
// address of setjmp, the caller's stack pointer after the return, ebx, edi,
// esi, the head of the thread's exception handler chain and the x87 control
// word.  longjmp unwinds the chain down to the saved head (each handler
// registered since setjmp is called with the unwinding flag) and the system
// resumes at the continuation below, which finds the buffer and the value in
// the unwind report that longjmp passed and returns to the setjmp call site.
#include <vrxplat/vrxplat.h>

#include "runtime/messages/messages.h"
#include "runtime/signals/signals.h"
#include "runtime/startup.h"
#include "runtime/thread_block.h"

namespace vrx {

namespace {
enum { kFrame = 0, kReturn = 1, kStack = 2, kEbx = 3, kEdi = 4, kEsi = 5, kChain = 6, kControlWord = 7 };
}

}  // namespace vrx

extern "C" {
__attribute__((visibility("hidden"))) int vrx_setjmp_tail(int *env);
__attribute__((visibility("hidden"))) void vrx_longjmp_resume();
}

// setjmp(env): the registers first, then the chain head in C++ (a tail call
// that returns 0 to setjmp's caller).
asm(R"(
    .text
    .globl _ZN3vrx6setjmpEPi
    .type _ZN3vrx6setjmpEPi, @function
_ZN3vrx6setjmpEPi:
    movl 4(%esp), %eax
    movl %ebp, 0(%eax)
    movl 0(%esp), %ecx
    movl %ecx, 4(%eax)
    leal 4(%esp), %ecx
    movl %ecx, 8(%eax)
    movl %ebx, 12(%eax)
    movl %edi, 16(%eax)
    movl %esi, 20(%eax)
    movl $0, 28(%eax)
    fnstcw 28(%eax)
    jmp vrx_setjmp_tail
    .size _ZN3vrx6setjmpEPi, . - _ZN3vrx6setjmpEPi

    .globl vrx_longjmp_resume
    .hidden vrx_longjmp_resume
    .type vrx_longjmp_resume, @function
vrx_longjmp_resume:
    movl 8(%esp), %eax
    movl 20(%eax), %ecx
    movl 24(%eax), %eax
    fninit
    fldcw 28(%ecx)
    movl 12(%ecx), %ebx
    movl 16(%ecx), %edi
    movl 20(%ecx), %esi
    movl 0(%ecx), %ebp
    movl 8(%ecx), %esp
    jmp *4(%ecx)
    .size vrx_longjmp_resume, . - vrx_longjmp_resume
)");

extern "C" int vrx_setjmp_tail(int *env) {
    env[vrx::kChain] = static_cast<int>(reinterpret_cast<std::uintptr_t>(vrx::current_tib()->exception_chain));
    return 0;
}

namespace vrx {

void longjmp(int *env, int value) {
    // The continuation reads the buffer and the value from parameters 0 and 1.
    static_assert(offsetof(plat_report, parameters) == 20);
    plat_report report{};
    report.exception_num = PLAT_XCPT_UNWIND;
    report.parameter_count = 2;
    report.parameters[0] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(env));
    report.parameters[1] = static_cast<std::uint32_t>(value == 0 ? 1 : value);
    auto *target = reinterpret_cast<plat_registration *>(static_cast<std::uintptr_t>(
        static_cast<std::uint32_t>(env[kChain])));
    DosUnwindException(target, reinterpret_cast<void *>(&vrx_longjmp_resume), &report);
    _PrintErrMsg(121, nullptr, 0);
    _terminate(99);
}

}  // namespace vrx
