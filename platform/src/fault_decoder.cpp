// The fault decoder (see fault_decoder.h).
#include "fault_decoder.h"

#include <signal.h>
#include <string.h>

namespace vrxplat {
namespace xcpt {

bool has_fx_area(const uint8_t *fp) {
    uint16_t magic;
    memcpy(&magic, fp + kFpMagic, 2);
    return magic == 0;
}

const uint8_t *skip_prefixes(const uint8_t *p, bool *locked) {
    *locked = false;
    for (int i = 0; i < 14; ++i, ++p) {
        switch (*p) {
        case 0xF0: *locked = true; continue;
        case 0x66: case 0x67: case 0xF2: case 0xF3: case 0x2E: case 0x36: case 0x3E: case 0x26:
        case 0x64: case 0x65: continue;
        default: return p;
        }
    }
    return p;
}

bool is_privileged(const uint8_t *op) {
    switch (op[0]) {
    case 0xF4: case 0xFA: case 0xFB:                          // hlt, cli, sti
    case 0xE4: case 0xE5: case 0xE6: case 0xE7:               // in, out
    case 0xEC: case 0xED: case 0xEE: case 0xEF:
    case 0x6C: case 0x6D: case 0x6E: case 0x6F:               // ins, outs
        return true;
    case 0x0F:
        switch (op[1]) {
        case 0x00: case 0x01: case 0x06: case 0x08: case 0x09:  // system tables, clts, invd, wbinvd
        case 0x20: case 0x21: case 0x22: case 0x23:             // control and debug registers
        case 0x30: case 0x32: case 0x33: case 0x35:             // msr, rdpmc, sysexit
            return true;
        default: return false;
        }
    default: return false;
    }
}

uint32_t x87_exception(uint32_t status, uint32_t control) {
    uint32_t pending = status & ~control & 0x3F;
    if (pending == 0) pending = status & 0x3F;
    if ((pending & 0x01) != 0 && (status & 0x40) != 0) return PLAT_XCPT_FLOAT_STACK_CHECK;
    if ((pending & 0x01) != 0) return PLAT_XCPT_FLOAT_INVALID_OPERATION;
    if ((pending & 0x02) != 0) return PLAT_XCPT_FLOAT_DENORMAL_OPERAND;
    if ((pending & 0x04) != 0) return PLAT_XCPT_FLOAT_DIVIDE_BY_ZERO;
    if ((pending & 0x08) != 0) return PLAT_XCPT_FLOAT_OVERFLOW;
    if ((pending & 0x10) != 0) return PLAT_XCPT_FLOAT_UNDERFLOW;
    if ((pending & 0x20) != 0) return PLAT_XCPT_FLOAT_INEXACT_RESULT;
    return PLAT_XCPT_FLOAT_INVALID_OPERATION;
}

uint32_t sse_exception(uint32_t mxcsr) {
    uint32_t pending = mxcsr & ~(mxcsr >> 7) & 0x3F;
    if (pending == 0) pending = mxcsr & 0x3F;
    if ((pending & 0x01) != 0) return PLAT_XCPT_FLOAT_INVALID_OPERATION;
    if ((pending & 0x02) != 0) return PLAT_XCPT_FLOAT_DENORMAL_OPERAND;
    if ((pending & 0x04) != 0) return PLAT_XCPT_FLOAT_DIVIDE_BY_ZERO;
    if ((pending & 0x08) != 0) return PLAT_XCPT_FLOAT_OVERFLOW;
    if ((pending & 0x10) != 0) return PLAT_XCPT_FLOAT_UNDERFLOW;
    return PLAT_XCPT_FLOAT_INEXACT_RESULT;
}

// Fills the report of a fault from the trap number the processor gave (and,
// for the floating-point traps, the saved status), falling back on the
// signal's own code.
void decode_fault(const FaultFacts &f, plat_report *r) {
    const int sig = f.signal;
    const uint32_t trap = f.trap;
    const uint32_t err = f.error;
    r->exception_address = reinterpret_cast<void *>(static_cast<uintptr_t>(f.eip));
    r->parameter_count = 0;
    switch (trap) {
    case 0: r->exception_num = PLAT_XCPT_INTEGER_DIVIDE_BY_ZERO; return;
    case 4: r->exception_num = PLAT_XCPT_INTEGER_OVERFLOW; return;
    case 5: r->exception_num = PLAT_XCPT_ARRAY_BOUNDS_EXCEEDED; return;
    case 6: {
        bool locked;
        skip_prefixes(f.instruction, &locked);
        r->exception_num = locked ? PLAT_XCPT_INVALID_LOCK_SEQUENCE : PLAT_XCPT_ILLEGAL_INSTRUCTION;
        return;
    }
    case 16: {
        const uint8_t *fp = f.fp;
        uint32_t env[2] = {0x037F, 0};
        if (fp != nullptr) memcpy(env, fp, sizeof env);
        r->exception_num = x87_exception(env[1], env[0]);
        return;
    }
    case 19: {
        const uint8_t *fp = f.fp;
        uint32_t mxcsr = 0;
        if (fp != nullptr && has_fx_area(fp)) memcpy(&mxcsr, fp + kFxMxcsr, 4);
        r->exception_num = sse_exception(mxcsr);
        return;
    }
    case 17: r->exception_num = PLAT_XCPT_DATATYPE_MISALIGNMENT; return;
    case 13: {
        bool locked;
        const uint8_t *op = skip_prefixes(f.instruction, &locked);
        if (is_privileged(op)) {
            r->exception_num = PLAT_XCPT_PRIVILEGED_INSTRUCTION;
            return;
        }
        r->exception_num = PLAT_XCPT_ACCESS_VIOLATION;
        r->parameter_count = 2;
        r->parameters[0] = PLAT_XCPT_UNKNOWN_ACCESS;
        r->parameters[1] = 0xFFFFFFFFu;
        return;
    }
    default: break;
    }
    const uint32_t address = f.address;
    if (sig == SIGBUS) {
        r->exception_num = PLAT_XCPT_IN_PAGE_ERROR;
        r->parameter_count = 2;
        r->parameters[0] = PLAT_XCPT_READ_ACCESS;
        r->parameters[1] = address;
        return;
    }
    if (sig == SIGILL) {
        r->exception_num = PLAT_XCPT_ILLEGAL_INSTRUCTION;
        return;
    }
    if (sig == SIGFPE) {
        r->exception_num = f.code == FPE_INTDIV   ? PLAT_XCPT_INTEGER_DIVIDE_BY_ZERO
                           : f.code == FPE_INTOVF ? PLAT_XCPT_INTEGER_OVERFLOW
                                                       : PLAT_XCPT_FLOAT_INVALID_OPERATION;
        return;
    }
    r->exception_num = PLAT_XCPT_ACCESS_VIOLATION;
    r->parameter_count = 2;
    uint32_t access = PLAT_XCPT_READ_ACCESS;
    if (trap == 14) {
        if ((err & 0x10) != 0) access = PLAT_XCPT_EXECUTE_ACCESS;
        else if ((err & 0x02) != 0) access = PLAT_XCPT_WRITE_ACCESS;
    }
    r->parameters[0] = access;
    r->parameters[1] = address;
}

}  // namespace xcpt
}  // namespace vrxplat
