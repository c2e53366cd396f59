// __stat and _stat: the status of a file or directory by name.
#include <vrxplat/vrxplat.h>

#include "io/file_system.h"
#include "io/file_times.h"
#include "runtime/sys/sys.h"
#include "string/string_functions.h"

namespace vrx {

namespace {

// Builds a status record from one _SysQueryPathInfo call on a path, without opening the file.
// __stat does the work and fills the record with double times; _stat runs it on a local record and
// passes that through stat_to_compat, which narrows the times to long. The device number comes
// from the path's drive letter or else the current drive, and the execute bit of a file from its
// name alone.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Programs are named by their extension: a dot and "com", or "exe" or "cmd"
// (for these two the character before is not looked at).
bool names_a_program(const char *path) {
    std::size_t length = strlen(path);
    // The name needs at least one character before the four that are compared, so ".exe" alone
    // does not count but "a.exe" does.
    if (length <= 4) return false;
    const char *tail = path + length - 4;
    char t[4] = {lower(tail[0]), lower(tail[1]), lower(tail[2]), lower(tail[3])};
    if (t[0] == '.' && t[1] == 'c' && t[2] == 'o' && t[3] == 'm') return true;
    if (t[1] == 'e' && t[2] == 'x' && t[3] == 'e') return true;
    return t[1] == 'c' && t[2] == 'm' && t[3] == 'd';
}

}  // namespace

void stat_to_compat(const StatRecord &from, StatRecordCompat *to) {
    // The open bounds admit exactly the values whose fraction can be cut off to fit a 32-bit long:
    // -2147483648.5 becomes -2147483648, while 2147483648.0 becomes -1. A NaN fails both
    // comparisons and also gives -1.
    auto truncate = [](double t) -> long {
        return t > -2147483649.0 && t < 2147483648.0 ? static_cast<long>(t) : -1;
    };
    to->st_dev = from.st_dev;
    to->st_ino = from.st_ino;
    to->st_mode = from.st_mode;
    to->st_nlink = from.st_nlink;
    to->st_uid = from.st_uid;
    to->st_gid = from.st_gid;
    to->st_rdev = from.st_rdev;
    to->__st_pad = 0;
    to->st_size = from.st_size;
    to->access_time = truncate(from.access_time);
    to->write_time = truncate(from.write_time);
    to->creation_time = truncate(from.creation_time);
}

int __stat(const char *path, StatRecord *record) {
    SysPathInfo info;
    // Every failure, whatever the system's code, is reported as kErrFsNoEntry, and the record is
    // left untouched.
    if (path == nullptr || record == nullptr || _SysQueryPathInfo(path, &info) != 0) {
        set_errno(kErrFsNoEntry);
        return -1;
    }
    unsigned short device;
    char letter = lower(path[0]);
    if (letter >= 'a' && letter <= 'z' && path[1] == ':') {
        device = static_cast<unsigned short>(letter - 'a');
    } else {
        std::uint32_t drive = 1;
        _SysGetCurrentDrive(&drive);
        // The current drive counts from 1 and st_dev from 0, so drive 3 gives 2, the same number
        // as a path that starts with "C:".
        device = static_cast<unsigned short>(drive - 1);
    }
    unsigned short mode;
    if (info.attributes & PLAT_FILE_DIRECTORY) {
        // A directory gets all three permission bits; its read-only attribute is not consulted.
        mode = kModeDirectory | kModeRead | kModeWrite | kModeExecute;
    } else {
        mode = kModeRegular | kModeRead;
        if (!(info.attributes & PLAT_FILE_READONLY)) mode |= kModeWrite;
        if (names_a_program(path)) mode |= kModeExecute;
    }
    record->st_dev = device;
    record->st_ino = 0;
    record->st_mode = mode;
    record->st_nlink = static_cast<short>(info.links);
    record->st_uid = 0;
    record->st_gid = 0;
    record->st_rdev = device;
    record->__st_pad = 0;
    record->st_size = static_cast<long>(info.size);
    // Each stamp packs two 16-bit halves; the low half is passed first, the high half second.
    auto calendar = [](unsigned long stamp) {
        return file_time_to_calendar(static_cast<std::uint16_t>(stamp), static_cast<std::uint16_t>(stamp >> 16));
    };
    record->access_time = calendar(info.last_access);
    record->write_time = calendar(info.last_write);
    record->creation_time = calendar(info.creation);
    return 0;
}

// The record is copied whatever the result, as the caller's record of a
// failed call holds nothing it may use.
int _stat(const char *path, StatRecordCompat *record) {
    // Zeroed because a failing __stat returns before it stores any field, and the copy below would
    // otherwise read indeterminate values.
    StatRecord full{};
    int result = __stat(path, &full);
    if (record != nullptr) stat_to_compat(full, record);
    return result;
}

}  // namespace vrx
