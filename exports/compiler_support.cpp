// Block copies and fills that the compiler emits inside the shared library
// (memcpy, memmove, memset, memcmp) bind to the library's own exported
// functions in string/; nothing else is needed here.
