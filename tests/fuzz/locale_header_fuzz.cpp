// Fuzz target: the checks setlocale makes of the locale object a module's
// instantiate returns.  The input chooses the object's header and, for each
// of its nine category objects, a proper one, none, one of the wrong kind
// or one with a wrong magic; the check must accept exactly the objects
// whose header and categories are all sound.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "nls/locale_internal.h"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

struct Categories {
    vrx::CharmapObject charmap;
    vrx::CollationObject collation;
    vrx::ClassificationObject classification;
    vrx::MonetaryObject monetary;
    vrx::NumericObject numeric;
    vrx::ResponsesObject responses;
    vrx::TimeObject time;
    vrx::TimeZoneObject time_zone;
    vrx::SyntaxObject syntax;
};

// Every object starts with the 12-byte header (the time zone object spells
// its fields out), so the header is written as bytes.
template <typename T>
T *choose(T *object, std::uint16_t type, std::uint8_t choice, bool *sound) {
    std::memset(static_cast<void *>(object), 0, sizeof *object);
    vrx::ObjectHeader header = {type, vrx::kLocaleMagic, vrx::kLocaleVersion, 0};
    T *result = object;
    switch (choice % 4) {
    case 0: *sound = false; result = nullptr; break;
    case 1: break;
    case 2: header.type = static_cast<std::uint16_t>(type + 1 + choice / 4 % 7); *sound = false; break;
    default: header.magic = static_cast<std::uint16_t>(choice * 0x0101); *sound = false; break;
    }
    std::memcpy(static_cast<void *>(object), &header, sizeof header);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::uint8_t in[24] = {};
    std::memcpy(in, data, size < sizeof in ? size : sizeof in);
    static Categories c;
    static vrx::LocaleObject object;
    static std::uint16_t table[257];
    static std::int16_t cases[257];
    static char codeset[] = "QMT-850";
    std::memset(static_cast<void *>(&object), 0, sizeof object);
    std::memcpy(&object.header, in, sizeof object.header);
    bool sound = object.header.magic == vrx::kLocaleMagic && object.header.version >= vrx::kLocaleVersion;
    object.charmap = choose(&c.charmap, vrx::kTypeCharmap, in[12], &sound);
    object.collation = choose(&c.collation, vrx::kTypeCollation, in[13], &sound);
    object.classification = choose(&c.classification, vrx::kTypeClassification, in[14], &sound);
    object.monetary = choose(&c.monetary, vrx::kTypeMonetary, in[15], &sound);
    object.numeric = choose(&c.numeric, vrx::kTypeNumeric, in[16], &sound);
    object.responses = choose(&c.responses, vrx::kTypeResponses, in[17], &sound);
    object.time = choose(&c.time, vrx::kTypeTime, in[18], &sound);
    object.time_zone = choose(&c.time_zone, vrx::kTypeTimeZone, in[19], &sound);
    object.syntax = choose(&c.syntax, vrx::kTypeSyntax, in[20], &sound);
    c.charmap.max_bytes = static_cast<std::int8_t>(in[21]);
    sound = sound && c.charmap.max_bytes >= 1 && c.charmap.max_bytes <= 4;
    std::uint8_t flags = in[22];
    c.charmap.codeset = flags & 1 ? nullptr : codeset;
    c.classification.ctype = flags & 2 ? nullptr : table + 1;
    c.classification.toupper = flags & 4 ? nullptr : cases + 1;
    c.classification.tolower = flags & 8 ? nullptr : cases + 1;
    sound = sound && (flags & 15) == 0;
    require(vrx::locale_object_ok(&object) == sound);
    require(!vrx::locale_object_ok(nullptr));
    return 0;
}
