/* Output still in the buffers of standard output and of an open file is
   written when the program returns from main. */
#include <stdio.h>

int main(void) {
    FILE *f = fopen("left-open.txt", "w");
    if (f == NULL) return 1;
    fputs("in the file", f);
    fputs("buffered until the end\n", stdout);
    return 0;
}
