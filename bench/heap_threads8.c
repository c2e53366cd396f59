/* Eight threads allocating and freeing 16 to 512 bytes at once on the
   default heap. */
#define THREADS 8
#include "heap_threads.h"
