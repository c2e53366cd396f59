/* stdbool: the boolean type and its values (in C++ they are keywords). */
#ifndef _VRX_STDBOOL_H
#define _VRX_STDBOOL_H
#if !defined(__cplusplus) && !(defined(__STDC_VERSION__) && __STDC_VERSION__ > 201710L)
#define bool _Bool
#define true 1
#define false 0
#endif
#define __bool_true_false_are_defined 1
#endif
