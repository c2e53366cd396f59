// The system's exception model: per-thread chains of handler registrations,
// the records a handler receives, and the entries that raise, unwind and
// acknowledge exceptions.
//
// A thread's chain starts at the first word of its information block
// (DosPlatCurrentTib()->exception_chain).  Each registration record lives on
// the stack of the code that registered it and points to the previously
// registered one; the value PLAT_XCPT_END_OF_CHAIN (all bits set) ends the
// chain.  A handler may keep its own data after the two words of the record.
//
// Handlers are called with four arguments on the stack (the ordinary i386
// C convention): the exception report, the handler's own registration, the
// context record and a dispatcher context.  The result is
// PLAT_XCPT_CONTINUE_SEARCH (pass the exception on), PLAT_XCPT_CONTINUE_EXECUTION
// (resume with the registers of the context record, possibly edited) or
// PLAT_XCPT_CONTINUE_STOP (stop the search as if no handler had been found).
//
// Hardware faults, floating-point errors and the console signals reach the
// chain as described in platform/src/exceptions_internal.h.  Ctrl-C (SIGINT) is the
// interrupt signal, Ctrl-\ (SIGQUIT) stands for Ctrl-Break, and SIGTERM is
// the kill-process signal.
#ifndef VRXPLAT_EXCEPTIONS_H
#define VRXPLAT_EXCEPTIONS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------- exception numbers
enum {
    PLAT_XCPT_GUARD_PAGE_VIOLATION = 0x80000001u,
    PLAT_XCPT_UNABLE_TO_GROW_STACK = 0x80010001u,
    PLAT_XCPT_ACCESS_VIOLATION = 0xC0000005u,
    PLAT_XCPT_IN_PAGE_ERROR = 0xC0000006u,
    PLAT_XCPT_ILLEGAL_INSTRUCTION = 0xC000001Cu,
    PLAT_XCPT_INVALID_LOCK_SEQUENCE = 0xC000001Du,
    PLAT_XCPT_NONCONTINUABLE_EXCEPTION = 0xC0000024u,
    PLAT_XCPT_INVALID_DISPOSITION = 0xC0000025u,
    PLAT_XCPT_UNWIND = 0xC0000026u,
    PLAT_XCPT_BAD_STACK = 0xC0000027u,
    PLAT_XCPT_INVALID_UNWIND_TARGET = 0xC0000028u,
    PLAT_XCPT_ARRAY_BOUNDS_EXCEEDED = 0xC0000093u,
    PLAT_XCPT_FLOAT_DENORMAL_OPERAND = 0xC0000094u,
    PLAT_XCPT_FLOAT_DIVIDE_BY_ZERO = 0xC0000095u,
    PLAT_XCPT_FLOAT_INEXACT_RESULT = 0xC0000096u,
    PLAT_XCPT_FLOAT_INVALID_OPERATION = 0xC0000097u,
    PLAT_XCPT_FLOAT_OVERFLOW = 0xC0000098u,
    PLAT_XCPT_FLOAT_STACK_CHECK = 0xC0000099u,
    PLAT_XCPT_FLOAT_UNDERFLOW = 0xC000009Au,
    PLAT_XCPT_INTEGER_DIVIDE_BY_ZERO = 0xC000009Bu,
    PLAT_XCPT_INTEGER_OVERFLOW = 0xC000009Cu,
    PLAT_XCPT_PRIVILEGED_INSTRUCTION = 0xC000009Du,
    PLAT_XCPT_DATATYPE_MISALIGNMENT = 0xC000009Eu,
    PLAT_XCPT_BREAKPOINT = 0xC000009Fu,
    PLAT_XCPT_SINGLE_STEP = 0xC00000A0u,
    PLAT_XCPT_PROCESS_TERMINATE = 0xC0010001u,
    PLAT_XCPT_ASYNC_PROCESS_TERMINATE = 0xC0010002u,
    PLAT_XCPT_SIGNAL = 0xC0010003u,
};

// Kinds of the signal exception (its first parameter).
enum {
    PLAT_XCPT_SIGNAL_INTR = 1,      // Ctrl-C: SIGINT
    PLAT_XCPT_SIGNAL_KILLPROC = 3,  // SIGTERM
    PLAT_XCPT_SIGNAL_BREAK = 4,     // Ctrl-Break: SIGQUIT (Ctrl-\ on a terminal)
};

// Access kinds of an access violation (its first parameter; the second is the
// address, or all bits set when the system cannot tell it).
enum {
    PLAT_XCPT_UNKNOWN_ACCESS = 0,
    PLAT_XCPT_READ_ACCESS = 1,
    PLAT_XCPT_WRITE_ACCESS = 2,
    PLAT_XCPT_EXECUTE_ACCESS = 4,
    PLAT_XCPT_SPACE_ACCESS = 8,
};

// ---------------------------------------------------------------- handler flags and results
enum {
    PLAT_EH_NONCONTINUABLE = 0x01,  // resuming is not allowed
    PLAT_EH_UNWINDING = 0x02,       // the handler is called because its frame is unwound
    PLAT_EH_EXIT_UNWIND = 0x04,     // ... because the thread or process ends
    PLAT_EH_STACK_INVALID = 0x08,
    PLAT_EH_NESTED_CALL = 0x10,     // raised while a handler of an earlier exception ran
};

#define PLAT_XCPT_CONTINUE_SEARCH 0x00000000u
#define PLAT_XCPT_CONTINUE_EXECUTION 0xFFFFFFFFu
#define PLAT_XCPT_CONTINUE_STOP 0x00716668u

#define PLAT_XCPT_END_OF_CHAIN ((plat_registration *)0xFFFFFFFFu)

enum { PLAT_EXCEPTION_MAXIMUM_PARAMETERS = 15 };

// ---------------------------------------------------------------- records
typedef struct plat_report {
    uint32_t exception_num;
    uint32_t handler_flags;                  // PLAT_EH_*
    struct plat_report *nested_report;       // the exception being handled, for a nested one
    void *exception_address;                 // where it happened
    uint32_t parameter_count;
    uint32_t parameters[PLAT_EXCEPTION_MAXIMUM_PARAMETERS];
} plat_report;

struct plat_registration;
struct plat_context;
typedef uint32_t (*plat_exception_handler)(plat_report *report, struct plat_registration *registration,
                                           struct plat_context *context, void *dispatcher_context);

typedef struct plat_registration {
    struct plat_registration *previous;
    plat_exception_handler handler;
} plat_registration;

// Which groups of a context record hold values.
enum {
    PLAT_CONTEXT_CONTROL = 0x01,         // ebp, eip, cs, eflags, esp, ss
    PLAT_CONTEXT_INTEGER = 0x02,         // edi, esi, eax, ebx, edx, ecx
    PLAT_CONTEXT_SEGMENTS = 0x04,        // gs, fs, es, ds
    PLAT_CONTEXT_FLOATING_POINT = 0x08,  // the floating-point environment and registers
    PLAT_CONTEXT_FULL = 0x0F,
};

#pragma pack(push, 1)
// One x87 register as the save image holds it: 64-bit significand, then the
// sign bit and 15-bit exponent.
typedef struct plat_fpreg {
    uint32_t significand_low;
    uint32_t significand_high;
    uint16_t sign_exponent;
} plat_fpreg;
#pragma pack(pop)

// The x87 environment words of the save image, in order.
enum {
    PLAT_FPENV_CONTROL = 0,
    PLAT_FPENV_STATUS = 1,
    PLAT_FPENV_TAG = 2,
    PLAT_FPENV_IP_OFFSET = 3,
    PLAT_FPENV_IP_SELECTOR = 4,  // low 16 bits; bits 16-26 the last opcode
    PLAT_FPENV_OPERAND_OFFSET = 5,
    PLAT_FPENV_OPERAND_SELECTOR = 6,
};

// The processor state of the thread at the exception.  fp_env and fp_stack
// together are the 108-byte image of the x87 save instruction (registers in
// stack order: fp_stack[0] is ST(0)).
typedef struct plat_context {
    uint32_t context_flags;  // PLAT_CONTEXT_*
    uint32_t fp_env[7];
    plat_fpreg fp_stack[8];
    uint32_t seg_gs;
    uint32_t seg_fs;
    uint32_t seg_es;
    uint32_t seg_ds;
    uint32_t reg_edi;
    uint32_t reg_esi;
    uint32_t reg_eax;
    uint32_t reg_ebx;
    uint32_t reg_edx;
    uint32_t reg_ecx;
    uint32_t reg_ebp;
    uint32_t reg_eip;
    uint32_t seg_cs;
    uint32_t eflags;
    uint32_t reg_esp;
    uint32_t seg_ss;
} plat_context;

#ifdef __cplusplus
static_assert(sizeof(plat_report) == 80, "exception report record");
static_assert(offsetof(plat_report, exception_address) == 12 && offsetof(plat_report, parameters) == 20,
              "exception report record");
static_assert(sizeof(plat_registration) == 8, "registration record");
static_assert(sizeof(plat_fpreg) == 10, "x87 register image");
static_assert(offsetof(plat_context, fp_env) == 4 && offsetof(plat_context, fp_stack) == 32,
              "context record: floating-point image");
static_assert(offsetof(plat_context, seg_gs) == 112 && offsetof(plat_context, reg_edi) == 128 &&
                  offsetof(plat_context, reg_eax) == 136 && offsetof(plat_context, reg_ebp) == 152 &&
                  offsetof(plat_context, reg_eip) == 156 && offsetof(plat_context, eflags) == 164 &&
                  offsetof(plat_context, reg_esp) == 168 && sizeof(plat_context) == 176,
              "context record: registers");
#endif

// ---------------------------------------------------------------- entries
// Adds a registration to the head of the calling thread's chain.
uint32_t DosSetExceptionHandler(plat_registration *registration);
// Removes a registration (and any newer ones left above it) from the chain;
// 87 when it is not on the chain.
uint32_t DosUnsetExceptionHandler(plat_registration *registration);

// Raises a software exception on the calling thread.  The context handed to
// the handlers is the caller's state at the call; a handler that continues
// execution resumes the caller there, with the context's registers.  When no
// handler takes a continuable exception, the call returns 0.  A noncontinuable
// exception that is not taken, and an unhandled signal exception, get the
// system's default action (the process ends with exit code 99).
uint32_t DosRaiseException(plat_report *report);

// Calls every handler newer than `target` with the unwinding flag and removes
// it.  `target` null unwinds the whole chain for exit (the exit-unwind flag is
// set too); PLAT_XCPT_END_OF_CHAIN unwinds the whole chain as an ordinary
// unwind.  With `target_ip` null the call returns 0 afterwards; otherwise it
// continues at `target_ip` with the stack pointer the caller had just after
// the call (its arguments still in place) and the caller's ebx, esi, edi and
// ebp.  `report` may be null (an unwind report is then supplied).  A target
// not on the chain gives 87 (nothing is unwound).
uint32_t DosUnwindException(plat_registration *target, void *target_ip, plat_report *report);

// Allows the system to deliver the next signal exception of this kind.  A
// signal exception taken by a handler that continues execution is
// acknowledged by the system itself; one left by unwinding is not.
uint32_t DosAcknowledgeSignalException(uint32_t kind);

// 1 takes the console signal focus for the process, 0 gives it up; *times
// gets the number of times it is held.  Signals are delivered either way
// (the process has no session to share them with); the count is kept.
enum { PLAT_SIG_UNSETFOCUS = 0, PLAT_SIG_SETFOCUS = 1 };
uint32_t DosSetSignalExceptionFocus(uint32_t flag, uint32_t *times);

// Sends a signal exception of the given kind to a process (0: the caller's).
uint32_t DosSendSignalException(uint32_t pid, uint32_t kind);

#ifdef __cplusplus
}
#endif

#endif
