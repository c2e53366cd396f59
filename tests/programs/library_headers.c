/* The library's own headers name their parameters with reserved words, so
   a program's macros of ordinary words (defined here before the includes)
   break none of their declarations; built in the default mode and as C11
   (library_headers.variants).  The words that are members of the public
   records (size, count, name, flags...) are the records' own and stay
   usable only as members. */
#define access oops(
/* The open parenthesis is never closed, so a header that uses one of these words in a declaration
   fails to compile. A macro that gave another plain name would slip through: "int handle" would
   merely become a parameter of that name, while "int oops(" breaks the prototype. */
#define action oops(
#define address oops(
#define argument oops(
#define argument0 oops(
#define arguments oops(
#define base oops(
#define block oops(
#define buffer oops(
#define callback oops(
#define cells oops(
#define clean oops(
#define code oops(
#define code_page oops(
#define compare oops(
#define control oops(
#define drive oops(
#define element oops(
#define ended_pid oops(
#define entry oops(
#define entry_name oops(
#define file oops(
#define fill oops(
#define flag oops(
#define flags_a oops(
#define flags_b oops(
#define force oops(
#define found oops(
#define get_more oops(
#define handle oops(
#define heap oops(
#define holders oops(
#define info oops(
#define inserts oops(
#define item oops(
#define key oops(
#define kind oops(
#define length oops(
#define line oops(
#define list oops(
#define max oops(
#define memory oops(
#define min oops(
#define mode oops(
#define module oops(
#define n oops(
#define now oops(
#define number oops(
#define offset oops(
#define open_flags oops(
#define open_mode oops(
#define option oops(
#define origin oops(
#define parameter oops(
#define path oops(
#define path_or_variable oops(
#define position oops(
#define program oops(
#define read oops(
#define release oops(
#define results oops(
#define routine oops(
#define search oops(
#define segmented oops(
#define source oops(
#define spec oops(
#define stack oops(
#define stack_size oops(
#define start oops(
#define state oops(
#define stats oops(
#define status oops(
#define target oops(
#define td oops(
#define text oops(
#define thread_id oops(
#define tid oops(
#define tid_copy oops(
#define timeout_ms oops(
#define type oops(
/* A word added to this list needs its #undef after the includes too: program_test.h and the code
   below are read with the words back to normal, and main has a variable named block. */
#define written oops(

#include <fcntl.h>
#include <langinfo.h>
#include <malloc.h>
#include <memory.h>
#include <process.h>
#include <search.h>
#include <share.h>
/* vrx_sys.h first: vrx_runtime.h includes it too. */
#include <vrx_sys.h>
#include <vrx_runtime.h>

#undef access
#undef action
#undef address
#undef argument
#undef argument0
#undef arguments
#undef base
#undef block
#undef buffer
#undef callback
#undef cells
#undef clean
#undef code
#undef code_page
#undef compare
#undef control
#undef drive
#undef element
#undef ended_pid
#undef entry
#undef entry_name
#undef file
#undef fill
#undef flag
#undef flags_a
#undef flags_b
#undef force
#undef found
#undef get_more
#undef handle
#undef heap
#undef holders
#undef info
#undef inserts
#undef item
#undef key
#undef kind
#undef length
#undef line
#undef list
#undef max
#undef memory
#undef min
#undef mode
#undef module
#undef n
#undef now
#undef number
#undef offset
#undef open_flags
#undef open_mode
#undef option
#undef origin
#undef parameter
#undef path
#undef path_or_variable
#undef position
#undef program
#undef read
#undef release
#undef results
#undef routine
#undef search
#undef segmented
#undef source
#undef spec
#undef stack
#undef stack_size
#undef start
#undef state
#undef stats
#undef status
#undef target
#undef td
#undef text
#undef thread_id
#undef tid
#undef tid_copy
#undef timeout_ms
#undef type
#undef written

#include "program_test.h"

/* Gives -1, 0 or 1 without subtracting the values, which could overflow. For 2 and 11 it is 0 - 1
   = -1. bsearch relies on the sign, the linear searches only on zero meaning equal. */
static int compare_ints(const void *a, const void *b) {
    int x = *(const int *)a, y = *(const int *)b;
    return (x > y) - (x < y);
}

int main(void) {
    /* bsearch needs this array in ascending order, as compare_ints defines it. */
    static const int sorted[] = {2, 3, 5, 7, 11, 13};
    int keys[4] = {9, 4, 6, 1};
    unsigned int used = 4;
    int wanted = 11, missing = 4, added = 8;
    char *block = (char *)malloc(40);
    /* memset returns its first argument, which is what the middle test compares. A null block
       skips both calls, and free accepts null. */
    int ok = block != NULL && memset(block, 'x', 40) == block && _msize(block) >= 40;
    free(block);
    /* The comparisons give 0 or 1, so &= keeps ok at 0 once a test has failed, yet the later
       statements still run. 11 is the fifth element, hence index 4. */
    ok &= bsearch(&wanted, sorted, 6, sizeof(int), compare_ints) == &sorted[4];
    /* 4 would fall between 3 and 5, so the search ends with null. */
    ok &= bsearch(&missing, sorted, 6, sizeof(int), compare_ints) == NULL;
    /* The same 4 is present in keys, at index 1. The keys are in no order, which a linear search
       allows, and a search that only looks must leave the count at 4. */
    ok &= _lfind(&missing, keys, &used, sizeof(int), compare_ints) == &keys[1] && used == 4;
    ok &= _lsearch(&added, keys, &used, sizeof(int), compare_ints) == NULL || used == 5;
    /* main runs on the program's first thread, whose number is expected to be 1. */
    ok &= nl_langinfo(CODESET) != NULL && _getpid() > 0 && *_threadid == 1;
    ok &= (O_RDONLY & O_ACCMODE) != (O_WRONLY & O_ACCMODE) && SH_DENYNO != SH_DENYRW;
    ok &= _PGLOBAL_PTR != NULL && _SysGetTickCount() > 0;
    /* The exit code is 0 either way, so only this text tells a failed test, and it does not say
       which one. */
    say(ok ? "library headers ok\n" : "library headers WRONG\n");
    return 0;
}
