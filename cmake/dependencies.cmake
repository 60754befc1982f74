# Third-party code, all from Debian packages.

# Header-only libraries: the Windows build must never see /usr/include, so both builds
# read them through a staging folder that links to just those headers.
set(TOVIMA_HEADER_STAGE "${CMAKE_BINARY_DIR}/header-stage")
file(MAKE_DIRECTORY "${TOVIMA_HEADER_STAGE}")
foreach(header IN ITEMS nlohmann asio asio.hpp)
  if(EXISTS "/usr/include/${header}" AND NOT EXISTS "${TOVIMA_HEADER_STAGE}/${header}")
    file(CREATE_LINK "/usr/include/${header}" "${TOVIMA_HEADER_STAGE}/${header}" SYMBOLIC)
  endif()
endforeach()
if(NOT EXISTS "${TOVIMA_HEADER_STAGE}/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann-json is missing: run scripts/setup")
endif()

add_library(tovima_json INTERFACE)
target_include_directories(tovima_json SYSTEM INTERFACE "${TOVIMA_HEADER_STAGE}")
target_compile_definitions(tovima_json INTERFACE JSON_USE_IMPLICIT_CONVERSIONS=0)

add_library(tovima_asio INTERFACE)
target_include_directories(tovima_asio SYSTEM INTERFACE "${TOVIMA_HEADER_STAGE}")
target_compile_definitions(tovima_asio INTERFACE ASIO_STANDALONE)
# asio looks for clang's coroutines only in <experimental/coroutine>, which libstdc++ lacks;
# clang 14 runs the standard <coroutine> of libstdc++ 12 fine.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_definitions(tovima_asio INTERFACE ASIO_HAS_CO_AWAIT=1)
endif()
if(WIN32)
  target_link_libraries(tovima_asio INTERFACE ws2_32 mswsock)
endif()

# zlib: static on Windows, or the program would need a zlib1.dll that Windows lacks
# (Wine ships one, so only a check of the imports would notice).
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
add_library(tovima_zlib INTERFACE)
target_link_libraries(tovima_zlib INTERFACE ZLIB::ZLIB)

# GoogleTest: the system's build natively, compiled from Debian's sources for Windows.
function(tovima_provide_gtest)
  if(WIN32)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
    # googletest 1.12 defines the GTest:: aliases itself.
  else()
    find_package(GTest REQUIRED)
  endif()
endfunction()

# Where scripts/setup builds Debian source packages for Windows: $TOVIMA_CACHE, else
# /var/cache/tovima (outside the repository, shared by every checkout).
if(DEFINED ENV{TOVIMA_CACHE})
  set(TOVIMA_CACHE_DIR "$ENV{TOVIMA_CACHE}")
else()
  set(TOVIMA_CACHE_DIR "/var/cache/tovima")
endif()

# Points the interface library `target` at a static library that scripts/setup built for
# Windows into <cache>/<folder>: its include folder and the static archive. The folder
# is kept in the cache variable `prefix_variable`, so a build may point elsewhere.
function(tovima_use_windows_build target prefix_variable folder description archive)
  set(${prefix_variable} "${TOVIMA_CACHE_DIR}/${folder}" CACHE PATH "${description}")
  set(prefix "${${prefix_variable}}")
  if(NOT EXISTS "${prefix}/lib/${archive}")
    message(FATAL_ERROR "${description} is missing in ${prefix}: run scripts/setup")
  endif()
  target_include_directories(${target} SYSTEM INTERFACE "${prefix}/include")
  target_link_libraries(${target} INTERFACE "${prefix}/lib/${archive}")
endfunction()

# libsodium (minisign verification of updates: Ed25519 and BLAKE2b): the system's natively,
# for Windows the static build that scripts/setup makes from Debian's source package into a
# cache outside the repository.
add_library(tovima_sodium INTERFACE)
if(WIN32)
  tovima_use_windows_build(tovima_sodium TOVIMA_SODIUM_PREFIX libsodium-mingw64
                           "libsodium built for Windows by scripts/build-libsodium-windows" libsodium.a)
  target_compile_definitions(tovima_sodium INTERFACE SODIUM_STATIC)
else()
  find_library(TOVIMA_SODIUM_LIBRARY NAMES sodium REQUIRED)
  find_path(TOVIMA_SODIUM_INCLUDE sodium.h REQUIRED)
  target_include_directories(tovima_sodium SYSTEM INTERFACE "${TOVIMA_SODIUM_INCLUDE}")
  target_link_libraries(tovima_sodium INTERFACE "${TOVIMA_SODIUM_LIBRARY}")
endif()
