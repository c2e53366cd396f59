/* Streams: fputs and fgets in binary mode. */
#define BENCH_KIND 3
#define BENCH_TEXT 0
#include "stdio_bench.h"
