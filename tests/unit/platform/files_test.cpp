// Files and handles: open actions, share modes, seeks, handle types and
// states, and the codes where Linux answers differently from the system.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>

#include "platform_test_util.h"

using plat_test::ScratchDir;

namespace {

// Exercises the Dos file calls on real files, pipes and devices in a scratch directory, then
// checks the outcome from the Linux side with stat and fcntl. A test names a file twice: sys()
// gives the name for the Dos calls and host() the path for Linux. Handles are used directly as
// Linux descriptors, in both directions. Tests that change process limits or signal handling, or
// that might hang, run in a child process and report through its exit status, where each nonzero
// code marks the step that failed.
static_assert(sizeof(plat_filestatus3) == 24);
// These are byte layouts, so an added field or a change of packing stops the build. The 24 also
// matters to the file information test, which passes 23 as a buffer one byte too small.
static_assert(sizeof(plat_findbuf3) == 286);
static_assert(PLAT_FILE_EXISTED == 1 && PLAT_FILE_CREATED == 2 && PLAT_FILE_TRUNCATED == 3);

constexpr uint32_t kRW = PLAT_OPEN_ACCESS_READWRITE;
constexpr uint32_t kOpenOrCreate = PLAT_OPEN_ACTION_OPEN_IF_EXISTS | PLAT_OPEN_ACTION_CREATE_IF_NEW;

class Files : public ScratchDir {
protected:
    // Attributes come before size here, while DosOpen takes the size first. The member also hides
    // the global open(), so tests that want the Linux call write ::open.
    plat_rc open(const std::string &leaf, uint32_t flags, uint32_t mode, plat_handle *h, uint32_t *action,
                 uint32_t attributes = 0, uint32_t size = 0) {
        return DosOpen(sys(leaf).c_str(), h, action, size, attributes, flags, mode, nullptr);
    }
    // Any failure of stat gives -1, which the tests read as no such file.
    off_t host_size(const std::string &leaf) {
        struct stat st;
        return stat(host(leaf).c_str(), &st) == 0 ? st.st_size : -1;
    }
};

// Each open action against an existing and a missing file.
TEST_F(Files, OpenActionsAndActionTaken) {
    struct Case {
        uint32_t flags;
        bool exists;
        plat_rc rc;
        uint32_t action;
        off_t size_after;  // -1: no file
    } cases[] = {
        {PLAT_OPEN_ACTION_OPEN_IF_EXISTS, true, 0, PLAT_FILE_EXISTED, 5},
        {PLAT_OPEN_ACTION_OPEN_IF_EXISTS, false, PLAT_ERROR_OPEN_FAILED, 0, -1},
        {PLAT_OPEN_ACTION_REPLACE_IF_EXISTS, true, 0, PLAT_FILE_TRUNCATED, 0},
        {PLAT_OPEN_ACTION_FAIL_IF_EXISTS | PLAT_OPEN_ACTION_CREATE_IF_NEW, true, PLAT_ERROR_OPEN_FAILED, 0, 5},
        {PLAT_OPEN_ACTION_FAIL_IF_EXISTS | PLAT_OPEN_ACTION_CREATE_IF_NEW, false, 0, PLAT_FILE_CREATED, 0},
        {kOpenOrCreate, false, 0, PLAT_FILE_CREATED, 0},
        {PLAT_OPEN_ACTION_REPLACE_IF_EXISTS | PLAT_OPEN_ACTION_CREATE_IF_NEW, false, 0, PLAT_FILE_CREATED, 0},
        {0, true, PLAT_ERROR_INVALID_PARAMETER, 0, 5},
    };
    int i = 0;
    for (const Case &c : cases) {
        // The counter moves on here, before the checks, so messages count from one: a failure on
        // file f0 is reported as case 1.
        std::string leaf = "f" + std::to_string(i++);
        if (c.exists) make_file(leaf, "hello");
        plat_handle h = 0;
        uint32_t action = 0;
        plat_rc rc = open(leaf, c.flags, kRW | PLAT_OPEN_SHARE_DENYNONE, &h, &action);
        EXPECT_EQ(rc, c.rc) << "case " << i;
        if (rc == 0) {
            // The action is compared only after a successful open; the zeros in the failing rows
            // are fillers.
            EXPECT_EQ(action, c.action) << "case " << i;
            EXPECT_EQ(DosClose(h), 0u);
        }
        // The size tells the outcomes apart: 5 means the old content survived, 0 an emptied or new
        // file, and -1 that a failed open left nothing behind.
        EXPECT_EQ(host_size(leaf), c.size_after) << "case " << i;
    }
}

TEST_F(Files, CreateWithInitialSizeAndReadOnlyAttribute) {
    plat_handle h;
    uint32_t action;
    // The new file is read-only, yet the handle creating it may ask for read and write. The
    // attribute restricts later opens.
    ASSERT_EQ(open("ro", kOpenOrCreate, kRW, &h, &action, PLAT_FILE_READONLY, 1000), 0u);
    EXPECT_EQ(action, uint32_t(PLAT_FILE_CREATED));
    EXPECT_EQ(host_size("ro"), 1000);
    plat_filestatus3 fs;
    ASSERT_EQ(DosQueryFileInfo(h, PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);
    EXPECT_EQ(fs.file_size, 1000u);
    EXPECT_EQ(fs.attributes & PLAT_FILE_READONLY, uint32_t(PLAT_FILE_READONLY));
    struct stat st;
    ASSERT_EQ(stat(host("ro").c_str(), &st), 0);
    // On the Linux side the attribute is the absence of all three write permission bits, for
    // owner, group and others.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    DosClose(h);
}

// The read-only attribute holds for every user, the superuser too (whom the
// host's permission bits let through): no writing, replacing, deleting, or
// copying over the file.
TEST_F(Files, ReadOnlyFileRefusesWritingWhoeverAsks) {
    make_file("ro", "keep");
    // Clearing the write bits from the Linux side is enough to give the file the attribute.
    ASSERT_EQ(chmod(host("ro").c_str(), 0444), 0);
    make_file("src", "other");
    plat_handle h;
    uint32_t action;
    // The fourth row asks for read access only, but replacing would empty the file, so it is
    // refused like the writers.
    struct Case {
        uint32_t flags, mode;
        plat_rc rc;
    } cases[] = {
        {PLAT_OPEN_ACTION_OPEN_IF_EXISTS, PLAT_OPEN_ACCESS_WRITEONLY | PLAT_OPEN_SHARE_DENYNONE, PLAT_ERROR_ACCESS_DENIED},
        {PLAT_OPEN_ACTION_OPEN_IF_EXISTS, kRW | PLAT_OPEN_SHARE_DENYNONE, PLAT_ERROR_ACCESS_DENIED},
        {PLAT_OPEN_ACTION_REPLACE_IF_EXISTS, kRW | PLAT_OPEN_SHARE_DENYNONE, PLAT_ERROR_ACCESS_DENIED},
        {PLAT_OPEN_ACTION_REPLACE_IF_EXISTS, PLAT_OPEN_SHARE_DENYNONE, PLAT_ERROR_ACCESS_DENIED},
        {PLAT_OPEN_ACTION_OPEN_IF_EXISTS, PLAT_OPEN_SHARE_DENYNONE, 0},  // reading is fine
    };
    for (const Case &c : cases) {
        plat_rc rc = open("ro", c.flags, c.mode, &h, &action);
        EXPECT_EQ(rc, c.rc) << c.flags << " " << c.mode;
        if (rc == 0) DosClose(h);
    }
    EXPECT_EQ(DosCopy(sys("src").c_str(), sys("ro").c_str(), 1), uint32_t(PLAT_ERROR_ACCESS_DENIED));
    EXPECT_EQ(DosDelete(sys("ro").c_str()), uint32_t(PLAT_ERROR_ACCESS_DENIED));
    EXPECT_EQ(DosForceDelete(sys("ro").c_str()), uint32_t(PLAT_ERROR_ACCESS_DENIED));
    // Still the 4 bytes of "keep": the refused replace and copy must fail before they truncate
    // anything.
    EXPECT_EQ(host_size("ro"), 4);
    // Without the attribute, all of it works again.
    ASSERT_EQ(chmod(host("ro").c_str(), 0644), 0);
    ASSERT_EQ(open("ro", PLAT_OPEN_ACTION_REPLACE_IF_EXISTS, kRW | PLAT_OPEN_SHARE_DENYNONE, &h, &action), 0u);
    DosClose(h);
    EXPECT_EQ(DosDelete(sys("ro").c_str()), 0u);
}

// Positions and sizes stop at 2^31-1 bytes: a write, size or seek past it
// fails and changes nothing, and a larger file's end is not reported as a
// position.  (A sparse file: no disk space is used.)
TEST_F(Files, NothingPastTheLargestPosition) {
    plat_handle h;
    uint32_t action, n = 99, pos = 0;
    ASSERT_EQ(open("big", kOpenOrCreate, kRW | PLAT_OPEN_SHARE_DENYNONE, &h, &action), 0u);
    // Position 0x7FFFFFFE plus one byte makes the file exactly 0x7FFFFFFF long, the largest size
    // allowed.
    ASSERT_EQ(DosSetFilePtr(h, 0x7FFFFFFE, PLAT_FILE_BEGIN, &pos), 0u);
    ASSERT_EQ(DosWrite(h, "y", 1, &n), 0u);  // the last byte there can be
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(host_size("big"), 0x7FFFFFFF);
    EXPECT_EQ(DosWrite(h, "z", 1, &n), 0u);  // one more: nothing written
    // The call returns success here, so only the count tells the caller that nothing was written.
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(host_size("big"), 0x7FFFFFFF);
    ASSERT_EQ(DosSetFilePtr(h, 0x7FFFFFF0, PLAT_FILE_BEGIN, &pos), 0u);
    // From 0x7FFFFFF0 there is room for 15 bytes. The write is not cut down to those; it is
    // dropped whole and the count is 0.
    EXPECT_EQ(DosWrite(h, "0123456789abcdefg", 17, &n), 0u);  // would end one past
    EXPECT_EQ(n, 0u);
    // The end is at 0x7FFFFFFF, so one further would be 0x80000000, past the limit. A seek there
    // is an invalid parameter, whereas setting that size is a full disk.
    EXPECT_EQ(DosSetFilePtr(h, 1, PLAT_FILE_END, &pos), uint32_t(PLAT_ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosSetFileSize(h, 0x80000000u), uint32_t(PLAT_ERROR_DISK_FULL));
    EXPECT_EQ(host_size("big"), 0x7FFFFFFF);
    // A file made larger by someone else: its end is no position.
    ASSERT_EQ(truncate64(host("big").c_str(), 0x80000010ll), 0);
    // The end, 0x80000010, would fit the unsigned result but not the limit, so even a seek by 0
    // fails.
    EXPECT_EQ(DosSetFilePtr(h, 0, PLAT_FILE_END, &pos), uint32_t(PLAT_ERROR_INVALID_PARAMETER));
    DosClose(h);
}

TEST_F(Files, OpenErrors) {
    plat_handle h;
    uint32_t action;
    // A missing directory on the way, a directory itself, a bad name, bad modes.
    EXPECT_EQ(open("nodir/x", kOpenOrCreate, kRW, &h, &action), uint32_t(PLAT_ERROR_PATH_NOT_FOUND));
    // A missing directory gives this code even when nothing is to be created. A missing file in an
    // existing directory gives PLAT_ERROR_OPEN_FAILED instead, as the open action test shows.
    EXPECT_EQ(open("nodir/x", PLAT_OPEN_ACTION_OPEN_IF_EXISTS, kRW, &h, &action), uint32_t(PLAT_ERROR_PATH_NOT_FOUND));
    ASSERT_EQ(mkdir(host("d").c_str(), 0777), 0);
    EXPECT_EQ(open("d", PLAT_OPEN_ACTION_OPEN_IF_EXISTS, PLAT_OPEN_ACCESS_WRITEONLY, &h, &action),
              uint32_t(PLAT_ERROR_ACCESS_DENIED));
    EXPECT_EQ(open("a|b", kOpenOrCreate, kRW, &h, &action), uint32_t(PLAT_ERROR_INVALID_NAME));
    EXPECT_EQ(open("a*", kOpenOrCreate, kRW, &h, &action), uint32_t(PLAT_ERROR_INVALID_NAME));
    // 3 is none of the access modes for reading, writing or both.
    EXPECT_EQ(open("x", kOpenOrCreate, 3, &h, &action), uint32_t(PLAT_ERROR_INVALID_ACCESS));
    // Linux allows 255 bytes in one name; 300 must come back as a name that is too long, not as a
    // failed open.
    EXPECT_EQ(open(std::string(300, 'n'), kOpenOrCreate, kRW, &h, &action),
              uint32_t(PLAT_ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(DosClose(12345), uint32_t(PLAT_ERROR_INVALID_HANDLE));
    uint32_t n;
    char c;
    EXPECT_EQ(DosRead(12345, &c, 1, &n), uint32_t(PLAT_ERROR_INVALID_HANDLE));
    EXPECT_EQ(DosWrite(12345, &c, 1, &n), uint32_t(PLAT_ERROR_INVALID_HANDLE));
}

// Share modes within the process: the first opener's share mode limits the
// later access and the later share mode must allow the earlier access.
TEST_F(Files, ShareModes) {
    make_file("s", "x");
    const uint32_t R = PLAT_OPEN_ACCESS_READONLY, W = PLAT_OPEN_ACCESS_WRITEONLY;
    struct Case {
        // Each value joins an access mode and a share mode. In the fifth row the first opener
        // denies only reading, so a second writer gets in; in the fourth the same denial stops a
        // reader.
        uint32_t first, second;
        bool allowed;
    } cases[] = {
        {R | PLAT_OPEN_SHARE_DENYNONE, kRW | PLAT_OPEN_SHARE_DENYNONE, true},
        {R | PLAT_OPEN_SHARE_DENYWRITE, R | PLAT_OPEN_SHARE_DENYNONE, true},
        {R | PLAT_OPEN_SHARE_DENYWRITE, W | PLAT_OPEN_SHARE_DENYNONE, false},
        {W | PLAT_OPEN_SHARE_DENYREAD, R | PLAT_OPEN_SHARE_DENYNONE, false},
        {W | PLAT_OPEN_SHARE_DENYREAD, W | PLAT_OPEN_SHARE_DENYNONE, true},
        {R | PLAT_OPEN_SHARE_DENYREADWRITE, R | PLAT_OPEN_SHARE_DENYNONE, false},
        // The second denies writing while the first writes.
        {W | PLAT_OPEN_SHARE_DENYNONE, R | PLAT_OPEN_SHARE_DENYWRITE, false},
        // A share field of 0 is deny-write.
        {R | 0, R | PLAT_OPEN_SHARE_DENYNONE, true},
        {R | 0, W | PLAT_OPEN_SHARE_DENYNONE, false},
    };
    for (const Case &c : cases) {
        plat_handle a, b;
        uint32_t action;
        ASSERT_EQ(open("s", PLAT_OPEN_ACTION_OPEN_IF_EXISTS, c.first, &a, &action), 0u);
        plat_rc rc = open("s", PLAT_OPEN_ACTION_OPEN_IF_EXISTS, c.second, &b, &action);
        EXPECT_EQ(rc, c.allowed ? 0u : uint32_t(PLAT_ERROR_SHARING_VIOLATION)) << std::hex << c.first << " " << c.second;
        if (rc == 0) DosClose(b);
        // Both handles must be gone before the next row, because a leftover open would take part
        // in its sharing check.
        DosClose(a);
    }
    // A replace that is refused must not truncate the file.
    plat_handle a, b;
    uint32_t action;
    ASSERT_EQ(open("s", PLAT_OPEN_ACTION_OPEN_IF_EXISTS, R | PLAT_OPEN_SHARE_DENYWRITE, &a, &action), 0u);
    EXPECT_EQ(open("s", PLAT_OPEN_ACTION_REPLACE_IF_EXISTS, kRW | PLAT_OPEN_SHARE_DENYNONE, &b, &action),
              uint32_t(PLAT_ERROR_SHARING_VIOLATION));
    EXPECT_EQ(host_size("s"), 1);
    // Deleting and moving a file open with a deny mode is refused too.
    EXPECT_EQ(DosDelete(sys("s").c_str()), uint32_t(PLAT_ERROR_SHARING_VIOLATION));
    // The move needs the file to be there still, so it also relies on the refused delete having
    // left it in place.
    EXPECT_EQ(DosMove(sys("s").c_str(), sys("t").c_str()), uint32_t(PLAT_ERROR_SHARING_VIOLATION));
    DosClose(a);
    // The denial ends with the handle that carried it.
    EXPECT_EQ(DosDelete(sys("s").c_str()), 0u);
}

TEST_F(Files, ReadWriteSeekAndSize) {
    plat_handle h;
    uint32_t action, n = 0, pos = 99;
    ASSERT_EQ(open("rw", kOpenOrCreate, kRW | PLAT_OPEN_SHARE_DENYNONE, &h, &action), 0u);
    ASSERT_EQ(DosWrite(h, "abcdefgh", 8, &n), 0u);
    EXPECT_EQ(n, 8u);
    // The file has 8 bytes, so 3 back from the end is position 5, and the read of 8 that follows
    // returns just the last 3.
    EXPECT_EQ(DosSetFilePtr(h, -3, PLAT_FILE_END, &pos), 0u);
    EXPECT_EQ(pos, 5u);
    char buf[8] = {};
    ASSERT_EQ(DosRead(h, buf, sizeof buf, &n), 0u);
    EXPECT_EQ(std::string(buf, n), "fgh");
    EXPECT_EQ(DosRead(h, buf, sizeof buf, &n), 0u);  // end of file: success, nothing read
    EXPECT_EQ(n, 0u);
    // Reading to the end left the position at 8, so 2 back is 6.
    EXPECT_EQ(DosSetFilePtr(h, -2, PLAT_FILE_CURRENT, &pos), 0u);
    EXPECT_EQ(pos, 6u);
    // A marker value: the failing seek, 6 - 7 = -1, must leave the caller's variable as it was.
    pos = 77;
    EXPECT_EQ(DosSetFilePtr(h, -7, PLAT_FILE_CURRENT, &pos), uint32_t(PLAT_ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(pos, 77u);
    EXPECT_EQ(DosSetFilePtr(h, -1, PLAT_FILE_BEGIN, &pos), uint32_t(PLAT_ERROR_NEGATIVE_SEEK));
    // The position is still 6 here, beyond the new end; shrinking the file does not depend on it.
    EXPECT_EQ(DosSetFileSize(h, 3), 0u);
    EXPECT_EQ(host_size("rw"), 3);
    EXPECT_EQ(DosResetBuffer(h), 0u);
    DosClose(h);
    // A handle opened for reading cannot write or change the size.
    ASSERT_EQ(open("rw", PLAT_OPEN_ACTION_OPEN_IF_EXISTS, PLAT_OPEN_SHARE_DENYNONE, &h, &action), 0u);
    // The file itself is writable. It is the access mode of this handle that refuses, and the same
    // goes for changing the size.
    EXPECT_EQ(DosWrite(h, "x", 1, &n), uint32_t(PLAT_ERROR_ACCESS_DENIED));
    EXPECT_EQ(DosSetFileSize(h, 0), uint32_t(PLAT_ERROR_ACCESS_DENIED));
    DosClose(h);
}

// Linux seeks on /dev/null, pipes fail with ESPIPE; the system says 132 to both.
TEST_F(Files, SeekOnDevicesAndPipes) {
    plat_handle h;
    uint32_t action, pos, type, attr;
    // The path leads to the Linux /dev/null, so the device checks need no file of their own.
    ASSERT_EQ(DosOpen("C:\\dev\\null", &h, &action, 0, 0, PLAT_OPEN_ACTION_OPEN_IF_EXISTS,
                      kRW | PLAT_OPEN_SHARE_DENYNONE, nullptr),
              0u);
    EXPECT_EQ(DosSetFilePtr(h, 0, PLAT_FILE_BEGIN, &pos), uint32_t(PLAT_ERROR_SEEK_ON_DEVICE));
    ASSERT_EQ(DosQueryHType(h, &type, &attr), 0u);
    EXPECT_EQ(type, uint32_t(PLAT_HANDTYPE_DEVICE));
    // Both bits of 0x8004 must be set; the remaining bits are left unchecked.
    EXPECT_EQ(attr & 0x8004, 0x8004u);
    DosClose(h);
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    // The descriptor comes straight from pipe() and was never opened through DosOpen, yet the
    // calls must accept it as a handle.
    EXPECT_EQ(DosSetFilePtr(p[0], 0, PLAT_FILE_CURRENT, &pos), uint32_t(PLAT_ERROR_SEEK_ON_DEVICE));
    ASSERT_EQ(DosQueryHType(p[0], &type, &attr), 0u);
    EXPECT_EQ(type, uint32_t(PLAT_HANDTYPE_PIPE));
    // A pipe without a reader: 109, and the process is still here.
    close(p[0]);
    uint32_t n;
    // Linux answers such a write with SIGPIPE, which by default ends the process. Getting a return
    // code at all shows that the signal was kept away from the program.
    EXPECT_EQ(DosWrite(p[1], "x", 1, &n), uint32_t(PLAT_ERROR_BROKEN_PIPE));
    close(p[1]);
    make_file("f");
    ASSERT_EQ(open("f", PLAT_OPEN_ACTION_OPEN_IF_EXISTS, PLAT_OPEN_SHARE_DENYNONE, &h, &action), 0u);
    ASSERT_EQ(DosQueryHType(h, &type, &attr), 0u);
    EXPECT_EQ(type, uint32_t(PLAT_HANDTYPE_FILE));
    EXPECT_EQ(attr, 0u);
    DosClose(h);
    EXPECT_EQ(DosQueryHType(12345, &type, &attr), uint32_t(PLAT_ERROR_INVALID_HANDLE));
}

// Opening a named pipe waits for its other end; meanwhile the other threads
// open and close files as usual, and the open ends when a writer comes.
TEST_F(Files, OpenOfANamedPipeWaitsWithoutHoldingOthersUp) {
    ASSERT_EQ(mkfifo(host("fifo").c_str(), 0600), 0);
    make_file("plain", "x");
    std::string fifo = sys("fifo"), plain = sys("plain"), fifo_host = host("fifo");
    int status = plat_test::in_child([&] {
        // A hang turns into death by SIGALRM after 10 seconds, which the WIFEXITED check in the
        // parent reports.
        alarm(10);
        // The thread function must be a plain function pointer, so its lambda can capture nothing.
        // Static variables carry the name in and the results out.
        static plat_handle reader;
        static plat_rc reader_rc = 1;
        static std::string name;
        name = fifo;
        plat_tid tid;
        if (DosCreateThread(
                &tid, [](uint32_t) {
                    uint32_t action;
                    reader_rc = DosOpen(name.c_str(), &reader, &action, 0, 0, PLAT_OPEN_ACTION_OPEN_IF_EXISTS,
                                        PLAT_OPEN_SHARE_DENYNONE, nullptr);
                },
                0, 0, 65536) != 0)
            _exit(2);
        DosSleep(50);  // the reader is waiting for a writer by now
        plat_handle h;
        uint32_t action;
        // The central step: if the waiting open held a lock that other opens need, this call would
        // block until the alarm.
        if (DosOpen(plain.c_str(), &h, &action, 0, 0, PLAT_OPEN_ACTION_OPEN_IF_EXISTS, PLAT_OPEN_SHARE_DENYNONE,
                    nullptr) != 0)
            _exit(3);
        if (DosClose(h) != 0) _exit(4);
        // Opening the writing end lets the waiting reader through, and with that reader present
        // this open can finish too.
        int writer = ::open(fifo_host.c_str(), O_WRONLY);
        if (writer < 0) _exit(5);
        // The thread has to end before its result is read; reader_rc starts as 1, so an open that
        // never finished cannot pass for a success.
        if (DosWaitThread(&tid, PLAT_DCWW_WAIT) != 0) _exit(6);
        if (reader_rc != 0) _exit(7);
        uint32_t type, attr;
        if (DosQueryHType(reader, &type, &attr) != 0 || type != PLAT_HANDTYPE_PIPE) _exit(8);
        // _exit leaves the child without running the exit handlers it inherited from the test
        // program.
        _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Files, HandleStatesAndDuplicates) {
    plat_handle h;
    uint32_t action, mode;
    // Three separate parts of the mode, access, sharing and inheritance, each of which has to come
    // back from the query below.
    const uint32_t opened = PLAT_OPEN_ACCESS_WRITEONLY | PLAT_OPEN_SHARE_DENYREAD | PLAT_OPEN_FLAGS_NOINHERIT;
    ASSERT_EQ(open("st", kOpenOrCreate, opened, &h, &action), 0u);
    ASSERT_EQ(DosQueryFHState(h, &mode), 0u);
    EXPECT_EQ(mode, opened);
    // No inheritance is kept as the close-on-exec flag of the descriptor, so a program started
    // later does not get the handle. Clearing the state below must clear that flag too.
    EXPECT_NE(fcntl(static_cast<int>(h), F_GETFD) & FD_CLOEXEC, 0);
    ASSERT_EQ(DosSetFHState(h, mode & ~uint32_t(PLAT_OPEN_FLAGS_NOINHERIT)), 0u);
    EXPECT_EQ(fcntl(static_cast<int>(h), F_GETFD) & FD_CLOEXEC, 0);
    ASSERT_EQ(DosQueryFHState(h, &mode), 0u);
    EXPECT_EQ(mode, opened & ~uint32_t(PLAT_OPEN_FLAGS_NOINHERIT));

    // A new handle, then a chosen target; both write the same file.
    plat_handle d = 0xFFFFFFFFu;
    ASSERT_EQ(DosDupHandle(h, &d), 0u);
    EXPECT_NE(d, h);
    plat_handle target = 40;
    ASSERT_EQ(DosDupHandle(h, &target), 0u);
    EXPECT_EQ(target, 40u);
    uint32_t n;
    EXPECT_EQ(DosWrite(d, "ab", 2, &n), 0u);
    EXPECT_EQ(DosWrite(target, "cd", 2, &n), 0u);
    // The duplicates share one file position, so "cd" lands after "ab". With separate positions it
    // would overwrite it and the size would be 2.
    EXPECT_EQ(host_size("st"), 4);
    ASSERT_EQ(DosQueryFHState(target, &mode), 0u);
    // The mask limits the comparison to part of the mode; bits outside 0x77 may differ in a
    // duplicate.
    EXPECT_EQ(mode & 0x77, opened & 0x77);
    plat_handle bad = 40;
    EXPECT_EQ(DosDupHandle(12345, &bad), uint32_t(PLAT_ERROR_INVALID_HANDLE));
    // Far above any descriptor the process can have, so the target is at fault here and not the
    // source.
    bad = 0x7FFFFFF0;
    EXPECT_EQ(DosDupHandle(h, &bad), uint32_t(PLAT_ERROR_INVALID_TARGET_HANDLE));
    DosClose(target);
    DosClose(d);
    DosClose(h);
    EXPECT_EQ(DosQueryFHState(h, &mode), uint32_t(PLAT_ERROR_INVALID_HANDLE));
}

TEST_F(Files, FileInfoTimesInLocalTime) {
    plat_handle h;
    uint32_t action;
    ASSERT_EQ(open("t", kOpenOrCreate, kRW | PLAT_OPEN_SHARE_DENYNONE, &h, &action), 0u);
    // The other dates and times stay zero; the test fills in and checks the last write alone.
    plat_filestatus3 fs = {};
    // 14 March 2001, 10:20:30.
    fs.date_last_write = static_cast<uint16_t>(14 | 3 << 5 | (2001 - 1980) << 9);
    // Seconds are stored halved, so only even ones survive: 30 becomes 15. The fields add up as 15
    // + 20 * 32 + 10 * 2048 = 21135, or 0x528F.
    fs.time_last_write = static_cast<uint16_t>(30 / 2 | 20 << 5 | 10 << 11);
    ASSERT_EQ(DosSetFileInfo(h, PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);
    struct stat st;
    ASSERT_EQ(stat(host("t").c_str(), &st), 0);
    struct tm tm;
    // The packed fields hold local time while st_mtime counts from the epoch in UTC, so the
    // conversion must use the local zone.
    localtime_r(&st.st_mtime, &tm);
    EXPECT_EQ(tm.tm_year + 1900, 2001);
    EXPECT_EQ(tm.tm_mon + 1, 3);
    EXPECT_EQ(tm.tm_mday, 14);
    EXPECT_EQ(tm.tm_hour, 10);
    EXPECT_EQ(tm.tm_min, 20);
    EXPECT_EQ(tm.tm_sec, 30);
    plat_filestatus3 back;
    ASSERT_EQ(DosQueryFileInfo(h, PLAT_FIL_STANDARD, &back, sizeof back), 0u);
    EXPECT_EQ(back.date_last_write, fs.date_last_write);
    EXPECT_EQ(back.time_last_write, fs.time_last_write);
    EXPECT_EQ(DosQueryFileInfo(h, PLAT_FIL_STANDARD, &back, 23), uint32_t(PLAT_ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(DosQueryFileInfo(h, 2, &back, sizeof back), uint32_t(PLAT_ERROR_INVALID_LEVEL));
    DosClose(h);
}

// A write the file size limit cuts short reports success with the count
// written.
TEST_F(Files, ShortWriteReportsTheCount) {
    std::string name = sys("short");
    int status = plat_test::in_child([&] {
        // Writing at the limit raises SIGXFSZ, which would kill the child. Ignored, the write
        // fails with an error code instead.
        signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit both drop to 10 bytes, and an ordinary process cannot raise a hard
        // limit again, so this has to stay in the child.
        struct rlimit rl = {10, 10};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(10);
        plat_handle h;
        uint32_t action, n = 0;
        if (DosOpen(name.c_str(), &h, &action, 0, 0, kOpenOrCreate, kRW | PLAT_OPEN_SHARE_DENYNONE, nullptr) != 0)
            _exit(11);
        if (DosWrite(h, "0123456789abcdefghij", 20, &n) != 0) _exit(12);
        // Of the 20 bytes 10 fit. This differs from a write past the largest position, which
        // writes nothing at all.
        if (n != 10) _exit(13);
        _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(host_size("short"), 10);
}

// Does nothing, but has to exist: the default action of SIGALRM would end the process, and an
// ignored signal would not interrupt the read.
void on_alarm(int) {}

// A read that a signal handler interrupts goes on reading.
TEST_F(Files, InterruptedReadIsRepeated) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    int status = plat_test::in_child([&] {
        struct sigaction sa = {};
        sa.sa_handler = on_alarm;
        sigemptyset(&sa.sa_mask);
        // Without SA_RESTART the kernel makes the blocked read fail with EINTR, so going on is
        // left to DosRead.
        sigaction(SIGALRM, &sa, nullptr);  // no SA_RESTART
        // The helper process sends the signal after a tenth of a second and the byte a tenth
        // later, so the read is interrupted while the pipe is still empty.
        if (fork() == 0) {
            usleep(100000);
            kill(getppid(), SIGALRM);
            usleep(100000);
            (void)!write(p[1], "z", 1);
            _exit(0);
        }
        close(p[1]);
        char c = 0;
        uint32_t n = 0;
        plat_rc rc = DosRead(p[0], &c, 1, &n);
        // Giving up at the signal would return an error or no byte, and either one ends in 20.
        _exit(rc == 0 && n == 1 && c == 'z' ? 0 : 20);
    });
    close(p[0]);
    close(p[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Running out of descriptors is 4, and raising the limit lets the open work.
TEST_F(Files, TooManyOpenFiles) {
    make_file("m");
    std::string name = sys("m");
    int status = plat_test::in_child([&] {
        struct rlimit rl;
        getrlimit(RLIMIT_NOFILE, &rl);
        // Only the soft limit goes down. The hard limit keeps its value, which leaves room for the
        // raise below.
        rl.rlim_cur = 24;
        if (setrlimit(RLIMIT_NOFILE, &rl) != 0) _exit(10);
        plat_rc rc = 0;
        // The handles are kept open on purpose. With 24 descriptors at most, the 40 rounds cannot
        // all succeed, so the loop ends on an error.
        for (int i = 0; i < 40 && rc == 0; ++i) {
            plat_handle h;
            uint32_t action;
            rc = DosOpen(name.c_str(), &h, &action, 0, 0, PLAT_OPEN_ACTION_OPEN_IF_EXISTS,
                         PLAT_OPEN_SHARE_DENYNONE, nullptr);
        }
        if (rc != PLAT_ERROR_TOO_MANY_OPEN_FILES) _exit(11);
        // A relative change: 24 + 8 gives the 32 expected in max.
        int32_t rel = 8;
        uint32_t max = 0;
        if (DosSetRelMaxFH(&rel, &max) != 0 || max != 32) _exit(12);
        plat_handle h;
        uint32_t action;
        // The earlier handles are all still open, so this open can succeed only if the limit was
        // really raised and not just reported as such.
        if (DosOpen(name.c_str(), &h, &action, 0, 0, PLAT_OPEN_ACTION_OPEN_IF_EXISTS, PLAT_OPEN_SHARE_DENYNONE,
                    nullptr) != 0)
            _exit(13);
        _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
