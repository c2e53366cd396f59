/*
 * Creates a uniquely named directory, resolves each file name against it through path(), and
 * removes it with its contents on destruction.
 */
#include "temp_dir.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vrx_test {

TempDir::TempDir() {
    char pattern[] = "/tmp/vrx-test-XXXXXX";
    const char *made = mkdtemp(pattern);
    dir_ = made != nullptr ? made : "/tmp";
}

TempDir::~TempDir() {
    std::error_code ignored;
    // /tmp stands for a failed mkdtemp and must survive; the error_code overload reports failures
    // instead of throwing.
    if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ignored);
}

std::string TempDir::path(const std::string &name) const { return dir_ + "/" + name; }

void TempDir::write(const std::string &name, const std::string &bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempDir::read(const std::string &name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    // A file that cannot be opened gives an empty string, so exists() is needed to tell it from an
    // empty file.
    s << in.rdbuf();
    return s.str();
}

bool TempDir::exists(const std::string &name) const {
    struct stat st;
    return stat(path(name).c_str(), &st) == 0;
}

}  // namespace vrx_test
