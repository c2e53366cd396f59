// The message service: finds the runtime message file through NLSPATH and
// the locale name, and fetches library message n (entry 5000 + n) with its
// insertion strings.  Everything here is usable on the fatal paths: nothing
// allocates, the only lock is the environment lock, taken with a bounded wait.
#ifndef VRX_RUNTIME_MESSAGES_MESSAGE_SERVICE_H
#define VRX_RUNTIME_MESSAGES_MESSAGE_SERVICE_H

#include <cstdint>

namespace vrx {

// The message file's name, and the distance of the library's message numbers
// from the file's entry numbers.
inline constexpr char kMessageFileName[] = "qmtrtmsg.msg";
inline constexpr std::uint32_t kMessageBase = 5000;
// The buffer a caller of message_service provides, the part of it a message
// may fill (the retrieval's buffer size), and the longest prefix kept.
inline constexpr std::uint32_t kMessageBufferSize = 352;
inline constexpr std::uint32_t kMessageFetchSize = 256;
inline constexpr std::uint32_t kMessagePrefixMax = 94;
// The longest file path built from an NLSPATH element, without its zero.
inline constexpr std::uint32_t kMessagePathMax = 259;
// How long the service waits for the environment lock before it reads the
// environment block the process started with instead.
inline constexpr int kMessageEnvWaitMs = 250;

static_assert(kMessagePrefixMax + 2 + (kMessageFetchSize - 1) + 1 <= kMessageBufferSize,
              "a prefix, its colon and blank, the longest message and its zero fit the buffer");

// Writes "prefix: " (when prefix is not empty, at most 94 of its characters)
// and then library message n into `buffer` (kMessageBufferSize bytes), ended
// with a zero.  Returns the length of the message without the prefix, 0 when
// no element of the search list yields the message.  A message longer than
// 255 characters is cut at 255.
std::uint32_t message_service(int n, char *buffer, const char *prefix, const char *const *inserts, int count);

// The name of the current locale of the message category, given by the
// locale code once it exists.  It must not wait for the locale lock (the
// fatal paths call it); null while only the C locale exists.
extern const char *(*message_locale_name)();

// The pieces of a locale name "language_territory.codeset".
struct LocaleParts {
    char name[64];
    char language[64];
    char territory[64];
    char codeset[64];
};
// Fills `parts` from the locale name in force for messages: the message
// category's locale, else LANG, else "" (a "C" counts as unset).
void split_locale_name(const char *name, LocaleParts *parts);

// Expands one NLSPATH element into `path` (kMessagePathMax + 1 bytes): %N the
// file name, %L the locale name, %l %t %c its language, territory and code
// set, %% a percent sign, % and any other character nothing; the file name is
// appended when neither %N nor %L was used.  False when the path would reach
// 260 characters.
bool expand_nlspath_element(const char *element, std::uint32_t length, const LocaleParts &locale, char *path);

}  // namespace vrx

#endif
