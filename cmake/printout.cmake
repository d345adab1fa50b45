# slidercrank-printout: the printer file as UTF-8 text and as a PDF with plots.
# The parser and the text writer form a library of their own over the code
# page table, so that the program, its fuzz target and a web page need no
# font or PDF code.

pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(ZLIB REQUIRED)

add_library(sc_printout_core STATIC src/printout/printout.cpp src/printout/text.cpp src/printout/plot_points.cpp)
target_include_directories(sc_printout_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(sc_printout_core PUBLIC sc_text)

add_library(sc_printout STATIC src/printout/pdf.cpp src/printout/pdf_file.cpp src/printout/truetype.cpp)
target_link_libraries(sc_printout PUBLIC sc_printout_core sc_output_paths PkgConfig::FONTCONFIG PkgConfig::FREETYPE ZLIB::ZLIB m)

add_executable(slidercrank-printout src/printout/main.cpp)
target_link_libraries(slidercrank-printout PRIVATE sc_printout)
target_compile_definitions(slidercrank-printout PRIVATE SC_VERSION="${PROJECT_VERSION}")
