// Streams when things go wrong: a full disk, a handle closed under the
// stream, a stream not open for writing, a pipe without a reader; and the
// closing of streams that cannot be flushed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/handle_table.h"
#include "runtime/sys/sys.h"
#include "stdio/standard_streams.h"
#include "stdio_test_support.h"

namespace {

using vrx_test::error_number;

std::uint32_t dos_error() { return vrx::_CrtGetLocalData()->doserrno_value; }

bool in_stream_list(vrx::FILE *f) {
    for (auto *s = static_cast<vrx::FILE *>(vrx::runtime_globals.stream_list); s != nullptr; s = s->_next)
        if (s == f) return true;
    return false;
}

// A stream on the full device that lets other streams open it too.
vrx::FILE *full_device_stream() {
    int fd = vrx::_sopen("/dev/full", vrx::kOpenWriteOnly, vrx::kShareDenyNone);
    return fd < 0 ? nullptr : vrx::_fdopen(fd, "w");
}

class StreamFaults : public vrx_test::StreamTest {};
class StreamFaultsOnBoth : public vrx_test::TargetStreamTest {};
VRX_ON_DISK_AND_IN_MEMORY(StreamFaultsOnBoth);

TEST_F(StreamFaults, FullDiskSetsTheErrorBitAndErrno) {
    vrx::FILE *f = vrx::fopen("/dev/full", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrx::fputs("abc", f), 0);  // buffered
    EXPECT_EQ(vrx::fflush(f), -1);
    EXPECT_EQ(error_number(), 60);
    EXPECT_EQ(dos_error(), 112u);
    EXPECT_NE(vrx::ferror(f), 0);
    // Every later operation fails on the error bit, until clearerr.
    EXPECT_EQ(vrx::fputc('x', f), -1);
    EXPECT_EQ(error_number(), 8);
    vrx::clearerr(f);
    EXPECT_EQ(vrx::ferror(f), 0);
    // An unbuffered stream fails at once.
    ASSERT_EQ(vrx::fflush(f), 0);
    EXPECT_EQ(vrx::fclose(f), 0);
    f = vrx::fopen("/dev/full", "w");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(vrx::setvbuf(f, nullptr, 3, 0), 0);
    EXPECT_EQ(vrx::fwrite("a\nb", 1, 3, f), 0u);
    EXPECT_NE(vrx::ferror(f), 0);
    EXPECT_EQ(vrx::fclose(f), 0);
}

// Data accepted before the failure reaches the reader; the failure is the
// system's broken pipe.
TEST_F(StreamFaults, PipeWithoutAReader) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    vrx::FILE *f = vrx::_fdopen(fds[1], "w");
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->_flags & vrx::kFlagDevice, 0);
    EXPECT_EQ(vrx::fputs("line\n", f), 0);
    EXPECT_EQ(vrx::fflush(f), 0);
    char got[16] = {};
    EXPECT_EQ(read(fds[0], got, sizeof got), 6);
    EXPECT_STREQ(got, "line\r\n");
    close(fds[0]);
    EXPECT_EQ(vrx::fputs("more", f), 0);
    EXPECT_EQ(vrx::fflush(f), -1);
    EXPECT_EQ(error_number(), 60);
    EXPECT_EQ(dos_error(), 109u);
    EXPECT_NE(vrx::ferror(f), 0);
    EXPECT_EQ(vrx::fclose(f), -1);
    EXPECT_FALSE(in_stream_list(f));
}

TEST_F(StreamFaults, HandleClosedUnderTheStream) {
    dir_.write("c", "data");
    vrx::FILE *f = open("c", "r+");
    ASSERT_NE(f, nullptr);
    vrx::_close(static_cast<int>(f->_handle));
    EXPECT_EQ(vrx::fgetc(f), -1);
    EXPECT_EQ(error_number(), 60);
    EXPECT_EQ(dos_error(), 6u);
    EXPECT_NE(vrx::ferror(f), 0);
    EXPECT_EQ(vrx::ftell(f), -1);
    EXPECT_EQ(error_number(), 8);
    EXPECT_EQ(vrx::fclose(f), -1);
    EXPECT_FALSE(in_stream_list(f));
}

TEST_P(StreamFaultsOnBoth, WritingAStreamOpenForReading) {
    seed("r", "data");
    vrx::FILE *f = open_target("r", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrx::fputc('x', f), -1);
    EXPECT_EQ(error_number(), 40);
    EXPECT_NE(vrx::ferror(f), 0);
    vrx::clearerr(f);
    EXPECT_EQ(vrx::fwrite("x", 1, 1, f), 0u);
    EXPECT_EQ(error_number(), 40);
    vrx::clearerr(f);
    EXPECT_EQ(vrx::fputwc(0x4140, f), 0xFFFFFFFFu);  // the stream's check comes first
    EXPECT_EQ(error_number(), 40);
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(contents("r"), "data");
    // And reading one open for writing.
    f = open_target("w", "w");
    ASSERT_NE(f, nullptr) << error_number();
    EXPECT_EQ(vrx::fgetc(f), -1);
    EXPECT_EQ(error_number(), 30);
    EXPECT_EQ(vrx::fclose(f), 0);
}

// A file without write permission cannot be opened for writing; it can be
// read.  The check runs in a child that gives up the super-user's rights,
// which the system would not check.
TEST_F(StreamFaults, ReadOnlyFile) {
    dir_.write("ro", "data");
    ASSERT_EQ(chmod(path("ro").c_str(), 0444), 0);
    ASSERT_EQ(chmod(path("").c_str(), 0777), 0);
    static std::string name;
    name = path("ro");
    int status = vrx_test::run_in_child([] {
        if (getuid() == 0 && setuid(65534) != 0) _exit(10);
        if (vrx::fopen(name.c_str(), "w") != nullptr) _exit(1);
        if (error_number() != 60 || dos_error() != 5) _exit(2);
        if (vrx::fopen(name.c_str(), "r+") != nullptr || dos_error() != 5) _exit(3);
        vrx::FILE *f = vrx::fopen(name.c_str(), "r");
        if (f == nullptr || vrx::fgetc(f) != 'd') _exit(4);
        _exit(0);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir_.read("ro"), "data");
}

// A stream whose data cannot be written is still closed and freed: fclose
// reports the failure, and closing everything goes on past it, so the data
// of the other streams is written.
TEST_F(StreamFaults, StreamsThatCannotBeFlushedAreClosedAnyway) {
    vrx::FILE *full = full_device_stream();
    vrx::FILE *good = open("good", "w");
    vrx::FILE *full2 = full_device_stream();
    ASSERT_NE(full, nullptr);
    ASSERT_NE(good, nullptr);
    ASSERT_NE(full2, nullptr);
    vrx::fputs("lost", full);
    vrx::fputs("kept", good);
    vrx::fputs("lost", full2);
    EXPECT_EQ(vrx::_fcloseall(), -1);
    EXPECT_EQ(dir_.read("good"), "kept");
    EXPECT_FALSE(in_stream_list(full));
    EXPECT_FALSE(in_stream_list(good));
    EXPECT_FALSE(in_stream_list(full2));
    // With the error bit already set.
    vrx::FILE *f = open("e", "w");
    ASSERT_NE(f, nullptr);
    vrx::fputs("x", f);
    f->_status |= vrx::kStatusError;
    EXPECT_EQ(vrx::fclose(f), -1);
    EXPECT_FALSE(in_stream_list(f));
}

// Termination closes every stream whatever fails.
TEST_F(StreamFaults, TerminationClosesEveryStream) {
    std::string good = path("good");
    static std::string good_name;
    good_name = good;
    int status = vrx_test::run_in_child([] {
        vrx::FILE *full = full_device_stream();
        vrx::FILE *f = vrx::fopen(good_name.c_str(), "w");
        if (full == nullptr || f == nullptr) _exit(1);
        vrx::fputs("lost", full);
        vrx::fputs("kept", f);
        vrx::stdio_close_all_streams();
        _exit(vrx::runtime_globals.stream_list == *vrx::xdata::stderr ? 0 : 2);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir_.read("good"), "kept");
}

// A failed delete at close leaves no handle number behind in the record
// that a later close would close again.
TEST_F(StreamFaults, FailedRemoveAtCloseForgetsTheHandle) {
    vrx::FILE *f = open("tmp", "w");
    ASSERT_NE(f, nullptr);
    f->_flags |= vrx::kFlagRemoveAtClose;
    unlink(path("tmp").c_str());
    EXPECT_EQ(vrx::fclose(f), -1);
    EXPECT_EQ(error_number(), 60);
    EXPECT_FALSE(in_stream_list(f));
    // The number is free again and whoever gets it keeps it.
    int fd = ::open(path("other").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(vrx::_fcloseall(), 0);
    EXPECT_NE(fcntl(fd, F_GETFD), -1);
    close(fd);
}

TEST_F(StreamFaults, BlockSizesThatOverflowAreRefused) {
    dir_.write("b", "abc");
    vrx::FILE *f = open("b", "rb");
    ASSERT_NE(f, nullptr);
    char buffer[4];
    EXPECT_EQ(vrx::fread(buffer, 0x10000, 0x10001, f), 0u);
    EXPECT_EQ(error_number(), 36);
    EXPECT_EQ(vrx::fgetc(f), 'a');  // nothing was read
    vrx::fclose(f);
    f = open("w", "wb");
    EXPECT_EQ(vrx::fwrite(buffer, 0x80000000u, 2, f), 0u);
    EXPECT_EQ(error_number(), 36);
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(dir_.read("w"), "");
}

// Without a double-byte code page the lead-byte table is null: streams open
// and wide functions see single bytes only.
TEST_F(StreamFaults, NullLeadByteTable) {
    std::uint8_t *saved = vrx::runtime_globals.lead_bytes;
    vrx::runtime_globals.lead_bytes = nullptr;
    dir_.write("w", "\x81\x40");
    vrx::FILE *f = open("w", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrx::fgetwc(f), 0x81u);
    EXPECT_EQ(vrx::fgetwc(f), 0x40u);
    vrx::fclose(f);
    f = open("o", "wb");
    EXPECT_EQ(vrx::fputwc(0x8140, f), 0xFFFFFFFFu);
    EXPECT_EQ(error_number(), 52);
    vrx::fclose(f);
    vrx::runtime_globals.lead_bytes = saved;
}

}  // namespace

// A stream lock that cannot be taken (its holder's wake-up cannot be
// waited for): each function fails with its failure result, errno 60 and
// the system's code in _doserrno, and the stream is left as it was.
TEST_F(StreamFaults, ALockThatCannotBeTakenIsASystemError) {
    dir_.write("l", "data");
    vrx::FILE *f = open("l", "r+");
    ASSERT_NE(f, nullptr);
    struct Call {
        const char *name;
        bool (*fails)(vrx::FILE *);
    };
    const Call calls[] = {
        {"fflush", [](vrx::FILE *s) { return vrx::fflush(s) == -1; }},
        {"fflush of every stream", [](vrx::FILE *) { return vrx::fflush(nullptr) == -1; }},
        {"_flushall", [](vrx::FILE *) { return vrx::_flushall() == -1; }},
        {"rewind", [](vrx::FILE *s) { vrx::rewind(s); return true; }},
        {"fgetc", [](vrx::FILE *s) { return vrx::fgetc(s) == -1; }},
        {"fseek", [](vrx::FILE *s) { return vrx::fseek(s, 0, 0) != 0; }},
    };
    vrx::RuntimeLock *lock = vrx::stream_lock(f);
    const vrx::RuntimeLock saved = *lock;
    for (const Call &c : calls) {
        lock->count = 0;  // held, so the request must wait
        lock->event = 0x7FFF0000u;  // and the wait fails
        vrx::set_errno(0);
        vrx::_CrtGetLocalData()->doserrno_value = 0;
        EXPECT_TRUE(c.fails(f)) << c.name;
        EXPECT_EQ(error_number(), 60) << c.name;
        EXPECT_NE(dos_error(), 0u) << c.name;
        EXPECT_EQ(f->_status, 0) << c.name;
        *lock = saved;
    }
    EXPECT_EQ(vrx::fclose(f), 0);
}
