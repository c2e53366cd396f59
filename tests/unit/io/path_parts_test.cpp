// _makepath and _splitpath: joining and splitting paths, and the bounds that
// keep long outside input inside buffers of the header's sizes.
#include <gtest/gtest.h>

#include <string>

#include "io/file_system.h"
#include "test_runtime.h"

namespace {

struct Parts {
    std::string drive, dir, name, ext;
};

Parts split(const char *path) {
    char drive[vrx::kMaxDrive], dir[vrx::kMaxDir], name[vrx::kMaxFname], ext[vrx::kMaxExt];
    vrx::_splitpath(path, drive, dir, name, ext);
    return {drive, dir, name, ext};
}

TEST(SplitPath, PartsOfTypicalPaths) {
    vrx_test::RuntimeUp up;
    struct Case {
        const char *path;
        Parts want;
    } cases[] = {
        {"c:\\src.d\\lib/file.tar.gz", {"c:", "\\src.d\\lib/", "file.tar", ".gz"}},
        {"D:name", {"D:", "", "name", ""}},
        {"/a/b/", {"", "/a/b/", "", ""}},
        {"noext", {"", "", "noext", ""}},
        {".profile", {"", "", "", ".profile"}},
        {"dir.x\\", {"", "dir.x\\", "", ""}},
        {"x:", {"x:", "", "", ""}},
        {"", {"", "", "", ""}},
        {"a:b:c", {"a:", "", "b:c", ""}},
    };
    for (const Case &c : cases) {
        Parts got = split(c.path);
        EXPECT_EQ(got.drive, c.want.drive) << c.path;
        EXPECT_EQ(got.dir, c.want.dir) << c.path;
        EXPECT_EQ(got.name, c.want.name) << c.path;
        EXPECT_EQ(got.ext, c.want.ext) << c.path;
    }
}

TEST(SplitPath, NullOutputsAreSkipped) {
    vrx_test::RuntimeUp up;
    char ext[vrx::kMaxExt] = "x";
    vrx::_splitpath("c:\\d\\f.e", nullptr, nullptr, nullptr, ext);
    EXPECT_STREQ(ext, ".e");
}

// A part longer than its buffer size is cut so that buffers of the header's
// sizes are never overrun; the guard bytes after each buffer stay.
TEST(SplitPath, LongPartsAreCutToTheirSizes) {
    vrx_test::RuntimeUp up;
    std::string dir(400, 'd');
    std::string name(400, 'n');
    std::string ext(400, 'e');
    std::string path = "c:\\" + dir + "\\" + name + "." + ext;
    struct Guarded {
        char drive[vrx::kMaxDrive];
        char guard1[8];
        char dir[vrx::kMaxDir];
        char guard2[8];
        char name[vrx::kMaxFname];
        char guard3[8];
        char ext[vrx::kMaxExt];
        char guard4[8];
    } out;
    memset(&out, 'G', sizeof out);
    vrx::_splitpath(path.c_str(), out.drive, out.dir, out.name, out.ext);
    EXPECT_STREQ(out.drive, "c:");
    EXPECT_EQ(strlen(out.dir), vrx::kMaxDir - 1);
    EXPECT_EQ(std::string(out.dir, 4), "\\ddd");
    EXPECT_EQ(strlen(out.name), vrx::kMaxFname - 1);
    EXPECT_EQ(strlen(out.ext), vrx::kMaxExt - 1);
    EXPECT_EQ(out.ext[0], '.');
    for (const char *g : {out.guard1, out.guard2, out.guard3, out.guard4})
        EXPECT_EQ(std::string(g, 8), std::string(8, 'G'));
}

TEST(MakePath, JoinsParts) {
    vrx_test::RuntimeUp up;
    struct Case {
        const char *drive, *dir, *name, *ext, *want;
    } cases[] = {
        {"c", "\\dir", "file", "txt", "c:\\dir\\file.txt"},
        {"d:", "a/b/", "f", ".x", "d:a/b/f.x"},
        {"", "dir\\", "f", "", "dir\\f"},
        {nullptr, nullptr, "f", nullptr, "f"},
        {nullptr, "dir", nullptr, "e", "dir\\.e"},
        {nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (const Case &c : cases) {
        char out[vrx::kMaxPath];
        vrx::_makepath(out, c.drive, c.dir, c.name, c.ext);
        EXPECT_STREQ(out, c.want);
    }
}

// Parts that together exceed the largest path give a result of 259
// characters and its zero, and nothing after the buffer is written.
TEST(MakePath, ResultIsBoundedByTheLargestPath) {
    vrx_test::RuntimeUp up;
    std::string dir(200, 'd');
    std::string name(200, 'n');
    struct {
        char path[vrx::kMaxPath];
        char guard[16];
    } out;
    memset(&out, 'G', sizeof out);
    vrx::_makepath(out.path, "c", dir.c_str(), name.c_str(), "ext");
    EXPECT_EQ(strlen(out.path), vrx::kMaxPath - 1);
    EXPECT_EQ(std::string(out.path, 3), "c:d");
    EXPECT_EQ(out.path[2 + 200], '\\');
    EXPECT_EQ(std::string(out.guard, 16), std::string(16, 'G'));
}

// Splitting a made path gives the parts back.
TEST(MakePath, SplitUndoesMake) {
    vrx_test::RuntimeUp up;
    char out[vrx::kMaxPath];
    vrx::_makepath(out, "e", "\\one.two\\three", "name.more", "ext");
    Parts p = split(out);
    EXPECT_EQ(p.drive, "e:");
    EXPECT_EQ(p.dir, "\\one.two\\three\\");
    EXPECT_EQ(p.name, "name.more");
    EXPECT_EQ(p.ext, ".ext");
}

}  // namespace
