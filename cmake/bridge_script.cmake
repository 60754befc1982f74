# The page bridge script (src/desktop/bridge/bridge.js) is compiled into the program with its
# policy hash; tools/embed_script.py writes the C++ source at build time.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(TOVIMA_BRIDGE_SCRIPT "${CMAKE_SOURCE_DIR}/src/desktop/bridge/bridge.js")
set(TOVIMA_BRIDGE_SOURCE "${CMAKE_BINARY_DIR}/generated/bridge_script.cpp")
add_custom_command(
  OUTPUT "${TOVIMA_BRIDGE_SOURCE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tools/embed_script.py"
          "${TOVIMA_BRIDGE_SCRIPT}" "${TOVIMA_BRIDGE_SOURCE}" tovima::desktop bridge_script
  DEPENDS "${TOVIMA_BRIDGE_SCRIPT}" "${CMAKE_SOURCE_DIR}/tools/embed_script.py"
  COMMENT "Embedding the page bridge script"
  VERBATIM)
target_sources(tovima_core PRIVATE "${TOVIMA_BRIDGE_SOURCE}")
