// The floating-point unit's state around a conversion.
//
// A conversion runs with every exception masked, rounding to nearest and
// 64-bit precision, and with the exception flags cleared, so that the flags
// it reads afterwards are its own.  On the way out the whole environment the
// caller had is loaded again: its control word and its flags as they were.
// Flags raised by the conversion itself never survive it, so a program that
// unmasks an exception does not take a signal for a flag the library raised
// under its mask.
#ifndef VRX_FORMAT_FPU_H
#define VRX_FORMAT_FPU_H

#include <cstdint>

namespace vrx::fmt {

// Status word flag bits.
inline constexpr std::uint16_t kFpuInvalid = 0x01;
inline constexpr std::uint16_t kFpuOverflow = 0x08;
inline constexpr std::uint16_t kFpuUnderflow = 0x10;

// All six exceptions masked, 64-bit precision, rounding to nearest.
inline constexpr std::uint16_t kFpuConversionControl = 0x037F;

class FpuScope {
public:
    FpuScope() {
        // fnstenv also masks every exception, so nothing can trap between the
        // two instructions.
        __asm__ volatile("fnstenv %0" : "=m"(environment_) : : "memory");
        std::uint16_t control = kFpuConversionControl;
        __asm__ volatile("fldcw %0\n\tfnclex" : : "m"(control) : "memory");
    }
    ~FpuScope() {
        // The register stack may hold the conversion's result, so the tag
        // word and the stack top are kept as they are now: only the control
        // word and the exception flags are the caller's again.
        std::uint8_t now[28];
        __asm__ volatile("fnstenv %0" : "=m"(now) : : "memory");
        now[0] = environment_[0];
        now[1] = environment_[1];
        now[4] = static_cast<std::uint8_t>(environment_[4]);  // flags, stack fault, summary
        __asm__ volatile("fldenv %0" : : "m"(now) : "memory");
    }
    FpuScope(const FpuScope &) = delete;
    FpuScope &operator=(const FpuScope &) = delete;

    // The exception flags raised since the scope began (or since clear).
    static std::uint16_t flags() {
        std::uint16_t status;
        __asm__ volatile("fnstsw %0" : "=m"(status) : : "memory");
        return static_cast<std::uint16_t>(status & 0x3F);
    }
    static void clear() { __asm__ volatile("fnclex" : : : "memory"); }

private:
    std::uint8_t environment_[28];
};

}  // namespace vrx::fmt

#endif
