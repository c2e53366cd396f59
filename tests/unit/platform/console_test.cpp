// The console entries over descriptors 0 and 1, here pipes in a child.
#include <fcntl.h>

#include <string>

#include "platform_test_util.h"

namespace {

static_assert(sizeof(plat_kbdkeyinfo) == 10);
static_assert(sizeof(plat_stringinbuf) == 4);

// Runs body with descriptor 0 reading INPUT and descriptor 1 captured;
// returns what it wrote, or "exit N" when it failed.
template <class Body>
std::string with_console(const std::string &input, Body body) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return "pipe";
    (void)!write(in[1], input.data(), input.size());
    close(in[1]);
    int status = plat_test::in_child([&] {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(out[0]);
        body();
    });
    close(in[0]);
    close(out[1]);
    std::string got;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
    close(out[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "exit " + std::to_string(WEXITSTATUS(status));
    return got;
}

TEST(Console, WriteTTYGoesToStandardOutput) {
    EXPECT_EQ(with_console("", [] {
                  if (VioWrtTTY("hello\r\n", 7, 0) != 0) _exit(2);
                  if (VioWrtTTY(nullptr, 0, 0) != 0) _exit(3);
                  if (VioWrtTTY("x", 1, 5) == 0) _exit(4);  // only the default screen
              }),
              "hello\r\n");
}

TEST(Console, CharInPeekAndStringIn) {
    EXPECT_EQ(with_console("ab\tline one\nrest", [] {
                  plat_kbdkeyinfo k = {};
                  if (KbdPeek(&k, 0) != 0 || k.ch != 'a' || k.status == 0) _exit(2);
                  if (KbdCharIn(&k, PLAT_IO_WAIT, 0) != 0 || k.ch != 'a') _exit(3);  // the peeked key
                  if (KbdCharIn(&k, PLAT_IO_NOWAIT, 0) != 0 || k.ch != 'b') _exit(4);
                  if (KbdCharIn(&k, PLAT_IO_WAIT, 0) != 0 || k.ch != '\t' || k.scan != 0x0F) _exit(5);
                  char line[32];
                  plat_stringinbuf len = {sizeof line, 0};
                  if (KbdStringIn(line, &len, PLAT_IO_WAIT, 0) != 0) _exit(6);
                  if (len.length_in != 8 || std::string(line, 8) != "line one" || line[8] != '\r') _exit(7);
                  // At most size characters.
                  plat_stringinbuf two = {2, 0};
                  if (KbdStringIn(line, &two, PLAT_IO_WAIT, 0) != 0 || two.length_in != 2 || line[0] != 'r') _exit(8);
                  if (KbdCharIn(&k, PLAT_IO_WAIT, 3) == 0) _exit(9);  // only the default keyboard
              }),
              "");
}

TEST(Console, NoWaitWithoutInput) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    int status = plat_test::in_child([&] {
        dup2(p[0], 0);  // the writing end stays open: no input, no end
        plat_kbdkeyinfo k;
        memset(&k, 0x55, sizeof k);
        if (KbdCharIn(&k, PLAT_IO_NOWAIT, 0) != 0 || k.status != 0 || k.ch != 0) _exit(2);
        if (KbdPeek(&k, 0) != 0 || k.status != 0) _exit(3);
    });
    close(p[0]);
    close(p[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
