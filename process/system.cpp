// system: a command run by the command processor, "NAME /c COMMAND".
//
// The command processor is the program COMSPEC names; when COMSPEC is not
// set it is "cmd.exe" found along PATH.  Unlike the p forms of spawn, the
// current directory is not searched first for it: a program left in
// whatever directory the caller happens to be in must not become the
// command processor of every system call.
#include "process/child_processes.h"
#include "process/environment.h"
#include "runtime/deferral.h"

namespace vrx {

int system(const char *command) {
    DeferralScope deferral;
    const char *processor = getenv("COMSPEC");
    if (processor == nullptr) processor = kDefaultCommandProcessor;
    const char *arguments[] = {processor, "/c", command, nullptr};
    // A bare name is looked up along PATH; one with a directory or a drive
    // is taken as it is.
    int result = spawn_program(kSpawnWait, processor, NameSearch::kPathOnly, arguments, nullptr);
    if (command == nullptr) return result == -1 ? 0 : 1;
    return result;
}

}  // namespace vrx
