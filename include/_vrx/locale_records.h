/* The numeric and monetary conventions record of localeconv.  Included by
   the public header locale.h, where its tag is lconv, and by the library's
   own code (nls/locale_object.h, which checks the layout), where the tag is
   a reserved name so that the unit tests can include this beside the host
   C library.  A char field of CHAR_MAX has no value in the locale. */
#ifndef _VRX_LOCALE_RECORDS_H
#define _VRX_LOCALE_RECORDS_H

#ifndef __VRX_LCONV_TAG
#define __VRX_LCONV_TAG __vrx_lconv
#endif

struct __VRX_LCONV_TAG {
    char *decimal_point;
    char *thousands_sep;
    char *grouping;
    char *int_curr_symbol;
    char *currency_symbol;
    char *mon_decimal_point;
    char *mon_thousands_sep;
    char *mon_grouping;
    char *positive_sign;
    char *negative_sign;
    char int_frac_digits;
    char frac_digits;
    char p_cs_precedes;
    char p_sep_by_space;
    char n_cs_precedes;
    char n_sep_by_space;
    char p_sign_posn;
    char n_sign_posn;
    /* The texts strfmon uses. */
    char *left_parenthesis;
    char *right_parenthesis;
    char *debit_sign;
    char *credit_sign;
    /* The international forms of the sign and symbol positions. */
    char int_p_cs_precedes;
    char int_n_cs_precedes;
    char int_p_sep_by_space;
    char int_n_sep_by_space;
    char int_p_sign_posn;
    char int_n_sign_posn;
};

#endif
