# The library proper.  Its code is compiled once into an object library,
# vrx_core, whose symbols all live in namespace vrx.  Two things are built
# from those objects:
#   - libvrx32rtl.so, which exports the plain names of the exports manifest
#     (aliases generated from the objects' symbol table) under the version
#     VRX32RTL_1, and nothing else;
#   - the unit tests, which link the namespaced objects directly beside the
#     host C library and GoogleTest.

set(VRX_SUBSYSTEM_DIRS runtime heap io stdio format nls time process math string cxx iostream)
set(VRX_CORE_SOURCES)
foreach(dir ${VRX_SUBSYSTEM_DIRS})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.S)
  list(APPEND VRX_CORE_SOURCES ${_src})
endforeach()
# The math library computes on the x87 unit in extended precision, whatever
# the compiler's default for floating point.
file(GLOB _math_src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/math/*.cpp)
set_source_files_properties(${_math_src} PROPERTIES COMPILE_OPTIONS "-mfpmath=387")
# Each subsystem's exported data items live in its exported_data.cpp, which
# is built twice (below) and not into vrx_core.
set(VRX_DATA_SOURCES ${VRX_CORE_SOURCES})
list(FILTER VRX_DATA_SOURCES INCLUDE REGEX "/exported_data\\.cpp$")
list(FILTER VRX_CORE_SOURCES EXCLUDE REGEX "/exported_data\\.cpp$")

# Flags of the library's own code: no host C or C++ library, no C++ run-time
# features that need one (exceptions, RTTI, guarded statics, stack protector),
# no loops turned into calls the library does not have, and the 16-byte long
# double of the library's argument lists.  Each function gets a section of
# its own, so that the link can place the start-up group together
# (cmake/startup_order.ld).
set(VRX_CORE_FLAGS
  -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-stack-protector
  -fno-tree-loop-distribute-patterns -fno-asynchronous-unwind-tables -fno-unwind-tables
  -m128bit-long-double -fvisibility=default -Wall -Wextra -Wno-unused-parameter -Werror
  -ffunction-sections)

add_library(vrx_core OBJECT ${VRX_CORE_SOURCES})
target_include_directories(vrx_core PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform/include)
target_compile_options(vrx_core PRIVATE ${VRX_CORE_FLAGS})
target_compile_definitions(vrx_core PUBLIC VRX_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/vrx32rtl"
                                           VRX_BUILD_DATA_DIR="${PROJECT_BINARY_DIR}/share")
if(VRX_SANITIZE)
  target_compile_options(vrx_core PRIVATE ${VRX_SANITIZE_FLAGS})
endif()

# The exported data items (runtime/exported_data.h).  In the shared library
# they carry their plain names (one object for the program and the library,
# see docs/architecture.md); for the unit tests the same files are compiled
# with private names so that nothing clashes with the host C library.
add_library(vrx_test_data OBJECT ${VRX_DATA_SOURCES})
target_include_directories(vrx_test_data PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform/include)
target_compile_options(vrx_test_data PRIVATE ${VRX_CORE_FLAGS})
set_source_files_properties(${VRX_DATA_SOURCES} PROPERTIES COMPILE_DEFINITIONS VRX_EXPORTED_DATA_FILE=1)
if(VRX_SANITIZE)
  target_compile_options(vrx_test_data PRIVATE ${VRX_SANITIZE_FLAGS})
endif()

if(NOT VRX_SANITIZE)
  file(GLOB VRX_SHARED_ONLY_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/exports/*.cpp)
  add_library(vrx_shared_only OBJECT ${VRX_SHARED_ONLY_SOURCES} ${VRX_DATA_SOURCES})
  target_include_directories(vrx_shared_only PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform/include)
  target_compile_options(vrx_shared_only PRIVATE ${VRX_CORE_FLAGS})
  target_compile_definitions(vrx_shared_only PRIVATE VRX_SHARED_BUILD=1)

  set(VRX_EXPORT_SCRIPT ${PROJECT_BINARY_DIR}/exports/vrx32rtl-aliases.ld)
  set(VRX_VERSION_SCRIPT ${PROJECT_BINARY_DIR}/exports/vrx32rtl.map)
  # The name index: each exported name and the source file that defines it.
  set(VRX_EXPORT_INDEX ${PROJECT_BINARY_DIR}/exports/export_index.txt)
  set(VRX_MANIFEST ${PROJECT_SOURCE_DIR}/exports/manifest.txt CACHE FILEPATH "the exports manifest")
  add_custom_command(
    OUTPUT ${VRX_EXPORT_SCRIPT} ${VRX_VERSION_SCRIPT} ${VRX_EXPORT_INDEX}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/gen_exports.py
            --manifest ${VRX_MANIFEST} --aliases ${VRX_EXPORT_SCRIPT} --version-script ${VRX_VERSION_SCRIPT}
            --index ${VRX_EXPORT_INDEX}
            $<TARGET_OBJECTS:vrx_core> $<TARGET_OBJECTS:vrx_shared_only>
    DEPENDS ${VRX_MANIFEST} ${PROJECT_SOURCE_DIR}/tools/gen_exports.py
            $<TARGET_OBJECTS:vrx_core> $<TARGET_OBJECTS:vrx_shared_only>
    COMMAND_EXPAND_LISTS
    COMMENT "Generating the export aliases and version script")
  add_custom_target(vrx32rtl_exports DEPENDS ${VRX_EXPORT_SCRIPT} ${VRX_VERSION_SCRIPT} ${VRX_EXPORT_INDEX})

  add_library(vrx32rtl SHARED $<TARGET_OBJECTS:vrx_core> $<TARGET_OBJECTS:vrx_shared_only>)
  add_dependencies(vrx32rtl vrx32rtl_exports)
  # The functions every program runs at its start and end are linked next to
  # each other ahead of the rest of the code (tools/startup_order.py), so
  # that they make few of the library's pages resident.
  set(VRX_STARTUP_ORDER ${PROJECT_SOURCE_DIR}/cmake/startup_order.ld)
  set_target_properties(vrx32rtl PROPERTIES
    OUTPUT_NAME vrx32rtl
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib
    LINK_DEPENDS "${VRX_EXPORT_SCRIPT};${VRX_VERSION_SCRIPT};${VRX_STARTUP_ORDER}"
    INSTALL_RPATH "$ORIGIN")
  # -nostdlib: the library links the platform layer and libgcc's arithmetic
  # helpers and nothing else; --no-undefined turns any stray host call into a
  # link error.
  target_link_options(vrx32rtl PRIVATE -nostdlib -Wl,--no-undefined -Wl,-z,defs
    -Wl,-soname,libvrx32rtl.so -Wl,--version-script=${VRX_VERSION_SCRIPT} ${VRX_EXPORT_SCRIPT}
    -Wl,--hash-style=both -Wl,-z,noexecstack -Wl,-T,${VRX_STARTUP_ORDER})
  target_link_libraries(vrx32rtl PRIVATE vrxplat gcc)
  install(TARGETS vrx32rtl LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# The public headers declare every export as the library defines it.
add_subdirectory(exports/prototype_check)
