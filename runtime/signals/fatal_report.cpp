// The fatal exception report: the first line naming the exception, the
// register lines and the floating-point lines, written as runtime messages.
//
// The report lock is waited for at most 30 seconds and the report goes on
// without it, so a thread that faults while another one reports (or that
// faults inside a report) cannot hang.  Nothing here allocates memory.
#include <vrxplat/vrxplat.h>

#include "runtime/messages/messages.h"
#include "runtime/runtime_data.h"
#include "runtime/signals/signals.h"
#include "runtime/thread_data.h"
#include "string/digit_writer.h"

namespace vrx {

namespace {

// Turns an exception record and its register context into a series of numbered messages.
// fatal_exception_report drives the work: it turns away repeat calls, picks the first message,
// waits for the lock, prints that message and then hands the context to the register and
// floating-point printers. Each message with values is built in a fresh Inserts, whose digits come
// from format_insertion. A register group the context does not hold is passed with a negative
// width, so it prints as question marks instead of a false zero.
inline constexpr int kReportLockWaitMs = 30000;
inline constexpr std::uint32_t kThreadReported = 1u << 0;

// A thread that has no runtime record yet (none is made here: making one
// allocates) is marked in this word instead.
std::uint32_t g_reported_without_record;

struct FirstLine {
    std::uint32_t exception;
    int message;
};

constexpr FirstLine kFirstLines[] = {
    {PLAT_XCPT_INTEGER_DIVIDE_BY_ZERO, 102},  {PLAT_XCPT_ILLEGAL_INSTRUCTION, 103},
    {PLAT_XCPT_ACCESS_VIOLATION, 104},        {PLAT_XCPT_UNABLE_TO_GROW_STACK, 106},
    {PLAT_XCPT_INTEGER_OVERFLOW, 110},        {PLAT_XCPT_ARRAY_BOUNDS_EXCEEDED, 111},
    {PLAT_XCPT_PRIVILEGED_INSTRUCTION, 131},  {PLAT_XCPT_DATATYPE_MISALIGNMENT, 132},
    {PLAT_XCPT_FLOAT_DENORMAL_OPERAND, 133},  {PLAT_XCPT_FLOAT_DIVIDE_BY_ZERO, 134},
    {PLAT_XCPT_FLOAT_INEXACT_RESULT, 135},    {PLAT_XCPT_FLOAT_INVALID_OPERATION, 136},
    {PLAT_XCPT_FLOAT_OVERFLOW, 137},          {PLAT_XCPT_FLOAT_STACK_CHECK, 138},
    {PLAT_XCPT_FLOAT_UNDERFLOW, 139},         {PLAT_XCPT_IN_PAGE_ERROR, 140},
    {PLAT_XCPT_NONCONTINUABLE_EXCEPTION, 141}, {PLAT_XCPT_INVALID_DISPOSITION, 142},
    {PLAT_XCPT_INVALID_LOCK_SEQUENCE, 143},   {PLAT_XCPT_BAD_STACK, 144},
    {PLAT_XCPT_INVALID_UNWIND_TARGET, 145},
};
// A new table entry needs this count raised too; exceptions outside the table get message 112.
static_assert(sizeof kFirstLines / sizeof kFirstLines[0] == 21);

// Insertion strings of one message.
struct Inserts {
    // Ten characters hold the longest text format_insertion makes, nine question marks and the
    // terminator. Neither add method checks count, so a message may have at most nine insertions.
    char text[9][10];
    // These point into text of the same object, so a copied Inserts would still refer to the
    // original's buffers.
    const char *pointers[9];
    int count = 0;

    void add(int width, std::uint32_t value) {
        format_insertion(text[count], width, value);
        pointers[count] = text[count];
        ++count;
    }
    // Only the pointer is kept, so the string must stay valid until print.
    void add_text(const char *s) {
        pointers[count] = s;
        ++count;
    }
    void print(int message) { _PrintErrMsg(message, pointers, count); }
};

// The limit of a segment selector, as the processor's load-segment-limit
// instruction reports it (0 when the selector has none).
std::uint32_t segment_limit(std::uint32_t selector) {
    // The instruction leaves its destination untouched when the selector is not valid, so the zero
    // set here becomes the result; the "+r" constraint keeps that earlier value alive.
    std::uint32_t limit = 0;
    asm("lsl %1, %0" : "+r"(limit) : "r"(selector) : "cc");
    return limit;
}

// The index order is cs, ds, es, fs, gs, ss, and segment_line's limit arguments use the same
// numbers. The moves write only the low 16 bits, so s must start at zero.
std::uint32_t current_selector(int which) {
    std::uint32_t s = 0;
    switch (which) {
    case 0: asm("movw %%cs, %w0" : "+r"(s)); break;
    case 1: asm("movw %%ds, %w0" : "+r"(s)); break;
    case 2: asm("movw %%es, %w0" : "+r"(s)); break;
    case 3: asm("movw %%fs, %w0" : "+r"(s)); break;
    case 4: asm("movw %%gs, %w0" : "+r"(s)); break;
    default: asm("movw %%ss, %w0" : "+r"(s)); break;
    }
    return s & 0xFFFF;
}

// Prints two selectors, each followed by a limit. The limits come from the selectors loaded while
// the report runs, not from the context, so they appear as digits even where the selector shows
// question marks.
void segment_line(int message, bool have_first, std::uint32_t first, int first_limit_of, bool have_second,
                  std::uint32_t second, int second_limit_of) {
    Inserts in;
    in.add(have_first ? 4 : -4, first);
    in.add(8, segment_limit(current_selector(first_limit_of)));
    in.add(have_second ? 4 : -4, second);
    in.add(8, segment_limit(current_selector(second_limit_of)));
    in.print(message);
}

// Accepts a null context, which clears all three group flags. Each value must be tested against
// its own group: ebp, esp, cs and ss belong to control, while their neighbours on the same lines
// are integer or segment registers.
void register_lines(const plat_context *c) {
    bool integer = c != nullptr && (c->context_flags & PLAT_CONTEXT_INTEGER) != 0;
    bool control = c != nullptr && (c->context_flags & PLAT_CONTEXT_CONTROL) != 0;
    bool segments = c != nullptr && (c->context_flags & PLAT_CONTEXT_SEGMENTS) != 0;
    _PrintErrMsg(116, nullptr, 0);
    {
        Inserts in;
        in.add(integer ? 8 : -8, integer ? c->reg_eax : 0);
        in.add(integer ? 8 : -8, integer ? c->reg_ebx : 0);
        in.add(integer ? 8 : -8, integer ? c->reg_ecx : 0);
        in.add(integer ? 8 : -8, integer ? c->reg_edx : 0);
        in.print(117);
    }
    {
        Inserts in;
        in.add(control ? 8 : -8, control ? c->reg_ebp : 0);
        in.add(integer ? 8 : -8, integer ? c->reg_edi : 0);
        in.add(integer ? 8 : -8, integer ? c->reg_esi : 0);
        in.add(control ? 8 : -8, control ? c->reg_esp : 0);
        in.print(118);
    }
    segment_line(119, control, control ? c->seg_cs : 0, 0, segments, segments ? c->seg_ds : 0, 1);
    segment_line(120, segments, segments ? c->seg_es : 0, 2, segments, segments ? c->seg_fs : 0, 3);
    segment_line(121, segments, segments ? c->seg_gs : 0, 4, control, control ? c->seg_ss : 0, 5);
}

// Reads the context unchecked, so the caller must first make sure it exists and has its
// floating-point flag set.
void floating_point_lines(const plat_context *c) {
    const std::uint32_t *env = c->fp_env;
    _PrintErrMsg(124, nullptr, 0);
    {
        Inserts in;
        in.add(4, env[PLAT_FPENV_CONTROL]);
        in.add(4, env[PLAT_FPENV_TAG]);
        in.add(8, env[PLAT_FPENV_IP_OFFSET]);
        in.add(4, env[PLAT_FPENV_IP_SELECTOR]);
        in.print(125);
    }
    {
        Inserts in;
        in.add(4, env[PLAT_FPENV_STATUS]);
        // The upper half of the selector word holds the low 11 bits of the last x87 opcode; the
        // width of 4 above cuts them off the selector itself.
        in.add(4, (env[PLAT_FPENV_IP_SELECTOR] >> 16) & 0x7FF);
        in.add(8, env[PLAT_FPENV_OPERAND_OFFSET]);
        in.add(4, env[PLAT_FPENV_OPERAND_SELECTOR]);
        in.print(126);
    }
    _PrintErrMsg(127, nullptr, 0);
    std::uint32_t tags = env[PLAT_FPENV_TAG] & 0xFFFF;
    // Bits 11 to 13 of the status word give the physical register that is the current stack top.
    std::uint32_t top = (env[PLAT_FPENV_STATUS] >> 11) & 7;
    bool any = false;
    for (std::uint32_t physical = 0; physical < 8; ++physical) {
        if (((tags >> (2 * physical)) & 3) == 3) continue;  // empty
        any = true;
        // Tags go by physical register but fp_stack by distance from the top. With top 6, physical
        // 7 is entry 1 and physical 0 is (0 - 6) & 7 = 2.
        const plat_fpreg &r = c->fp_stack[(physical - top) & 7];
        Inserts in;
        in.add(1, physical);
        in.add_text((r.sign_exponent & 0x8000) != 0 ? "-" : "+");
        // Bit 15 is the sign, already printed as text, so only the 15 exponent bits remain.
        in.add(4, r.sign_exponent & 0x7FFF);
        in.add(8, r.significand_high);
        in.add(8, r.significand_low);
        in.print(128);
    }
    if (!any) _PrintErrMsg(130, nullptr, 0);
}

}  // namespace

void format_insertion(char *out, int width, std::uint32_t value) {
    if (width < 0) {
        // Nine marks and the terminator just fill the 10 characters of out.
        int n = -width > 9 ? 9 : -width;
        for (int i = 0; i < n; ++i) out[i] = '?';
        out[n] = '\0';
        return;
    }
    int n = width > 8 ? 8 : width;
    // Width 4 turns 0x12345 into 2345. Eight digits skip the mask because shifting a 32-bit value
    // by 32 is undefined.
    if (n < 8) value &= (1u << (4 * n)) - 1;  // the low n digits
    write_unsigned(out, value, 16, kUpperDigits, static_cast<unsigned>(n));
}

int fatal_first_message(std::uint32_t number) {
    for (const FirstLine &f : kFirstLines)
        if (f.exception == number) return f.message;
    return 112;
}

void fatal_exception_report(plat_report *report, const plat_context *context) {
    ThreadData *td = thread_data_if_present();
    // This flag is also set below once the first message is out, so a second call with the same
    // report ends here.
    if ((report->handler_flags & PLAT_EH_NONCONTINUABLE) != 0) return;
    if (td != nullptr ? (td->thread_flags & kThreadReported) != 0
                      : __atomic_load_n(&g_reported_without_record, __ATOMIC_SEQ_CST) != 0)
        return;
    __atomic_or_fetch(&runtime_globals.flags, kFlagAbortInProgress, __ATOMIC_SEQ_CST);
    // A signal exception sets the abort flag but prints nothing.
    if (report->exception_num == PLAT_XCPT_SIGNAL) return;
    int first = fatal_first_message(report->exception_num);

    bool locked = _SemRequest(&runtime_globals.exception_report_lock, kReportLockWaitMs) == kSemOk;
    {
        Inserts in;
        in.add(8, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(report->exception_address)));
        plat_tib *tib = DosPlatCurrentTib();
        std::uint32_t tid = tib != nullptr && tib->tib2 != nullptr ? tib->tib2->thread_id : 0;
        in.add(4, tid);
        // Only the catch-all message takes the exception number, as its third insertion.
        if (first == 112) in.add(8, report->exception_num);
        in.print(first);
    }
    // Both marks are set before the context is read, so a fault while printing the registers does
    // not start another report on this thread.
    report->handler_flags |= PLAT_EH_NONCONTINUABLE;
    if (td != nullptr) td->thread_flags |= kThreadReported;
    else __atomic_store_n(&g_reported_without_record, 1, __ATOMIC_SEQ_CST);

    register_lines(context);
    if (context != nullptr && (context->context_flags & PLAT_CONTEXT_FLOATING_POINT) != 0)
        floating_point_lines(context);
    if ((report->handler_flags & PLAT_EH_NESTED_CALL) != 0) _PrintErrMsg(114, nullptr, 0);
    _PrintErrMsg(115, nullptr, 0);
    // After a failed wait another thread may still own the lock, so it is released only if this
    // call got it.
    if (locked) _SemRelease(&runtime_globals.exception_report_lock);
}

}  // namespace vrx
