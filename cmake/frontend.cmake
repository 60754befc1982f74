# The embedded front end, built from source by every configuration:
#   1. tools/render_icons.sh renders ui/icon.svg into the bundle icons (icons/ in the build);
#   2. Vite builds the two pages into ui-dist/ in the build (type-checked first);
#   3. tools/gen_asset_table.mjs turns ui-dist/ and icons/icon.ico into embedded_assets.cpp,
#      which joins tovima_core.
# The Brotli decoder comes from Debian: the system's natively, for Windows the static build
# that scripts/setup makes from Debian's source package into a cache outside the repository.

find_program(TOVIMA_NODE node REQUIRED)
find_program(TOVIMA_RSVG_CONVERT rsvg-convert REQUIRED)
set(TOVIMA_UI_DIR "${CMAKE_SOURCE_DIR}/ui")
if(NOT EXISTS "${TOVIMA_UI_DIR}/node_modules/vite/bin/vite.js")
  message(FATAL_ERROR "the pages' npm packages are missing in ui/node_modules: run scripts/setup")
endif()

set(TOVIMA_ICONS_DIR "${CMAKE_BINARY_DIR}/icons")
set(TOVIMA_UI_DIST "${CMAKE_BINARY_DIR}/ui-dist")
set(tovima_icon_files 32x32.png 128x128.png 128x128@2x.png icon.icns icon.ico)
list(TRANSFORM tovima_icon_files PREPEND "${TOVIMA_ICONS_DIR}/" OUTPUT_VARIABLE tovima_icons)
add_custom_command(
  OUTPUT ${tovima_icons}
  COMMAND "${CMAKE_SOURCE_DIR}/tools/render_icons.sh" "${TOVIMA_UI_DIR}/icon.svg" "${TOVIMA_ICONS_DIR}"
  DEPENDS "${TOVIMA_UI_DIR}/icon.svg" "${CMAKE_SOURCE_DIR}/tools/render_icons.sh"
  COMMENT "Rendering the program icon"
  VERBATIM)

file(GLOB_RECURSE tovima_ui_sources CONFIGURE_DEPENDS "${TOVIMA_UI_DIR}/src/*")
set(tovima_ui_stamp "${CMAKE_BINARY_DIR}/ui-dist.stamp")
add_custom_command(
  OUTPUT "${tovima_ui_stamp}"
  COMMAND "${TOVIMA_NODE}" "${TOVIMA_UI_DIR}/node_modules/typescript/bin/tsc" -p "${TOVIMA_UI_DIR}/tsconfig.json"
  COMMAND "${CMAKE_COMMAND}" -E env "TOVIMA_ICON_DIR=${TOVIMA_ICONS_DIR}"
          "${TOVIMA_NODE}" "${TOVIMA_UI_DIR}/node_modules/vite/bin/vite.js" build "${TOVIMA_UI_DIR}"
          --outDir "${TOVIMA_UI_DIST}" --emptyOutDir --logLevel warn
  COMMAND "${CMAKE_COMMAND}" -E touch "${tovima_ui_stamp}"
  DEPENDS ${tovima_ui_sources} "${TOVIMA_UI_DIR}/index.html" "${TOVIMA_UI_DIR}/settings.html"
          "${TOVIMA_UI_DIR}/vite.config.ts" "${TOVIMA_UI_DIR}/tsconfig.json"
          "${TOVIMA_UI_DIR}/package-lock.json" "${TOVIMA_ICONS_DIR}/128x128.png"
  WORKING_DIRECTORY "${TOVIMA_UI_DIR}"
  COMMENT "Building the pages with Vite"
  VERBATIM)

set(TOVIMA_EMBEDDED_ASSETS "${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp")
add_custom_command(
  OUTPUT "${TOVIMA_EMBEDDED_ASSETS}"
  COMMAND "${TOVIMA_NODE}" "${CMAKE_SOURCE_DIR}/tools/gen_asset_table.mjs"
          --dist "${TOVIMA_UI_DIST}" --window-icon "${TOVIMA_ICONS_DIR}/icon.ico"
          --output "${TOVIMA_EMBEDDED_ASSETS}"
  DEPENDS "${tovima_ui_stamp}" "${TOVIMA_ICONS_DIR}/icon.ico" "${CMAKE_SOURCE_DIR}/tools/gen_asset_table.mjs"
  COMMENT "Generating the embedded asset table"
  VERBATIM)
target_sources(tovima_core PRIVATE "${TOVIMA_EMBEDDED_ASSETS}")

add_library(tovima_brotli INTERFACE)
if(WIN32)
  tovima_use_windows_build(tovima_brotli TOVIMA_BROTLI_PREFIX brotli-mingw64
                           "the Brotli decoder built for Windows by scripts/build-brotli-windows"
                           libbrotlidec.a)
else()
  find_library(TOVIMA_BROTLIDEC_LIBRARY NAMES brotlidec REQUIRED)
  find_path(TOVIMA_BROTLI_INCLUDE brotli/decode.h REQUIRED)
  target_include_directories(tovima_brotli SYSTEM INTERFACE "${TOVIMA_BROTLI_INCLUDE}")
  target_link_libraries(tovima_brotli INTERFACE "${TOVIMA_BROTLIDEC_LIBRARY}")
endif()
target_link_libraries(tovima_core PUBLIC tovima_brotli)

if(TARGET tovima)
  # tovima.rc names icon.ico; windres looks for it in the include folders.
  target_include_directories(tovima PRIVATE "${TOVIMA_ICONS_DIR}")
  set_property(SOURCE "${CMAKE_SOURCE_DIR}/src/app/startup/tovima.rc" APPEND PROPERTY
               OBJECT_DEPENDS "${TOVIMA_ICONS_DIR}/icon.ico")
endif()
