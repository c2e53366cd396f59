// _is_fd_open is a C++ function: a C++ program reaches it under the encoded
// name the library exports.
#include <io.h>

int main() { return _is_fd_open(1) == 1 && _is_fd_open(99) == 0 && _is_fd_open(-1) == 0 ? 0 : 1; }
