// The system layer's message operations over the system's message retrieval.
#include "runtime/messages/sys_messages.h"

#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/deferral.h"

namespace vrx {

namespace {

constexpr std::uint32_t kGrowStep = 256;
constexpr std::uint32_t kNotEnoughMemory = 8;
static_assert(PLAT_ERROR_MR_MSG_TOO_LONG == 316);

}  // namespace

std::uint32_t _SysRawGetMessage(const char *const *inserts, std::uint32_t count, char *buffer, std::uint32_t size,
                                std::uint32_t number, const char *file, std::uint32_t *length) {
    std::uint32_t got = 0;
    // One byte is kept back for the zero: a size of 256 asks for at most 255 characters. A size of
    // 0 asks for 0 instead of wrapping around to 4294967295.
    std::uint32_t ask = size == 0 ? 0 : size - 1;
    std::uint32_t rc = DosTrueGetMessage(nullptr, inserts, count, buffer, ask, number, file, &got);
    // The count is clamped before it indexes the buffer, so the zero lands at buffer[size - 1] at
    // the latest.
    if (got > ask) got = ask;
    if (buffer != nullptr && size != 0) buffer[got] = '\0';
    if (length != nullptr) *length = got;
    return rc;
}

std::uint32_t _SysRawGetMessageEx(const char *const *inserts, std::uint32_t count, char *buffer,
                                  std::uint32_t size, std::uint32_t number, const char *file,
                                  std::uint32_t *length) {
    return _SysRawGetMessage(inserts, count, buffer, size, number, file, length);
}

std::uint32_t _SysGetMessage(const char *const *inserts, std::uint32_t count, char **buffer, std::uint32_t *size,
                             std::uint32_t number, const char *file, std::uint32_t *length) {
    DeferralScope deferral;
    std::uint32_t got = 0;
    if (length != nullptr) *length = 0;
    if (buffer == nullptr || size == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    // A *size of 0 means the caller has no buffer yet: *buffer is overwritten without being freed,
    // and the new block is the caller's to free.
    if (*size == 0) {
        *buffer = static_cast<char *>(malloc(kGrowStep));
        if (*buffer == nullptr) return kNotEnoughMemory;
        *size = kGrowStep;
    }
    std::uint32_t rc;
    for (;;) {
        rc = DosTrueGetMessage(nullptr, inserts, count, *buffer, *size - 1, number, file, &got);
        // Only a message that does not fit is fetched again, from its start: a 256-byte buffer
        // allows 255 characters, then 511, then 767. Any other result ends the loop and leaves the
        // buffer with the caller.
        if (rc != PLAT_ERROR_MR_MSG_TOO_LONG) break;
        char *bigger = static_cast<char *>(realloc(*buffer, *size + kGrowStep));
        if (bigger == nullptr) {
            // A failed realloc leaves the old block allocated, so it is freed here before the
            // pointer is cleared; *size keeps its last value.
            free(*buffer);
            *buffer = nullptr;
            return kNotEnoughMemory;
        }
        *buffer = bigger;
        *size += kGrowStep;
    }
    if (got > *size - 1) got = *size - 1;
    (*buffer)[got] = '\0';
    if (length != nullptr) *length = got;
    return rc;
}

std::uint32_t _SysGetMessageEx(const char *const *inserts, std::uint32_t count, char **buffer,
                               std::uint32_t *size, std::uint32_t number, const char *file,
                               std::uint32_t *length) {
    return _SysGetMessage(inserts, count, buffer, size, number, file, length);
}

}  // namespace vrx
