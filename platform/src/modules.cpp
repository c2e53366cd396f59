// Modules over the host's dynamic loader.  A module handle is the loader's
// handle for the object; the program's own handle is that of the main program.
#include <ctype.h>
#include <dlfcn.h>
#include <link.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "internal.h"

namespace vrxplat {
namespace {

enum { kMaxModules = 256 };
struct Module {
    void *handle;
    uint32_t loads;
};
Module g_modules[kMaxModules];
pthread_mutex_t g_module_lock = PTHREAD_MUTEX_INITIALIZER;

bool has_path(const char *name) {
    return strchr(name, '\\') != nullptr || strchr(name, '/') != nullptr || strchr(name, ':') != nullptr;
}

void note_failure(char *fail_name, uint32_t fail_size, const char *name) {
    if (fail_name == nullptr || fail_size == 0) return;
    strncpy(fail_name, name, fail_size - 1);
    fail_name[fail_size - 1] = 0;
}

bool known(void *handle) {
    if (handle == nullptr) return false;
    if (reinterpret_cast<uintptr_t>(handle) == g_process.pib.module_handle) return true;
    for (auto &m : g_modules)
        if (m.handle == handle && m.loads > 0) return true;
    return false;
}

}  // namespace
}  // namespace vrxplat

using namespace vrxplat;

// A name with a drive or a directory is a file name resolved through the
// drive table.  A bare name is tried as given, then as lib<name>.so and
// lib<name in lower case>.so (an extension ".DLL" is dropped first), each
// through the loader's search path.
PLAT_EXPORT plat_rc DosLoadModule(char *fail_name, uint32_t fail_size, const char *name, plat_hmod *hmod) {
    if (name == nullptr || hmod == nullptr || *name == 0) return PLAT_ERROR_INVALID_PARAMETER;
    void *h = nullptr;
    if (has_path(name)) {
        Resolved r;
        plat_rc rc = resolve(name, &r);
        if (rc != 0) {
            note_failure(fail_name, fail_size, name);
            return rc;
        }
        h = dlopen(r.host, RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr) {
            note_failure(fail_name, fail_size, name);
            struct stat st;
            if (stat(r.host, &st) != 0) return PLAT_ERROR_MOD_NOT_FOUND;
            return S_ISDIR(st.st_mode) ? PLAT_ERROR_ACCESS_DENIED : PLAT_ERROR_BAD_EXE_FORMAT;
        }
    } else {
        char base[kMaxComponent + 1];
        size_t n = strlen(name);
        if (n > kMaxComponent) return PLAT_ERROR_FILENAME_EXCED_RANGE;
        memcpy(base, name, n + 1);
        h = dlopen(base, RTLD_NOW | RTLD_LOCAL);
        if (n > 4 && strcasecmp(base + n - 4, ".dll") == 0) base[n - 4] = 0;
        char candidate[kMaxComponent + 16];
        if (h == nullptr) {
            snprintf(candidate, sizeof candidate, "lib%s.so", base);
            h = dlopen(candidate, RTLD_NOW | RTLD_LOCAL);
        }
        if (h == nullptr) {
            for (char *p = base; *p; ++p) *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
            snprintf(candidate, sizeof candidate, "lib%s.so", base);
            h = dlopen(candidate, RTLD_NOW | RTLD_LOCAL);
        }
        if (h == nullptr) {
            note_failure(fail_name, fail_size, name);
            return PLAT_ERROR_MOD_NOT_FOUND;
        }
    }
    Lock lock(g_module_lock);
    Module *free_slot = nullptr;
    for (auto &m : g_modules) {
        if (m.handle == h && m.loads > 0) {
            ++m.loads;
            *hmod = static_cast<plat_hmod>(reinterpret_cast<uintptr_t>(h));
            return PLAT_NO_ERROR;
        }
        if (m.loads == 0 && free_slot == nullptr) free_slot = &m;
    }
    if (free_slot == nullptr) {
        dlclose(h);
        return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    }
    free_slot->handle = h;
    free_slot->loads = 1;
    *hmod = static_cast<plat_hmod>(reinterpret_cast<uintptr_t>(h));
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosFreeModule(plat_hmod hmod) {
    void *h = reinterpret_cast<void *>(static_cast<uintptr_t>(hmod));
    Lock lock(g_module_lock);
    for (auto &m : g_modules)
        if (m.handle == h && m.loads > 0) {
            if (--m.loads == 0) dlclose(h);
            return PLAT_NO_ERROR;
        }
    return PLAT_ERROR_INVALID_HANDLE;
}

// By name only: a non-zero ordinal gives 182.  Handle 0 searches the whole
// process.
PLAT_EXPORT plat_rc DosQueryProcAddr(plat_hmod hmod, uint32_t ordinal, const char *name, void **address) {
    if (address == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    if (ordinal != 0) return PLAT_ERROR_INVALID_ORDINAL;
    if (name == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    void *h = reinterpret_cast<void *>(static_cast<uintptr_t>(hmod));
    if (hmod == 0) {
        h = RTLD_DEFAULT;
    } else {
        Lock lock(g_module_lock);
        if (!known(h)) return PLAT_ERROR_INVALID_HANDLE;
    }
    dlerror();
    void *p = dlsym(h, name);
    if (p == nullptr) return PLAT_ERROR_PROC_NOT_FOUND;
    *address = p;
    return PLAT_NO_ERROR;
}

// The module that holds ADDRESS: its handle, its file name (the host path;
// /proc/self/exe's target for the program) and the offset from the module's
// load address.  The object number is always 0.
PLAT_EXPORT plat_rc DosQueryModFromEIP(plat_hmod *hmod, uint32_t *object, uint32_t name_size, char *name,
                                       uint32_t *offset, uintptr_t address) {
    if (hmod == nullptr || object == nullptr || offset == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    Dl_info info;
    struct link_map *map = nullptr;
    if (dladdr1(reinterpret_cast<void *>(address), &info, reinterpret_cast<void **>(&map), RTLD_DL_LINKMAP) == 0 ||
        map == nullptr)
        return PLAT_ERROR_INVALID_ADDRESS;
    char exe[kHostPathMax];
    const char *file = info.dli_fname;
    if (file == nullptr || *file == 0 || map->l_name == nullptr || map->l_name[0] == 0) {
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        exe[n > 0 ? n : 0] = 0;
        file = exe;
    }
    if (name != nullptr && !copy_out(name, name_size, file)) return PLAT_ERROR_BUFFER_OVERFLOW;
    *hmod = static_cast<plat_hmod>(reinterpret_cast<uintptr_t>(map));
    *object = 0;
    *offset = static_cast<uint32_t>(address - reinterpret_cast<uintptr_t>(info.dli_fbase));
    return PLAT_NO_ERROR;
}
