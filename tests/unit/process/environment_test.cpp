// The environment array: getenv and _putenv on it, its growth, a program's
// own array put in _environ, and the block a child gets, sized from the
// entries as they are at the copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "heap/heap.h"
#include "process/child_processes.h"
#include "process/environment.h"
#include "runtime/runtime_data.h"
#include "test_runtime.h"

namespace {

class Environment : public ::testing::Test {
protected:
    void SetUp() override {
        vrx_test::RuntimeUp up;
        saved_ = *vrx::xdata::_environ;
        saved_count_ = vrx::runtime_globals.env_count;
        saved_size_ = vrx::runtime_globals.env_size;
        saved_array_ = vrx::runtime_globals.env_array;
        // A fresh array of the library's own with two entries.
        ASSERT_TRUE(vrx::environment_build("PATH=/bin\0Alpha=1\0"));
    }
    void TearDown() override {
        vrx::environment_release();
        vrx::runtime_globals.env_array = saved_array_;
        vrx::runtime_globals.env_count = saved_count_;
        vrx::runtime_globals.env_size = saved_size_;
        *vrx::xdata::_environ = saved_;
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (char **e = *vrx::xdata::_environ; *e != nullptr; ++e) out.push_back(*e);
        return out;
    }
    char **saved_ = nullptr, **saved_array_ = nullptr;
    std::uint32_t saved_count_ = 0, saved_size_ = 0;
};

TEST_F(Environment, PutenvSetsReplacesAndRemoves) {
    EXPECT_STREQ(vrx::getenv("alpha"), "1");  // letter case aside
    EXPECT_STREQ(vrx::getenv("ALPHA"), "1");
    EXPECT_EQ(vrx::getenv("Alph"), nullptr);
    EXPECT_EQ(vrx::getenv(nullptr), nullptr);
    static char replacement[] = "ALPHA=two";
    EXPECT_EQ(vrx::_putenv(replacement), 0);
    EXPECT_EQ(vrx::getenv("alpha"), replacement + 6);  // the caller's string is the entry
    EXPECT_EQ(vrx::_putenv("Empty="), 0);
    ASSERT_NE(vrx::getenv("EMPTY"), nullptr);
    EXPECT_STREQ(vrx::getenv("EMPTY"), "");
    EXPECT_EQ(vrx::_putenv("path"), 0);  // a bare name removes
    EXPECT_EQ(vrx::getenv("PATH"), nullptr);
    EXPECT_EQ(vrx::_putenv("NOSUCH"), 0);  // removing what is not there changes nothing
    EXPECT_EQ(vrx::_putenv(nullptr), -1);
    EXPECT_EQ(entries(), (std::vector<std::string>{"ALPHA=two", "Empty="}));
    EXPECT_EQ(vrx::runtime_globals.env_count, 2u);
    EXPECT_EQ(vrx::runtime_globals.env_size, 10u + 7u);  // the sum of the entries' lengths plus one each
}

TEST_F(Environment, SeventeenthEntryGrowsTheArrayTo33Places) {
    static char names[40][16];
    for (int i = 0; i < 14; ++i) {
        snprintf(names[i], sizeof names[i], "V%02d=x", i);
        ASSERT_EQ(vrx::_putenv(names[i]), 0);
    }
    ASSERT_EQ(vrx::runtime_globals.env_count, 16u);
    snprintf(names[14], sizeof names[14], "V14=x");
    ASSERT_EQ(vrx::_putenv(names[14]), 0);
    EXPECT_EQ(vrx::runtime_globals.env_count, 17u);
    EXPECT_EQ(*vrx::xdata::_environ, vrx::runtime_globals.env_array);
    // Room for 33 pointers: 15 more entries go in without another move.
    char **grown = *vrx::xdata::_environ;
    for (int i = 15; i < 31; ++i) {
        snprintf(names[i], sizeof names[i], "V%02d=x", i);
        ASSERT_EQ(vrx::_putenv(names[i]), 0);
        if (i < 30) {
            EXPECT_EQ(*vrx::xdata::_environ, grown) << i;
        }
    }
    EXPECT_EQ(vrx::runtime_globals.env_count, 33u);
    EXPECT_STREQ(vrx::getenv("v30"), "x");
    EXPECT_STREQ(vrx::getenv("path"), "/bin");
}

TEST_F(Environment, AnArrayOfTheProgramsOwnIsTakenOverNotGrownInPlace) {
    char a[] = "ONE=1";
    char b[] = "TWO=2";
    char *program_array[] = {a, b, nullptr};
    *vrx::xdata::_environ = program_array;
    EXPECT_STREQ(vrx::getenv("two"), "2");
    EXPECT_EQ(vrx::_putenv("THREE=3"), 0);
    EXPECT_NE(*vrx::xdata::_environ, program_array);
    EXPECT_EQ(program_array[2], nullptr);  // the program's array is as it was
    EXPECT_EQ(entries(), (std::vector<std::string>{"ONE=1", "TWO=2", "THREE=3"}));
}

TEST_F(Environment, ChildBlockIsSizedFromTheEntriesAtTheCopy) {
    static char grows[200] = "GROWS=a";
    ASSERT_EQ(vrx::_putenv(grows), 0);
    // The caller's string grows after _putenv counted it.
    for (int i = 7; i < 150; ++i) grows[i] = 'g';
    grows[150] = '\0';
    char *block = vrx::build_environment_block(nullptr);
    ASSERT_NE(block, nullptr);
    std::vector<std::string> seen;
    for (char *p = block; *p != '\0'; p += strlen(p) + 1) seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<std::string>{"PATH=/bin", "Alpha=1", grows}));
    vrx::free(block);
    // A given array, and an empty one: a single zero byte.
    const char *given[] = {"X=1", "Y=", nullptr};
    block = vrx::build_environment_block(given);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "X=1\0Y=\0", 8), 0);
    vrx::free(block);
    const char *none[] = {nullptr};
    block = vrx::build_environment_block(none);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], '\0');
    vrx::free(block);
}

}  // namespace

namespace {

// What runtime message 99 names when the environment lock or the start
// record cannot be had.
TEST(FatalSites, ProcessSubsystemSites) {
    struct Want {
        vrx::FatalSite site;
        const char *operation;
        unsigned number;
    } wants[] = {
        {vrx::FatalSite::kBeginthreadRecord, "_beginthread", 238},
        {vrx::FatalSite::kPutenvReplaceRelease, "_putenv", 245},
        {vrx::FatalSite::kPutenvRemoveRelease, "_putenv", 254},
        {vrx::FatalSite::kPutenvAppendRelease, "_putenv", 271},
        {vrx::FatalSite::kPutenvUnchangedRelease, "_putenv", 289},
        {vrx::FatalSite::kGetenvRelease, "getenv", 199},
    };
    for (const Want &w : wants) {
        const vrx::FatalSiteInfo &info = vrx::kFatalSites[static_cast<unsigned>(w.site)];
        EXPECT_STREQ(info.operation, w.operation);
        EXPECT_EQ(info.number, w.number);
    }
}

}  // namespace
