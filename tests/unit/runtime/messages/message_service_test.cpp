// The message service: locale names, NLSPATH expansion and search, prefixes,
// cutting long messages, and the bounded wait for the environment lock.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "process/environment.h"
#include "runtime/messages/messages.h"
#include "runtime/messages/message_service.h"
#include "runtime/runtime_data.h"
#include "test_runtime.h"

#include "message_compiler.h"

namespace {

// Tests the message service from its parts up to whole lookups. A locale name is split into parts,
// the parts fill the % items of an NLSPATH element, and the resulting path names the message file
// to try. The fixture builds a small tree of such files and swaps the environment array, so a
// fetched text reveals which file answered. The last tests cover the prefix, the length limit and
// a lookup made while the environment lock is held.
TEST(MessageLocale, SplitsLanguageTerritoryAndCodeSet) {
    struct Case {
        const char *name, *language, *territory, *codeset;
    } cases[] = {
        {"de_DE.850", "de", "DE", "850"},
        {"en_US", "en", "US", ""},
        {"fr.IBM-1252", "fr", "", "IBM-1252"},
        {"ja", "ja", "", ""},
        {"", "", "", ""},
        {"pt_BR.UTF-8.x", "pt", "BR", "UTF-8.x"},
    };
    // The first dot starts the code set, so "pt_BR.UTF-8.x" keeps "UTF-8.x" whole. Without an
    // underscore the territory is empty, and a missing part gives an empty string.
    for (const Case &c : cases) {
        vrx::LocaleParts p;
        vrx::split_locale_name(c.name, &p);
        EXPECT_STREQ(p.name, c.name);
        EXPECT_STREQ(p.language, c.language) << c.name;
        EXPECT_STREQ(p.territory, c.territory) << c.name;
        EXPECT_STREQ(p.codeset, c.codeset) << c.name;
    }
}

TEST(MessageNlspath, ExpandsAnElement) {
    vrx::LocaleParts de;
    vrx::split_locale_name("de_DE.850", &de);
    // The file name "qmtrtmsg.msg" has 12 characters. 248 + 12 = 260 is one too many, while the
    // last case drops one d and gives 247 + 12 = 259, which just fits.
    const std::string long_dir(260 - 12, 'd');  // with the file name: 260
    struct Case {
        std::string element;
        const char *want;  // null: the element is skipped
    } cases[] = {
        {"", "qmtrtmsg.msg"},
        {"C:\\msg\\", "C:\\msg\\qmtrtmsg.msg"},
        {"C:\\msg", "C:\\msgqmtrtmsg.msg"},
        {"/m/%N", "/m/qmtrtmsg.msg"},
        {"/m/%L", "/m/de_DE.850"},
        {"/m/%L/%N", "/m/de_DE.850/qmtrtmsg.msg"},
        {"/m/%l/%t/%c/", "/m/de/DE/850/qmtrtmsg.msg"},
        {"/m/%%/%N", "/m/%/qmtrtmsg.msg"},
        {"/m/%x%N", "/m/qmtrtmsg.msg"},
        {"/m/%", "/m/qmtrtmsg.msg"},
        {long_dir, nullptr},  // 259 characters are allowed, 260 are not
        {long_dir.substr(1), ""},
    };
    // An element without % items gets the file name joined on as it stands, so "C:\msg" becomes
    // "C:\msgqmtrtmsg.msg". "/m/%L" gets no file name at all. An unknown item such as %x and a
    // single % at the end vanish.
    for (const Case &c : cases) {
        char path[vrx::kMessagePathMax + 1];
        bool ok = vrx::expand_nlspath_element(c.element.data(), static_cast<std::uint32_t>(c.element.size()), de,
                                              path);
        if (c.want == nullptr) {
            EXPECT_FALSE(ok) << c.element;
        } else {
            ASSERT_TRUE(ok) << c.element;
            // An empty want marks the longest accepted path, for which only the length is
            // compared.
            if (*c.want != '\0') EXPECT_STREQ(path, c.want) << c.element;
            else EXPECT_EQ(std::strlen(path), vrx::kMessagePathMax) << c.element;
        }
    }
}

using vrx_test::compile_messages;

// A private message tree and an environment array the service reads through
// _environ.
class MessageService : public ::testing::Test {
protected:
    void SetUp() override {
        vrx_test::RuntimeUp up;
        // mkdtemp writes the final name into this array, so it can't be a string literal.
        char tmpl[] = "/tmp/vrx-msgsvc-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // The numbers in the file are those passed to the service plus 5000: fetch(99) is answered
        // by 5099 and fetch(98) by 5098.
        const std::string text = "5099 custom %1 %2\n5098 %1%2\n";
        ASSERT_EQ(compile_messages(text, dir_ + "/qmtrtmsg.msg"), 0);
        // Each text holds the name of its own directory, so the result tells which path was taken.
        // "_x" is where "%L_x" leads when the locale is empty; "C_x" exists so that using "C" as a
        // locale name would show as a wrong text.
        for (const char *sub : {"de_DE.850", "de/DE/850", "_x", "C_x"}) {
            std::string d = dir_ + "/" + sub;
            ASSERT_EQ(system(("mkdir -p '" + d + "'").c_str()), 0);
            ASSERT_EQ(compile_messages(std::string("5099 ") + sub + " %1 %2\n", d + "/qmtrtmsg.msg"), 0);
        }
        saved_ = *vrx::xdata::_environ;
    }
    void TearDown() override {
        *vrx::xdata::_environ = saved_;
        system(("rm -rf '" + dir_ + "'").c_str());
    }
    // The array holds bare pointers into strings_, so the strings are put in place first and stay
    // in the fixture as long as the array is in use. The null entry ends the list.
    void set_env(std::vector<std::string> entries) {
        strings_ = std::move(entries);
        array_.clear();
        for (std::string &s : strings_) array_.push_back(s.data());
        array_.push_back(nullptr);
        *vrx::xdata::_environ = array_.data();
    }
    // Fetches message n with the fixed insertions "f" and "1". The eight bytes past the size the
    // service may use are filled with '#' and must still be '#' afterwards, which catches a write
    // beyond the buffer.
    std::string fetch(int n, const char *prefix = nullptr, std::uint32_t *length = nullptr) {
        const char *inserts[2] = {"f", "1"};
        char buffer[vrx::kMessageBufferSize + 8];
        std::memset(buffer, '#', sizeof buffer);
        std::uint32_t got = vrx::message_service(n, buffer, prefix, inserts, 2);
        for (std::size_t i = vrx::kMessageBufferSize; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#');
        if (length != nullptr) *length = got;
        return buffer;
    }
    std::string dir_;
    char **saved_ = nullptr;
    std::vector<std::string> strings_;
    std::vector<char *> array_;
};

// Elements are separated by semicolons and tried from left to right; one whose file does not exist
// or whose path is too long is passed over. When none gives a file, the library's own text for
// message 99 is expected. The lower-case "nlspath" case shows that the variable is found whatever
// its case.
TEST_F(MessageService, SearchesNlspathThenTheBareName) {
    const std::string library = "VRX0099E Internal library error in function f at line 1.";
    const std::string too_long(300, 'x');
    struct Case {
        std::vector<std::string> env;
        std::string want;
    } cases[] = {
        {{}, library},
        {{"NLSPATH=" + dir_ + "/%N"}, "custom f 1"},
        {{"NLSPATH=" + dir_ + "/"}, "custom f 1"},
        {{"nlspath=" + dir_ + "/"}, "custom f 1"},
        {{"NLSPATH=" + dir_}, library},  // "<dir>qmtrtmsg.msg" is not there
        {{"NLSPATH=" + dir_ + "/%L/%N", "LANG=de_DE.850"}, "de_DE.850 f 1"},
        {{"NLSPATH=" + dir_ + "/%l/%t/%c/%N", "LANG=de_DE.850"}, "de/DE/850 f 1"},
        {{"NLSPATH=" + dir_ + "/%L_x/%N", "LANG=C"}, "_x f 1"},  // C counts as unset
        {{"NLSPATH=" + dir_ + "/%L_x/%N"}, "_x f 1"},
        {{"NLSPATH=/nowhere/%N;" + dir_ + "/%N"}, "custom f 1"},
        {{"NLSPATH=/" + too_long + "/%N;" + dir_ + "/%N"}, "custom f 1"},
        {{"NLSPATH=/nowhere/%N;/nowhere/else/"}, library},
    };
    for (const Case &c : cases) {
        set_env(c.env);
        std::uint32_t length = 0;
        EXPECT_EQ(fetch(99, nullptr, &length), c.want) << (c.env.empty() ? "" : c.env[0]);
        EXPECT_EQ(length, c.want.size());
    }
}

TEST_F(MessageService, PrefixGoesFirstAndIsNotCounted) {
    set_env({});
    std::uint32_t length = 0;
    EXPECT_EQ(fetch(23, "open", &length), "open: No such file or path.");
    EXPECT_EQ(length, std::strlen("No such file or path."));
    std::string long_prefix(200, 'p');
    // The prefix is cut to 94 characters, and the ": " and the message follow in full. An empty
    // prefix, as in the next call, adds no ": " either.
    EXPECT_EQ(fetch(23, long_prefix.c_str(), &length), std::string(94, 'p') + ": No such file or path.");
    EXPECT_EQ(fetch(23, "", &length), "No such file or path.");
    // A number without a message gives an empty text after the prefix.
    EXPECT_EQ(fetch(98, "x", &length), "x: ");
    EXPECT_EQ(length, 0u);
}

// Message 98 is "%1%2" in the private file, so the insertions make 400 characters. The limit of
// 255 keeps the 200 a's and 55 b's. The prefix is not part of that limit: the buffer ends up with
// 94 + 2 + 255 = 351 characters and the final null.
TEST_F(MessageService, CutsAMessageLongerThan255Characters) {
    set_env({"NLSPATH=" + dir_ + "/%N"});
    const std::string a(200, 'a'), b(200, 'b');
    const char *inserts[2] = {a.c_str(), b.c_str()};
    char buffer[vrx::kMessageBufferSize];
    std::string prefix(94, 'p');
    std::uint32_t got = vrx::message_service(98, buffer, prefix.c_str(), inserts, 2);
    EXPECT_EQ(got, 255u);
    EXPECT_EQ(std::string(buffer), prefix + ": " + a + b.substr(0, 55));
}

TEST_F(MessageService, DoesNotWaitLongForAHeldEnvironmentLock) {
    // The reporting thread may hold the environment lock itself (a fault
    // inside getenv): the service then reads the start-up environment.
    set_env({"NLSPATH=" + dir_ + "/%N"});
    // Taken by the same thread that calls the service, so nobody can release it during the fetch;
    // a wait without a limit would hang here.
    ASSERT_EQ(vrx::_SemRequest(&vrx::runtime_globals.environment_lock, -1), vrx::kSemOk);
    auto start = std::chrono::steady_clock::now();
    std::string text = fetch(99);
    auto waited = std::chrono::steady_clock::now() - start;
    vrx::_SemRelease(&vrx::runtime_globals.environment_lock);
    EXPECT_LT(waited, std::chrono::seconds(2));
    // The lower bound proves that the service did wait for the lock before giving up; 10 ms are
    // allowed for timer rounding.
    EXPECT_GE(waited, std::chrono::milliseconds(vrx::kMessageEnvWaitMs - 10));
    // The test process started without NLSPATH, so the library's file answers.
    EXPECT_EQ(text, "VRX0099E Internal library error in function f at line 1.");
    // With the lock free again the program's environment counts.
    EXPECT_EQ(fetch(99), "custom f 1");
}

}  // namespace
