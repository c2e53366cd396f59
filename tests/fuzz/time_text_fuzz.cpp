// Fuzz target: strftime and strptime on whatever format, text and era
// description the fuzzer makes, with arbitrary field values.  The output
// must stay inside its buffer, be terminated and be as long as the count
// says; parsing must end inside the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "time/time_functions.h"
#include "time/time_items.h"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

vrx::TimeItems fuzz_items;
const vrx::TimeItems *fuzz_source() { return &fuzz_items; }

const char *const kDigits[] = {"o", "i", "ii", "iii"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2) return 0;
    unsigned flags = data[0];
    std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    // Zero bytes split the input into the format, the text and the eras.
    std::string parts[3];
    std::size_t at = 0;
    for (int i = 0; i < 3 && at <= rest.size(); ++i) {
        std::size_t end = rest.find('\0', at);
        if (end == std::string::npos) end = rest.size();
        parts[i] = rest.substr(at, end - at);
        at = end + 1;
    }
    fuzz_items = vrx::c_locale_time_items;
    if (flags & 1) {
        fuzz_items.era = parts[2].c_str();
        fuzz_items.era_year_format = (flags & 2) ? parts[0].c_str() : "";
        fuzz_items.era_date_format = (flags & 4) ? parts[1].c_str() : "";
        fuzz_items.date_format = (flags & 8) ? parts[0].c_str() : "%m/%d/%y";
        fuzz_items.alt_digits = kDigits;
        fuzz_items.alt_digit_count = 4;
        vrx::time_items_source = fuzz_source;
    } else {
        vrx::time_items_source = nullptr;
    }

    vrx::Tm tm{};
    int values[9];
    for (int i = 0; i < 9; ++i) {
        unsigned char b = parts[1].size() > static_cast<std::size_t>(i) ? static_cast<unsigned char>(parts[1][i]) : 0;
        values[i] = (flags & 16) ? static_cast<int>(b) * 16777259 : static_cast<int>(b % 70) - 5;
    }
    std::memcpy(&tm, values, sizeof tm);

    char out[64];
    std::memset(out, 0x55, sizeof out);
    std::size_t max = (flags >> 5) * 8;  // 0 to 56
    std::size_t n = vrx::strftime(out, max, parts[0].c_str(), &tm);
    require(max == 0 ? n == 0 && static_cast<unsigned char>(out[0]) == 0x55 : n < max);
    if (max != 0) {
        require(std::memchr(out, '\0', max) != nullptr);
        if (n != 0) require(std::strlen(out) == n);
        for (std::size_t i = max; i < sizeof out; ++i) require(static_cast<unsigned char>(out[i]) == 0x55);
    }

    vrx::Tm parsed{};
    const char *text = parts[1].c_str();
    char *end = vrx::strptime(text, parts[0].c_str(), &parsed);
    if (end != nullptr) require(end >= text && end <= text + parts[1].size());
    vrx::time_items_source = nullptr;
    return 0;
}
