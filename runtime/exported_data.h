// Exported data items: the one way the library defines and reaches them.
//
// A program that references an exported data item may hold its own copy of
// it (a copy relocation, for programs that are not position independent);
// the dynamic loader then makes every reference in the process use that
// copy.  The library must therefore reach each item through its exported
// symbol, never through a private name: the library's code reads and writes
// an item through the constant pointer vrx::xdata::NAME, which the loader
// binds to the process's one object.
//
// An item is owned by its subsystem.  The subsystem's internal header
// declares the pointer:
//
//     VRX_DECLARE_EXPORTED_DATA(char **, _environ);
//
// and the subsystem's file exported_data.cpp (in the subsystem's folder,
// holding nothing but its exported items) defines the item with its initial
// value, at global scope:
//
//     VRX_EXPORTED_DATA(char **, _environ) = nullptr;
//
// The build compiles every exported_data.cpp twice: into the shared library
// (VRX_SHARED_BUILD set), where the item carries its plain name, the name
// programs bind to; and for the unit tests, where it is the private object
// vrx::xdata_object::NAME, so that nothing clashes with the host C library
// that the tests also use (stdin, _environ).  The initial value is looked up
// from namespace vrx::xdata_object in both builds, so it may name the
// library's vrx:: entities unqualified.  A type that contains a comma (a
// function pointer type) is given an alias first.
#ifndef VRX_RUNTIME_EXPORTED_DATA_H
#define VRX_RUNTIME_EXPORTED_DATA_H

#include <type_traits>

// The pointer through which the library's code reaches the item NAME.
#define VRX_DECLARE_EXPORTED_DATA(type, name)                          \
    namespace vrx::xdata {                                             \
    extern std::add_pointer_t<std::type_identity_t<type>> const name; \
    }                                                                  \
    static_assert(true, "")

// Set by the build for the exported_data.cpp files only: an item defined in
// any other file would be built once, under its private name, and the shared
// library could not export it.
#ifndef VRX_EXPORTED_DATA_FILE
#define VRX_EXPORTED_DATA_FILE 0
#endif

#ifdef VRX_SHARED_BUILD
#define VRX_EXPORTED_DATA_LINKAGE extern "C"
#else
#define VRX_EXPORTED_DATA_LINKAGE extern
#endif

// Defines the item NAME (the initial value follows the macro) and its
// pointer vrx::xdata::NAME.  Used only in a subsystem's exported_data.cpp.
#define VRX_EXPORTED_DATA(type, name)                                             \
    static_assert(VRX_EXPORTED_DATA_FILE, "exported data is defined in a subsystem's exported_data.cpp"); \
    namespace vrx::xdata_object {                                                 \
    VRX_EXPORTED_DATA_LINKAGE std::type_identity_t<type> name;                    \
    }                                                                             \
    namespace vrx::xdata {                                                        \
    extern std::add_pointer_t<std::type_identity_t<type>> const name;             \
    std::add_pointer_t<std::type_identity_t<type>> const name = &::vrx::xdata_object::name; \
    }                                                                             \
    std::type_identity_t<type> vrx::xdata_object::name

#endif
