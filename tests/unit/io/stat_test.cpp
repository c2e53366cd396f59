// File status by name and by handle, and file times: the mode bits, the
// drive numbers, times packed by the file system (local time, two-second
// steps) and back, and the years the packed form cannot hold.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <string>

#include "io/file_system.h"
#include "io/handle_table.h"
#include "temp_dir.h"
#include "test_runtime.h"

namespace {

int error_number() { return vrx::_CrtGetLocalData()->errno_value; }

std::string system_name(const std::string &host) {
    std::string out = "C:";
    for (char c : host) out += c == '/' ? '\\' : c;
    return out;
}

// The platform packs file times in the host's local time and the library
// reads them in its own zone (UTC until a zone is set): both UTC here.
class FileStatus : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    std::string name(const char *leaf) { return system_name(dir_.path(leaf)); }
    void set_host_times(const char *leaf, time_t access, time_t write) {
        struct utimbuf times = {access, write};
        ASSERT_EQ(utime(dir_.path(leaf).c_str(), &times), 0);
    }
    vrx_test::RuntimeUp up_;
    vrx_test::TempDir dir_;
};

TEST_F(FileStatus, ModeBits) {
    mkdir(dir_.path("sub.exe").c_str(), 0777);
    struct Case {
        const char *leaf;
        bool read_only;
        unsigned short mode;
    } cases[] = {
        {"sub.exe", false, 0x41C0},  // a directory, whatever its name
        {"TOOL.COM", true, 0x8140},
        {"tool.com", false, 0x81C0},
        {"toolcom", false, 0x8180},  // "com" needs its dot
        {"myexe", false, 0x81C0},    // "exe" and "cmd" do not
        {"run.Cmd", false, 0x81C0},
        {"data.txt", false, 0x8180},
        {"data.txt.ro", true, 0x8100},
    };
    for (const Case &c : cases) {
        if (std::string(c.leaf) != "sub.exe") {
            dir_.write(c.leaf, "12345");
            if (c.read_only) {
                ASSERT_EQ(chmod(dir_.path(c.leaf).c_str(), 0444), 0);
            }
        }
        vrx::StatRecord st{};
        ASSERT_EQ(vrx::__stat(name(c.leaf).c_str(), &st), 0) << c.leaf;
        EXPECT_EQ(st.st_mode, c.mode) << c.leaf;
        EXPECT_EQ(st.st_nlink, 1) << c.leaf;
        EXPECT_EQ(st.st_ino, 0);
        EXPECT_EQ(st.st_uid, 0);
        EXPECT_EQ(st.st_gid, 0);
    }
    // Four characters are too few to end in a program's extension.
    char cwd[300];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(vrx::_chdir(name("").c_str()), 0);
    dir_.write(".com", "x");
    vrx::StatRecord st{};
    ASSERT_EQ(vrx::__stat(".com", &st), 0);
    EXPECT_EQ(st.st_mode, 0x8180);
    EXPECT_EQ(vrx::_chdir(system_name(cwd).c_str()), 0);
}

TEST_F(FileStatus, DriveFieldsAndSize) {
    dir_.write("f", std::string(1234, 'x'));
    vrx::StatRecord st{};
    ASSERT_EQ(vrx::__stat(name("f").c_str(), &st), 0);  // "C:..."
    EXPECT_EQ(st.st_dev, 2);
    EXPECT_EQ(st.st_rdev, 2);
    EXPECT_EQ(st.st_size, 1234);
    std::string lower = name("f");
    lower[0] = 'c';
    ASSERT_EQ(vrx::__stat(lower.c_str(), &st), 0);
    EXPECT_EQ(st.st_dev, 2);
    // Without a drive: the current drive's number, counted from 0 for A.
    ASSERT_EQ(vrx::__stat(dir_.path("f").c_str(), &st), 0);
    EXPECT_EQ(st.st_dev, vrx::_getdrive() - 1);
    EXPECT_EQ(vrx::__stat(name("missing").c_str(), &st), -1);
    EXPECT_EQ(error_number(), 23);
    EXPECT_EQ(vrx::__stat("", &st), -1);
    EXPECT_EQ(error_number(), 23);
}

TEST_F(FileStatus, TimesComeInTwoSecondSteps) {
    dir_.write("f", "x");
    set_host_times("f", 1700000123, 1600000001);
    vrx::StatRecord st{};
    ASSERT_EQ(vrx::__stat(name("f").c_str(), &st), 0);
    EXPECT_EQ(st.access_time, 1700000122.0);
    EXPECT_EQ(st.write_time, 1600000000.0);
    // Linux keeps no creation time: the last write stands in.
    EXPECT_EQ(st.creation_time, 1600000000.0);
    vrx::StatRecordCompat old{};
    ASSERT_EQ(vrx::_stat(name("f").c_str(), &old), 0);
    EXPECT_EQ(old.access_time, 1700000122);
    EXPECT_EQ(old.write_time, 1600000000);
    EXPECT_EQ(old.st_mode, st.st_mode);
    EXPECT_EQ(old.st_size, 1);
}

TEST_F(FileStatus, HandleStatus) {
    dir_.write("f", std::string(77, 'x'));
    set_host_times("f", 1500000000, 1500000002);
    int fd = vrx::_open(name("f").c_str(), vrx::kOpenReadOnly);
    ASSERT_GE(fd, 0);
    vrx::StatRecord st{};
    ASSERT_EQ(vrx::__fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mode, 0x8180);
    EXPECT_EQ(st.st_size, 77);
    EXPECT_EQ(st.st_nlink, 1);
    EXPECT_EQ(st.st_dev, 0);
    EXPECT_EQ(st.st_rdev, 0);
    EXPECT_EQ(st.write_time, 1500000002.0);
    vrx::StatRecordCompat old{};
    ASSERT_EQ(vrx::_fstat(fd, &old), 0);
    EXPECT_EQ(old.write_time, 1500000002);
    vrx::_close(fd);
    EXPECT_EQ(vrx::__fstat(fd, &st), -1);
    EXPECT_EQ(error_number(), 43);

    // A character device: its permissions follow the share mode.
    int dev = vrx::_sopen("NUL", vrx::kOpenReadWrite, vrx::kShareDenyNone);
    ASSERT_GE(dev, 0);
    st = {};
    st.st_size = 5;
    ASSERT_EQ(vrx::__fstat(dev, &st), 0);
    EXPECT_EQ(st.st_mode, 0x2000 | 0x100 | 0x80);
    EXPECT_EQ(st.st_size, 5);  // not written for a device
    vrx::_close(dev);
    dev = vrx::_sopen("NUL", vrx::kOpenReadWrite, vrx::kShareDenyWrite);
    ASSERT_GE(dev, 0);
    ASSERT_EQ(vrx::__fstat(dev, &st), 0);
    EXPECT_EQ(st.st_mode, 0x2000 | 0x100);
    vrx::_close(dev);

    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    EXPECT_EQ(vrx::__fstat(pipe_ends[0], &st), -1);
    EXPECT_EQ(error_number(), 43);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
}

TEST_F(FileStatus, UtimeSetsBothTimes) {
    dir_.write("f", "x");
    vrx::UtimeRecord times{1234567891.0, 1111111111.0};
    ASSERT_EQ(vrx::__utime(name("f").c_str(), &times), 0);
    struct stat host;
    ASSERT_EQ(stat(dir_.path("f").c_str(), &host), 0);
    EXPECT_EQ(host.st_atime, 1234567890);
    EXPECT_EQ(host.st_mtime, 1111111110);
    vrx::UtimeRecordCompat old{1000000000, 1000000004};
    ASSERT_EQ(vrx::_utime(name("f").c_str(), &old), 0);
    ASSERT_EQ(stat(dir_.path("f").c_str(), &host), 0);
    EXPECT_EQ(host.st_mtime, 1000000004);
    // Without a record: now.
    time_t before = time(nullptr);
    ASSERT_EQ(vrx::_utime(name("f").c_str(), nullptr), 0);
    ASSERT_EQ(stat(dir_.path("f").c_str(), &host), 0);
    EXPECT_LE(host.st_mtime, before + 1);
    EXPECT_GE(host.st_mtime, before - 2);
    EXPECT_EQ(vrx::_utime(name("missing").c_str(), nullptr), -1);
    EXPECT_EQ(error_number(), 23);
}

// Years before 1980 or after 2107 do not fit the packed year: refused, and
// the file keeps its times (instead of another year and success).
TEST_F(FileStatus, UtimeRefusesYearsThePackedFormCannotHold) {
    dir_.write("f", "x");
    set_host_times("f", 1500000000, 1500000000);
    const double kEarly = 315532800.0 - 2;  // 1979-12-31 23:59:58
    const double kLate = 4367952000.0;      // 2108-06-01
    const double kLateFit = 4336329600.0;   // 2107-06-01
    for (double bad : {kEarly, kLate, 0.0}) {
        vrx::UtimeRecord times{1500000000.0, bad};
        EXPECT_EQ(vrx::__utime(name("f").c_str(), &times), -1) << bad;
        EXPECT_EQ(error_number(), 36);
        times = {bad, 1500000000.0};
        EXPECT_EQ(vrx::__utime(name("f").c_str(), &times), -1) << bad;
    }
    struct stat host;
    ASSERT_EQ(stat(dir_.path("f").c_str(), &host), 0);
    EXPECT_EQ(host.st_mtime, 1500000000);
    EXPECT_EQ(host.st_atime, 1500000000);
    // The first two-second step that fits.  (Times past 2038 are not
    // tried on the file: the platform's host calls keep 32-bit times.)
    vrx::UtimeRecord edges{315532800.0, kLateFit - 77 * 365.25 * 86400};
    ASSERT_EQ(vrx::__utime(name("f").c_str(), &edges), 0);
    vrx::StatRecord st{};
    ASSERT_EQ(vrx::__stat(name("f").c_str(), &st), 0);
    EXPECT_EQ(st.access_time, 315532800.0);
    // Times the 32-bit fields of _stat cannot hold become -1.
    st.write_time = kLateFit;
    st.creation_time = -3e9;
    vrx::StatRecordCompat old{};
    vrx::stat_to_compat(st, &old);
    EXPECT_EQ(old.access_time, 315532800);
    EXPECT_EQ(old.write_time, -1);
    EXPECT_EQ(old.creation_time, -1);
}

}  // namespace
