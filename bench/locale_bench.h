/* Locale benchmarks: both builds switch to the same locale, made from the
   same sources, found beside the build's bench folder: the library's
   modules in build/locale (LOCPATH), the host's locales in
   build/host-locale. */
#ifndef VRX_BENCH_LOCALE_BENCH_H
#define VRX_BENCH_LOCALE_BENCH_H

#include <locale.h>
#include <stdlib.h>
#include <string.h>

#ifndef VRX_BENCH_HOST
extern char **_environ;
#endif

/* Selects the locale; host_name and our_name name it for each library.
   Returns 0 when it cannot be found. */
static int bench_select_locale(const char *argv0, const char *host_name, const char *our_name) {
    static char entry[1024];
    const char *slash = strrchr(argv0, '/');
    size_t dir = slash != NULL ? (size_t)(slash - argv0) : 1;
    if (dir > 900) return 0;
#ifdef VRX_BENCH_HOST
    memcpy(entry, slash != NULL ? argv0 : ".", dir);
    strcpy(entry + dir, "/../host-locale");
    setenv("LOCPATH", entry, 1);
    return setlocale(LC_ALL, host_name) != NULL;
#else
    static char *environment[2];
    strcpy(entry, "LOCPATH=");
    memcpy(entry + 8, slash != NULL ? argv0 : ".", dir);
    strcpy(entry + 8 + dir, "/../locale");
    environment[0] = entry;
    environment[1] = NULL;
    _environ = environment;
    return setlocale(LC_ALL, our_name) != NULL;
#endif
}

#endif
