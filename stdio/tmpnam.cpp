// tmpnam, and the temporary directory and unique names that tmpnam and
// tmpfile share.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "process/environment.h"
#include "runtime/sys/sys.h"
#include "stdio/temp_names.h"
#include "string/digit_writer.h"
#include "string/string_functions.h"

namespace vrx {

// Makes names for temporary files from a directory, three digits of the process, a five-digit
// counter and an extension. temp_directory picks the directory, and temp_unique_name walks the
// shared counter under two locks until neither a memory file nor the system has the name. tmpnam
// joins the two; tmpfile uses them as well. A name is only found free, not reserved, so tmpfile
// creates its disk file with an open that fails if the name exists.
static_assert(kTempCounterRange <= 100000, "the counter's text is five digits");

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool is_existing_directory(const char *path) {
    SysPathInfo info;
    return _SysQueryPathInfo(path, &info) == 0 && (info.attributes & PLAT_FILE_DIRECTORY) != 0;
}

// Process id 0x1A2B gives "a2b". Processes that agree in the low twelve bits share these digits,
// and the existence check keeps their names apart.
void temp_process_digits(char out[3]) {
    // Twelve bits: exactly three hex digits.
    write_digits_backward(out + 3, static_cast<std::uint32_t>(process_info.pid & 0xFFF), 16, kLowerDigits, 3);
}

void temp_directory(char *out) {
    const char *tmp = getenv("TMP");
    if (tmp != nullptr) {
        while (is_blank(*tmp)) ++tmp;
        std::size_t length = strlen(tmp);
        while (length != 0 && is_blank(tmp[length - 1])) --length;
        // One closing semicolon is dropped, with the blanks on both sides of it: "C:\T ; " becomes
        // "C:\T".
        if (length != 0 && tmp[length - 1] == ';') --length;
        while (length != 0 && is_blank(tmp[length - 1])) --length;
        bool separator = length != 0 && tmp[length - 1] != '\\' && tmp[length - 1] != '/';
        // The whole name, its separator and its zero must fit.
        if (length != 0 && length + (separator ? 1 : 0) + kTempLeafLength < kTempNameSize) {
            memcpy(out, tmp, length);
            out[length] = '\0';
            // Checked before the separator is added, so the system sees the path without the one
            // added here.
            if (is_existing_directory(out)) {
                if (separator) out[length++] = '\\';
                out[length] = '\0';
                return;
            }
        }
    }
    out[0] = '.';
    out[1] = '\\';
    out[2] = '\0';
}

bool temp_unique_name(const char *directory, const char *extension, char *out) {
    std::size_t length = strlen(directory);
    if (length + kTempLeafLength >= kTempNameSize) {
        set_errno(kErrNamesTaken);
        return false;
    }
    DeferralScope deferral;
    // Both locks are held through the whole search, the file-name lock taken first. Other code
    // that needs both must keep this order, or two threads could block each other.
    LockGuard names(&runtime_globals.file_name_lock, FatalSite::kNewNameRelease);
    if (!names.held()) return false;
    LockGuard counter(&runtime_globals.temp_name_lock, FatalSite::kNewNameRelease);
    if (!counter.held()) return false;
    memcpy(out, directory, length);
    temp_process_digits(out + length);
    char *digits = out + length + 3;
    // Copies exactly five bytes, so the extension must be four characters long, such as ".CTN".
    memcpy(digits + 5, extension, 5);  // the extension and its zero
    std::uint32_t start = runtime_globals.temp_name_counter % kTempCounterRange;
    std::uint32_t value = start;
    do {
        // value < kTempCounterRange: exactly five digits, zeros in front.
        write_digits_backward(digits + 5, value, 10, kLowerDigits, 5);
        // Counter 99999 is followed by 0.
        std::uint32_t next = (value + 1) % kTempCounterRange;
        if (!memory_file_exists(out)) {
            std::uint32_t rc = _SysFileExist(out);
            if (rc == PLAT_ERROR_FILE_NOT_FOUND) {
                // Stored past the name taken, so the next call does not offer it again even if no
                // file was made.
                runtime_globals.temp_name_counter = next;
                return true;
            }
            if (rc != 0) {
                runtime_globals.temp_name_counter = next;
                set_os_error(rc);
                return false;
            }
        }
        // Back at the start value every counter has been tried, and the stored counter is left
        // unchanged.
        value = next;
    } while (value != start);
    set_errno(kErrNamesTaken);
    return false;
}

char *tmpnam(char *buffer) {
    if (buffer == nullptr) {
        ThreadData *td = _CrtGetLocalData();
        // Allocated once per thread and reused: the next call with null on the same thread
        // overwrites the earlier name. A caller's own buffer needs kTempNameSize bytes.
        if (td->temp_name == nullptr) td->temp_name = static_cast<char *>(malloc(kTempNameSize));
        if (td->temp_name == nullptr) {
            set_errno(kErrNoMemory);
            return nullptr;
        }
        buffer = td->temp_name;
    }
    char directory[kTempNameSize];
    temp_directory(directory);
    return temp_unique_name(directory, ".CTN", buffer) ? buffer : nullptr;
}

}  // namespace vrx
