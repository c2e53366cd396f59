/* Values exactly halfway between two outputs round to the even digit in
   every conversion that rounds: printf's fixed, exponential and general
   forms, long doubles, and _fcvt and _ecvt. */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    printf("%.0f %.0f %.0f %.0f %.0f\n", 999.5, 99.5, 1999.5, 1000.5, 4503599627370495.5);
    printf("%.1e %.3g %.3e %.2f %.0e\n", 99.5, 999.5, 12345.0, 999.375, 350.0);
    printf("%.0Lf %.1Le\n", 999999999999999999.5L, 99.5L);
    int decpt, sign;
    printf("%s ", _fcvt(999.5, 0, &decpt, &sign));
    printf("%s %d\n", _ecvt(1999.5, 4, &decpt, &sign), decpt);
    return 0;
}
