// Test support: a fresh temporary directory per fixture, and host-side
// helpers to write and read whole files in it.
#ifndef VRX_TESTS_TEMP_DIR_H
#define VRX_TESTS_TEMP_DIR_H

#include <string>

namespace vrx_test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    // The full name of a file in the directory.
    std::string path(const std::string &name) const;
    void write(const std::string &name, const std::string &bytes) const;
    std::string read(const std::string &name) const;
    bool exists(const std::string &name) const;

private:
    std::string dir_;
};

}  // namespace vrx_test

#endif
