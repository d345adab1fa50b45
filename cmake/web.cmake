# The program in a web page: every source of the program compiled to
# WebAssembly with Emscripten, with the browser display in place of the
# window and the desktop's start-up. There is no SDL, PNG or GIF library: the
# snapshots, frames and GIF files are left out (a page has no environment
# settings to ask for them). Output in the build directory:
# the page (index.html with its script, style, service worker and manifest
# from web/, and its icons), slidercrank.js and slidercrank.wasm, and slidercrank.html,
# all of it in one file.

# Bulk memory: memset and memcpy become single instructions (the frame's
# clearing of the page is a memset).
add_compile_options(-fno-exceptions -fno-rtti -mbulk-memory)
set(SC_WEB_OPT -O2 CACHE STRING "Optimisation of the web build, compiling and linking")
set(CMAKE_CXX_FLAGS_RELEASE "${SC_WEB_OPT} -DNDEBUG")
# The link optimises the whole module again; at -O3 it also drops the
# JavaScript and the exports that nothing uses and gives the module's imports
# and exports short names.
set(SC_WEB_LINK_OPT -O3 CACHE STRING "Optimisation of the web build's link")

# The font converter runs here, so it is built with the host's compiler.
find_program(SC_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(SC_PSF2C ${CMAKE_BINARY_DIR}/host/psf2c)
add_custom_command(
  OUTPUT ${SC_PSF2C}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${SC_HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools/psf2c.cpp
          ${CMAKE_SOURCE_DIR}/src/platform/cp866.cpp ${CMAKE_SOURCE_DIR}/src/platform/utf8.cpp -o ${SC_PSF2C}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/psf2c.cpp ${CMAKE_SOURCE_DIR}/src/platform/cp866.cpp
          ${CMAKE_SOURCE_DIR}/src/platform/utf8.cpp
  COMMENT "Building the font converter for the host"
  VERBATIM)
include(${CMAKE_SOURCE_DIR}/cmake/fonts.cmake)

# The libraries of the desktop build, with the browser display in place of
# the window.
include(${CMAKE_SOURCE_DIR}/cmake/layers.cmake)

# The frame's code (the animation, the scene and its overlay, the graphics and
# the raster, present, the displays, the real type, the kinematics and the
# scene's numbers) is compiled for speed; what runs once a run, at a key or at
# a call of the page (the dialog and the texts screens, the settings, the
# printer and the report, the printout's reader, the page's calls) for size.
set(SC_WEB_SIZE_OPT -Oz CACHE STRING "Optimisation of the web build's code off the frame's path")
set(SC_WEB_SIZE_SOURCES
  ${SC_TEXT_SOURCES} ${SC_NUMBER_SOURCES} ${SC_OUTPUT_PATHS_SOURCES} ${SC_KEYS_SOURCES} ${SC_WEB_START_SOURCES}
  ${SC_WEB_OUTPUT_SOURCES} ${SC_TEXTS_SOURCES} ${SC_FLOW_SOURCES} ${SC_PRINTOUT_CORE_SOURCES} ${SC_PAGE_SOURCES}
  src/web/main.cpp src/platform/console.cpp src/platform/end_report.cpp src/platform/exit.cpp
  src/platform/help_rows.cpp src/platform/printer.cpp src/platform/screen.cpp src/platform/settings.cpp src/platform/signals.cpp
  src/platform/text_out.cpp src/platform/write_fully.cpp src/platform/outputs/csv.cpp src/platform/outputs/trace.cpp
  src/platform/backends/browser_keys.cpp src/report/report.cpp src/report/shortest_text.cpp src/display/title.cpp)
set_source_files_properties(${SC_WEB_SIZE_SOURCES} PROPERTIES COMPILE_OPTIONS ${SC_WEB_SIZE_OPT})

# Asyncify turns every wait of the program (the page's promises) into a
# return to the browser and a resumption later. It instruments every function
# that might be on the stack at a wait, and by itself counts every indirect
# call as one that might wait. The lists web/asyncify_remove*.txt name code
# that is never on the stack at a wait, which it then leaves as it is
# (smaller and faster): the C and C++ libraries, the printout parser, the
# kinematics and the number formatting, the drawing primitives (they only
# mark the screen changed, which shows at once and never waits; the page
# flip above them does wait), the headless display, and the entry points the
# page calls. The end of a run waits for nothing (the browser display's
# Shutdown returns and the exit leaves the stack), so a fault deep in the
# kinematics needs no instrumentation either. A name that matches nothing is
# a warning of the link: the first list holds what the frame timing harness
# has too, the second the rest of the program. tests/asyncify_test.cpp runs
# each of the program's names in them over a display that records its waits.
#
# Binaryen inlines a function with one caller whatever its size, before
# Asyncify runs; the frame's drawing (DrawScene, which never waits) would so
# become part of its caller, which waits at the page flip, and be instrumented
# with it (in the page, part of main). Functions larger than this stay apart.
set(SC_WEB_ONE_CALLER_INLINE -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=400)
#
# The module is a factory (createSlidercrank): each run of the program is an
# instance of its own, sharing the printer file that the page keeps
# (web/printer_file.js, in place of Emscripten's file system).
set(SC_ASYNCIFY_REMOVE ${CMAKE_SOURCE_DIR}/web/asyncify_remove.txt)
set(SC_ASYNCIFY_REMOVE_PAGE ${CMAKE_BINARY_DIR}/asyncify_remove_page.txt)
file(READ ${SC_ASYNCIFY_REMOVE} common)
file(READ ${CMAKE_SOURCE_DIR}/web/asyncify_remove_program.txt program)
file(WRITE ${SC_ASYNCIFY_REMOVE_PAGE} "${common}${program}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SC_ASYNCIFY_REMOVE}
             ${CMAKE_SOURCE_DIR}/web/asyncify_remove_program.txt)
#
# The page calls the module with texts as arguments, and the module answers
# in JSON texts (web/module.js wraps it). The page side of the
# browser display is the JS library web/browser_display.js; its two waits
# are the imports at which Asyncify unwinds. The memory grows as a long run
# needs it. The runtime reads only the options of Module that web/module.js
# gives it (the libraries read their own), and decodes text with the
# browser's TextDecoder alone.
set(SC_WEB_EXPORTS main sc_page_keys sc_page_key_down sc_page_confirmed_values sc_page_set_pace
  sc_page_set_overlay sc_page_hold sc_page_read_values sc_page_texts sc_page_set_language sc_check_values sc_parse_real
  sc_check_setting sc_report sc_report_blocks sc_printout_update sc_printout_labels sc_printout_groups
  sc_plot_layout)
list(TRANSFORM SC_WEB_EXPORTS PREPEND _)
list(JOIN SC_WEB_EXPORTS "," SC_WEB_EXPORTS)
set(SC_WEB_JS_LIBRARIES ${CMAKE_SOURCE_DIR}/web/printer_file.js ${CMAKE_SOURCE_DIR}/web/browser_display.js)
set(SC_WEB_LINK_OPTIONS
  ${SC_WEB_LINK_OPT} ${SC_WEB_ONE_CALLER_INLINE} -mbulk-memory -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_REMOVE=@${SC_ASYNCIFY_REMOVE_PAGE}
  -sASYNCIFY_IMPORTS=sc_page_wait,sc_page_next_frame
  -sINITIAL_MEMORY=16MB -sALLOW_MEMORY_GROWTH -sMALLOC=emmalloc
  -sENVIRONMENT=web -sFILESYSTEM=0 -sEXIT_RUNTIME=0 -sMODULARIZE -sEXPORT_NAME=createSlidercrank
  -sEXPORTED_FUNCTIONS=${SC_WEB_EXPORTS} -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sINCOMING_MODULE_JS_API=instantiateWasm,noInitialRun,onAbort,onRuntimeInitialized,print,printErr -sTEXTDECODER=2)
foreach(library ${SC_WEB_JS_LIBRARIES})
  list(APPEND SC_WEB_LINK_OPTIONS "SHELL:--js-library ${library}")
endforeach()

# The page's own units stand beside main.cpp, above the program.
add_executable(slidercrank ${CMAKE_SOURCE_DIR}/src/web/main.cpp ${SC_PAGE_SOURCES})
target_link_libraries(slidercrank PRIVATE sc_flow sc_printout_core)
set(web_view ${SC_VIEWS_DIR}/web_page)  # their own headers
file(REMOVE_RECURSE ${web_view})
file(MAKE_DIRECTORY ${web_view})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/web ${web_view}/web SYMBOLIC)
target_include_directories(slidercrank PRIVATE ${web_view})
target_link_options(slidercrank PRIVATE ${SC_WEB_LINK_OPTIONS})
list(JOIN SC_WEB_JS_LIBRARIES ";" link_depends)
set_target_properties(slidercrank PROPERTIES LINK_DEPENDS "${link_depends};${SC_ASYNCIFY_REMOVE_PAGE}")

# The page's own files: the scripts and the styles minified (they keep within
# their budget; the version and the languages are filled in where a script or
# the markup names them), the markup without its indentation, the manifest
# without its blanks, the page's words as one script of each language
# (words-CODE.js, of the languages of web/words.js), and the QR code library
# from npm (index.html and sw.js into unstamped/, from where bundle.mjs writes
# them stamped with the build); slidercrank.html inlines them with the
# program, and the figure of what a browser downloads is printed.
find_program(SC_NODE NAMES node nodejs REQUIRED)
set(SC_PAGE_SCRIPTS language.js module.js page.js plots.js sw.js exercise.js exercise_link.js)
set(SC_PAGE_FILES index.html page.css exercise.css manifest.webmanifest)
set(SC_PAGE_WORDS ${CMAKE_SOURCE_DIR}/web/words.js ${CMAKE_SOURCE_DIR}/web/exercise_words.js
    ${CMAKE_SOURCE_DIR}/web/words_table.mjs)
file(STRINGS ${CMAKE_SOURCE_DIR}/web/words.js languages REGEX "^var scLanguages = ")
string(REGEX MATCHALL "\"[a-z]+\"" languages "${languages}")
string(REPLACE "\"" "" languages "${languages}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/words.js)
set(page_outputs)
set(words_outputs)
foreach(code ${languages})
  list(APPEND words_outputs ${CMAKE_BINARY_DIR}/words-${code}.js)
endforeach()
add_custom_command(OUTPUT ${words_outputs}
  COMMAND ${SC_NODE} ${CMAKE_SOURCE_DIR}/web/page_build.mjs words ${CMAKE_BINARY_DIR}
  DEPENDS ${SC_PAGE_WORDS} ${CMAKE_SOURCE_DIR}/web/page_build.mjs ${CMAKE_SOURCE_DIR}/tests/web/package-lock.json VERBATIM)
list(APPEND page_outputs ${words_outputs})
function(sc_page_output f var)
  if(f STREQUAL "index.html" OR f STREQUAL "sw.js")
    set(${var} ${CMAKE_BINARY_DIR}/unstamped/${f} PARENT_SCOPE)
  else()
    set(${var} ${CMAKE_BINARY_DIR}/${f} PARENT_SCOPE)
  endif()
endfunction()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/unstamped)
foreach(f ${SC_PAGE_SCRIPTS})
  sc_page_output(${f} out)
  add_custom_command(OUTPUT ${out}
    COMMAND ${SC_NODE} ${CMAKE_SOURCE_DIR}/web/page_build.mjs script ${CMAKE_SOURCE_DIR}/web/${f} ${out}
            ${PROJECT_VERSION}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${f} ${CMAKE_SOURCE_DIR}/web/page_build.mjs ${CMAKE_SOURCE_DIR}/tests/web/package-lock.json
            ${SC_PAGE_WORDS}
    VERBATIM)
  list(APPEND page_outputs ${out})
endforeach()
foreach(f ${SC_PAGE_FILES})
  if(f MATCHES "\\.css$")
    set(served ${SC_NODE} ${CMAKE_SOURCE_DIR}/web/page_build.mjs style)
  else()
    set(served ${SC_NODE} ${CMAKE_SOURCE_DIR}/web/bundle.mjs --page)
  endif()
  sc_page_output(${f} out)
  add_custom_command(OUTPUT ${out}
    COMMAND ${served} ${CMAKE_SOURCE_DIR}/web/${f} ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${f} ${CMAKE_SOURCE_DIR}/web/bundle.mjs ${CMAKE_SOURCE_DIR}/web/page_build.mjs
            ${CMAKE_SOURCE_DIR}/tests/web/package-lock.json ${SC_PAGE_WORDS} VERBATIM)
  list(APPEND page_outputs ${out})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/qr.js
  COMMAND ${SC_NODE} ${CMAKE_SOURCE_DIR}/web/page_build.mjs qr ${CMAKE_BINARY_DIR}/qr.js
  DEPENDS ${CMAKE_SOURCE_DIR}/web/page_build.mjs ${CMAKE_SOURCE_DIR}/tests/web/package-lock.json VERBATIM)
list(APPEND page_outputs ${CMAKE_BINARY_DIR}/qr.js)
# The program's icons for the page (any shape at 192 and 512 pixels, and a
# maskable one), drawn by the native build (make web makes them), as lossless
# WebP (the same pixels in a fifth fewer bytes than the best PNG; every
# browser that runs the page reads it).
find_program(SC_CWEBP cwebp REQUIRED)
set(SC_WEB_ICONS ${CMAKE_SOURCE_DIR}/build/icons/web
    CACHE PATH "The page's icons from the native build (make web makes them)")
foreach(name icon-192.png icon-512.png icon-maskable.png)
  if(NOT EXISTS ${SC_WEB_ICONS}/${name})
    message(FATAL_ERROR "${SC_WEB_ICONS}/${name} is missing: `make web` draws it first "
                        "(cmake --build --preset release --target sc_icon)")
  endif()
  string(REGEX REPLACE "png$" "webp" served ${name})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${served}
    COMMAND ${SC_CWEBP} -quiet -lossless -z 9 ${SC_WEB_ICONS}/${name} -o ${CMAKE_BINARY_DIR}/${served}
    DEPENDS ${SC_WEB_ICONS}/${name} VERBATIM)
  list(APPEND page_outputs ${CMAKE_BINARY_DIR}/${served})
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/slidercrank.html ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/sw.js
  COMMAND ${SC_NODE} ${CMAKE_SOURCE_DIR}/web/bundle.mjs ${CMAKE_BINARY_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/bundle.mjs ${CMAKE_SOURCE_DIR}/web/words_table.mjs ${page_outputs} slidercrank
  COMMENT "Writing slidercrank.html"
  VERBATIM)
# The SCORM 1.2 package of the page in one file, with an example exercise
# built in (the teacher's form makes one of any exercise).
set(SC_SCORM_EXERCISE ${CMAKE_SOURCE_DIR}/web/example_exercise.json
    CACHE FILEPATH "The exercise built into slidercrank-scorm.zip")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/slidercrank-scorm.zip
  COMMAND ${SC_NODE} ${CMAKE_SOURCE_DIR}/web/page_build.mjs scorm ${CMAKE_BINARY_DIR} ${SC_SCORM_EXERCISE}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/page_build.mjs ${CMAKE_SOURCE_DIR}/web/exercise_link.js ${SC_SCORM_EXERCISE}
          ${CMAKE_BINARY_DIR}/slidercrank.html
  COMMENT "Writing slidercrank-scorm.zip" VERBATIM)
add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/slidercrank.html ${CMAKE_BINARY_DIR}/slidercrank-scorm.zip)
# Every build ends with the figure of what a browser downloads.
add_custom_target(web_sizes ALL COMMAND ${SC_NODE} ${CMAKE_SOURCE_DIR}/web/bundle.mjs --sizes ${CMAKE_BINARY_DIR}
  DEPENDS web_page VERBATIM)

# The frame timing harness, run under Node against its native twin; in a
# folder of its own, apart from the page's files.
add_executable(frame_timing ${CMAKE_SOURCE_DIR}/bench/frame_timing/frame_timing.cpp)
set_target_properties(frame_timing PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
# Linked as the page is, so that it times the page's code.
target_link_libraries(frame_timing PRIVATE sc_display sc_whole_tree)
set_target_properties(frame_timing PROPERTIES LINK_DEPENDS ${SC_ASYNCIFY_REMOVE})
target_link_options(frame_timing PRIVATE ${SC_WEB_LINK_OPT} ${SC_WEB_ONE_CALLER_INLINE} -mbulk-memory -sASYNCIFY -sASYNCIFY_REMOVE=@${SC_ASYNCIFY_REMOVE}
  -sMALLOC=emmalloc -sENVIRONMENT=node -sEXIT_RUNTIME=1)
