/* Memory files: fputc and fgetc. */
#define BENCH_PIECE 1
#include "memfile_bench.h"
