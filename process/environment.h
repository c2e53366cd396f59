// The process environment as the program sees it.
#ifndef VRX_PROCESS_ENVIRONMENT_H
#define VRX_PROCESS_ENVIRONMENT_H

namespace vrx {

char *getenv(const char *name);

}  // namespace vrx

#endif
