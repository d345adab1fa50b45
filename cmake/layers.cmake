# The program's libraries, one per layer, for the desktop and the web build.
# Each links only the layers it may use and sees only their headers: its
# include folder is a view of src/ (links in the build tree) that holds its
# own headers and those of the libraries it uses, and nothing else. So an
# include of a layer out of reach does not compile, and a call into one
# declared by hand does not link (the link check below); an include by a
# relative path is what tests/e2e/layers.sh looks for.

set(SC_VIEWS_DIR ${CMAKE_BINARY_DIR}/include)
# Every library's link check (the program's build depends on it).
add_custom_target(sc_link_checks)

# sc_layer(<name> [HEADERS <file or folder of src/>...] [INTERNAL]
#          [USES <library>...] [HEADERS_OF <library>...] [PRIVATE <item>...]
#          SOURCES <source>...)
# A static library <name> and an interface target <name>_headers, its view:
# the HEADERS, with the views of what it USES (libraries it links and whose
# headers it shows) and of HEADERS_OF (libraries whose headers alone it
# shows, none of their code). INTERNAL: its own sources also see all of
# platform/. PRIVATE: libraries or folders that only its own sources use.
function(sc_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "INTERNAL" "" "HEADERS;USES;HEADERS_OF;PRIVATE;SOURCES")
  set(view ${SC_VIEWS_DIR}/${name})
  file(REMOVE_RECURSE ${view})  # links only: nothing of src/ is followed
  file(MAKE_DIRECTORY ${view})
  foreach(entry ${arg_HEADERS})
    get_filename_component(parent ${view}/${entry} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${entry} ${view}/${entry} SYMBOLIC)
  endforeach()
  add_library(${name}_headers INTERFACE)
  target_include_directories(${name}_headers INTERFACE ${view})
  foreach(used ${arg_USES} ${arg_HEADERS_OF})
    target_link_libraries(${name}_headers INTERFACE ${used}_headers)
  endforeach()

  add_library(${name} STATIC ${arg_SOURCES})
  if(arg_INTERNAL)
    target_include_directories(${name} PRIVATE ${SC_VIEWS_DIR}/platform_internal)
  endif()
  target_link_libraries(${name} PUBLIC ${name}_headers ${arg_USES} PRIVATE ${arg_PRIVATE})

  # The link check: every object of the library, linked with what it may
  # use, leaves no symbol undefined.
  if(NOT EMSCRIPTEN)
    add_executable(${name}_links ${CMAKE_SOURCE_DIR}/tools/link_check.cpp)
    target_link_libraries(${name}_links PRIVATE -Wl,--whole-archive ${name} -Wl,--no-whole-archive)
    set_target_properties(${name}_links PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link_checks)
    add_dependencies(sc_link_checks ${name}_links)
  endif()
endfunction()

# All of platform/, for the platform's own libraries.
file(REMOVE_RECURSE ${SC_VIEWS_DIR}/platform_internal)
file(MAKE_DIRECTORY ${SC_VIEWS_DIR}/platform_internal)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/platform ${SC_VIEWS_DIR}/platform_internal/platform SYMBOLIC)

# --- the platform --------------------------------------------------------------
# The code page and UTF-8, the real type with the fault report, and the number
# syntax stand on their own (the kinematics uses the real type alone, the
# converter the code page); the platform proper shows the rest of platform/'s
# top level to the program, and keeps its backends and outputs to itself.
set(sc_text_headers platform/cp866.h platform/utf8.h)
set(sc_real_headers platform/real.h platform/fault.h)
set(sc_number_headers platform/parse_real.h)
set(sc_output_paths_headers platform/output_paths.h platform/output_names.h)
sc_layer(sc_text HEADERS ${sc_text_headers} SOURCES ${SC_TEXT_SOURCES})
sc_layer(sc_real HEADERS ${sc_real_headers} SOURCES ${SC_REAL_SOURCES})
sc_layer(sc_number HEADERS ${sc_number_headers} USES sc_real SOURCES ${SC_NUMBER_SOURCES})
# The rules of output paths, for the program's settings and the converter.
sc_layer(sc_output_paths HEADERS ${sc_output_paths_headers} SOURCES ${SC_OUTPUT_PATHS_SOURCES})

file(GLOB platform_headers RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.h)
list(REMOVE_ITEM platform_headers ${sc_text_headers} ${sc_real_headers} ${sc_number_headers} ${sc_output_paths_headers})
if(EMSCRIPTEN)
  set(output_sources ${SC_WEB_OUTPUT_SOURCES})
  set(output_libraries)
else()
  set(output_sources ${SC_IMAGE_OUTPUT_SOURCES})
  set(output_libraries PNG::PNG)
endif()
sc_layer(sc_platform HEADERS ${platform_headers} INTERNAL USES sc_real sc_text sc_number sc_output_paths
         PRIVATE ${output_libraries} SOURCES ${SC_PLATFORM_SOURCES} ${output_sources} ${SC_GENERATED_SOURCES})
target_include_directories(sc_platform PRIVATE ${SC_GENERATED_DIR})

# The displays that a person watches, and the start-up that chooses one.
sc_layer(sc_keys INTERNAL SOURCES ${SC_KEYS_SOURCES})
if(EMSCRIPTEN)
  sc_layer(sc_browser INTERNAL USES sc_platform sc_keys SOURCES ${SC_BROWSER_SOURCES})
  sc_layer(sc_start INTERNAL USES sc_platform PRIVATE sc_browser SOURCES ${SC_WEB_START_SOURCES})
else()
  sc_layer(sc_window INTERNAL USES sc_platform sc_keys SOURCES ${SC_WINDOW_SOURCES})
  target_link_libraries(sc_window PUBLIC PkgConfig::SDL2)  # in its headers
  target_include_directories(sc_window PRIVATE ${SC_GENERATED_DIR})
  sc_layer(sc_start INTERNAL USES sc_platform PRIVATE sc_window SOURCES ${SC_DESKTOP_START_SOURCES})
endif()

# --- the program proper ------------------------------------------------------------
sc_layer(sc_kinematics HEADERS kinematics USES sc_real SOURCES ${SC_KINEMATICS_SOURCES})
sc_layer(sc_texts HEADERS texts USES sc_platform SOURCES ${SC_TEXTS_SOURCES})
sc_layer(sc_report HEADERS report USES sc_texts sc_kinematics sc_platform SOURCES ${SC_REPORT_SOURCES})
sc_layer(sc_display HEADERS display USES sc_report sc_texts sc_kinematics sc_platform SOURCES ${SC_DISPLAY_SOURCES})
sc_layer(sc_flow HEADERS flow USES sc_display sc_report sc_texts sc_kinematics sc_platform PRIVATE sc_start
         SOURCES ${SC_FLOW_SOURCES})
target_compile_definitions(sc_flow PRIVATE SC_VERSION="${PROJECT_VERSION}")

# The printout's parser and text writer over the code page: the report's
# layout and the texts are its only part of the program, as headers.
sc_layer(sc_printout_core HEADERS printout USES sc_text HEADERS_OF sc_report SOURCES ${SC_PRINTOUT_CORE_SOURCES})

# Tests, tools and benchmarks are no layer: they see the whole tree.
add_library(sc_whole_tree INTERFACE)
target_include_directories(sc_whole_tree INTERFACE ${CMAKE_SOURCE_DIR}/src ${SC_GENERATED_DIR})
