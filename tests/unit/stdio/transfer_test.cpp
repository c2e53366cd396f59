// Reading, writing and positioning: the order rules between reads and
// writes, lines, pushback, fseek and its extension of files, fgetpos and
// fsetpos, rewind, setvbuf, line buffering, and the wide-character
// functions over the double-byte rules.
#include <fcntl.h>
#include <unistd.h>

#include "stdio/stream_internal.h"
#include "stdio_test_support.h"

namespace {

using vrx_test::error_number;

class Transfer : public vrx_test::StreamTest {};
class TransferOnBoth : public vrx_test::TargetStreamTest {};
VRX_ON_DISK_AND_IN_MEMORY(TransferOnBoth);

TEST_P(TransferOnBoth, ReadsAndWritesNeedAFlushOrSeekBetween) {
    seed("u", "abc");
    vrx::FILE *f = open_target("u", "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrx::fgetc(f), 'a');
    EXPECT_EQ(vrx::fputc('X', f), -1);
    EXPECT_EQ(error_number(), 41);
    vrx::clearerr(f);
    ASSERT_EQ(vrx::fseek(f, 0, 1), 0);
    EXPECT_EQ(vrx::fputc('X', f), 'X');
    EXPECT_EQ(vrx::fgetc(f), -1);
    EXPECT_EQ(error_number(), 28);
    vrx::clearerr(f);
    EXPECT_EQ(vrx::fflush(f), 0);
    EXPECT_EQ(vrx::fgetc(f), 'c');
    // At end of file a write may follow a read directly.
    EXPECT_EQ(vrx::fgetc(f), -1);
    EXPECT_EQ(vrx::fputc('d', f), 'd');
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(contents("u"), "aXcd");
}

TEST_P(TransferOnBoth, Lines) {
    seed("l", "first\nsecond line\nlast");
    vrx::FILE *f = open_target("l", "r");
    char s[8];
    EXPECT_EQ(vrx::fgets(s, 1, f), s);
    EXPECT_STREQ(s, "");
    EXPECT_EQ(vrx::fgets(s, 0, f), nullptr);
    EXPECT_NE(vrx::ferror(f), 0);
    vrx::clearerr(f);
    EXPECT_EQ(vrx::ftell(f), 0);  // neither read anything
    EXPECT_STREQ(vrx::fgets(s, sizeof s, f), "first\n");
    EXPECT_STREQ(vrx::fgets(s, sizeof s, f), "second ");
    EXPECT_STREQ(vrx::fgets(s, sizeof s, f), "line\n");
    EXPECT_STREQ(vrx::fgets(s, sizeof s, f), "last");
    EXPECT_EQ(vrx::fgets(s, sizeof s, f), nullptr);
    EXPECT_EQ(vrx::feof(f), 1);
    vrx::fclose(f);
    f = open_target("o", "w");
    EXPECT_EQ(vrx::fputs("a\n", f), 0);
    EXPECT_EQ(vrx::fputs("", f), 0);
    vrx::fclose(f);
    EXPECT_EQ(contents("o"), file_text("a\n"));
}

TEST_P(TransferOnBoth, Pushback) {
    seed("p", "xy");
    vrx::FILE *f = open_target("p", "rb");
    EXPECT_EQ(vrx::ungetc(-1, f), -1);
    EXPECT_EQ(error_number(), 32);
    EXPECT_EQ(vrx::fgetc(f), 'x');
    EXPECT_EQ(vrx::ungetc('A', f), 'A');
    EXPECT_EQ(vrx::ungetc('B', f), 'B');
    EXPECT_EQ(vrx::ungetc('C', f), -1);
    EXPECT_EQ(error_number(), 31);
    char block[8] = {};
    EXPECT_EQ(vrx::fread(block, 1, sizeof block, f), 3u);
    EXPECT_STREQ(block, "BAy");
    // A pushback clears the end-of-file bit.
    EXPECT_EQ(vrx::feof(f), 1);
    EXPECT_EQ(vrx::ungetc('z', f), 'z');
    EXPECT_EQ(vrx::feof(f), 0);
    EXPECT_EQ(vrx::fgetc(f), 'z');
    vrx::fclose(f);
    f = open_target("w", "w");
    vrx::fputc('a', f);
    EXPECT_EQ(vrx::ungetc('a', f), -1);
    EXPECT_EQ(error_number(), 33);
    EXPECT_NE(vrx::ferror(f), 0);
    vrx::fclose(f);
}

TEST_F(Transfer, SeekRules) {
    dir_.write("t", "0123456789");
    vrx::FILE *f = open("t", "r");
    EXPECT_EQ(vrx::fseek(f, 10, 1), -1);
    EXPECT_EQ(error_number(), 22);
    EXPECT_EQ(vrx::fseek(f, -1, 0), -1);
    EXPECT_EQ(error_number(), 22);
    EXPECT_EQ(vrx::fseek(f, 0, 3), -1);
    EXPECT_EQ(error_number(), 22);
    EXPECT_EQ(vrx::fseek(f, 100, 0), -1);
    EXPECT_EQ(error_number(), 22);
    vrx::clearerr(f);
    EXPECT_EQ(vrx::fseek(f, 0, 2), 0);
    EXPECT_EQ(vrx::ftell(f), 10);
    EXPECT_EQ(vrx::fseek(f, 4, 0), 0);
    EXPECT_EQ(vrx::fgetc(f), '4');
    vrx::fclose(f);
    // A binary stream open for update extends the file with zeros.
    f = open("t", "r+b");
    EXPECT_EQ(vrx::fseek(f, 100, 0), 0);
    EXPECT_EQ(vrx::ftell(f), 100);
    EXPECT_EQ(vrx::fseek(f, -1, 2), 0);
    EXPECT_EQ(vrx::fgetc(f), 0);
    EXPECT_EQ(vrx::fseek(f, 5000, 1), 0);
    EXPECT_EQ(vrx::fputc('!', f), '!');
    EXPECT_EQ(vrx::fseek(f, -2, 0), -1);
    EXPECT_EQ(error_number(), 22);
    vrx::fclose(f);
    std::string file = dir_.read("t");
    EXPECT_EQ(file, "0123456789" + std::string(90 + 5000, '\0') + "!");
    // Read-only: a target beyond the end leaves the stream at the end.
    f = open("t", "rb");
    EXPECT_EQ(vrx::fseek(f, 100000, 0), 0);
    EXPECT_EQ(vrx::ftell(f), static_cast<long>(file.size()));
    vrx::fclose(f);
    EXPECT_EQ(dir_.read("t").size(), file.size());
    // Devices cannot be positioned.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    f = vrx::_fdopen(fds[0], "r");
    EXPECT_EQ(vrx::fseek(f, 0, 0), -1);
    EXPECT_EQ(error_number(), 19);
    EXPECT_EQ(vrx::ftell(f), -1);
    EXPECT_EQ(error_number(), 19);
    vrx::fclose(f);
    close(fds[1]);
}

TEST_F(Transfer, GetposSetposRewind) {
    dir_.write("g", "abcdef");
    vrx::FILE *f = open("g", "rb");
    vrx::fgetc(f);
    vrx::fgetc(f);
    vrx::StreamPosition pos{};
    EXPECT_EQ(vrx::fgetpos(f, &pos), 0);
    EXPECT_EQ(pos._position, 2u);
    EXPECT_EQ(drain(f), "cdef");
    EXPECT_EQ(vrx::fsetpos(f, &pos), 0);
    EXPECT_EQ(vrx::feof(f), 0);
    EXPECT_EQ(vrx::fgetc(f), 'c');
    vrx::StreamPosition bad{0x80000000u, 0};
    EXPECT_EQ(vrx::fsetpos(f, &bad), -1);
    EXPECT_EQ(error_number(), 20);
    EXPECT_NE(vrx::ferror(f), 0);
    vrx::rewind(f);  // clears the error bit too
    EXPECT_EQ(vrx::ferror(f), 0);
    EXPECT_EQ(vrx::fgetc(f), 'a');
    vrx::fclose(f);
}

TEST_F(Transfer, Setvbuf) {
    dir_.write("s", "abc");
    vrx::FILE *f = open("s", "r");
    EXPECT_EQ(vrx::setvbuf(f, nullptr, 4, 0), -1);
    EXPECT_EQ(error_number(), 7);
    char mine[64];
    EXPECT_EQ(vrx::setvbuf(f, mine, 1, 0), -1);
    EXPECT_EQ(error_number(), 14);
    EXPECT_EQ(vrx::setvbuf(nullptr, nullptr, 1, 0), -1);
    EXPECT_EQ(error_number(), 12);
    EXPECT_EQ(vrx::setvbuf(f, mine, 1, sizeof mine), 0);
    EXPECT_EQ(f->_buffer, mine);
    EXPECT_EQ(vrx::fgetc(f), 'a');
    EXPECT_EQ(mine[0], 'a');
    EXPECT_EQ(vrx::setvbuf(f, nullptr, 3, 0), -1);
    EXPECT_EQ(error_number(), 11);
    vrx::fclose(f);  // the caller's buffer is not freed
    f = open("s", "r");
    vrx::setbuf(f, nullptr);
    EXPECT_EQ(f->_buffering, 3u);
    EXPECT_EQ(f->_buffer, nullptr);
    EXPECT_EQ(drain(f), "abc");
    vrx::fclose(f);
}

// A line-buffered stream writes out through the last line feed of each
// call; a full one only when the buffer fills.
TEST_F(Transfer, LineBuffering) {
    vrx::FILE *f = open("l", "w");
    ASSERT_EQ(vrx::setvbuf(f, nullptr, 2, 0), 0);
    vrx::fputs("one\ntw", f);
    EXPECT_EQ(dir_.read("l"), "one\r\n");
    vrx::fputc('o', f);
    vrx::fputc('\n', f);
    EXPECT_EQ(dir_.read("l"), "one\r\ntwo\r\n");
    vrx::fwrite("x", 1, 1, f);
    EXPECT_EQ(vrx::ftell(f), 11);
    vrx::fclose(f);
    EXPECT_EQ(dir_.read("l"), "one\r\ntwo\r\nx");
    f = open("b", "wb");
    vrx::fputs("one\n", f);
    EXPECT_EQ(dir_.read("b"), "");
    std::string big(10000, 'z');
    EXPECT_EQ(vrx::fwrite(big.data(), 1, big.size(), f), big.size());
    EXPECT_EQ(vrx::ftell(f), 10004);
    vrx::fclose(f);
    EXPECT_EQ(dir_.read("b"), "one\n" + big);
}

TEST_P(TransferOnBoth, IndicatorValues) {
    seed("i", "");
    vrx::FILE *f = open_target("i", "r");
    EXPECT_EQ(vrx::fgetc(f), -1);
    EXPECT_EQ(error_number(), 29);
    EXPECT_EQ(vrx::feof(f), 1);
    EXPECT_EQ(vrx::fputc('x', f), -1);
    EXPECT_EQ(vrx::ferror(f), 2);
    vrx::clearerr(f);
    EXPECT_EQ(vrx::feof(f), 0);
    EXPECT_EQ(vrx::ferror(f), 0);
    vrx::fclose(f);
    EXPECT_EQ(vrx::feof(nullptr), 0);
    EXPECT_EQ(error_number(), 12);
}

// Wide characters with a double-byte code page whose lead bytes are
// 0x81-0x9F and 0xE0-0xFC.
TEST_P(TransferOnBoth, WideCharactersOverLeadBytes) {
    std::uint8_t table[16] = {0x81, 0x9F, 0xE0, 0xFC};
    std::uint8_t *saved = vrx::runtime_globals.lead_bytes;
    vrx::runtime_globals.lead_bytes = table;
    vrx::FILE *f = open_target("w", "wb");
    EXPECT_EQ(vrx::fwide(f, 0), 0);
    EXPECT_EQ(vrx::fputwc(0x8140, f), 0x8140u);
    EXPECT_EQ(vrx::fwide(f, -1), 1);  // oriented by the first wide call
    EXPECT_EQ(vrx::fputwc('A', f), static_cast<unsigned>('A'));
    EXPECT_EQ(vrx::fputwc(0x4140, f), 0xFFFFFFFFu);  // 0x41 is no lead byte
    EXPECT_EQ(error_number(), 52);
    EXPECT_EQ(vrx::fputwc(0x8100, f), 0xFFFFFFFFu);  // no trail byte
    EXPECT_EQ(vrx::fputwc(0x81, f), 0xFFFFFFFFu);    // a lone lead byte
    const char16_t text[] = {0xE041, 'b', '\n', 0};
    EXPECT_EQ(vrx::fputws(text, f), 0);
    vrx::fclose(f);
    EXPECT_EQ(contents("w"), "\x81\x40" "A\xE0\x41" "b\n");
    f = open_target("w", "rb");
    EXPECT_EQ(vrx::fgetwc(f), 0x8140u);
    EXPECT_EQ(vrx::ungetwc(0x9F50, f), 0x9F50u);
    EXPECT_EQ(vrx::fgetwc(f), 0x9F50u);
    EXPECT_EQ(vrx::ungetwc(0x81, f), 0xFFFFFFFFu);
    EXPECT_EQ(error_number(), 52);
    char16_t line[8] = {};
    EXPECT_EQ(vrx::fgetws(line, 8, f), line);
    EXPECT_EQ(line[0], 'A');
    EXPECT_EQ(line[1], 0xE041);
    EXPECT_EQ(line[2], 'b');
    EXPECT_EQ(line[3], '\n');
    EXPECT_EQ(line[4], 0);
    EXPECT_EQ(vrx::fgetwc(f), 0xFFFFFFFFu);
    vrx::fclose(f);
    // A lead byte at the end of the file has no trail byte.
    seed("t", "\x81");
    f = open_target("t", "rb");
    EXPECT_EQ(vrx::fgetwc(f), 0xFFFFFFFFu);
    EXPECT_EQ(error_number(), 52);
    vrx::fclose(f);
    vrx::runtime_globals.lead_bytes = saved;
}

// The engines' entry points run under the caller's hold of the lock (a
// second request would wait for ever: the locks are not recursive).
TEST_P(TransferOnBoth, UnlockedEntriesUnderTheCallersLock) {
    vrx::FILE *f = open_target("u", "w+");
    ASSERT_NE(f, nullptr);
    {
        vrx::LockGuard guard(vrx::stream_lock(f), vrx::FatalSite::kFputcRelease);
        ASSERT_TRUE(guard.held());
        EXPECT_EQ(vrx::stream_putc_unlocked('a', f), 'a');
        EXPECT_EQ(vrx::stream_write_unlocked(f, "b\nc", 3), 3u);
        EXPECT_EQ(vrx::stream_getc_unlocked(f), -1);  // no read right after a write
        EXPECT_TRUE(vrx::stream_failed(f));
        EXPECT_EQ(vrx_test::error_number(), 28);
    }
    vrx::clearerr(f);
    vrx::rewind(f);
    {
        vrx::LockGuard guard(vrx::stream_lock(f), vrx::FatalSite::kFgetcRelease);
        EXPECT_EQ(vrx::stream_getc_unlocked(f), 'a');
        EXPECT_EQ(vrx::stream_ungetc_unlocked('z', f), 'z');
        char rest[8] = {};
        EXPECT_EQ(vrx::stream_read_unlocked(f, rest, sizeof rest), 4u);
        EXPECT_STREQ(rest, "zb\nc");
        EXPECT_TRUE(vrx::stream_at_end(f));
        EXPECT_FALSE(vrx::stream_failed(f));
    }
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(contents("u"), file_text("ab\nc"));
}

}  // namespace
