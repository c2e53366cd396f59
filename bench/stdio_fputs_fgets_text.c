/* Streams: fputs and fgets in text mode, translated by the library; the host has no text mode. */
#define BENCH_KIND 3
#define BENCH_TEXT 1
#include "stdio_bench.h"
