/* An assertion whose message is longer than 255 characters: the message is
   cut at 255 characters and the exit code stays 3. */
#include <assert.h>

int main(void) {
    volatile int value = 7;
#line 20 "assert_long.c"
    assert(value == 0 && value == 1 && value == 2 && value == 3 && value == 4 && value == 5 && value == 6 && value == 7 && value == 8 && value == 9 && value == 10 && value == 11 && value == 12 && value == 13 && value == 14 && value == 15 && value == 16 && value == 17 && value == 18 && value == 19 && value == 20 && value == 21 && value == 22 && value == 23 && value == 24 && value == 25 && value == 26 && value == 27 && value == 28 && value == 29 && value == 30 && value == 31 && value == 32 && value == 33 && value == 34 && value == 35 && value == 36 && value == 37 && value == 38 && value == 39);
    return 0;
}
