// Start-up and termination of the runtime.
#ifndef VRX_RUNTIME_STARTUP_H
#define VRX_RUNTIME_STARTUP_H

#include <cstdint>

namespace vrx {

int _CRT_init();
int _CRT_term();
int _abort_in_progress();
[[noreturn]] void _terminate(int code);

// The module's initialisation and termination entry: flag 0 initialises,
// 1 terminates.  Returns 1 for success, 0 when initialisation failed.
std::uint32_t runtime_init_term(std::uint32_t module, std::uint32_t flag);

// True when a TEMPMEM value asks for memory-backed temporary files: the
// letters o and n in either case, then nothing but blanks and tabs.
bool tempmem_value_is_on(const char *value);

// The initialisation count: -1 before the first _CRT_init.
extern std::int32_t crt_init_count;

}  // namespace vrx

#endif
