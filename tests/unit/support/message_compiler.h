// Runs the project's message compiler from tests: both the platform's
// retrieval tests and the library's message service tests build their
// message files with it.
#ifndef VRX_TEST_MESSAGE_COMPILER_H
#define VRX_TEST_MESSAGE_COMPILER_H

#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <string>

namespace vrx_test {

// Compiles `source` into `output`; returns the compiler's exit status.
inline int compile_messages(const std::string &source, const std::string &output) {
    std::string src = output + ".txt";
    std::ofstream(src) << source;
    std::string cmd = "python3 " VRX_TEST_SOURCE_DIR "/tools/msgc.py '" + src + "' '" + output + "' 2>/dev/null";
    int status = system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vrx_test

#endif
