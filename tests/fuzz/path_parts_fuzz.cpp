// Fuzz target: _splitpath, _makepath and _fullpath on whatever path text the
// fuzzer makes.  The parts stay inside their buffers (guard bytes after each
// are untouched), joining the parts again gives the path back (when it fits
// the largest path), and a full
// path is a drive, a colon and a backslash with no slash left in it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "io/file_system.h"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

constexpr std::size_t kGuard = 16;

template <std::size_t N>
struct Guarded {
    char text[N];
    unsigned char guard[kGuard];
    Guarded() {
        std::memset(text, 'T', N);
        std::memset(guard, 0xA5, kGuard);
    }
    bool intact() const {
        for (unsigned char g : guard)
            if (g != 0xA5) return false;
        return std::memchr(text, '\0', N) != nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string path(reinterpret_cast<const char *>(data), size);
    path = path.c_str();  // the functions stop at the first zero byte

    Guarded<vrx::kMaxDrive> drive;
    Guarded<vrx::kMaxDir> dir;
    Guarded<vrx::kMaxFname> name;
    Guarded<vrx::kMaxExt> ext;
    vrx::_splitpath(path.c_str(), drive.text, dir.text, name.text, ext.text);
    require(drive.intact() && dir.intact() && name.intact() && ext.intact());
    std::string parts = std::string(drive.text) + dir.text + name.text + ext.text;
    require(parts == path || path.size() >= vrx::kMaxDir - 1);  // only a cut part loses text

    Guarded<vrx::kMaxPath> joined;
    vrx::_makepath(joined.text, drive.text, dir.text, name.text, ext.text);
    require(joined.intact());
    if (parts == path && path.size() < vrx::kMaxPath) require(std::string(joined.text) == path);

    Guarded<vrx::kMaxPath> full;
    if (vrx::_fullpath(full.text, path.c_str(), vrx::kMaxPath) != nullptr) {
        require(full.intact());
        require(full.text[1] == ':' && full.text[2] == '\\');
        require(std::strchr(full.text, '/') == nullptr);
    }
    return 0;
}
