// Helpers of the platform layer's tests: a scratch directory and its names in
// both forms, and running a piece of a test in a child process.
#ifndef VRX_TESTS_UNIT_PLATFORM_TEST_UTIL_H
#define VRX_TESTS_UNIT_PLATFORM_TEST_UTIL_H

#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <vrxplat/vrxplat.h>

namespace plat_test {

// The system name of a host path under C: (the host root): "C:\tmp\x".
inline std::string sys_name(const std::string &host) {
    std::string s = "C:";
    for (char c : host) s += c == '/' ? '\\' : c;
    return s;
}

class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vrxplat-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        host_ = tmpl;
        sys_ = sys_name(host_);
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + host_ + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    // Host and system names of an entry of the directory.
    std::string host(const std::string &leaf) const { return host_ + "/" + leaf; }
    std::string sys(const std::string &leaf) const {
        std::string s = sys_ + "\\";
        for (char c : leaf) s += c == '/' ? '\\' : c;
        return s;
    }
    void make_file(const std::string &leaf, const std::string &content = "") const {
        FILE *f = fopen(host(leaf).c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs(content.c_str(), f);
        fclose(f);
    }
    std::string host_, sys_;
};

// Runs body in a forked child and returns its wait status.
template <class Body>
int in_child(Body body) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Runs this test binary again with the one test FILTER names and extra
// environment settings; true when exactly that test ran and passed.
inline bool run_self(const std::string &filter, const std::string &env_setting) {
    std::string cmd = "env " + env_setting + " VRXPLAT_TEST_CHILD=1 /proc/" + std::to_string(getpid()) +
                      "/exe --gtest_also_run_disabled_tests --gtest_filter='" + filter + "' 2>&1 | grep -q 'PASSED  \\] 1 test\\.'";
    return system(cmd.c_str()) == 0;
}

// Tests that only make sense in a process run_self started (their names
// begin with DISABLED_ so that ordinary runs leave them out).
#define PLAT_CHILD_ONLY()                                                          \
    do {                                                                           \
        if (getenv("VRXPLAT_TEST_CHILD") == nullptr) GTEST_SKIP() << "run by its parent test"; \
    } while (0)

}  // namespace plat_test

#endif
