# Which source files each build compiles, decided by file name so that adding a file
# never needs a build change:
#   src/<layer>/**       every source of a layer, its rooms' folders included
#   src/sys/*            Windows helpers, Windows build only
#   *_win.cpp            Windows side of a concept, Windows build only
#   *_native.cpp         stand-in for the Windows side in the native build only
#   src/main.cpp         the program's entry, linked only into tovima.exe
#   tests/*_native_test.cpp  tests of native-only helpers, native build only
set(TOVIMA_LAYERS base model search index desktop update app)

function(tovima_filter_for_build out_var)
  set(kept)
  foreach(file IN LISTS ARGN)
    get_filename_component(name "${file}" NAME_WE)
    if(WIN32)
      if(name MATCHES "_native$")
        continue()
      endif()
    else()
      if(name MATCHES "_win$" OR file MATCHES "/src/sys/")
        continue()
      endif()
    endif()
    list(APPEND kept "${file}")
  endforeach()
  set(${out_var} ${kept} PARENT_SCOPE)
endfunction()

function(tovima_collect_sources out_var)
  set(all)
  foreach(layer IN LISTS TOVIMA_LAYERS ITEMS sys)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  tovima_filter_for_build(kept ${all})
  set(${out_var} ${kept} PARENT_SCOPE)
endfunction()

function(tovima_collect_tests out_var)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/*_test.cpp")
  set(kept)
  foreach(file IN LISTS found)
    if(NOT WIN32 AND (file MATCHES "_win_test\\.cpp$" OR file MATCHES "/tests/sys/"))
      continue()
    endif()
    if(WIN32 AND file MATCHES "_native_test\\.cpp$")
      continue()
    endif()
    list(APPEND kept "${file}")
  endforeach()
  set(${out_var} ${kept} PARENT_SCOPE)
endfunction()
