// The fault decoder: from what the processor and the kernel tell about a
// hardware fault (the signal, its code and address, the trap number and
// error code, the instruction bytes and the saved floating-point state) to
// the system's exception number and parameters.  It reads nothing but its
// arguments, so it is tested on its own (tests/unit/platform).
#ifndef VRXPLAT_FAULT_DECODER_H
#define VRXPLAT_FAULT_DECODER_H

#include <stdint.h>

#include <vrxplat/vrxplat.h>

namespace vrxplat {
namespace xcpt {

// Offsets in the kernel's i386 floating-point frame: the 108-byte save image,
// a status word, a magic word (0 when the extended save area follows), then
// the extended save area (an fxsave image: status word at 2, tag byte at 4,
// MXCSR at 24).
enum {
    kFpImage = 108,
    kFpMagic = 110,
    kFxArea = 112,
    kFxStatus = kFxArea + 2,
    kFxTag = kFxArea + 4,
    kFxMxcsr = kFxArea + 24,
};

// Whether the kernel's floating-point frame carries the extended area.
bool has_fx_area(const uint8_t *fp);

// What is known of one fault.
struct FaultFacts {
    int signal;                  // SIGSEGV, SIGBUS, SIGILL or SIGFPE
    int code;                    // the signal's si_code
    uint32_t address;            // the signal's si_addr
    uint32_t trap;               // the processor's trap number
    uint32_t error;              // the trap's error code
    uint32_t eip;                // the faulting instruction's address
    const uint8_t *instruction;  // its bytes (read for traps 6 and 13 only)
    const uint8_t *fp;           // the kernel's floating-point frame, or null
};

// Fills the exception number, address and parameters of a fault's report.
void decode_fault(const FaultFacts &facts, plat_report *report);

// The pieces, for the tests.
//
// The exception of an x87 condition from the status and control words: the
// unmasked pending one first (stack check before invalid operation, then
// denormal, zero divide, overflow, underflow, inexact), else any pending.
uint32_t x87_exception(uint32_t status, uint32_t control);
// The same for an SSE condition from MXCSR (no stack check there).
uint32_t sse_exception(uint32_t mxcsr);
// Instruction bytes past the prefixes (at most 14); *locked tells whether a
// lock prefix was among them.
const uint8_t *skip_prefixes(const uint8_t *p, bool *locked);
// Whether the opcode at OP is one that only the kernel may run.
bool is_privileged(const uint8_t *op);

}  // namespace xcpt
}  // namespace vrxplat

#endif
