/* Streams: fputc and fgetc in text mode, translated by the library; the host has no text mode. */
#define BENCH_KIND 1
#define BENCH_TEXT 1
#include "stdio_bench.h"
