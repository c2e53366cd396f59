// Names and path operations: drive letters, both separators, canonical full
// names, current directories per drive, directory searches.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform_test_util.h"

using plat_test::ScratchDir;

namespace {

// A failure is returned as text such as "rc=15", so a failed comparison shows the code in place of
// a name. rc_out is for tests that check the code itself.
std::string full_name(const char *name, plat_rc *rc_out = nullptr) {
    char buf[300] = {};
    plat_rc rc = DosQueryPathInfo(name, PLAT_FIL_QUERYFULLNAME, buf, sizeof buf);
    if (rc_out) *rc_out = rc;
    return rc == 0 ? std::string(buf) : "rc=" + std::to_string(rc);
}

// Restores the current drive and C:'s current directory after a test.
class Paths : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        // The size goes in as the capacity of the buffer, so it must be set before each query.
        uint32_t size = sizeof saved_;
        ASSERT_EQ(DosQueryCurrentDir(3, saved_, &size), 0u);
        uint32_t map;
        ASSERT_EQ(DosQueryCurrentDisk(&saved_drive_, &map), 0u);
    }
    void TearDown() override {
        // The saved directory has neither drive nor leading backslash, so both are put back. This
        // happens before the base class deletes the scratch tree, so C: is not left pointing into
        // a deleted directory.
        std::string back = std::string("C:\\") + saved_;
        EXPECT_EQ(DosSetCurrentDir(back.c_str()), 0u);
        EXPECT_EQ(DosSetDefaultDisk(saved_drive_), 0u);
        ScratchDir::TearDown();
    }
    char saved_[300];
    uint32_t saved_drive_;
};

TEST_F(Paths, CanonicalFullNames) {
    ASSERT_EQ(DosSetCurrentDir("C:\\usr\\lib"), 0u);
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"C:\\a\\b\\..\\c", "C:\\a\\c"},
        {"c:/a//b/./c/", "C:\\a\\b\\c"},
        {"C:\\..\\..\\x", "C:\\x"},  // ".." stops at the root
        {"C:\\", "C:\\"},
        {"x\\y", "C:\\usr\\lib\\x\\y"},  // relative to the current directory
        {"..\\..\\..\\z", "C:\\z"},
        {"\\top", "C:\\top"},
        {"C:rel", "C:\\usr\\lib\\rel"},  // drive-relative
        {"C:\\a\\*.txt", "C:\\a\\*.txt"},  // wildcards pass at this level
        {"C:\\Mixed\\Case", "C:\\Mixed\\Case"},
    };
    for (const Case &c : cases) EXPECT_EQ(full_name(c.in), c.out) << c.in;
}

TEST_F(Paths, FullNameErrors) {
    plat_rc rc;
    full_name("Q:\\x", &rc);
    EXPECT_EQ(rc, uint32_t(PLAT_ERROR_INVALID_DRIVE));
    full_name("C:\\a<b", &rc);
    EXPECT_EQ(rc, uint32_t(PLAT_ERROR_INVALID_NAME));
    // One component of 256 characters is refused by itself, although the whole name is only 259
    // long.
    full_name(("C:\\" + std::string(256, 'a')).c_str(), &rc);
    EXPECT_EQ(rc, uint32_t(PLAT_ERROR_FILENAME_EXCED_RANGE));
    // Here each component is short and the total is what counts: 2 + 30 * 11 = 332 characters.
    // That would not fit full_name's 300 bytes either, but the range error is reported, not the
    // overflow.
    std::string deep = "C:";
    for (int i = 0; i < 30; ++i) deep += "\\abcdefghij";
    full_name(deep.c_str(), &rc);
    EXPECT_EQ(rc, uint32_t(PLAT_ERROR_FILENAME_EXCED_RANGE));
    // A buffer one byte short of the name and its zero.
    char small[8];
    // "C:\abcd" has seven characters and fills the eight bytes with its zero; one more letter
    // needs nine.
    EXPECT_EQ(DosQueryPathInfo("C:\\abcd", PLAT_FIL_QUERYFULLNAME, small, 8), 0u);
    EXPECT_EQ(DosQueryPathInfo("C:\\abcde", PLAT_FIL_QUERYFULLNAME, small, 8),
              uint32_t(PLAT_ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(DosQueryPathInfo("C:\\a", 3, small, 8), uint32_t(PLAT_ERROR_INVALID_LEVEL));
}

TEST_F(Paths, CurrentDirectoryPerDriveAndOverflow) {
    // Made through the host and entered through the layer, so the test also checks that both names
    // mean the same directory.
    ASSERT_EQ(mkdir(host("sub").c_str(), 0777), 0);
    ASSERT_EQ(DosSetCurrentDir(sys("sub").c_str()), 0u);
    std::string expect = sys("sub").substr(3);  // no drive, no leading backslash
    char buf[300];
    uint32_t size = sizeof buf;
    // Drive 0 means the current drive and 3 means C:. Both give the same answer because C: is the
    // current drive.
    ASSERT_EQ(DosQueryCurrentDir(0, buf, &size), 0u);
    EXPECT_EQ(std::string(buf), expect);
    size = sizeof buf;
    ASSERT_EQ(DosQueryCurrentDir(3, buf, &size), 0u);
    EXPECT_EQ(std::string(buf), expect);
    // Too small: 111 and the size needed, terminating zero included.
    size = static_cast<uint32_t>(expect.size());
    EXPECT_EQ(DosQueryCurrentDir(0, buf, &size), uint32_t(PLAT_ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(size, expect.size() + 1);
    // Relative names now resolve there; "." and ".." too.
    make_file("sub/f", "1");
    plat_filestatus3 fs;
    EXPECT_EQ(DosQueryPathInfo("f", PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);
    EXPECT_EQ(fs.file_size, 1u);
    EXPECT_EQ(full_name(".."), sys_);
    // A relative change starts from the current directory, so this goes from sub up to the scratch
    // directory.
    EXPECT_EQ(DosSetCurrentDir(".."), 0u);
    size = sizeof buf;
    ASSERT_EQ(DosQueryCurrentDir(0, buf, &size), 0u);
    EXPECT_EQ(std::string(buf), sys_.substr(3));
    // Missing directories and files are 3; an unmapped drive 15.
    EXPECT_EQ(DosSetCurrentDir(sys("none").c_str()), uint32_t(PLAT_ERROR_PATH_NOT_FOUND));
    // A path that exists but is a file is refused with the same code as a missing one.
    EXPECT_EQ(DosSetCurrentDir(sys("sub/f").c_str()), uint32_t(PLAT_ERROR_PATH_NOT_FOUND));
    size = sizeof buf;
    // Drives count from A: = 1, so 17 is Q:, which must not be mapped for these checks to hold.
    EXPECT_EQ(DosQueryCurrentDir(17, buf, &size), uint32_t(PLAT_ERROR_INVALID_DRIVE));
    EXPECT_EQ(DosSetDefaultDisk(17), uint32_t(PLAT_ERROR_INVALID_DRIVE));
    // The current directory cannot be removed.
    ASSERT_EQ(DosSetCurrentDir(sys("sub").c_str()), 0u);
    // The file goes first so that the directory is empty. Otherwise the refusal below could be the
    // one for a directory with entries, which has a different code.
    EXPECT_EQ(DosDelete(sys("sub/f").c_str()), 0u);
    EXPECT_EQ(DosDeleteDir(sys("sub").c_str()), uint32_t(PLAT_ERROR_CURRENT_DIRECTORY));
}

TEST_F(Paths, CurrentDiskAndDriveMap) {
    uint32_t drive, map;
    ASSERT_EQ(DosQueryCurrentDisk(&drive, &map), 0u);
    EXPECT_EQ(drive, 3u);
    // Bit n - 1 stands for drive n, so drive 3 is bit 2, value 4.
    EXPECT_NE(map & (1u << 2), 0u);  // C:
    // C:'s current directory started as the host's working directory (which
    // the layer never changes).
    char cwd[300], buf[300];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::string expect;
    // Skips the leading slash and turns the others round: /home/x becomes home\x. The result holds
    // only while earlier tests in the process have put C:'s directory back, as the fixture does.
    for (const char *p = cwd + 1; *p; ++p) expect += *p == '/' ? '\\' : *p;
    uint32_t size = sizeof buf;
    ASSERT_EQ(DosQueryCurrentDir(3, buf, &size), 0u);
    EXPECT_EQ(std::string(buf), expect);
}

// Run in a child with VRXPLAT_DRIVES set: D: is the scratch directory.
TEST(PathsChild, DISABLED_DriveTableFromEnvironment) {
    PLAT_CHILD_ONLY();
    const char *d = getenv("PLAT_TEST_D");
    ASSERT_NE(d, nullptr);
    uint32_t drive, map;
    ASSERT_EQ(DosQueryCurrentDisk(&drive, &map), 0u);
    EXPECT_EQ(map & 0x0C, 0x0Cu);  // C: and D: (bit 0 is A:)
    EXPECT_EQ(map & 0x10, 0u);  // no E:
    plat_filestatus3 fs;
    ASSERT_EQ(DosQueryPathInfo("D:\\inside", PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);
    EXPECT_EQ(fs.file_size, 3u);
    // Drive letters match in either case, and forward slashes separate as well.
    EXPECT_EQ(DosQueryPathInfo("d:/inside", PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);
    // D:'s current directory starts at its root, which ".." cannot leave.
    char buf[64];
    uint32_t size = sizeof buf;
    ASSERT_EQ(DosQueryCurrentDir(4, buf, &size), 0u);
    // A root is reported as an empty string because the leading backslash is left out of the
    // answer.
    EXPECT_EQ(std::string(buf), "");
    EXPECT_EQ(DosQueryPathInfo("D:..\\..\\inside", PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);
    // From here on a name without a drive is looked up in D:'s current directory, still its root.
    ASSERT_EQ(DosSetDefaultDisk(4), 0u);
    EXPECT_EQ(DosQueryPathInfo("inside", PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);
    EXPECT_EQ(DosQueryPathInfo("E:\\x", PLAT_FIL_STANDARD, &fs, sizeof fs), uint32_t(PLAT_ERROR_INVALID_DRIVE));
    // A search list from an environment variable (flag 2).
    char found[64];
    // The list is "D:\none;D:\". The missing directory is passed over, and the backslash ending
    // the second is not doubled in the result.
    ASSERT_EQ(DosSearchPath(PLAT_SEARCH_ENVIRONMENT, "PLAT_TEST_LIST", "inside", found, sizeof found), 0u);
    EXPECT_STREQ(found, "D:\\inside");
    // Moving between drives is refused.
    EXPECT_EQ(DosMove("D:\\inside", "C:\\tmp\\elsewhere"), uint32_t(PLAT_ERROR_NOT_SAME_DEVICE));
}

TEST_F(Paths, DriveTableFromEnvironment) {
    make_file("inside", "abc");
    // run_self hands the settings to a shell, so the quotes keep the semicolons from ending the
    // command. The three bytes of "abc" are the size the child checks.
    EXPECT_TRUE(plat_test::run_self("PathsChild.DISABLED_DriveTableFromEnvironment",
                                    "VRXPLAT_DRIVES='D=" + host_ + ";Z=relative' PLAT_TEST_D=" + host_ +
                                        " PLAT_TEST_LIST='D:\\none;D:\\'"));
}

TEST_F(Paths, InfoDeleteAndDirectories) {
    plat_filestatus3 fs;
    // Only the last component is missing here, which gives "file not found"; in the next call its
    // directory is missing too, which gives "path not found". DosDelete makes the same distinction
    // below.
    EXPECT_EQ(DosQueryPathInfo(sys("none").c_str(), PLAT_FIL_STANDARD, &fs, sizeof fs),
              uint32_t(PLAT_ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(DosQueryPathInfo(sys("nodir/x").c_str(), PLAT_FIL_STANDARD, &fs, sizeof fs),
              uint32_t(PLAT_ERROR_PATH_NOT_FOUND));
    // The file x does not exist either, so the overflow shows that the buffer size is checked
    // before the name is looked up.
    EXPECT_EQ(DosQueryPathInfo(sys("x").c_str(), PLAT_FIL_STANDARD, &fs, 23), uint32_t(PLAT_ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(DosCreateDir(sys("d").c_str(), nullptr), 0u);
    EXPECT_EQ(DosCreateDir(sys("d").c_str(), nullptr), uint32_t(PLAT_ERROR_ACCESS_DENIED));
    EXPECT_EQ(DosCreateDir(sys("no/d").c_str(), nullptr), uint32_t(PLAT_ERROR_PATH_NOT_FOUND));
    ASSERT_EQ(DosQueryPathInfo(sys("d").c_str(), PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);
    // Compared whole, not masked: a plain directory carries no other attribute bit.
    EXPECT_EQ(fs.attributes, uint32_t(PLAT_FILE_DIRECTORY));
    EXPECT_EQ(DosDelete(sys("d").c_str()), uint32_t(PLAT_ERROR_ACCESS_DENIED));
    EXPECT_EQ(DosDelete(sys("none").c_str()), uint32_t(PLAT_ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(DosDelete(sys("nodir/x").c_str()), uint32_t(PLAT_ERROR_PATH_NOT_FOUND));
    make_file("d/f");
    EXPECT_EQ(DosDeleteDir(sys("d").c_str()), uint32_t(PLAT_ERROR_ACCESS_DENIED));  // not empty
    EXPECT_EQ(DosForceDelete(sys("d/f").c_str()), 0u);
    EXPECT_EQ(DosDeleteDir(sys("d").c_str()), 0u);
    // A missing directory gives "path not found" even though its parent exists, unlike DosDelete
    // on a missing file.
    EXPECT_EQ(DosDeleteDir(sys("d").c_str()), uint32_t(PLAT_ERROR_PATH_NOT_FOUND));

    // Read-only is the absence of the write bits, both ways.
    make_file("ro", "12");
    ASSERT_EQ(DosQueryPathInfo(sys("ro").c_str(), PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);
    EXPECT_EQ(fs.attributes, 0u);
    EXPECT_EQ(fs.file_size, 2u);
    // The record just read is sent back with only the attributes changed, so its other fields keep
    // the values the file already had.
    fs.attributes = PLAT_FILE_READONLY;
    ASSERT_EQ(DosSetPathInfo(sys("ro").c_str(), PLAT_FIL_STANDARD, &fs, sizeof fs, 0), 0u);
    struct stat st;
    ASSERT_EQ(stat(host("ro").c_str(), &st), 0);
    // Read-only clears the write bits of owner, group and others alike.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    fs.attributes = 0;
    ASSERT_EQ(DosSetPathInfo(sys("ro").c_str(), PLAT_FIL_STANDARD, &fs, sizeof fs, 0), 0u);
    ASSERT_EQ(stat(host("ro").c_str(), &st), 0);
    // Only the owner's bit is required back; the test leaves open what happens to the other two.
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
}

TEST_F(Paths, CopyAndMove) {
    make_file("a", "alpha");
    EXPECT_EQ(DosCopy(sys("a").c_str(), sys("b").c_str(), 0), 0u);
    // Without a flag an existing target is refused. The sizes below tell the two flags apart:
    // appending the five bytes of "alpha" gives 10, and replacing brings b back to 5.
    EXPECT_EQ(DosCopy(sys("a").c_str(), sys("b").c_str(), 0), uint32_t(PLAT_ERROR_ACCESS_DENIED));
    EXPECT_EQ(DosCopy(sys("a").c_str(), sys("b").c_str(), 2), 0u);  // append
    plat_filestatus3 fs;
    ASSERT_EQ(DosQueryPathInfo(sys("b").c_str(), PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);
    EXPECT_EQ(fs.file_size, 10u);
    EXPECT_EQ(DosCopy(sys("a").c_str(), sys("b").c_str(), 1), 0u);  // replace
    ASSERT_EQ(DosQueryPathInfo(sys("b").c_str(), PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);
    EXPECT_EQ(fs.file_size, 5u);
    EXPECT_EQ(DosCopy(sys("none").c_str(), sys("c").c_str(), 0), uint32_t(PLAT_ERROR_FILE_NOT_FOUND));
    // Into a directory under the same name; a whole tree.
    ASSERT_EQ(mkdir(host("dir").c_str(), 0777), 0);
    EXPECT_EQ(DosCopy(sys("a").c_str(), sys("dir").c_str(), 0), 0u);
    EXPECT_EQ(DosQueryPathInfo(sys("dir/a").c_str(), PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);
    // dir2 does not exist yet, so it becomes the copy of dir itself. An existing directory as
    // target, as in the copy before, receives the source inside it.
    EXPECT_EQ(DosCopy(sys("dir").c_str(), sys("dir2").c_str(), 0), 0u);
    EXPECT_EQ(DosQueryPathInfo(sys("dir2/a").c_str(), PLAT_FIL_STANDARD, &fs, sizeof fs), 0u);

    // A move never replaces its target.
    EXPECT_EQ(DosMove(sys("a").c_str(), sys("b").c_str()), uint32_t(PLAT_ERROR_ACCESS_DENIED));
    // This works only if the refused move above left its source in place.
    EXPECT_EQ(DosMove(sys("a").c_str(), sys("c").c_str()), 0u);
    EXPECT_EQ(DosQueryPathInfo(sys("a").c_str(), PLAT_FIL_STANDARD, &fs, sizeof fs),
              uint32_t(PLAT_ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(DosMove(sys("none").c_str(), sys("d").c_str()), uint32_t(PLAT_ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(DosMove(sys("dir2").c_str(), sys("dir3").c_str()), 0u);
}

// Collects every match of a search, sorted, and checks the entry chain and the handle on the way.
// A search that fails to start gives an empty list, with the reason in first_rc.
std::vector<std::string> find_all(const std::string &spec, uint32_t attrs, plat_rc *first_rc) {
    std::vector<std::string> names;
    alignas(4) char buf[2048];
    // All ones asks for a new search handle, which replaces the value. count goes in as the most
    // entries wanted and comes back as the number delivered.
    uint32_t hdir = 0xFFFFFFFFu, count = 3;  // a few at a time, to cross calls
    plat_rc rc = DosFindFirst(spec.c_str(), &hdir, attrs, buf, sizeof buf, &count, PLAT_FIL_STANDARD);
    *first_rc = rc;
    while (rc == 0) {
        const char *p = buf;
        for (uint32_t i = 0; i < count; ++i) {
            plat_findbuf3 e;
            // An entry takes only the room its name needs, so the last one may end nearer to the
            // end of the buffer than a whole plat_findbuf3 would. The copy is cut to the bytes
            // left so that it does not read beyond buf.
            memcpy(&e, p, sizeof e < sizeof buf - (p - buf) ? sizeof e : sizeof buf - (p - buf));
            // The stored length decides where the name ends, not a terminating zero.
            names.push_back(std::string(e.name, e.name_length));
            EXPECT_EQ(e.next_entry_offset % 4, 0u);
            // Offset zero marks the last entry of a batch and must appear on that one alone. The
            // multiple of four checked above keeps each next entry aligned.
            EXPECT_EQ(e.next_entry_offset == 0, i + 1 == count);
            p += e.next_entry_offset;
        }
        // The previous call overwrote the limit with its own count, so it is set again. Six
        // matches thus need at least two batches before the search reports its end.
        count = 3;
        rc = DosFindNext(hdir, buf, sizeof buf, &count);
    }
    if (*first_rc == 0) {
        EXPECT_EQ(rc, uint32_t(PLAT_ERROR_NO_MORE_FILES));
        EXPECT_EQ(DosFindClose(hdir), 0u);
        // The second close proves that the first one gave the handle up.
        EXPECT_EQ(DosFindClose(hdir), uint32_t(PLAT_ERROR_INVALID_HANDLE));
    }
    // The host lists a directory in no fixed order, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Paths, FindWithWildcardsAndAttributes) {
    for (const char *n : {"a.txt", "b.txt", "c.dat", "abc", "x1", "x22"}) make_file(n);
    ASSERT_EQ(mkdir(host("sub").c_str(), 0777), 0);
    plat_rc rc;
    using V = std::vector<std::string>;
    EXPECT_EQ(find_all(sys("*.txt"), 0, &rc), (V{"a.txt", "b.txt"}));
    EXPECT_EQ(find_all(sys("*"), 0, &rc), (V{"a.txt", "abc", "b.txt", "c.dat", "x1", "x22"}));
    // "*.*" also matches names without a dot, such as abc and x1, so all six files are found.
    // "abc.*" below finds abc for the same reason.
    EXPECT_EQ(find_all(sys("*.*"), 0, &rc).size(), 6u);
    // The question mark takes one character here, so x22 does not match.
    EXPECT_EQ(find_all(sys("x?"), 0, &rc), (V{"x1"}));
    EXPECT_EQ(find_all(sys("abc.*"), 0, &rc), (V{"abc"}));
    // Directories only with 0x10; "." and ".." come with them below a root.
    EXPECT_EQ(find_all(sys("s*"), 0, &rc), V{});
    EXPECT_EQ(rc, uint32_t(PLAT_ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(find_all(sys("s*"), PLAT_FILE_DIRECTORY, &rc), (V{"sub"}));
    // Six files, sub, "." and ".." make nine: the directory bit adds directories to the ordinary
    // files.
    EXPECT_EQ(find_all(sys("*"), PLAT_FILE_DIRECTORY, &rc).size(), 9u);
    // Must-have directory: directories only.
    EXPECT_EQ(find_all(sys("*"), PLAT_FILE_DIRECTORY | PLAT_FILE_DIRECTORY << 8, &rc), (V{".", "..", "sub"}));
    find_all(sys("nodir/*"), 0, &rc);
    EXPECT_EQ(rc, uint32_t(PLAT_ERROR_PATH_NOT_FOUND));
    // A buffer too small for one entry.
    char tiny[20];
    uint32_t hdir = 0xFFFFFFFFu, count = 1;
    EXPECT_EQ(DosFindFirst(sys("*").c_str(), &hdir, 0, tiny, sizeof tiny, &count, PLAT_FIL_STANDARD),
              uint32_t(PLAT_ERROR_BUFFER_OVERFLOW));
    // This number was not returned by any search, so the handle is refused whatever the buffer
    // size.
    EXPECT_EQ(DosFindNext(0x1234, tiny, sizeof tiny, &count), uint32_t(PLAT_ERROR_INVALID_HANDLE));
}

TEST_F(Paths, SearchPath) {
    ASSERT_EQ(mkdir(host("p1").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(host("p2").c_str(), 0777), 0);
    make_file("p2/tool", "t");
    // The list has a directory without the file, an empty element and a trailing backslash. The
    // search must get past the first two and join the last without doubling the separator.
    std::string list = sys("p1") + ";;" + sys("p2") + "\\";
    char buf[300];
    ASSERT_EQ(DosSearchPath(PLAT_SEARCH_PATH, list.c_str(), "tool", buf, sizeof buf), 0u);
    EXPECT_EQ(std::string(buf), sys("p2/tool"));
    EXPECT_EQ(DosSearchPath(PLAT_SEARCH_PATH, list.c_str(), "tool", buf, 5), uint32_t(PLAT_ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(DosSearchPath(PLAT_SEARCH_PATH, list.c_str(), "none", buf, sizeof buf),
              uint32_t(PLAT_ERROR_FILE_NOT_FOUND));
    // The current directory first with flag 1.
    make_file("tool", "here");
    ASSERT_EQ(DosSetCurrentDir(sys_.c_str()), 0u);
    ASSERT_EQ(DosSearchPath(PLAT_SEARCH_CUR_DIRECTORY, list.c_str(), "tool", buf, sizeof buf), 0u);
    EXPECT_EQ(std::string(buf), sys("tool"));
    // An environment variable with flag 2 (PATH is in every test environment).
    EXPECT_EQ(DosSearchPath(PLAT_SEARCH_ENVIRONMENT, "VRXPLAT_NO_SUCH_VARIABLE", "sh", buf, sizeof buf),
              uint32_t(PLAT_ERROR_ENVVAR_NOT_FOUND));
}

}  // namespace
