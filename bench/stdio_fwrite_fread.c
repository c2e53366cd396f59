/* Streams: fwrite and fread in binary mode. */
#define BENCH_KIND 2
#define BENCH_TEXT 0
#include "stdio_bench.h"
