# What the file VERSION may hold: three decimal numbers joined by dots, without leading
# zeros, each at most 65535. The updater reads the program's own version as a semantic
# version, which refuses a leading zero (with "1.0.01" every update check would fail), and
# the version resource (which scripts/package reads back for the installer and
# latest.json) keeps each number in 16 bits, so a larger one would name another version.
#
# The build includes this file and calls tovima_check_version, which stops the configure
# with the reason; the tests run it as a script:
#   cmake -DVERSION_TEXT=1.0.1 -P cmake/version_rule.cmake
function(tovima_check_version text)
  # At most five digits, so that the comparison below never meets a number CMake cannot hold.
  set(number "(0|[1-9][0-9]?[0-9]?[0-9]?[0-9]?)")
  if(text MATCHES "^${number}\\.${number}\\.${number}$")
    if(CMAKE_MATCH_1 LESS_EQUAL 65535 AND CMAKE_MATCH_2 LESS_EQUAL 65535 AND CMAKE_MATCH_3 LESS_EQUAL 65535)
      return()
    endif()
  endif()
  message(FATAL_ERROR "VERSION must be three decimal numbers joined by dots, without leading zeros, "
                      "each at most 65535 (such as 1.0.1), not '${text}'")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tovima_check_version("${VERSION_TEXT}")
endif()
