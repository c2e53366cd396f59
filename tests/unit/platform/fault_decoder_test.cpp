// The fault decoder on its own: trap numbers, instruction bytes, error codes
// and saved floating-point state in, exception numbers and parameters out.
// The expected numbers are the system's, written here as literals.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include "platform/src/fault_decoder.h"

namespace {

using vrxplat::xcpt::FaultFacts;

// Runs the fault decoder on hand-made input, so no fault is ever raised here. A test builds a
// FaultFacts with facts(), overrides the fields that matter to it, and passes it through
// decoded(), which gives back the plat_report to compare with literal numbers. Floating-point
// tests also build an FpFrame and point the facts at its bytes. Two helpers of the decoder,
// x87_exception and skip_prefixes, are called directly as well.
const uint8_t kPlainLoad[] = {0x8B, 0x00};  // mov eax, [eax]

// Fields not set here start as zero, so a test that leaves fp alone decodes with no saved
// floating-point frame. Only the pointer to the instruction bytes is stored; the array must
// outlive the decoding.
FaultFacts facts(int sig, uint32_t trap, const uint8_t *instruction = kPlainLoad) {
    FaultFacts f{};
    f.signal = sig;
    f.trap = trap;
    f.eip = 0x00401234;
    f.address = 0x00000010;
    f.instruction = instruction;
    return f;
}

// The starting count of 7 differs from both counts the tests expect, 0 and 2, so a decoder path
// that forgets to set it shows up.
plat_report decoded(const FaultFacts &f) {
    plat_report r{};
    r.parameter_count = 7;  // the decoder must set it
    vrxplat::xcpt::decode_fault(f, &r);
    return r;
}

// A kernel floating-point frame with the extended area, holding an x87
// environment (control, status) and an MXCSR.
struct FpFrame {
    // The first 112 bytes are the older frame and the 512 after it the extended area. Since 112 is
    // a multiple of 16, aligning the whole array aligns the extended area too.
    alignas(16) uint8_t bytes[112 + 512];
    FpFrame(uint32_t control, uint32_t status, uint32_t mxcsr) {
        memset(bytes, 0, sizeof bytes);
        memcpy(bytes + 0, &control, 4);
        memcpy(bytes + 4, &status, 4);
        uint16_t magic = 0;  // extended area follows
        // The marker takes the last two bytes of the first 112. Zero says the extended area is
        // there; the SSE test later overwrites it with 0xFFFF to say it is not.
        memcpy(bytes + 110, &magic, 2);
        memcpy(bytes + 112 + 24, &mxcsr, 4);
    }
};

// Traps 4 and 5 both come with SIGSEGV yet need different numbers, so the trap has to decide and
// not the signal.
TEST(FaultDecoder, TrapsWithoutFurtherDetail) {
    struct Case {
        int sig;
        uint32_t trap;
        uint32_t number;
    } cases[] = {
        {SIGFPE, 0, 0xC000009Bu},   // divide error: integer divide by zero
        {SIGSEGV, 4, 0xC000009Cu},  // into: integer overflow
        {SIGSEGV, 5, 0xC0000093u},  // bound: array bounds exceeded
        {SIGBUS, 17, 0xC000009Eu},  // alignment check: data type misalignment
    };
    for (const Case &c : cases) {
        plat_report r = decoded(facts(c.sig, c.trap));
        EXPECT_EQ(r.exception_num, c.number) << "trap " << c.trap;
        // This is the eip from facts(), not the fault address 0x10, which none of these traps
        // reports.
        EXPECT_EQ(r.exception_address, reinterpret_cast<void *>(0x00401234));
        EXPECT_EQ(r.parameter_count, 0u) << "trap " << c.trap;
    }
}

TEST(FaultDecoder, InvalidOpcodeWithAndWithoutLockPrefix) {
    const uint8_t ud2[] = {0x0F, 0x0B};
    // The lock prefix stands behind an operand-size prefix, so looking at the first byte alone
    // would miss it.
    const uint8_t locked_ud2[] = {0x66, 0xF0, 0x0F, 0x0B};
    const uint8_t locked_add_to_register[] = {0xF0, 0x01, 0xC0};  // lock add eax, eax
    EXPECT_EQ(decoded(facts(SIGILL, 6, ud2)).exception_num, 0xC000001Cu);
    EXPECT_EQ(decoded(facts(SIGILL, 6, locked_ud2)).exception_num, 0xC000001Du);
    EXPECT_EQ(decoded(facts(SIGILL, 6, locked_add_to_register)).exception_num, 0xC000001Du);
}

TEST(FaultDecoder, GeneralProtectionIsPrivilegedOrAccessViolation) {
    struct Case {
        const char *what;
        // Bytes a row leaves out are zero. For lgdt the third byte counts: 0x10 has 2 in bits 3-5,
        // which picks lgdt among the instructions sharing 0F 01. The cpuid row shows that a 0F
        // first byte alone does not make an instruction privileged.
        uint8_t bytes[4];
        bool privileged;
    } cases[] = {
        {"hlt", {0xF4}, true},
        {"cli", {0xFA}, true},
        {"in al, dx", {0xEC}, true},
        {"out imm8, al", {0xE6, 0x80}, true},
        {"rep insb", {0xF3, 0x6C}, true},
        {"lgdt", {0x0F, 0x01, 0x10}, true},
        {"mov eax, cr0", {0x0F, 0x20, 0xC0}, true},
        {"wrmsr", {0x0F, 0x30}, true},
        {"cs: hlt", {0x2E, 0xF4}, true},
        {"mov eax, [eax]", {0x8B, 0x00}, false},
        {"cpuid", {0x0F, 0xA2}, false},
        {"push es", {0x06}, false},
    };
    for (const Case &c : cases) {
        plat_report r = decoded(facts(SIGSEGV, 13, c.bytes));
        if (c.privileged) {
            EXPECT_EQ(r.exception_num, 0xC000009Du) << c.what;
            EXPECT_EQ(r.parameter_count, 0u) << c.what;
        } else {
            EXPECT_EQ(r.exception_num, 0xC0000005u) << c.what;
            ASSERT_EQ(r.parameter_count, 2u) << c.what;
            EXPECT_EQ(r.parameters[0], 0u) << c.what;  // access kind unknown
            // All ones stands for an unknown address. The facts do carry 0x10, so the decoder must
            // not pass that on for trap 13.
            EXPECT_EQ(r.parameters[1], 0xFFFFFFFFu) << c.what;
        }
    }
}

TEST(FaultDecoder, PageFaultGivesTheAccessKindAndAddress) {
    struct Case {
        // Bit 4 marks an instruction fetch, bit 1 a write, and neither means a read. Bit 0, page
        // present or not, must not change the result: 0x06 and 0x07 both give 2.
        uint32_t error;
        uint32_t access;
    } cases[] = {
        {0x04, 1},  // user-mode read of a page not present
        {0x05, 1},  // read of a protected page
        {0x06, 2},  // write
        {0x07, 2},
        {0x14, 4},  // instruction fetch
        {0x15, 4},
    };
    for (const Case &c : cases) {
        FaultFacts f = facts(SIGSEGV, 14);
        f.error = c.error;
        f.address = 0xDEAD0000;
        plat_report r = decoded(f);
        EXPECT_EQ(r.exception_num, 0xC0000005u) << "error " << c.error;
        ASSERT_EQ(r.parameter_count, 2u);
        EXPECT_EQ(r.parameters[0], c.access) << "error " << c.error;
        EXPECT_EQ(r.parameters[1], 0xDEAD0000u);
    }
}

TEST(FaultDecoder, WithoutATrapTheSignalDecides) {
    const uint32_t kNoTrap = 0xFF;
    // The same signal with trap 17 is a misalignment; without a usable trap it becomes an in-page
    // error with two parameters.
    FaultFacts bus = facts(SIGBUS, kNoTrap);
    bus.address = 0x12345000;
    plat_report r = decoded(bus);
    EXPECT_EQ(r.exception_num, 0xC0000006u);  // in-page error, a read
    ASSERT_EQ(r.parameter_count, 2u);
    EXPECT_EQ(r.parameters[0], 1u);
    EXPECT_EQ(r.parameters[1], 0x12345000u);

    EXPECT_EQ(decoded(facts(SIGILL, kNoTrap)).exception_num, 0xC000001Cu);
    FaultFacts fpe = facts(SIGFPE, kNoTrap);
    fpe.code = FPE_INTDIV;
    EXPECT_EQ(decoded(fpe).exception_num, 0xC000009Bu);
    fpe.code = FPE_INTOVF;
    EXPECT_EQ(decoded(fpe).exception_num, 0xC000009Cu);
    // No saved frame comes with these facts, and the result equals the one for trap 16 without a
    // frame.
    fpe.code = FPE_FLTRES;
    EXPECT_EQ(decoded(fpe).exception_num, 0xC0000097u);

    // Unlike trap 13, a bare SIGSEGV counts as a read and its address is passed on.
    FaultFacts segv = facts(SIGSEGV, kNoTrap);
    segv.address = 0x00000040;
    r = decoded(segv);
    EXPECT_EQ(r.exception_num, 0xC0000005u);
    ASSERT_EQ(r.parameter_count, 2u);
    EXPECT_EQ(r.parameters[0], 1u);
    EXPECT_EQ(r.parameters[1], 0x40u);
}

TEST(FaultDecoder, X87ConditionFromTheSavedWords) {
    // control 0x037F masks all six conditions; a cleared bit unmasks one.
    struct Case {
        const char *what;
        // What counts first is status & ~control. With control 0x036F and status 0x0018, overflow
        // (0x08) is pending but masked, and 0x18 & ~0x036F leaves 0x10, underflow. In the stack
        // fault row bit 6 joins the invalid bit and changes the number from 0xC0000097 to
        // 0xC0000099.
        uint32_t control, status;
        uint32_t number;
    } cases[] = {
        {"zero divide unmasked", 0x037B, 0x0004, 0xC0000095u},
        {"invalid unmasked", 0x037E, 0x0001, 0xC0000097u},
        {"stack fault", 0x037E, 0x0041, 0xC0000099u},
        {"denormal unmasked", 0x037D, 0x0002, 0xC0000094u},
        {"overflow unmasked, inexact masked", 0x0377, 0x0028, 0xC0000098u},
        {"underflow unmasked, inexact masked", 0x036F, 0x0030, 0xC000009Au},
        {"inexact unmasked", 0x035F, 0x0020, 0xC0000096u},
        {"unmasked one first: overflow pending masked, underflow unmasked", 0x036F, 0x0018, 0xC000009Au},
        {"nothing unmasked pending: the pending one", 0x037F, 0x0008, 0xC0000098u},
        {"nothing pending at all", 0x037F, 0x0000, 0xC0000097u},
    };
    for (const Case &c : cases) {
        FpFrame fp(c.control, c.status, 0x1F80);
        FaultFacts f = facts(SIGFPE, 16);
        f.fp = fp.bytes;
        EXPECT_EQ(decoded(f).exception_num, c.number) << c.what;
        // The direct call takes status before control, the reverse of the FpFrame constructor.
        // Both routes must agree.
        EXPECT_EQ(vrxplat::xcpt::x87_exception(c.status, c.control), c.number) << c.what;
    }
    // With fp null there are no words to read, and the answer is the same as for nothing pending.
    FaultFacts no_frame = facts(SIGFPE, 16);
    EXPECT_EQ(decoded(no_frame).exception_num, 0xC0000097u);
}

TEST(FaultDecoder, SseConditionFromMxcsr) {
    // MXCSR 0x1F80 masks all six; flags are bits 0-5, masks bits 7-12.
    struct Case {
        const char *what;
        // A condition's mask sits 7 bits above its flag. Zero divide is flag bit 2, so its mask is
        // bit 9, and 0x1F80 less 0x200 is 0x1D80.
        uint32_t mxcsr;
        uint32_t number;
    } cases[] = {
        {"zero divide unmasked", 0x1D80 | 0x04, 0xC0000095u},
        {"invalid unmasked", 0x1F00 | 0x01, 0xC0000097u},
        {"denormal unmasked", 0x1E80 | 0x02, 0xC0000094u},
        {"overflow unmasked, inexact masked", 0x1B80 | 0x28, 0xC0000098u},
        {"underflow unmasked", 0x1780 | 0x10, 0xC000009Au},
        {"inexact unmasked", 0x0F80 | 0x20, 0xC0000096u},
    };
    for (const Case &c : cases) {
        // The x87 words have everything masked and nothing pending, so they cannot supply the
        // expected condition.
        FpFrame fp(0x037F, 0, c.mxcsr);
        FaultFacts f = facts(SIGFPE, 19);
        f.fp = fp.bytes;
        EXPECT_EQ(decoded(f).exception_num, c.number) << c.what;
    }
    // Without the extended area there is no MXCSR to read.
    FpFrame plain(0x037F, 0, 0x1D84);
    uint16_t magic = 0xFFFF;
    memcpy(plain.bytes + 110, &magic, 2);
    FaultFacts f = facts(SIGFPE, 19);
    f.fp = plain.bytes;
    // The bytes still hold MXCSR 0x1D84, an unmasked zero divide, which would give 0xC0000095 if
    // it were read in spite of the marker.
    EXPECT_EQ(decoded(f).exception_num, 0xC0000096u);
}

TEST(FaultDecoder, PrefixesAreSkippedUpToTheLimit) {
    // Starts as true so that the first call has to clear it, not merely leave it alone.
    bool locked = true;
    const uint8_t none[] = {0x90};
    EXPECT_EQ(vrxplat::xcpt::skip_prefixes(none, &locked), none);
    EXPECT_FALSE(locked);
    const uint8_t several[] = {0x66, 0x67, 0xF3, 0x2E, 0x64, 0x65, 0x36, 0x3E, 0x26, 0xF2, 0x90};
    EXPECT_EQ(vrxplat::xcpt::skip_prefixes(several, &locked), several + 10);
    EXPECT_FALSE(locked);
    uint8_t endless[20];
    memset(endless, 0x66, sizeof endless);
    endless[3] = 0xF0;
    // The scan stops after 14 prefixes, which leaves one byte of the 15 an x86 instruction may
    // have. The lock prefix at index 3 lies within the limit and is still seen.
    EXPECT_EQ(vrxplat::xcpt::skip_prefixes(endless, &locked), endless + 14);
    EXPECT_TRUE(locked);
}

}  // namespace
