// The _Sys operations against the platform layer: files and handles, path
// information and searches, the current directory, memory, threads, time,
// the environment, code pages and the 16-bit address helpers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"

namespace {

// With this pair of actions the open succeeds whether or not the file exists; the action word then
// tells which case occurred.
constexpr std::uint32_t kCreateOrReplace = PLAT_OPEN_ACTION_CREATE_IF_NEW | PLAT_OPEN_ACTION_REPLACE_IF_EXISTS;
constexpr std::uint32_t kOpenExisting = PLAT_OPEN_ACTION_FAIL_IF_NEW | PLAT_OPEN_ACTION_OPEN_IF_EXISTS;
constexpr std::uint32_t kReadWrite = PLAT_OPEN_ACCESS_READWRITE | PLAT_OPEN_SHARE_DENYNONE;

// A scratch directory in the working directory, removed with what it holds.
struct ScratchDir : ::testing::Test {
    // The process id keeps test processes running at the same time in the same working directory
    // out of each other's files.
    std::string dir = "sys_scratch_" + std::to_string(getpid());
    std::set<std::string> files;

    // A fatal failure here makes the test framework skip the test body, so no test runs without
    // its directory.
    void SetUp() override { ASSERT_EQ(vrx::_SysCreateDir(dir.c_str()), 0u); }
    void TearDown() override {
        for (const std::string &f : files) {
            // Clears the read-only attribute first, because a test that stopped early may have
            // left it set and the file could then resist deletion. Both results are ignored, since
            // a file may already be gone.
            vrx::_SysSetPathAttr(path(f).c_str(), 0);
            vrx::_SysDeleteFile(path(f).c_str());
        }
        // Only an empty directory can be removed, so a file made in it without being entered in
        // files makes this check fail.
        EXPECT_EQ(vrx::_SysRemoveDir(dir.c_str()), 0u);
    }
    std::string path(const std::string &name) const { return dir + "\\" + name; }

    // Creates `name` holding `text`; returns the open handle.
    std::uint32_t create(const std::string &name, const std::string &text) {
        std::uint32_t handle = 0, action = 0;
        // The checks here are not fatal ones, because the framework's fatal assertions need a
        // function that returns void.
        EXPECT_EQ(vrx::_SysOpenFile(kCreateOrReplace, kReadWrite, 0, path(name).c_str(), &handle, &action), 0u);
        files.insert(name);
        // The name has to be new in the scratch directory: creating the same one twice in a test
        // would report a replacement instead.
        EXPECT_EQ(action, static_cast<std::uint32_t>(PLAT_FILE_CREATED));
        std::uint32_t written = 0;
        EXPECT_EQ(vrx::_SysWriteFile(handle, text.data(), text.size(), &written), 0u);
        EXPECT_EQ(written, text.size());
        return handle;
    }
};

TEST_F(ScratchDir, FileRoundTripThroughHandles) {
    std::uint32_t handle = create("data.bin", "0123456789");
    std::uint32_t size = 0;
    EXPECT_EQ(vrx::_SysGetFileSize(handle, &size), 0u);
    EXPECT_EQ(size, 10u);
    std::uint32_t type = 0xFF;
    EXPECT_EQ(vrx::_SysQueryHType(handle, &type), 0u);
    EXPECT_EQ(type, 0u);  // disk file

    std::uint32_t position = 99;
    // Four bytes back from the end of a 10-byte file is position 6. The read below asks for 8
    // bytes and gets the 4 that remain.
    EXPECT_EQ(vrx::_SysSetFilePtr(handle, -4, PLAT_FILE_END, &position), 0u);
    EXPECT_EQ(position, 6u);
    char buffer[8] = {};
    std::uint32_t read = 0;
    EXPECT_EQ(vrx::_SysReadFile(handle, buffer, sizeof buffer, &read), 0u);
    EXPECT_EQ(std::string(buffer, read), "6789");

    EXPECT_EQ(vrx::_SysSetFileSize(handle, 3), 0u);
    EXPECT_EQ(vrx::_SysResetBuffers(handle), 0u);
    // Read again after the cut from 10 to 3 bytes, so the new size comes from the system.
    EXPECT_EQ(vrx::_SysGetFileSize(handle, &size), 0u);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(vrx::_SysCloseFile(handle), 0u);
    EXPECT_EQ(vrx::_SysCloseFile(handle), 6u);  // no longer a handle
}

TEST_F(ScratchDir, DupHandleToANewAndToAChosenHandle) {
    std::uint32_t handle = create("dup.bin", "abc");
    // All bits set asks for any free handle, and the call replaces the word with the one it chose.
    std::uint32_t fresh = 0xFFFFFFFFu;
    ASSERT_EQ(vrx::_SysDupHandle(handle, &fresh), 0u);
    EXPECT_NE(fresh, handle);
    EXPECT_NE(fresh, 0xFFFFFFFFu);

    std::uint32_t other = create("other.bin", "");
    // other.bin is empty and dup.bin holds 3 bytes, so a size of 3 read through this number proves
    // that it now refers to dup.bin.
    std::uint32_t chosen = other;  // reuses other's number for dup.bin
    ASSERT_EQ(vrx::_SysDupHandle(handle, &chosen), 0u);
    EXPECT_EQ(chosen, other);
    std::uint32_t size = 0;
    EXPECT_EQ(vrx::_SysGetFileSize(chosen, &size), 0u);
    EXPECT_EQ(size, 3u);
    // other is not closed separately, because chosen is the same number.
    for (std::uint32_t h : {handle, fresh, chosen}) EXPECT_EQ(vrx::_SysCloseFile(h), 0u);
}

TEST_F(ScratchDir, OpenOfAMissingFileFailsAndExistingOneIsOpened) {
    std::uint32_t handle = 0, action = 0;
    // The action flags forbid creating the file, so the open has to fail. The exact code is left
    // open here, while the existence check below must give 2.
    EXPECT_NE(vrx::_SysOpenFile(kOpenExisting, kReadWrite, 0, path("missing").c_str(), &handle, &action), 0u);
    EXPECT_EQ(vrx::_SysFileExist(path("missing").c_str()), 2u);

    EXPECT_EQ(vrx::_SysCloseFile(create("there", "x")), 0u);
    EXPECT_EQ(vrx::_SysFileExist(path("there").c_str()), 0u);
    ASSERT_EQ(vrx::_SysOpenFile(kOpenExisting, kReadWrite, 0, path("there").c_str(), &handle, &action), 0u);
    EXPECT_EQ(action, static_cast<std::uint32_t>(PLAT_FILE_EXISTED));
    EXPECT_EQ(vrx::_SysCloseFile(handle), 0u);
}

TEST_F(ScratchDir, PathInformationOfAFileAndADirectory) {
    EXPECT_EQ(vrx::_SysCloseFile(create("info.txt", "0123456789")), 0u);
    // Taken right after the file was written, so that its date can be compared with the current
    // year and month.
    vrx::SysDateTime now;
    vrx::_SysGetDateTime(&now);

    vrx::SysPathInfo info;
    std::memset(&info, 0xAA, sizeof info);
    ASSERT_EQ(vrx::_SysQueryPathInfo(path("info.txt").c_str(), &info), 0u);
    EXPECT_EQ(info.size, 10u);
    EXPECT_EQ(info.links, 1u);
    EXPECT_EQ(info.attributes & PLAT_FILE_DIRECTORY, 0u);
    // The low half is the packed date: day | month << 5 | (year - 1980) << 9.
    std::uint32_t date = info.last_write & 0xFFFF;
    // Bits 9 and up count years from 1980, so 2024 is stored as 44. The month takes the four bits
    // above the five of the day.
    EXPECT_EQ((date >> 9) + 1980, std::uint32_t{now.year});
    EXPECT_EQ((date >> 5) & 0xF, std::uint32_t{now.month});

    std::uint32_t attributes = 0;
    ASSERT_EQ(vrx::_SysGetPathAttr(dir.c_str(), &attributes), 0u);
    EXPECT_NE(attributes & PLAT_FILE_DIRECTORY, 0u);
    EXPECT_EQ(vrx::_SysQueryPathInfo(path("nothing").c_str(), &info), 2u);
}

TEST_F(ScratchDir, ReadOnlyAttributeIsSetAndCleared) {
    EXPECT_EQ(vrx::_SysCloseFile(create("ro.txt", "x")), 0u);
    const std::string p = path("ro.txt");
    ASSERT_EQ(vrx::_SysSetPathAttr(p.c_str(), PLAT_FILE_READONLY), 0u);
    std::uint32_t attributes = 0;
    ASSERT_EQ(vrx::_SysGetPathAttr(p.c_str(), &attributes), 0u);
    EXPECT_EQ(attributes & PLAT_FILE_READONLY, static_cast<std::uint32_t>(PLAT_FILE_READONLY));
    std::uint32_t handle = 0, action = 0;  // refused for the superuser too
    // Write access to a read-only file is refused with 5. The attribute is cleared afterwards and
    // read back, which shows that the change works in both directions.
    EXPECT_EQ(vrx::_SysOpenFile(kOpenExisting, kReadWrite, 0, p.c_str(), &handle, &action), 5u);
    ASSERT_EQ(vrx::_SysSetPathAttr(p.c_str(), 0), 0u);
    ASSERT_EQ(vrx::_SysGetPathAttr(p.c_str(), &attributes), 0u);
    EXPECT_EQ(attributes & PLAT_FILE_READONLY, 0u);
    EXPECT_EQ(vrx::_SysSetPathAttr(path("nothing").c_str(), 0), 2u);
}

TEST_F(ScratchDir, SearchFindsEveryMatchOnce) {
    // c.dat must not match the pattern, and the other two names differ in length.
    for (const char *name : {"a.txt", "bb.txt", "c.dat"}) EXPECT_EQ(vrx::_SysCloseFile(create(name, "")), 0u);
    std::set<std::string> seen;
    vrx::SysFindData found;
    std::memset(&found, 0x55, sizeof found);
    std::uint32_t search = 0;
    ASSERT_EQ(vrx::_SysFindFirst(&search, path("*.txt").c_str(), &found), 0u);
    std::uint32_t rc = 0;
    do {
        std::string name(found.name);
        for (std::size_t i = name.size(); i < sizeof found.name; ++i) ASSERT_EQ(found.name[i], '\0') << name;
        EXPECT_EQ(found.attributes & PLAT_FILE_DIRECTORY, 0u);
        // insert reports false for a name that is already in the set, which catches an entry
        // delivered twice.
        EXPECT_TRUE(seen.insert(name).second) << name;
        // Refilling the record before each step ensures that the zeros checked after the name were
        // written by that step.
        std::memset(&found, 0x55, sizeof found);
    } while ((rc = vrx::_SysFindNext(search, &found)) == 0);
    // The loop ends on any code other than 0, so this separates the normal end of the search from
    // an error.
    EXPECT_EQ(rc, 18u);  // no more files
    EXPECT_EQ(vrx::_SysFindClose(search), 0u);
    EXPECT_EQ(seen, (std::set<std::string>{"a.txt", "bb.txt"}));

    // No match: the system's code comes back and the record is left alone.
    std::memset(&found, 0x55, sizeof found);
    EXPECT_NE(vrx::_SysFindFirst(&search, path("*.none").c_str(), &found), 0u);
    EXPECT_EQ(found.attributes, 0x55555555u);
}

TEST(SysCurrentDir, SmallSizeReportsTheSizeThatThenSuffices) {
    std::uint32_t drive = 0;
    ASSERT_EQ(vrx::_SysGetCurrentDrive(&drive), 0u);
    ASSERT_GE(drive, 1u);
    // 0 has no room at all and 3 has just enough for the drive prefix. In both cases the buffer
    // must stay untouched.
    for (std::uint32_t given : {0u, 3u}) {
        char probe[4] = {'#', '#', '#', '#'};
        std::uint32_t size = given;
        EXPECT_EQ(vrx::_SysGetCurrentDir(probe, &size), 111u) << given;
        EXPECT_GT(size, 3u) << given;
        EXPECT_EQ(probe[0], '#') << given;

        std::string buffer(size, '#');
        // The call gets a copy, so size keeps the reported value for the comparison at the end.
        std::uint32_t enough = size;
        ASSERT_EQ(vrx::_SysGetCurrentDir(buffer.data(), &enough), 0u);
        // Drives are numbered from 1, so drive 3 gives 'A' + 2, the letter C.
        EXPECT_EQ(buffer[0], static_cast<char>('A' + drive - 1));
        EXPECT_EQ(buffer.substr(1, 2), ":\\");
        // A path such as C:\WORK\SUB has 11 characters, so the reported size would be 12.
        EXPECT_EQ(std::strlen(buffer.c_str()) + 1, size);  // the reported size was exactly enough
    }
}

TEST(SysEnvironment, UnsetVariableIsNullAndASetOneIsFound) {
    EXPECT_EQ(vrx::_SysScanEnv("VRX_SYS_TEST_NEVER_SET"), nullptr);
    // The variable is expected to be set in the environment that runs the tests.
    const char *path = vrx::_SysScanEnv("PATH");
    ASSERT_NE(path, nullptr);
    EXPECT_NE(std::strlen(path), 0u);
}

TEST(SysMemory, CommittedMemoryIsReportedAndFreed) {
    void *base = nullptr;
    // Read access is passed with the commit flag and write access in the separate last argument.
    // The query below has to report both together.
    ASSERT_EQ(vrx::_SysAllocMem(&base, 65536, vrx::kSysMemCommit | vrx::kSysMemRead, vrx::kSysMemWrite), 0u);
    // Touches the last byte of the range, so the whole 64 KB must be committed and not just its
    // first page.
    static_cast<char *>(base)[65535] = 1;  // committed and writable
    std::uint32_t size = 65536, state = 0, access = 0;
    ASSERT_EQ(vrx::_SysQueryMem(base, &size, &state, &access), 0u);
    EXPECT_EQ(size, 65536u);
    EXPECT_EQ(state & vrx::kSysMemCommit, vrx::kSysMemCommit);
    EXPECT_EQ(access & (vrx::kSysMemRead | vrx::kSysMemWrite), vrx::kSysMemRead | vrx::kSysMemWrite);
    EXPECT_EQ(vrx::_SysFreeMem(base), 0u);
}

TEST(SysMemory, ReservedPagesAreCommittedBySetMem) {
    void *base = nullptr;
    // Without the commit flag the range is only set aside. It must not be accessed until
    // _SysSetMem has committed it.
    ASSERT_EQ(vrx::_SysAllocMem(&base, 8192, vrx::kSysMemRead, vrx::kSysMemWrite), 0u);
    std::uint32_t size = 4096, state = 0xFF, access = 0;
    ASSERT_EQ(vrx::_SysQueryMem(base, &size, &state, &access), 0u);
    EXPECT_EQ(state & vrx::kSysMemCommit, 0u);  // reserved only
    // Commits the first 4096 of the 8192 bytes, which is also the part queried before and after.
    // The write further down stays within it.
    ASSERT_EQ(vrx::_SysSetMem(base, 4096, vrx::kSysMemCommit, vrx::kSysMemRead | vrx::kSysMemWrite), 0u);
    ASSERT_EQ(vrx::_SysQueryMem(base, &size, &state, &access), 0u);
    EXPECT_EQ(state & vrx::kSysMemCommit, vrx::kSysMemCommit);
    static_cast<char *>(base)[0] = 1;
    EXPECT_EQ(vrx::_SysFreeMem(base), 0u);
}

// Written by the thread and read only after _SysWaitThread has returned, so the value is complete
// by then.
std::uint32_t thread_saw = 0;
void thread_body(std::uint32_t parameter) { thread_saw = parameter; }

TEST(SysThreads, CreatedThreadRunsAndIsWaitedFor) {
    std::uint32_t tid = 0, copy = 0;
    // The id is delivered twice, through the first and the last argument, and both have to agree.
    ASSERT_EQ(vrx::_SysCreateThread(&tid, thread_body, 0x1234, 65536, PLAT_CREATE_READY, &copy), 0u);
    EXPECT_EQ(copy, tid);
    EXPECT_NE(tid, 0u);
    EXPECT_EQ(vrx::_SysWaitThread(tid), 0u);
    EXPECT_EQ(thread_saw, 0x1234u);
}

TEST(SysTime, MillisecondsFollowHundredthsAndTheCounterAdvances) {
    vrx::SysDateTime now;
    EXPECT_EQ(vrx::_SysGetDateTime(&now), &now);
    EXPECT_EQ(std::uint32_t{now.milliseconds}, now.hundredths * 10u);
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);

    std::uint32_t before = vrx::_SysGetTickCount();
    EXPECT_EQ(vrx::_SysSleep(30), 0u);
    // Unsigned subtraction gives the right distance even if the counter wraps between the two
    // readings.
    std::uint32_t elapsed = vrx::_SysGetTickCount() - before;
    // Accepts up to 5 ms less than the requested 30, while the wide upper limit leaves room for a
    // busy machine.
    EXPECT_GE(elapsed, 25u);
    EXPECT_LT(elapsed, 5000u);
}

TEST(SysNls, CurrentCodePageAndLeadByteTable) {
    std::uint32_t cp = 0;
    EXPECT_EQ(vrx::_SysQueryCp(&cp), 0u);
    EXPECT_NE(cp, 0u);
    char table[16];
    // The filler is not zero, so the pair of zeros that ends the table must have been written by
    // the call.
    std::memset(table, '#', sizeof table);
    const vrx::SysCountryCode current{0, 0};
    ASSERT_EQ(vrx::_SysQueryDBCSEnv(sizeof table, &current, table), 0u);
    // Pairs up to a pair of zeros.
    std::size_t i = 0;
    while (i + 1 < sizeof table && (table[i] != 0 || table[i + 1] != 0)) i += 2;
    // If no pair of zeros is found, the loop ends with i at 16 and this check fails, so the list
    // has to end within the 16 bytes.
    EXPECT_LT(i + 1, sizeof table);
}

TEST(Sys16Bit, FlatAndSegmentedAddressesConvertBothWays) {
    struct Case { std::uint32_t flat; std::uint32_t segmented; };
    // The selector is the number of the 64 KB unit times 8, plus 7, and the offset is kept.
    // 0x00012345 lies in unit 1, giving 1 * 8 + 7 = 0xF and 0x000F2345. Unit 0x1FFF is the last
    // whose selector fits in 16 bits.
    const Case cases[] = {
        {0x00000000, 0x00070000},
        {0x0000FFFF, 0x0007FFFF},
        {0x00010000, 0x000F0000},
        {0x00012345, 0x000F2345},
        {0x1FFF0001, 0xFFFF0001},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(vrx::_DosFlatToSel(reinterpret_cast<const void *>(static_cast<std::uintptr_t>(c.flat))),
                  c.segmented) << std::hex << c.flat;
        // The way back drops the low three selector bits: 0x000F >> 3 is unit 1. For 0x00070000
        // the result is address 0.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(vrx::_DosSelToFlat(c.segmented)), c.flat) << std::hex << c.flat;
    }
}

}  // namespace
