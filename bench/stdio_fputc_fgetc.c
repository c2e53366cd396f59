/* Streams: fputc and fgetc in binary mode. */
#define BENCH_KIND 1
#define BENCH_TEXT 0
#include "stdio_bench.h"
