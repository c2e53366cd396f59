// strerror and _strerror: error texts from the message file, in per-thread
// buffers.
#include "heap/heap.h"
#include "runtime/deferral.h"
#include "runtime/messages/messages.h"
#include "runtime/messages/message_service.h"
#include "runtime/runtime_data.h"
#include "string/digit_writer.h"

namespace vrx {

namespace {

// The thread's buffer at `slot`, allocated on first use.
char *text_buffer(char **slot) {
    if (*slot == nullptr) *slot = static_cast<char *>(malloc(kMessageBufferSize));
    return *slot;
}

// Fills `buffer` with the text of error n after the prefix; returns the
// length of the whole text.
std::uint32_t error_text(int n, char *buffer, const char *prefix) {
    char os_code[kDigitTextMax];
    const char *inserts[1] = {os_code};
    int count = 0;
    if (n == kErrnoOsError) {
        // As "%d" shows it.
        write_signed(os_code, static_cast<std::int32_t>(_CrtGetLocalData()->doserrno_value));
        count = 1;
    }
    std::uint32_t length = message_service(n, buffer, prefix, inserts, count);
    std::uint32_t prefix_length = 0;
    if (prefix != nullptr && prefix[0] != '\0') {
        while (prefix[prefix_length] != '\0' && prefix_length < kMessagePrefixMax) ++prefix_length;
        prefix_length += 2;
    }
    return prefix_length + length;
}

}  // namespace

char *strerror(int n) {
    DeferralScope deferral;
    ThreadData *td = _CrtGetLocalData();
    char *buffer = text_buffer(&td->error_text_a);
    if (buffer == nullptr) return nullptr;
    error_text(n, buffer, nullptr);
    return buffer;
}

char *_strerror(const char *s) {
    DeferralScope deferral;
    ThreadData *td = _CrtGetLocalData();
    char *buffer = text_buffer(&td->error_text_b);
    if (buffer == nullptr) return nullptr;
    std::uint32_t length = error_text(td->errno_value, buffer, s);
    // The longest prefix with the longest message fills the buffer to its
    // last byte: the line feed then takes the place of the message's last
    // character.
    if (length + 2 > kMessageBufferSize) length = kMessageBufferSize - 2;
    buffer[length] = '\n';
    buffer[length + 1] = '\0';
    return buffer;
}

}  // namespace vrx
