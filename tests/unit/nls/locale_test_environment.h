// Test support of the locale tests: each test runs with an environment of
// its own (the library's, as getenv sees it) and starts in the C locale.
#ifndef VRX_TESTS_NLS_LOCALE_TEST_ENVIRONMENT_H
#define VRX_TESTS_NLS_LOCALE_TEST_ENVIRONMENT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nls/setlocale_internal.h"
#include "process/environment.h"
#include "test_runtime.h"

class LocaleTest : public ::testing::Test {
protected:
    explicit LocaleTest(std::vector<std::string> environment = {}) : initial_(std::move(environment)) {}
    void SetUp() override {
        saved_environ_ = *vrx::xdata::_environ;
        set_environment(initial_);
        ASSERT_NE(vrx::setlocale(-1, "C"), nullptr);
    }
    void TearDown() override {
        vrx::setlocale(-1, "C");
        *vrx::xdata::_environ = saved_environ_;
    }
    void set_environment(std::vector<std::string> entries) {
        entries_ = std::move(entries);
        pointers_.clear();
        for (std::string &e : entries_) pointers_.push_back(e.data());
        pointers_.push_back(nullptr);
        *vrx::xdata::_environ = pointers_.data();
    }
    static std::string name(int category) {
        const char *n = vrx::setlocale(category, nullptr);
        return n != nullptr ? n : "(null)";
    }

private:
    vrx_test::RuntimeUp runtime_;
    std::vector<std::string> initial_;
    std::vector<std::string> entries_;
    std::vector<char *> pointers_;
    char **saved_environ_ = nullptr;
};

#endif
