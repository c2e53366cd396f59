/* malloc and free of 16 to 256 bytes in a steady state: 1,000 live blocks,
   each step frees one at random and allocates a new one in its place. */
#include "heap_steady.h"

int main(void) { return run_steady_state(); }
