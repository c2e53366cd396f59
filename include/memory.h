#ifndef _VRX_MEMORY_H
#define _VRX_MEMORY_H
#include <string.h>
#endif
