// Fuzz target: the printf engines on whatever format the fuzzer makes.
// Every argument slot holds the address of a zeroed scratch area, so that
// any conversion finds a readable string and a writable count; the format
// ends at a page boundary, so a read past its terminator faults.  The same
// bytes also make one integer conversion (flags, width, precision, length,
// conversion and value), whose text must be the host's exactly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "format/printf_engine.h"
#include "format/stdio_format.h"
#include "guarded_text.h"

namespace {

fuzz::GuardedArea formats;
fuzz::GuardedArea wide_formats;
alignas(16) std::uint32_t scratch[64];
// 4,096 arguments of up to 16 bytes.
std::uint32_t slots[4096 * 4 + 4];

// One integer conversion from the first 12 bytes, against the host.
void integer_against_host(const std::uint8_t *data, std::size_t size) {
    if (size < 12) return;
    std::string spec = "%";
    const char flags[] = "-+ #0";
    for (int i = 0; i < 5; ++i)
        if (data[0] & (1 << i)) spec += flags[i];
    if (data[1] & 0x80) spec += std::to_string(data[1] % 40);
    if (data[2] & 0x80) spec += "." + std::to_string(data[2] % 40);
    const char *lengths[] = {"", "h", "l", "ll"};
    int length = data[3] % 4;
    spec += lengths[length];
    spec += "diuoxX"[data[3] / 4 % 6];
    std::uint64_t value;
    std::memcpy(&value, data + 4, sizeof value);
    char mine[160];
    char host[160];
    if (length == 3) {
        vrx::snprintf(mine, sizeof mine, spec.c_str(), static_cast<long long>(value));
        std::snprintf(host, sizeof host, spec.c_str(), static_cast<long long>(value));
    } else {
        vrx::snprintf(mine, sizeof mine, spec.c_str(), static_cast<int>(value));
        std::snprintf(host, sizeof host, spec.c_str(), static_cast<int>(value));
    }
    fuzz::require(std::strcmp(mine, host) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    integer_against_host(data, size);
    std::memset(scratch, 0, sizeof scratch);
    for (auto &slot : slots) slot = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(scratch));
    const char *format = formats.place(reinterpret_cast<const char *>(data), size);
    char out[64];
    std::memset(out, 0x55, sizeof out);
    vrx::vsnprintf(out, 32, format, reinterpret_cast<vrx::fmt::VaList>(slots));
    // Never more than the limit stored, always terminated within it.
    fuzz::require(out[32] == 0x55 && std::memchr(out, 0, 32) != nullptr);

    char16_t wide[64];
    for (std::size_t i = 0; i < size && i < 64; ++i) wide[i] = data[i];
    std::size_t wide_size = size < 64 ? size : 64;
    const char16_t *wide_format = wide_formats.place(wide, wide_size);
    char16_t wide_out[20];
    for (auto &u : wide_out) u = 0x5555;
    vrx::vswprintf(wide_out, 16, wide_format, reinterpret_cast<vrx::fmt::VaList>(slots));
    fuzz::require(wide_out[16] == 0x5555);
    bool terminated = false;
    for (int i = 0; i < 16; ++i) terminated = terminated || wide_out[i] == 0;
    fuzz::require(terminated);
    return 0;
}
