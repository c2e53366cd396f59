// Runtime message output.
//
// Until the message file and its retrieval exist, a message is written as
// "VRX32RTL message <n>" followed by its insertions; the caller-visible
// behaviour (one line on the message handle, CR LF at its end) is the real
// one.  Nothing here takes a lock or allocates, so the fatal paths can use it
// from any state.
#include <vrxplat/vrxplat.h>

#include "runtime/messages.h"

namespace vrx {

std::uint32_t message_handle = 2;

namespace {

struct LineBuffer {
    char text[256];
    std::uint32_t length = 0;

    void append(const char *s) {
        while (s != nullptr && *s != '\0' && length < sizeof text - 2) text[length++] = *s++;
    }
    void append_number(int n) {
        char digits[12];
        int count = 0;
        unsigned value = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        if (n < 0 && length < sizeof text - 2) text[length++] = '-';
        while (count > 0 && length < sizeof text - 2) text[length++] = digits[--count];
    }
};

}  // namespace

void _PrintErrMsg(int n, const char *const *inserts, int count) {
    LineBuffer line;
    line.append("VRX32RTL message ");
    line.append_number(n);
    for (int i = 0; i < count && inserts != nullptr; ++i) {
        line.append(i == 0 ? ": " : " ");
        line.append(inserts[i]);
    }
    // Long messages are cut, never allowed to overrun the line.
    line.text[line.length++] = '\r';
    line.text[line.length++] = '\n';
    std::uint32_t written = 0;
    DosWrite(message_handle, line.text, line.length, &written);
}

}  // namespace vrx
