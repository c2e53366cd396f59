// The message service behind _PrintErrMsg, strerror, _strerror and _assert.
//
// The message file is looked for once per element of NLSPATH (';' between
// elements) and finally by its bare name, which the system's retrieval then
// searches for in the current directory, the DPATH directories and the
// library's data directory.
#include "runtime/messages/message_service.h"

#include <vrxplat/vrxplat.h>

#include "process/environment.h"
#include "runtime/exported_data.h"
#include "runtime/messages/sys_messages.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"

namespace vrx {

const char *(*message_locale_name)() = nullptr;

namespace {

// NLSPATH is copied before it is used; elements beyond this are dropped.
constexpr std::uint32_t kNlspathCopyMax = 2048;
constexpr std::uint32_t kLocaleNameMax = sizeof(LocaleParts::name) - 1;

// Copies a value (null: unset) into `out` of `size` bytes; false when unset.
bool copy_value(const char *value, char *out, std::uint32_t size) {
    out[0] = '\0';
    if (value == nullptr) return false;
    std::uint32_t i = 0;
    while (value[i] != '\0' && i + 1 < size) {
        out[i] = value[i];
        ++i;
    }
    out[i] = '\0';
    return true;
}

// Reads NLSPATH and LANG.  The environment lock is waited for a bounded time
// only: the thread that reports a fatal error may be the one that holds it.
// Without the lock the environment block the process started with is read.
void read_environment(char *nlspath, bool *nlspath_set, char *lang, bool *lang_set) {
    RuntimeLock &lock = runtime_globals.environment_lock;
    if (_SemRequest(&lock, kMessageEnvWaitMs) == kSemOk) {
        char **entries = *xdata::_environ;
        *nlspath_set = copy_value(environment_find(entries, "NLSPATH"), nlspath, kNlspathCopyMax);
        *lang_set = copy_value(environment_find(entries, "LANG"), lang, kLocaleNameMax + 1);
        // A release that fails would be an internal error, and reporting it
        // would come back here: the service goes on without it.
        _SemRelease(&lock);
        return;
    }
    const char *value = nullptr;
    *nlspath_set = copy_value(DosScanEnv("NLSPATH", &value) == 0 ? value : nullptr, nlspath, kNlspathCopyMax);
    value = nullptr;
    *lang_set = copy_value(DosScanEnv("LANG", &value) == 0 ? value : nullptr, lang, kLocaleNameMax + 1);
}

bool is_c_locale(const char *name) { return name[0] == 'C' && name[1] == '\0'; }

void copy_span(char *out, const char *from, const char *to) {
    std::uint32_t i = 0;
    while (from < to && *from != '\0' && i < kLocaleNameMax) out[i++] = *from++;
    out[i] = '\0';
}

const char *find_char(const char *s, char c) {
    while (*s != '\0' && *s != c) ++s;
    return s;
}

struct PathBuilder {
    char *path;
    std::uint32_t length = 0;
    bool too_long = false;

    void put(char c) {
        if (length >= kMessagePathMax) {
            too_long = true;
            return;
        }
        path[length++] = c;
    }
    void put(const char *s) {
        while (*s != '\0' && !too_long) put(*s++);
    }
};

}  // namespace

void split_locale_name(const char *name, LocaleParts *parts) {
    copy_span(parts->name, name, name + kLocaleNameMax);
    parts->language[0] = parts->territory[0] = parts->codeset[0] = '\0';
    const char *s = parts->name;
    const char *underscore = find_char(s, '_');
    if (*underscore == '_') {
        copy_span(parts->language, s, underscore);
        const char *dot = find_char(underscore + 1, '.');
        copy_span(parts->territory, underscore + 1, dot);
        if (*dot == '.') copy_span(parts->codeset, dot + 1, find_char(dot + 1, '\0'));
    } else {
        const char *dot = find_char(s, '.');
        copy_span(parts->language, s, dot);
        if (*dot == '.') copy_span(parts->codeset, dot + 1, find_char(dot + 1, '\0'));
    }
}

bool expand_nlspath_element(const char *element, std::uint32_t length, const LocaleParts &locale, char *path) {
    PathBuilder b{path};
    bool named = false;
    for (std::uint32_t i = 0; i < length && !b.too_long; ++i) {
        char c = element[i];
        if (c != '%') {
            b.put(c);
            continue;
        }
        if (i + 1 >= length) break;  // a '%' that ends the element ends it
        switch (element[++i]) {
        case 'N': b.put(kMessageFileName); named = true; break;
        case 'L': b.put(locale.name); named = true; break;
        case 'l': b.put(locale.language); break;
        case 't': b.put(locale.territory); break;
        case 'c': b.put(locale.codeset); break;
        case '%': b.put('%'); break;
        default: break;  // '%' and any other character give nothing
        }
    }
    if (!named) b.put(kMessageFileName);
    if (b.too_long) return false;
    path[b.length] = '\0';
    return true;
}

std::uint32_t message_service(int n, char *buffer, const char *prefix, const char *const *inserts, int count) {
    std::uint32_t at = 0;
    if (prefix != nullptr && prefix[0] != '\0') {
        while (prefix[at] != '\0' && at < kMessagePrefixMax) {
            buffer[at] = prefix[at];
            ++at;
        }
        buffer[at++] = ':';
        buffer[at++] = ' ';
    }
    buffer[at] = '\0';
    char *text = buffer + at;

    char nlspath[kNlspathCopyMax];
    char lang[kLocaleNameMax + 1];
    bool nlspath_set = false, lang_set = false;
    read_environment(nlspath, &nlspath_set, lang, &lang_set);

    const char *name = message_locale_name != nullptr ? message_locale_name() : nullptr;
    if (name == nullptr || is_c_locale(name)) name = lang_set && !is_c_locale(lang) ? lang : "";
    LocaleParts locale;
    split_locale_name(name, &locale);

    const std::uint32_t number = kMessageBase + static_cast<std::uint32_t>(n);
    const std::uint32_t insert_count = count < 0 ? 0 : static_cast<std::uint32_t>(count);
    char path[kMessagePathMax + 1];
    const char *p = nlspath;
    // Every element, then once more an empty one (the bare file name).
    for (bool last = false; !last;) {
        const char *end = find_char(p, ';');
        std::uint32_t length = static_cast<std::uint32_t>(end - p);
        last = *p == '\0';
        if (!expand_nlspath_element(p, length, locale, path)) {
            p = *end == ';' ? end + 1 : end;
            continue;
        }
        p = *end == ';' ? end + 1 : end;
        std::uint32_t got = 0;
        std::uint32_t rc = _SysRawGetMessage(inserts, insert_count, text, kMessageFetchSize, number, path, &got);
        // A message that does not fit is cut at 255 characters.
        if (rc == PLAT_NO_ERROR || rc == PLAT_ERROR_MR_MSG_TOO_LONG) return got;
    }
    return 0;
}

}  // namespace vrx
