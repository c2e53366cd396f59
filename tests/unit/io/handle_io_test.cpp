// The handle layer: the flag table's page-by-page growth, open with its flag
// and share translation, text-mode reading and writing, positions, sizes,
// duplicates, modes and the creation mask.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "io/handle_table.h"
#include "runtime/runtime_data.h"
#include "temp_dir.h"
#include "test_runtime.h"

namespace {

using vrx::kOpenAppend;
using vrx::kOpenBinary;
using vrx::kOpenCreate;
using vrx::kOpenExclusive;
using vrx::kOpenReadOnly;
using vrx::kOpenReadWrite;
using vrx::kOpenText;
using vrx::kOpenTruncate;
using vrx::kOpenWriteOnly;

// The errno value stays from an earlier failure until something overwrites it, so a check has
// meaning only right after a failing call. Where two failures in a row give the same number, some
// tests store 0 first.
int error_number() { return vrx::_CrtGetLocalData()->errno_value; }

class HandleIo : public ::testing::Test {
protected:
    // Declared before the directory so that the runtime is up first and goes down last.
    vrx_test::RuntimeUp up_;
    vrx_test::TempDir dir_;
    std::string path(const char *name) { return dir_.path(name); }
    // Reads the whole handle with reads of `chunk` bytes.
    std::string read_all(int fd, unsigned chunk) {
        // Both 0 and -1 end the loop, so a failed read looks like end of file to the caller. The
        // chunk must not exceed the 8192 bytes of the buffer, which nothing here checks.
        std::string out;
        char buffer[8192];
        for (;;) {
            int n = vrx::_read(fd, buffer, chunk);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
};

TEST_F(HandleIo, TableCommitsPagesUpToTheWantedEntry) {
    std::uint32_t before = vrx::handle_table_committed_entries();
    ASSERT_GE(before, vrx::kEntriesInFirstPage);
    ASSERT_EQ((before - vrx::kEntriesInFirstPage) % vrx::kEntriesPerPage, 0u);
    if (before + 1500 >= vrx::kHandleLimit) GTEST_SKIP() << "table already grown";
    // An entry 1,500 past the committed ones is in the second page after them.
    std::uint32_t handle = before + 1500;
    // Reading a flag word is enough to commit pages: the count grows by two pages, since the page
    // between the old end and the wanted entry is committed too.
    EXPECT_EQ(vrx::_get_handle_flags(static_cast<int>(handle)), 0);
    std::uint32_t after = vrx::handle_table_committed_entries();
    EXPECT_EQ(after, before + 2 * vrx::kEntriesPerPage);
    // New entries start as zero; a word keeps its low 16 bits.
    ASSERT_TRUE(vrx::handle_table_set_flags(handle, 0x12345));
    EXPECT_EQ(vrx::_get_handle_flags(static_cast<int>(handle)), 0x2345);
    EXPECT_EQ(vrx::_get_handle_flags(static_cast<int>(handle) + 1), 0);
    // A nonzero word would make this made-up handle look open to later code that gets the same
    // number.
    ASSERT_TRUE(vrx::handle_table_set_flags(handle, 0));
    // The last representable handle, and the first one beyond.
    EXPECT_TRUE(vrx::handle_table_set_flags(65535, 0));
    // Its page is the table's 65th and last.
    EXPECT_EQ(vrx::handle_table_committed_entries(), vrx::kEntriesInFirstPage + 64 * vrx::kEntriesPerPage);
    // Eight bytes besides the entries and four bytes for each entry add up to the whole table.
    EXPECT_EQ(8 + vrx::handle_table_committed_entries() * 4, vrx::kHandleTableBytes);
    EXPECT_FALSE(vrx::handle_table_set_flags(65536, 1));
    // An impossible handle reads as 0, the same as a closed one, so callers need no separate range
    // check before testing flags.
    EXPECT_EQ(vrx::_get_handle_flags(65536), 0);
    EXPECT_EQ(vrx::_get_handle_flags(-1), 0);
}

TEST_F(HandleIo, InvalidOpenArgumentsGiveErrno36) {
    // The rows break one rule each: truncating without write access, no access mode, access value
    // 3, exclusive creation with read-only access, text and binary together, an unaccepted share
    // value, and creation with permission 0.
    struct Case {
        int flags;
        int share;
        int permission;
    } cases[] = {
        {kOpenReadOnly | kOpenTruncate, 0x20, 0},
        {0, 0x20, 0},
        {3, 0x20, 0},
        {kOpenReadOnly | kOpenCreate | kOpenExclusive, 0x20, 0x180},
        {kOpenReadWrite | kOpenText | kOpenBinary, 0x20, 0},
        {kOpenReadWrite, 0x50, 0},
        {kOpenReadWrite | kOpenCreate, 0x20, 0},
    };
    for (const Case &c : cases) {
        // The file "x" does not exist, yet the error is 36 and not the 23 of a missing file:
        // arguments are checked before the name is looked up.
        EXPECT_EQ(vrx::_sopen(path("x").c_str(), c.flags, c.share, c.permission), -1) << c.flags;
        EXPECT_EQ(error_number(), 36) << c.flags;
    }
    EXPECT_EQ(vrx::_open("", kOpenReadOnly), -1);
    EXPECT_EQ(error_number(), 23);
    EXPECT_EQ(vrx::_open(path("missing").c_str(), kOpenReadOnly), -1);
    EXPECT_EQ(error_number(), 23);
    dir_.write("there", "x");
    // The flags and permission are valid here, so the call gets as far as finding the existing
    // file, which has its own error number.
    EXPECT_EQ(vrx::_open(path("there").c_str(), kOpenReadWrite | kOpenCreate | kOpenExclusive, 0x180), -1);
    EXPECT_EQ(error_number(), 16);
}

TEST_F(HandleIo, TextReadRemovesCarriageReturnsAndTheFinalCtrlZ) {
    struct Case {
        const char *bytes;
        // In the fourth row the literal is split because "\x1ab" would be read as one hex escape,
        // taking the b as a digit.
        std::size_t size;
        const char *text;
        bool dropped;
    } cases[] = {
        {"a\r\nb", 4, "a\nb", false},
        {"a\rb\r", 4, "ab", false},
        {"ab\x1a", 3, "ab", true},
        {"a\x1a" "b", 3, "a\x1a" "b", false},
        {"\r\r\r", 3, "", false},
    };
    for (const Case &c : cases) {
        for (unsigned chunk : {1u, 2u, 3u, 4096u}) {
            dir_.write("t", std::string(c.bytes, c.size));
            int fd = vrx::_open(path("t").c_str(), kOpenReadOnly);
            ASSERT_GE(fd, 0);
            // With one-byte reads of "a\rb\r", the second byte is removed and leaves nothing to
            // return. The read must then go on to the next byte: a result of 0 would end the loop
            // with "a" instead of "ab".
            EXPECT_EQ(read_all(fd, chunk), c.text) << c.bytes << " chunk " << chunk;
            // Only a Ctrl-Z that is the file's last byte is dropped and flagged; in "a\x1ab" it is
            // ordinary data.
            EXPECT_EQ((vrx::_get_handle_flags(fd) & vrx::kHandleCtrlZDropped) != 0, c.dropped) << c.bytes;
            EXPECT_EQ(vrx::_close(fd), 0);
            EXPECT_EQ(vrx::_get_handle_flags(fd), 0);
        }
    }
}

TEST_F(HandleIo, BinaryReadKeepsEveryByte) {
    dir_.write("b", std::string("a\r\nb\x1a", 5));
    int fd = vrx::_open(path("b").c_str(), kOpenReadOnly | kOpenBinary);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(read_all(fd, 4096), std::string("a\r\nb\x1a", 5));
    vrx::_close(fd);
}

TEST_F(HandleIo, CtrlZFromADeviceEndsInputForGood) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    ASSERT_EQ(write(pipe_fds[1], "ab\x1a" "cd", 5), 5);
    ASSERT_EQ(write(pipe_fds[1], "ef", 2), 2);
    close(pipe_fds[1]);
    // The pipe was not opened through the library, so its handle counts as binary until this call
    // switches it to text.
    ASSERT_EQ(vrx::_setmode(pipe_fds[0], kOpenText), kOpenBinary);
    EXPECT_NE(vrx::_get_handle_flags(pipe_fds[0]) & vrx::kHandleDevice, 0);
    char buffer[16];
    EXPECT_EQ(vrx::_read(pipe_fds[0], buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    // The bytes "cdef" behind the Ctrl-Z are never delivered. The end is remembered on the handle,
    // unlike in a disk file, where a Ctrl-Z in the middle is data.
    EXPECT_EQ(vrx::_read(pipe_fds[0], buffer, sizeof buffer), 0);
    vrx::_close(pipe_fds[0]);
}

TEST_F(HandleIo, TextWriteDoublesLineFeedsAndReturnsTheCallersCount) {
    int fd = vrx::_open(path("w").c_str(), kOpenWriteOnly | kOpenCreate | kOpenTruncate, 0x180);
    ASSERT_GE(fd, 0);
    std::string lfs(5000, '\n');
    // The 5000 line feeds become 10000 bytes in the file, but the result counts the caller's
    // bytes, so comparing it with the requested size still detects a short write.
    EXPECT_EQ(vrx::_write(fd, lfs.data(), 5000), 5000);
    // A carriage return before a line feed stays, and gains a second one.
    EXPECT_EQ(vrx::_write(fd, "x\r\ny", 4), 4);
    vrx::_close(fd);
    std::string file = dir_.read("w");
    std::string expected;
    for (int i = 0; i < 5000; ++i) expected += "\r\n";
    expected += "x\r\r\ny";
    EXPECT_EQ(file, expected);
}

TEST_F(HandleIo, WriteFailuresMapToErrno) {
    // On Linux this device opens normally and fails every write for lack of space, which gives a
    // write error without filling a disk.
    int fd = vrx::_open("/dev/full", kOpenWriteOnly | kOpenBinary);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(vrx::_write(fd, "abc", 3), -1);
    EXPECT_EQ(error_number(), 45);
    vrx::_close(fd);
    EXPECT_EQ(vrx::_write(fd, "abc", 3), -1);
    EXPECT_EQ(error_number(), 43);
    EXPECT_EQ(vrx::_close(fd), -1);
    EXPECT_EQ(error_number(), 43);
    dir_.write("ro", "data");
    fd = vrx::_open(path("ro").c_str(), kOpenReadOnly);
    ASSERT_GE(fd, 0);
    // Writing to a handle opened for reading gives the same error number as a closed handle.
    EXPECT_EQ(vrx::_write(fd, "abc", 3), -1);
    EXPECT_EQ(error_number(), 43);
    vrx::_close(fd);
}

TEST_F(HandleIo, OpenForUpdateRemovesATrailingCtrlZ) {
    dir_.write("z", "text\x1a");
    int fd = vrx::_open(path("z").c_str(), kOpenReadWrite);
    ASSERT_GE(fd, 0);
    EXPECT_NE(vrx::_get_handle_flags(fd) & vrx::kHandleCtrlZRemoved, 0);
    // Looking for the Ctrl-Z means visiting the end of the file, so open must return to the start
    // afterwards.
    EXPECT_EQ(vrx::_tell(fd), 0);
    vrx::_close(fd);
    EXPECT_EQ(dir_.read("z"), "text");
    // Read-only or binary leaves it.
    dir_.write("z", "text\x1a");
    fd = vrx::_open(path("z").c_str(), kOpenReadWrite | kOpenBinary);
    vrx::_close(fd);
    EXPECT_EQ(dir_.read("z"), "text\x1a");
}

TEST_F(HandleIo, AppendWritesAtTheEnd) {
    dir_.write("a", "12345");
    int fd = vrx::_open(path("a").c_str(), kOpenWriteOnly | kOpenAppend | kOpenBinary);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(vrx::_lseek(fd, 0, 0), 0);
    // The seek to 0 has no effect on where the bytes go: an append handle moves to the end before
    // writing, so the position becomes 5 + 2 = 7.
    EXPECT_EQ(vrx::_write(fd, "67", 2), 2);
    EXPECT_EQ(vrx::_tell(fd), 7);
    vrx::_close(fd);
    EXPECT_EQ(dir_.read("a"), "1234567");
}

TEST_F(HandleIo, PositionsAndEndOfFile) {
    dir_.write("p", "0123456789");
    int fd = vrx::_open(path("p").c_str(), kOpenReadWrite | kOpenBinary);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(vrx::_lseek(fd, 3, 0), 3);
    // The third argument selects the origin: 0 the start, 1 the current position, 2 the end. Here
    // 3 + 2 gives 5, and the next call gives 10 - 1 = 9.
    EXPECT_EQ(vrx::_lseek(fd, 2, 1), 5);
    EXPECT_EQ(vrx::_lseek(fd, -1, 2), 9);
    EXPECT_EQ(vrx::__eof(fd), 0);
    // Still 9, so the end-of-file test before it did not move the position.
    EXPECT_EQ(vrx::_tell(fd), 9);
    EXPECT_EQ(vrx::_lseek(fd, 0, 3), -1);
    EXPECT_EQ(error_number(), 36);
    // From position 9 this would land at -11, before the start of the file.
    EXPECT_EQ(vrx::_lseek(fd, -20, 1), -1);
    EXPECT_EQ(error_number(), 36);
    EXPECT_EQ(vrx::_lseek(fd, 0, 2), 10);
    EXPECT_EQ(vrx::__eof(fd), 1);
    EXPECT_EQ(vrx::_filelength(fd), 10);
    vrx::_close(fd);
    EXPECT_EQ(vrx::_tell(fd), -1);
    EXPECT_EQ(error_number(), 43);
    EXPECT_EQ(vrx::__eof(fd), -1);
    EXPECT_EQ(vrx::_filelength(fd), -1);
    EXPECT_EQ(error_number(), 43);
}

// A file larger than a long position (made so by another program; sparse):
// its length and a position past 2^31-1 are failures, never negative numbers.
TEST_F(HandleIo, LargerFileThanALongGivesFailuresNotNegativeNumbers) {
    dir_.write("big", "");
    // The length is 2^31 + 16, just beyond the largest long, 2^31 - 1. Truncating upwards sets it
    // without writing data.
    ASSERT_EQ(truncate64(path("big").c_str(), 0x80000010ll), 0);
    int fd = vrx::_open(path("big").c_str(), kOpenReadWrite | kOpenBinary);
    ASSERT_GE(fd, 0);
    vrx::_CrtGetLocalData()->errno_value = 0;
    EXPECT_EQ(vrx::_filelength(fd), -1);
    EXPECT_EQ(error_number(), 60);
    EXPECT_EQ(vrx::_CrtGetLocalData()->doserrno_value, 87u);
    vrx::_CrtGetLocalData()->errno_value = 0;
    EXPECT_EQ(vrx::_lseek(fd, 0, 2), -1);
    EXPECT_EQ(error_number(), 60);
    // The library cannot seek this far, so the host call moves the position; both work on the same
    // descriptor.
    ASSERT_EQ(lseek64(fd, 0x80000000ll, SEEK_SET), 0x80000000ll);
    vrx::_CrtGetLocalData()->errno_value = 0;
    EXPECT_EQ(vrx::_tell(fd), -1);
    EXPECT_EQ(error_number(), 60);
    // Within the range everything still works, and writing there is refused
    // only where it would pass the limit.
    EXPECT_EQ(vrx::_lseek(fd, 0x7ffffffe, 0), 0x7ffffffe);
    // Two bytes from 0x7ffffffe would end at 0x80000000, one past the largest position, so the
    // whole write is refused with the error number of a full device.
    EXPECT_EQ(vrx::_write(fd, "ab", 2), -1);
    EXPECT_EQ(error_number(), 45);
    // Shrinking works even though the old length is too large to report.
    EXPECT_EQ(vrx::_chsize(fd, 16), 0);
    EXPECT_EQ(vrx::_filelength(fd), 16);
    vrx::_close(fd);
}

TEST_F(HandleIo, ChsizeFillsWithZerosAndKeepsThePosition) {
    dir_.write("c", "abc");
    int fd = vrx::_open(path("c").c_str(), kOpenReadWrite | kOpenBinary);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(vrx::_lseek(fd, 1, 0), 1);
    EXPECT_EQ(vrx::_chsize(fd, 5000), 0);
    EXPECT_EQ(vrx::_tell(fd), 1);
    EXPECT_EQ(vrx::_filelength(fd), 5000);
    // The new length of 2 still contains position 1, so the position is valid after the cut as
    // well.
    EXPECT_EQ(vrx::_chsize(fd, 2), 0);
    EXPECT_EQ(vrx::_tell(fd), 1);
    vrx::_close(fd);
    std::string file = dir_.read("c");
    EXPECT_EQ(file, "ab");
    dir_.write("c", "abc");
    fd = vrx::_open(path("c").c_str(), kOpenReadWrite | kOpenBinary);
    // Growing from 3 to 4100 adds 4097 zeros, one more than 4096, so a fill in blocks of that size
    // needs a last block of one byte.
    vrx::_chsize(fd, 4100);
    vrx::_close(fd);
    EXPECT_EQ(dir_.read("c"), std::string("abc") + std::string(4097, '\0'));
}

TEST_F(HandleIo, DupCopiesTheFlagWord) {
    dir_.write("d", "x");
    int fd = vrx::_open(path("d").c_str(), kOpenReadWrite | kOpenAppend);
    ASSERT_GE(fd, 0);
    int copy = vrx::_dup(fd);
    ASSERT_GE(copy, 0);
    EXPECT_EQ(vrx::_get_handle_flags(copy), vrx::_get_handle_flags(fd));
    dir_.write("e", "y");
    int other = vrx::_open(path("e").c_str(), kOpenReadOnly | kOpenBinary);
    ASSERT_GE(other, 0);
    // Opening and closing yields a number that is free but was used before, with binary flags. The
    // duplicate must take the source's text and append flags instead.
    vrx::_close(other);
    // _dup2 onto a number that the system hands out again.
    ASSERT_EQ(vrx::_dup2(fd, other), 0);
    EXPECT_EQ(vrx::_get_handle_flags(other), vrx::_get_handle_flags(fd));
    EXPECT_EQ(vrx::_dup2(fd, -1), -1);
    EXPECT_EQ(error_number(), 43);
    EXPECT_EQ(vrx::_is_fd_open(other), 1);
    vrx::_close(other);
    EXPECT_EQ(vrx::_is_fd_open(other), 0);
    EXPECT_EQ(vrx::_dup(other), -1);
    EXPECT_EQ(error_number(), 43);
    vrx::_close(copy);
    vrx::_close(fd);
}

TEST_F(HandleIo, SetmodeKeepsTheEndOfFileBitsAndReportsTheOldMode) {
    dir_.write("m", "x");
    int fd = vrx::_open(path("m").c_str(), kOpenReadWrite | kOpenAppend);
    ASSERT_GE(fd, 0);
    // Sets bits by hand to see which survive a mode change: 0x08 and 0x10 must stay, while 0x20 is
    // gone afterwards.
    vrx::handle_table_set_flags(static_cast<std::uint32_t>(fd), vrx::_get_handle_flags(fd) | 0x18 | 0x20);
    // The file was opened with neither mode flag, so the old mode reported here shows that text is
    // the default.
    EXPECT_EQ(vrx::_setmode(fd, kOpenBinary), kOpenText);
    EXPECT_EQ(vrx::_get_handle_flags(fd), 0x04 | 0x08 | 0x10);
    EXPECT_EQ(vrx::_setmode(fd, kOpenText), kOpenBinary);
    EXPECT_EQ(vrx::_setmode(fd, 0), -1);
    EXPECT_EQ(error_number(), 36);
    vrx::_close(fd);
    EXPECT_EQ(vrx::_setmode(fd, kOpenText), -1);
    EXPECT_EQ(error_number(), 43);
    // The 7 is a marker: _isatty on a closed handle answers 0 and leaves errno alone, unlike
    // _setmode just before.
    vrx::_CrtGetLocalData()->errno_value = 7;
    EXPECT_EQ(vrx::_isatty(fd), 0);
    EXPECT_EQ(error_number(), 7);
}

TEST_F(HandleIo, UmaskMakesCreatedFilesReadOnly) {
    EXPECT_EQ(vrx::_umask(0), -1);
    EXPECT_EQ(error_number(), 36);
    int old = vrx::_umask(0x80);
    ASSERT_NE(old, -1);
    dir_.write("u", "existing");
    int fd = vrx::_creat(path("u").c_str(), 0x180);
    ASSERT_GE(fd, 0);
    vrx::_close(fd);
    EXPECT_EQ(dir_.read("u"), "");
    fd = vrx::_creat(path("new").c_str(), 0x180);
    ASSERT_GE(fd, 0);
    // The handle that created the file can still write, although the file itself is read-only.
    EXPECT_EQ(vrx::_write(fd, "a", 1), 1);
    vrx::_close(fd);
    // No write permission for anyone (access() would not tell, run as root).
    struct stat st;
    ASSERT_EQ(stat(path("new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    // A mask of 0 is refused, as the first check shows, so an old value of 0 cannot be put back by
    // this call. Another valid mask is passed to check the returned 0x80, and the 0 is then stored
    // directly.
    EXPECT_EQ(vrx::_umask(old == 0 ? 0x180 : old), 0x80);
    if (old == 0) vrx::runtime_globals.umask = 0;
}

}  // namespace
