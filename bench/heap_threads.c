/* Four threads allocating and freeing 16 to 512 bytes at once on the
   default heap. */
#include "heap_threads.h"
