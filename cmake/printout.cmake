# slidercrank-printout: the printer file as UTF-8 text and as a PDF with plots.
# The parser and the text writer form a library of their own, with the code
# page table, so that the program and its fuzz target need neither SDL2 nor
# libpng.

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-pdf cairo-ft fontconfig)

set(SC_PRINTOUT_CORE_SOURCES
  ${CMAKE_SOURCE_DIR}/src/printout/printout.cpp
  ${CMAKE_SOURCE_DIR}/src/printout/text.cpp)

add_library(sc_printout_core STATIC ${SC_PRINTOUT_CORE_SOURCES} ${CMAKE_SOURCE_DIR}/src/platform/cp866.cpp)
target_include_directories(sc_printout_core PUBLIC ${CMAKE_SOURCE_DIR}/src)

add_executable(slidercrank-printout
  ${CMAKE_SOURCE_DIR}/src/printout/main.cpp
  ${CMAKE_SOURCE_DIR}/src/printout/pdf.cpp)
target_link_libraries(slidercrank-printout PRIVATE sc_printout_core PkgConfig::CAIRO m)
target_compile_definitions(slidercrank-printout PRIVATE SC_VERSION="${PROJECT_VERSION}")

# The unit test takes the parser's sources; code page 866 comes with sc_platform.
if(TARGET printout_test)
  target_sources(printout_test PRIVATE ${SC_PRINTOUT_CORE_SOURCES} ${CMAKE_SOURCE_DIR}/src/printout/pdf.cpp)
  target_link_libraries(printout_test PRIVATE PkgConfig::CAIRO)
endif()

set(SC_FUZZ_LINK_fuzz_printout sc_printout_core)
