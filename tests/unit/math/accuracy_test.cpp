// Accuracy of the math functions against a high-precision reference.
//
// tools/gen_math_reference.py (mpmath, 40 digits) writes the table of
// arguments and exact values into the build directory the first time, and
// again when the generator changes.  For every function and range the test
// prints the largest error in units in the last place of the double, float
// and long double results and holds the double and float figures to their
// bounds: 1 ulp for the elementary functions, 4 ulp for the special
// functions away from their zeros (the table leaves out arguments where a
// Bessel function f has |f'(x)/f(x)| above 10, within about 0.1 of a zero).
// The long double figures are held only against regressions, to 8 ulp
// (powl to 1000): the functions' extended kernels give no guard bits
// beyond the 64 of the format, and powl's y log2 x scales its error by the
// size of that product.
//
// The report is the test's output:
//     build/tests/unit_math --gtest_filter='Accuracy.*'
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "math/math_functions.h"

namespace {

struct Point {
    int range;
    double a, b, hi, lo;
    bool is_float;
};

struct RangeInfo {
    std::string function;
    std::string name;
};

struct Table {
    std::vector<RangeInfo> ranges;
    std::vector<Point> points;
};

const char kTablePath[] = VRX_TEST_BINARY_DIR "/math_accuracy_reference.txt";
const char kGenerator[] = VRX_TEST_SOURCE_DIR "/tools/gen_math_reference.py";

long modified(const char *path) {
    struct stat st;
    return stat(path, &st) == 0 ? static_cast<long>(st.st_mtime) : -1;
}

bool load(Table *t) {
    long table_time = modified(kTablePath);
    if (table_time < 0 || table_time < modified(kGenerator)) {
        std::string command = std::string("python3 ") + kGenerator + " -o " + kTablePath;
        if (std::system(command.c_str()) != 0) return false;
    }
    FILE *f = std::fopen(kTablePath, "r");
    if (f == nullptr) return false;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "range ", 6) == 0) {
            int index, with_float, used = 0;
            char fn[32];
            if (std::sscanf(line + 6, "%d %31s %d %n", &index, fn, &with_float, &used) < 3) continue;
            std::string name = line + 6 + used;
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
            t->ranges.push_back({fn, name});
            continue;
        }
        char a[40], b[40], hi[40], lo[40];
        int index, is_float;
        if (std::sscanf(line, "%d %39s %39s %39s %39s %d", &index, a, b, hi, lo, &is_float) != 6) continue;
        t->points.push_back({index, std::strtod(a, nullptr), std::strtod(b, nullptr), std::strtod(hi, nullptr),
                             std::strtod(lo, nullptr), is_float != 0});
    }
    std::fclose(f);
    return !t->ranges.empty() && !t->points.empty();
}

// The error of `got` against hi + lo in units in the last place of a
// format with `digits` significant bits and smallest exponent `min_exp`
// (the exponent of its smallest normal number).  The long double
// arithmetic stays inline: the host library's long double functions have
// another layout of the type than these tests (-m128bit-long-double).
double ulp_error(long double got, const Point &p, int digits, int min_exp) {
    if (__builtin_isnan(got)) return 1e30;
    long double diff = (got - static_cast<long double>(p.hi)) - static_cast<long double>(p.lo);
    int e;
    std::frexp(p.hi, &e);  // p.hi = m 2^e, 0.5 <= |m| < 1
    int exponent = e - 1;
    if (exponent < min_exp) exponent = min_exp;
    int k = digits - 1 - exponent;  // diff * 2^k is the error in ulps
    long double scale = static_cast<long double>(std::ldexp(1.0, k / 2)) * std::ldexp(1.0, k - k / 2);
    long double ulps = diff * scale;
    return static_cast<double>(ulps < 0 ? -ulps : ulps);
}

struct Variants {
    double (*d)(double, double);
    float (*f)(float, float);
    long double (*l)(long double, long double);
    bool special;
};

#define ONE(fn)                                                                     \
    Variants {                                                                      \
        [](double a, double) { return vrx::fn(a); },                                \
            [](float a, float) { return vrx::fn##f(a); },                           \
            [](long double a, long double) { return vrx::fn##l(a); }, false         \
    }
#define TWO(fn)                                                                     \
    Variants {                                                                      \
        [](double a, double b) { return vrx::fn(a, b); },                           \
            [](float a, float b) { return vrx::fn##f(a, b); },                      \
            [](long double a, long double b) { return vrx::fn##l(a, b); }, false    \
    }
#define SPECIAL(expr) \
    Variants { [](double a, double b) { return expr; }, nullptr, nullptr, true }

const std::map<std::string, Variants> &functions() {
    static const std::map<std::string, Variants> table = {
        {"sin", ONE(sin)},
        {"cos", ONE(cos)},
        {"tan", ONE(tan)},
        {"asin", ONE(asin)},
        {"acos", ONE(acos)},
        {"atan", ONE(atan)},
        {"atan2", TWO(atan2)},
        {"exp", ONE(exp)},
        {"log", ONE(log)},
        {"log10", ONE(log10)},
        {"pow", TWO(pow)},
        {"sinh", ONE(sinh)},
        {"cosh", ONE(cosh)},
        {"tanh", ONE(tanh)},
        {"sqrt", ONE(sqrt)},
        {"hypot", SPECIAL(vrx::_hypot(a, b))},
        {"erf", SPECIAL(vrx::_erf(a))},
        {"erfc", SPECIAL(vrx::_erfc(a))},
        {"gamma", SPECIAL(vrx::_gamma(a))},
        {"j0", SPECIAL(vrx::_j0(a))},
        {"j1", SPECIAL(vrx::_j1(a))},
        {"y0", SPECIAL(vrx::_y0(a))},
        {"y1", SPECIAL(vrx::_y1(a))},
        {"jn", SPECIAL(vrx::_jn(static_cast<int>(a), b))},
        {"yn", SPECIAL(vrx::_yn(static_cast<int>(a), b))},
    };
    return table;
}

double bound_of(bool special) { return special ? 4.0 : 1.0; }
double long_double_bound(const std::string &function) { return function == "pow" ? 1000.0 : 8.0; }

TEST(Accuracy, AgainstTheHighPrecisionReference) {
    Table table;
    ASSERT_TRUE(load(&table)) << "the reference table could not be made (python3 with mpmath runs " << kGenerator
                              << ")";
    struct Worst {
        double d = 0, f = 0, l = 0;
        double at_d = 0, at_d2 = 0;
        int count = 0;
    };
    std::vector<Worst> worst(table.ranges.size());
    for (const Point &p : table.points) {
        const RangeInfo &r = table.ranges[p.range];
        const Variants &v = functions().at(r.function);
        Worst &w = worst[p.range];
        if (p.is_float) {
            double e = ulp_error(v.f(static_cast<float>(p.a), static_cast<float>(p.b)), p, 24, -126);
            if (e > w.f) w.f = e;
            continue;
        }
        ++w.count;
        double e = ulp_error(v.d(p.a, p.b), p, 53, -1022);
        if (e > w.d) w.d = e, w.at_d = p.a, w.at_d2 = p.b;
        if (v.l != nullptr) {
            double el = ulp_error(v.l(p.a, p.b), p, 64, -16382);
            if (el > w.l) w.l = el;
        }
    }
    std::printf("%-6s %-30s %6s %9s %7s %12s  %s\n", "fn", "range", "points", "double", "float", "long double",
                "worst double argument");
    for (std::size_t i = 0; i < table.ranges.size(); ++i) {
        const RangeInfo &r = table.ranges[i];
        const Variants &v = functions().at(r.function);
        const Worst &w = worst[i];
        char f[16] = "-", l[16] = "-";
        if (v.f != nullptr && w.f > 0) std::snprintf(f, sizeof f, "%.3f", w.f);
        if (v.l != nullptr) std::snprintf(l, sizeof l, "%.2f", w.l);
        std::printf("%-6s %-30s %6d %9.3f %7s %12s  %.17g", r.function.c_str(), r.name.c_str(), w.count, w.d, f, l,
                    w.at_d);
        if (w.at_d2 != 0) std::printf(", %.17g", w.at_d2);
        std::printf("\n");
        double bound = bound_of(v.special);
        EXPECT_LE(w.d, bound) << r.function << " " << r.name << " at " << w.at_d << ", " << w.at_d2;
        if (v.f != nullptr) {
            EXPECT_LE(w.f, 1.0) << r.function << "f " << r.name;
        }
        if (v.l != nullptr) {
            EXPECT_LE(w.l, long_double_bound(r.function)) << r.function << "l " << r.name;
        }
        EXPECT_GT(w.count, 0) << r.function << " " << r.name;
    }
}

}  // namespace
