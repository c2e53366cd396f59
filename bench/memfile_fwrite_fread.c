/* Memory files: fwrite and fread in pieces of 1,000 bytes. */
#define BENCH_PIECE 1000
#include "memfile_bench.h"
