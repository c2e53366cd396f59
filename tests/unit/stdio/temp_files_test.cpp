// Temporary names and files: the name forms, TMP, the counter, _tempnam's
// prefixes, tmpfile's exclusive creation, _rmtmp, and unique names under
// eight threads.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "heap/heap.h"
#include "heap/heap_internal.h"
#include "process/environment.h"
#include "runtime/runtime_lock.h"
#include "stdio/temp_names.h"
#include "stdio_test_support.h"

namespace {

using vrx_test::error_number;

// The system's name of a host path (C: is the host's root).
std::string system_name(const std::string &host) {
    std::string out = "C:";
    for (char c : host) out += c == '/' ? '\\' : c;
    return out;
}

std::string process_digits() {
    char d[4] = {};
    vrx::temp_process_digits(d);
    return d;
}

// The library's environment replaced by one entry (or none) for a test.
class Environment {
public:
    explicit Environment(const std::string &entry) : text_(entry.begin(), entry.end()) {
        text_.push_back('\0');
        entries_[0] = entry.empty() ? nullptr : text_.data();
        saved_ = *vrx::xdata::_environ;
        *vrx::xdata::_environ = entries_;
    }
    ~Environment() { *vrx::xdata::_environ = saved_; }

private:
    std::vector<char> text_;
    char *entries_[2] = {nullptr, nullptr};
    char **saved_;
};

class TempFiles : public vrx_test::StreamTest {
protected:
    std::string counter_name(std::uint32_t value, const char *ext) {
        char digits[6];
        std::snprintf(digits, sizeof digits, "%05u", value % 100000);
        return process_digits() + digits + ext;
    }
};

TEST_F(TempFiles, TmpnamWithoutTmpIsInTheCurrentDirectory) {
    Environment env("");
    char a[vrx::kTempNameSize], b[vrx::kTempNameSize];
    ASSERT_EQ(vrx::tmpnam(a), a);
    ASSERT_EQ(vrx::tmpnam(b), b);
    std::string name = a;
    ASSERT_EQ(name.size(), 2u + 3 + 5 + 4);
    EXPECT_EQ(name.substr(0, 2), ".\\");
    EXPECT_EQ(name.substr(2, 3), process_digits());
    EXPECT_EQ(name.find_first_not_of("0123456789", 5), 10u);
    EXPECT_EQ(name.substr(10), ".CTN");
    EXPECT_NE(name, std::string(b));
    // The per-thread buffer without one of the caller's.
    char *own = vrx::tmpnam(nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(vrx::tmpnam(nullptr), own);
}

TEST_F(TempFiles, TmpWithBlanksAndSemicolon) {
    std::string dir = system_name(dir_.path(""));
    dir.pop_back();  // no trailing separator: one is added
    Environment env("TMP=  " + dir + " ; ");
    char name[vrx::kTempNameSize];
    ASSERT_EQ(vrx::tmpnam(name), name);
    EXPECT_EQ(std::string(name).substr(0, dir.size() + 1), dir + "\\");
    EXPECT_EQ(std::string(name).size(), dir.size() + 1 + 12);
}

TEST_F(TempFiles, TmpThatIsNoDirectoryIsNotUsed) {
    dir_.write("plain", "x");
    for (std::string tmp : {system_name(dir_.path("plain")), system_name(dir_.path("missing")), std::string("   ;")}) {
        Environment env("TMP=" + tmp);
        char name[vrx::kTempNameSize];
        ASSERT_EQ(vrx::tmpnam(name), name);
        EXPECT_EQ(std::string(name).substr(0, 2), ".\\") << tmp;
    }
}

// A directory whose name, added separator, twelve name characters and zero
// just fit is used; one character more and the name would overrun a buffer
// of L_tmpnam bytes, so the current directory is used instead.
TEST_F(TempFiles, TmpLengthCountsTheSeparator) {
    std::string base = system_name(dir_.path(""));  // ends with a separator
    for (std::size_t length : {246u, 247u}) {
        std::string leaf(length - base.size(), 'd');
        ASSERT_EQ(mkdir(dir_.path(leaf).c_str(), 0777), 0);
        std::string tmp = base + leaf;
        ASSERT_EQ(tmp.size(), length);
        Environment env("TMP=" + tmp);
        struct {
            char name[vrx::kTempNameSize];
            char guard[16];
        } out;
        memset(&out, 'G', sizeof out);
        ASSERT_EQ(vrx::tmpnam(out.name), out.name);
        if (length == 246) {
            EXPECT_EQ(strlen(out.name), 259u);
            EXPECT_EQ(std::string(out.name).substr(0, tmp.size()), tmp);
        } else {
            EXPECT_EQ(std::string(out.name).substr(0, 2), ".\\");
        }
        EXPECT_EQ(std::string(out.guard, 16), std::string(16, 'G'));
    }
}

TEST_F(TempFiles, ExistingNamesAreSkipped) {
    std::string dir = system_name(dir_.path(""));
    Environment env("TMP=" + dir);
    std::uint32_t next = 500;
    vrx::runtime_globals.temp_name_counter = next;
    dir_.write(counter_name(next, ".CTN"), "taken");
    dir_.write(counter_name(next + 1, ".CTN"), "taken");
    char name[vrx::kTempNameSize];
    ASSERT_EQ(vrx::tmpnam(name), name);
    EXPECT_EQ(std::string(name), dir + counter_name(next + 2, ".CTN"));
    EXPECT_EQ(vrx::runtime_globals.temp_name_counter, next + 3);
    // From 99,999 the counter goes on at 0.
    vrx::runtime_globals.temp_name_counter = 99999;
    dir_.write(counter_name(0, ".CTN"), "taken");
    ASSERT_EQ(vrx::tmpnam(name), name);
    EXPECT_EQ(std::string(name), dir + counter_name(99999, ".CTN"));
    ASSERT_EQ(vrx::tmpnam(name), name);
    EXPECT_EQ(std::string(name), dir + counter_name(1, ".CTN"));
}

TEST_F(TempFiles, TempnamPrefixesAndDirectories) {
    Environment env("");
    std::string dir = system_name(dir_.path(""));
    dir.pop_back();
    char *short_name = vrx::_tempnam(dir.c_str(), "abc");
    ASSERT_NE(short_name, nullptr);
    std::string s = short_name;
    ASSERT_EQ(s.size(), dir.size() + 1 + 8 + 4);
    EXPECT_EQ(s.substr(0, dir.size() + 4), dir + "\\abc");
    EXPECT_EQ(s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", dir.size() + 4), dir.size() + 9);
    EXPECT_EQ(s.substr(s.size() - 4), ".C2T");
    EXPECT_GE(vrx::_msize(short_name), s.size() + 1);
    vrx::free(short_name);

    char *long_name = vrx::_tempnam(dir.c_str(), "longprefix");
    ASSERT_NE(long_name, nullptr);
    EXPECT_EQ(std::string(long_name), dir + "\\longprefix.C2T");
    vrx::free(long_name);
    // Taken: tried once only.
    dir_.write("longprefix.C2T", "x");
    EXPECT_EQ(vrx::_tempnam(dir.c_str(), "longprefix"), nullptr);

    // A directory that does not exist gives way to the current drive's root.
    char *rooted = vrx::_tempnam(system_name(dir_.path("missing")).c_str(), nullptr);
    ASSERT_NE(rooted, nullptr);
    EXPECT_EQ(rooted[0], '\\');
    EXPECT_EQ(strlen(rooted), 1u + 8 + 4);
    vrx::free(rooted);
}

TEST_F(TempFiles, TempnamPrefersTmp) {
    std::string tmp = system_name(dir_.path(""));  // ends with a separator: none is added
    Environment env("TMP=" + tmp);
    char *name = vrx::_tempnam("\\", "x");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name).substr(0, tmp.size() + 1), tmp + "x");
    EXPECT_EQ(strlen(name), tmp.size() + 12);
    vrx::free(name);
}

TEST_F(TempFiles, TmpfileIsABinaryUpdateStreamRemovedAtClose) {
    std::string dir = system_name(dir_.path(""));
    Environment env("TMP=" + dir);
    vrx::FILE *f = vrx::tmpfile();
    ASSERT_NE(f, nullptr);
    std::string name = f->_file_name;
    EXPECT_EQ(name.substr(0, dir.size() + 3), dir + process_digits());
    EXPECT_EQ(name.substr(name.size() - 4), ".CTF");
    std::string host = dir_.path(name.substr(dir.size()));
    EXPECT_EQ(access(host.c_str(), F_OK), 0);
    ASSERT_EQ(vrx::fputs("line\nnext\n", f), 0);
    vrx::rewind(f);
    EXPECT_EQ(vrx_test::StreamTest::drain(f), "line\nnext\n");  // binary: no translation
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_NE(access(host.c_str(), F_OK), 0);
}

// A link planted where the next name would be (pointing at a file that does
// not exist yet) is neither followed nor used: tmpfile takes the next name,
// and the link's target is never made.
TEST_F(TempFiles, TmpfileDoesNotFollowAPlantedLink) {
    std::string dir = system_name(dir_.path(""));
    Environment env("TMP=" + dir);
    std::uint32_t next = vrx::runtime_globals.temp_name_counter;
    std::string target = dir_.path("victim");
    ASSERT_EQ(symlink(target.c_str(), dir_.path(counter_name(next, ".CTF")).c_str()), 0);
    // The name check cannot see the dangling link; only the creation can.
    vrx::FILE *f = vrx::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::string(f->_file_name), dir + counter_name(next + 1, ".CTF"));
    ASSERT_EQ(vrx::fputs("secret", f), 0);
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_FALSE(dir_.exists("victim"));
}

TEST_F(TempFiles, RmtmpClosesTheTemporaryStreams) {
    std::string dir = system_name(dir_.path(""));
    Environment env("TMP=" + dir);
    vrx::FILE *a = vrx::tmpfile();
    vrx::FILE *b = vrx::tmpfile();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::string ordinary_name = dir + "kept";
    vrx::FILE *kept = vrx::fopen(ordinary_name.c_str(), "w");
    ASSERT_NE(kept, nullptr);
    std::string host_a = dir_.path(std::string(a->_file_name).substr(dir.size()));
    std::string host_b = dir_.path(std::string(b->_file_name).substr(dir.size()));
    EXPECT_EQ(vrx::_rmtmp(), 2);
    EXPECT_NE(access(host_a.c_str(), F_OK), 0);
    EXPECT_NE(access(host_b.c_str(), F_OK), 0);
    EXPECT_EQ(vrx::_rmtmp(), 0);
    EXPECT_EQ(vrx::fclose(kept), 0);
    EXPECT_TRUE(dir_.exists("kept"));
}

bool directory_is_empty(const std::string &host_dir) {
    DIR *d = opendir(host_dir.c_str());
    if (d == nullptr) return false;
    bool empty = true;
    for (dirent *e; (e = readdir(d)) != nullptr;)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") empty = false;
    closedir(d);
    return empty;
}

TEST_F(TempFiles, TempmemGivesAMemoryStreamDiscardedAtClose) {
    std::string dir = system_name(dir_.path(""));
    Environment env("TMP=" + dir);
    vrx::runtime_globals.flags |= vrx::kFlagTempMem;
    vrx::FILE *f = vrx::tmpfile();
    vrx::FILE *g = vrx::tmpfile();
    vrx::runtime_globals.flags &= ~vrx::kFlagTempMem;
    ASSERT_NE(f, nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(f->_kind, vrx::kKindMemory);
    std::string name = f->_file_name;
    EXPECT_NE(name, std::string(g->_file_name));  // each its own file
    EXPECT_EQ(name.substr(name.size() - 4), ".CTF");
    // Binary update: what is written reads back, line feeds unchanged.
    EXPECT_EQ(vrx::fwrite("one\ntwo\n", 1, 8, f), 8u);
    vrx::rewind(f);
    char back[9] = {};
    EXPECT_EQ(vrx::fread(back, 1, 8, f), 8u);
    EXPECT_STREQ(back, "one\ntwo\n");
    // Nothing reaches the disk, and closing discards the memory file.
    EXPECT_TRUE(directory_is_empty(dir_.path("")));
    EXPECT_EQ(vrx::fclose(f), 0);
    EXPECT_EQ(vrx::fopen(name.c_str(), "r,type=memory"), nullptr);
    EXPECT_EQ(vrx::fclose(g), 0);
}

// Eight threads take names and make files at once: no name is given twice.
TEST_F(TempFiles, NamesAreUniqueUnderEightThreads) {
    std::string dir = system_name(dir_.path(""));
    Environment env("TMP=" + dir);
    vrx::sem_set_one_thread_mode(false);
    constexpr int kThreads = 8;
    constexpr int kNames = 150;
    constexpr int kFiles = 20;
    std::vector<std::vector<std::string>> names(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<vrx::FILE *> files;
            for (int i = 0; i < kNames; ++i) {
                char buffer[vrx::kTempNameSize];
                if (vrx::tmpnam(buffer) != nullptr) names[t].push_back(buffer);
                if (i % 8 == 0) {
                    char *made = vrx::_tempnam(dir.c_str(), "th");
                    if (made != nullptr) {
                        names[t].push_back(made);
                        vrx::free(made);
                    }
                }
            }
            for (int i = 0; i < kFiles; ++i) {
                vrx::FILE *f = vrx::tmpfile();
                if (f == nullptr) continue;
                names[t].push_back(f->_file_name);
                files.push_back(f);
            }
            for (vrx::FILE *f : files) vrx::fclose(f);
        });
    }
    for (auto &th : threads) th.join();
    std::set<std::string> all;
    std::size_t count = 0;
    for (auto &list : names) {
        count += list.size();
        all.insert(list.begin(), list.end());
    }
    EXPECT_EQ(count, static_cast<std::size_t>(kThreads) * (kNames + (kNames + 7) / 8 + kFiles));
    EXPECT_EQ(all.size(), count);
}

}  // namespace
