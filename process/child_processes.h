// Child processes: program name resolution, the argument and environment
// blocks the system takes, the one program start that every spawn, exec and
// system goes through, and waiting for children.
#ifndef VRX_PROCESS_CHILD_PROCESSES_H
#define VRX_PROCESS_CHILD_PROCESSES_H

#include <cstdint>

namespace vrx {

// errno values of this subsystem.
inline constexpr int kErrnoNoMemory = 13;
inline constexpr int kErrnoNoSuchFile = 23;
inline constexpr int kErrnoAccessDenied = 24;
inline constexpr int kErrnoNoChild = 34;
inline constexpr int kErrnoChildAbnormal = 35;
inline constexpr int kErrnoInvalid = 36;
inline constexpr int kErrnoNotAProgram = 37;
inline constexpr int kErrnoNoProcessSlot = 38;
inline constexpr int kErrnoModuleNotFound = 47;

// Modes of the spawn functions.
inline constexpr int kSpawnWait = 0;
inline constexpr int kSpawnNoWait = 1;
inline constexpr int kSpawnOverlay = 2;

// The result of mode 0 when the child ended abnormally.
inline constexpr int kAbnormalEndResult = 99;

// The longest program name taken (259 characters), the longest that still
// gets ".EXE" (256), and the size of the buffer a search fills.
inline constexpr std::uint32_t kProgramNameMax = 259;
inline constexpr std::uint32_t kNameNeedingExtensionMax = 256;
inline constexpr std::uint32_t kSearchBufferSize = 260;

// How a program name is looked up.
enum class NameSearch {
    kNone,              // the name as it is (it must exist)
    kCurrentThenPath,   // the current directory, then PATH
    kPathOnly,          // PATH alone (the command processor)
};

// The program a spawn starts: ".EXE" appended to a last component without a
// dot (a final dot stands for no extension), then looked up.  On success
// *name is a malloc'ed full name; otherwise errno is set and the result is
// false.
bool resolve_program_name(const char *path, NameSearch search, char **name);

// The system's argument block from a null-ended argument array (arguments
// may be null: the block is then the program name alone).  Arguments that
// the child's parser would split or change (blanks, tabs, quotes, empty
// ones) are quoted so that the child gets back exactly what was passed.
// malloc'ed; null (errno 13) when memory runs out.
char *build_argument_block(const char *const *arguments, const char *program);

// Writes one argument, quoted when needed, at `out` (null: only counts);
// the number of characters.
std::uint32_t quote_argument(const char *argument, char *out);

// The system's environment block from a null-ended array of entries, or,
// for a null array, from the process's environment array under the
// environment lock.  Sized from the entries' own lengths.  malloc'ed; null
// with errno set on failure.
char *build_environment_block(const char *const *environment);

// Starts the program (the one step every spawn and exec takes).  Frees
// NAME and ARGUMENTS on every path that returns.
int _execpgm(int mode, char *name, char *arguments, const char *const *environment);

// The spawn and exec functions' common path: mode check (spawn only),
// resolution, argument block, program start.
int spawn_program(int mode, const char *path, NameSearch search, const char *const *arguments,
                  const char *const *environment);

int _spawnv(int mode, const char *path, char *const *arguments);
int _spawnve(int mode, const char *path, char *const *arguments, char *const *environment);
int _spawnvp(int mode, const char *path, char *const *arguments);
int _spawnvpe(int mode, const char *path, char *const *arguments, char *const *environment);
int _spawnl(int mode, const char *path, const char *argument0, ...);
int _spawnle(int mode, const char *path, const char *argument0, ...);
int _spawnlp(int mode, const char *path, const char *argument0, ...);
int _spawnlpe(int mode, const char *path, const char *argument0, ...);

int _execv(const char *path, char *const *arguments);
int _execve(const char *path, char *const *arguments, char *const *environment);
int _execvp(const char *path, char *const *arguments);
int _execvpe(const char *path, char *const *arguments, char *const *environment);
int _execl(const char *path, const char *argument0, ...);
int _execle(const char *path, const char *argument0, ...);
int _execlp(const char *path, const char *argument0, ...);
int _execlpe(const char *path, const char *argument0, ...);

int system(const char *command);
// The command processor's name when COMSPEC is not set.
inline constexpr const char kDefaultCommandProcessor[] = "cmd.exe";

int _wait(int *status);
int _cwait(int *status, int pid, int action);
int _getpid();
int _loadmod(const char *name, unsigned long *module);
int _freemod(unsigned long module);

}  // namespace vrx

#endif
