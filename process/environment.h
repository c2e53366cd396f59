// The process environment as the program sees it.
#ifndef VRX_PROCESS_ENVIRONMENT_H
#define VRX_PROCESS_ENVIRONMENT_H

#include <cstdint>

#include "runtime/exported_data.h"

// The environment array of the process (process/exported_data.cpp): a
// null-ended array of "NAME=value" entries, or null before start-up.
VRX_DECLARE_EXPORTED_DATA(char **, _environ);

namespace vrx {

char *getenv(const char *name);
int _putenv(const char *string);

// The value of the entry named `name` (compared without regard to letter
// case) in a null-ended array of "NAME=value" entries, or null.  Takes no
// lock: the caller holds the environment lock or owns the array.
char *environment_find(char **entries, const char *name);

// The environment array that _environ points to (environment_array.cpp).
// The strings stay in the process environment block; the array has spare
// room for _putenv.
// Number of pointers in the array for `count` strings.
std::uint32_t environment_array_slots(std::uint32_t count);
// Builds the array from a process environment block (start-up).
bool environment_build(const char *block);
// Frees the array (termination).
void environment_release();

}  // namespace vrx

#endif
