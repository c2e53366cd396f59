# The runtime message file: tools/msgc.py compiles runtime/messages/qmtrtmsg.txt
# into share/qmtrtmsg.msg of the build tree, where the platform layer's
# message retrieval finds it for programs and tests run from the build tree
# (share beside lib/); the install puts it into the data directory
# share/vrx32rtl.
set(VRX_MESSAGE_SOURCE ${PROJECT_SOURCE_DIR}/runtime/messages/qmtrtmsg.txt)
set(VRX_MESSAGE_FILE ${PROJECT_BINARY_DIR}/share/qmtrtmsg.msg)
add_custom_command(
  OUTPUT ${VRX_MESSAGE_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/share
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/msgc.py ${VRX_MESSAGE_SOURCE} ${VRX_MESSAGE_FILE}
  DEPENDS ${VRX_MESSAGE_SOURCE} ${PROJECT_SOURCE_DIR}/tools/msgc.py
  COMMENT "Compiling the runtime message file")
add_custom_target(vrx_messages ALL DEPENDS ${VRX_MESSAGE_FILE})
# Whatever runs with the platform layer may ask for a message.
add_dependencies(vrxplat vrx_messages)
target_compile_definitions(vrxplat PRIVATE VRX_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/vrx32rtl")
install(FILES ${VRX_MESSAGE_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/vrx32rtl)
