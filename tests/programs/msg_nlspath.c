/* NLSPATH: an element with %N, a directory prefix without it, a prefix
   that misses, and a missing message file, which leaves only the line end.
   The environment names an empty data directory, so only NLSPATH can find
   the message file; the program swaps its environment array between cases. */
#include <stdlib.h>

void _PrintErrMsg(int n, const char *const *inserts, int count);

static char *join(char *out, const char *a, const char *b) {
    char *p = out;
    while (*a) *p++ = *a++;
    while (*b) *p++ = *b++;
    *p = '\0';
    return out;
}

static void show(const char *nlspath) {
    static char *env[3];
    env[0] = (char *)nlspath;
    env[1] = 0;
    _environ = nlspath ? env : env + 1;
    const char *inserts[2] = {"case", nlspath ? "1" : "0"};
    _PrintErrMsg(99, inserts, 2);
}

int main(void) {
    const char *share = getenv("SHARE");
    char **saved = _environ;
    static char a[600], b[600], c[600], t[600];
    show(join(a, join(t, "NLSPATH=", share), "/%N"));
    show(join(b, join(t, "NLSPATH=/nowhere/%N;", share), "/"));
    show(join(c, "NLSPATH=", share));
    show(0);
    _environ = saved;
    return 0;
}
