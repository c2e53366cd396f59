// The process environment as the program sees it.
#ifndef VRX_PROCESS_ENVIRONMENT_H
#define VRX_PROCESS_ENVIRONMENT_H

namespace vrx {

char *getenv(const char *name);

// The value of the entry named `name` (compared without regard to letter
// case) in a null-ended array of "NAME=value" entries, or null.  Takes no
// lock: the caller holds the environment lock or owns the array.
char *environment_find(char **entries, const char *name);

}  // namespace vrx

#endif
