// The floating-point unit's state around a conversion.
//
// A conversion runs with every exception masked, rounding to nearest and
// 64-bit precision.  It reads no exception flags: its range errors are
// decided from the values themselves (an infinite result from finite
// operands is an overflow, a tiny inexact one an underflow).  On the way
// out the caller's control word is loaded again.  When the caller unmasks
// any exception, the flags the conversion raised under its own mask are
// cleared first, and the caller's own flags are kept as they were, so the
// program never takes a signal for a flag the library raised; a caller that
// masks everything sees them as the flags of its own masked arithmetic.
//
// Clearing the flags waits for the unit to finish all pending work, which
// costs more than the rest of a short conversion; it is done only when it
// matters.
#ifndef VRX_FORMAT_FPU_H
#define VRX_FORMAT_FPU_H

#include <cstdint>

namespace vrx::fmt {

// All six exceptions masked, 64-bit precision, rounding to nearest.
inline constexpr std::uint16_t kFpuConversionControl = 0x037F;
inline constexpr std::uint16_t kFpuFlagBits = 0x3F;

class FpuScope {
public:
    FpuScope() {
        __asm__ volatile("fnstcw %0" : "=m"(control_) : : "memory");
        if (control_ == kFpuConversionControl) return;
        std::uint16_t control = kFpuConversionControl;
        __asm__ volatile("fnstsw %0\n\tfldcw %1" : "=m"(status_) : "m"(control) : "memory");
    }
    ~FpuScope() {
        if (control_ == kFpuConversionControl) return;
        std::uint16_t now;
        __asm__ volatile("fnstsw %0" : "=m"(now) : : "memory");
        bool raised = (now & kFpuFlagBits & ~status_) != 0;
        if (!raised || (control_ & kFpuFlagBits) == kFpuFlagBits) {
            __asm__ volatile("fldcw %0" : : "m"(control_) : "memory");
        } else if ((status_ & kFpuFlagBits) == 0) {
            __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(control_) : "memory");
        } else {
            // The caller's own flags go back with its control word.  The
            // register stack may hold the conversion's result, so the tag
            // word and the stack top stay as they are now.
            std::uint8_t environment[28];
            __asm__ volatile("fnstenv %0" : "=m"(environment) : : "memory");
            environment[0] = static_cast<std::uint8_t>(control_);
            environment[1] = static_cast<std::uint8_t>(control_ >> 8);
            environment[4] = static_cast<std::uint8_t>((environment[4] & ~kFpuFlagBits) | (status_ & kFpuFlagBits));
            __asm__ volatile("fldenv %0" : : "m"(environment) : "memory");
        }
    }
    FpuScope(const FpuScope &) = delete;
    FpuScope &operator=(const FpuScope &) = delete;

private:
    std::uint16_t control_;
    std::uint16_t status_ = 0;
};

}  // namespace vrx::fmt

#endif
