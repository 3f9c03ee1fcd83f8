# kantenwerk.html: the reader, the recorders and the Werkbank's pure part
# built to WebAssembly with Debian's emscripten from the same sources, and
# Graphviz's WebAssembly from npm (page/), in one file. Built when both are
# there: scripts/page.sh installs them.
set(KANTENWERK_PAGE OFF)
# Its WebAssembly is the same whatever this build's options and library: a
# sanitized or fuzzing build, and the second build on libc++, leave it out.
if(KANTENWERK_SANITIZE OR KANTENWERK_FUZZ OR NOT KANTENWERK_LIBSTDCXX)
  return()
endif()
find_program(KANTENWERK_EMXX em++)
find_program(KANTENWERK_NODE NAMES node nodejs)
set(KANTENWERK_VIZ ${PROJECT_SOURCE_DIR}/page/node_modules/@viz-js/viz/dist/viz-global.js)
if(NOT (KANTENWERK_EMXX AND KANTENWERK_NODE AND EXISTS ${KANTENWERK_VIZ}))
  message(STATUS "kantenwerk.html is not built: it needs em++, node and page/node_modules (scripts/page.sh)")
  return()
endif()

set(wasm_dir ${PROJECT_BINARY_DIR}/wasm)
# The header-only libraries em++ takes from Debian, without the rest of
# /usr/include (glibc's headers are not emscripten's).
set(wasm_include ${wasm_dir}/include)
file(MAKE_DIRECTORY ${wasm_include})
foreach(header nlohmann/json.hpp fmt/format.h fast_float/fast_float.h)
  get_filename_component(library ${header} DIRECTORY)
  find_path(include_of_${library} ${header})
  if(NOT include_of_${library})
    message(STATUS "kantenwerk.html is not built: no ${header} (scripts/page.sh)")
    return()
  endif()
  if(NOT EXISTS ${wasm_include}/${library})
    file(CREATE_LINK ${include_of_${library}}/${library} ${wasm_include}/${library} SYMBOLIC)
  endif()
endforeach()

# Its link step runs node with Debian's acorn, which a node from elsewhere
# finds only there.
set(emxx ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${KANTENWERK_EMXX})
set(wasm_flags -std=c++17 -O2 -fexceptions -Wall -Wextra -Wpedantic)
if(KANTENWERK_WERROR)
  list(APPEND wasm_flags -Werror)
endif()

set(wasm_sources src/WerkbankInPage.cpp)
foreach(library graphs console trace werkbank)
  get_target_property(sources ${library} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(APPEND wasm_sources ${sources})
endforeach()
set(wasm_objects)
foreach(source ${wasm_sources})
  get_filename_component(name ${source} NAME_WE)
  set(object ${wasm_dir}/${name}.o)
  add_custom_command(OUTPUT ${object}
    COMMAND ${emxx} ${wasm_flags} -I${PROJECT_SOURCE_DIR}/src -I${embedded_dir} -isystem ${wasm_include}
      -MD -MF ${object}.d -c ${PROJECT_SOURCE_DIR}/${source} -o ${object}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${embedded_headers}
    DEPFILE ${object}.d
    COMMENT "em++ ${source}")
  list(APPEND wasm_objects ${object})
endforeach()

# One script with the wasm inside: the page wants it so, and emscripten
# 3.1.6's loader cannot fetch a .wasm beside it under current node.
set(wasm_script ${PROJECT_BINARY_DIR}/kantenwerk-wasm.js)
add_custom_command(OUTPUT ${wasm_script}
  COMMAND ${emxx} -O2 -fexceptions ${wasm_objects} -o ${wasm_script}
    -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=kantenwerkModule -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web,node
    "-sEXPORTED_FUNCTIONS=['_kantenwerkHandle','_kantenwerkBody','_kantenwerkType','_kantenwerkRun']"
    "-sEXPORTED_RUNTIME_METHODS=['cwrap']"
  DEPENDS ${wasm_objects}
  COMMENT "Linking kantenwerk-wasm.js")

set(page_file ${PROJECT_BINARY_DIR}/kantenwerk.html)
add_custom_command(OUTPUT ${page_file}
  COMMAND ${KANTENWERK_NODE} ${PROJECT_SOURCE_DIR}/page/make_page.js ${wasm_script} ${KANTENWERK_VIZ}
    ${PROJECT_SOURCE_DIR} ${page_file}
  DEPENDS ${wasm_script} ${KANTENWERK_VIZ} ${PROJECT_SOURCE_DIR}/page/make_page.js ${PROJECT_SOURCE_DIR}/src/OnePage.js
    ${PROJECT_SOURCE_DIR}/src/OnePage.css ${PROJECT_SOURCE_DIR}/src/OnePage.html
    ${PROJECT_SOURCE_DIR}/data/graph1.txt ${PROJECT_SOURCE_DIR}/data/graph2.txt ${PROJECT_SOURCE_DIR}/data/graph3.txt
  COMMENT "Making kantenwerk.html")
add_custom_target(kantenwerk_html ALL DEPENDS ${page_file})
set(KANTENWERK_PAGE ON)
