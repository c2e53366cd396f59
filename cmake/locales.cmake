# Locale modules.  tools/localec.py compiles Debian's localedef sources
# (/usr/share/i18n, the locales package) into modules laid out as setlocale
# searches them: build/locale/DE_DE/QMT-850.LCL and so on, so that LOCPATH
# set to build/locale finds them.  The install puts the folder into
# share/vrx32rtl/locale.  build/locale-test holds modules that setlocale
# must refuse, for the tests only.
set(VRX_LOCALE_DIR ${PROJECT_BINARY_DIR}/locale)
set(VRX_LOCALE_TEST_DIR ${PROJECT_BINARY_DIR}/locale-test)
set(VRX_I18N_DIR /usr/share/i18n CACHE PATH "the localedef sources (Debian's locales package)")
# locale source, charmap, code page
set(VRX_LOCALES
  de_DE:IBM850:850 de_DE:IBM437:437
  en_US:IBM850:850 en_US:IBM437:437
  fr_FR:IBM850:850 fr_FR:IBM437:437
  ja_JP:WINDOWS-31J:932)
set(VRX_LOCALE_DEPENDS
  ${PROJECT_SOURCE_DIR}/tools/localec.py
  ${PROJECT_SOURCE_DIR}/tools/locale_module/module_runtime.cpp
  ${PROJECT_SOURCE_DIR}/tools/locale_module/module_data.h
  ${PROJECT_SOURCE_DIR}/nls/code_page_charmap.cpp
  ${PROJECT_SOURCE_DIR}/nls/code_page_classes.cpp
  ${PROJECT_SOURCE_DIR}/nls/code_page_methods.h
  ${PROJECT_SOURCE_DIR}/nls/locale_object.h)
set(VRX_LOCALE_MODULES)
foreach(entry ${VRX_LOCALES})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 locale)
  list(GET parts 1 charmap)
  list(GET parts 2 page)
  string(TOUPPER ${locale} folder)
  set(module ${VRX_LOCALE_DIR}/${folder}/QMT-${page}.LCL)
  add_custom_command(
    OUTPUT ${module}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/localec.py --i18n ${VRX_I18N_DIR}
            --locale ${locale} --charmap ${charmap} --codeset QMT-${page} --cxx ${CMAKE_CXX_COMPILER}
            --output ${module}
    DEPENDS ${VRX_LOCALE_DEPENDS}
    COMMENT "Compiling the locale module ${locale} ${page}")
  list(APPEND VRX_LOCALE_MODULES ${module})
endforeach()
add_custom_target(vrx_locales ALL DEPENDS ${VRX_LOCALE_MODULES})
install(DIRECTORY ${VRX_LOCALE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vrx32rtl/locale)

# A sound module that registers a link block (de_DE in 850).
add_custom_command(
  OUTPUT ${VRX_LOCALE_TEST_DIR}/XX_LINK.LCL
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/localec.py --i18n ${VRX_I18N_DIR}
          --locale de_DE --charmap IBM850 --codeset QMT-850 --cxx ${CMAKE_CXX_COMPILER}
          --define VRX_MODULE_LINK_BLOCK --output ${VRX_LOCALE_TEST_DIR}/XX_LINK.LCL
  DEPENDS ${VRX_LOCALE_DEPENDS}
  COMMENT "Compiling the link block test module")
add_custom_target(vrx_locale_link_module ALL DEPENDS ${VRX_LOCALE_TEST_DIR}/XX_LINK.LCL)

foreach(fault NULL MAGIC VERSION NO_ENTRY)
  string(REPLACE "_" "" short ${fault})
  set(target vrx_fault_module_${short})
  add_library(${target} MODULE ${PROJECT_SOURCE_DIR}/tests/locale_modules/fault_module.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE FAULT_${fault})
  target_compile_options(${target} PRIVATE -ffreestanding -fno-exceptions -fno-rtti -fno-stack-protector
                                            -fvisibility=hidden -fno-asynchronous-unwind-tables)
  target_link_options(${target} PRIVATE -nostdlib -Wl,-z,defs)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME "XX_${short}" SUFFIX ".LCL"
                                             LIBRARY_OUTPUT_DIRECTORY ${VRX_LOCALE_TEST_DIR})
endforeach()

# The host C library's own locales from the same sources, which the unit
# tests compare the modules with (build/host-locale/de_DE.IBM850 ...).
find_program(VRX_LOCALEDEF localedef)
if(VRX_LOCALEDEF)
  set(VRX_HOST_LOCALE_DIR ${PROJECT_BINARY_DIR}/host-locale)
  set(VRX_HOST_LOCALES)
  foreach(entry ${VRX_LOCALES})
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 locale)
    list(GET parts 1 charmap)
    set(out ${VRX_HOST_LOCALE_DIR}/${locale}.${charmap})
    add_custom_command(
      OUTPUT ${out}/LC_CTYPE
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VRX_HOST_LOCALE_DIR}
      COMMAND ${CMAKE_COMMAND} -E env I18NPATH=${VRX_I18N_DIR} ${VRX_LOCALEDEF} -c -i ${locale} -f ${charmap} ${out} > /dev/null 2>&1 || ${CMAKE_COMMAND} -E true
      COMMENT "Building the host locale ${locale}.${charmap}")
    list(APPEND VRX_HOST_LOCALES ${out}/LC_CTYPE)
  endforeach()
  add_custom_target(vrx_host_locales ALL DEPENDS ${VRX_HOST_LOCALES})
endif()

add_test(NAME locale.modules_bind_to_nothing
         COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/tools/check_modules.py ${VRX_LOCALE_DIR})
add_test(NAME fuzz.localec_input
         COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/tools/localec_fuzz.py 3000)
