// Fuzz target: the scanf engines on whatever format and input the fuzzer
// makes.  The first byte says where the format ends and the input begins;
// both end at a page boundary, so a read past a terminator faults.  Every
// pointer argument leads to one zeroed scratch area larger than any field
// the input can fill.  The same bytes also make one integer field (width,
// length, conversion and the text), whose result must be the host's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "format/scanf_engine.h"
#include "format/stdio_format.h"
#include "guarded_text.h"

namespace {

fuzz::GuardedArea formats;
fuzz::GuardedArea inputs;
alignas(16) unsigned char scratch[512];
std::uint32_t slots[4096 + 4];

template <class Unit>
int scan(const Unit *input, const Unit *format) {
    return vrx::fmt::scan_string(input, format, reinterpret_cast<vrx::fmt::VaList>(slots),
                                 input[0] == 'I' ? vrx::fmt::Dialect::ieee : vrx::fmt::Dialect::ansi);
}

// One integer field from the input against the host's sscanf: the result,
// the value stored and the characters taken.
void integer_against_host(const std::uint8_t *data, std::size_t size) {
    if (size < 2) return;
    std::string spec = "%";
    if (data[0] & 0x80) spec += std::to_string(1 + data[0] % 12);
    const char *lengths[] = {"", "h", "l", "ll"};
    int length = (data[0] >> 4) & 3;
    spec += lengths[length];
    spec += "diuoxX"[data[1] % 6];
    spec += "%n";
    std::string text;
    const char alphabet[] = "0123456789abcdefxX+- 9";
    for (std::size_t i = 2; i < size && i < 40; ++i) text += alphabet[data[i] % 22];
    long long mine = 0, host = 0;
    int mine_n = -1, host_n = -1;
    int mine_r = vrx::sscanf(text.c_str(), spec.c_str(), &mine, &mine_n);
    int host_r = std::sscanf(text.c_str(), spec.c_str(), &host, &host_n);
    fuzz::require(mine_r == host_r && mine_n == host_n);
    if (mine_r == 1) {
        if (length == 3) fuzz::require(mine == host);
        else if (length == 1) fuzz::require(static_cast<short>(mine) == static_cast<short>(host));
        else fuzz::require(static_cast<int>(mine) == static_cast<int>(host));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    integer_against_host(data, size);
    if (size == 0 || size > 200) return 0;
    std::size_t split = 1 + data[0] % size;
    for (auto &slot : slots) slot = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(scratch));
    const char *format = formats.place(reinterpret_cast<const char *>(data + 1), split - 1);
    const char *input = inputs.place(reinterpret_cast<const char *>(data + split), size - split);
    std::memset(scratch, 0, sizeof scratch);
    int r = scan(input, format);
    fuzz::require(r >= -1 && r <= static_cast<int>(size));

    char16_t wide_format[200];
    char16_t wide_input[200];
    for (std::size_t i = 0; i + 1 < split; ++i) wide_format[i] = data[1 + i];
    for (std::size_t i = 0; split + i < size; ++i) wide_input[i] = data[split + i];
    const char16_t *wf = formats.place(wide_format, split - 1);
    const char16_t *wi = inputs.place(wide_input, size - split);
    std::memset(scratch, 0, sizeof scratch);
    r = scan(wi, wf);
    fuzz::require(r >= -1 && r <= static_cast<int>(size));
    return 0;
}
