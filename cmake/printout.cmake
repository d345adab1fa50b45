# slidercrank-printout: the printer file as UTF-8 text and as a PDF with plots.
# The parser and the text writer form a library of their own over the code
# page table (sc_printout_core, cmake/layers.cmake), so that the program, its
# fuzz target and a web page need no font or PDF code.

pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(ZLIB REQUIRED)

sc_layer(sc_printout USES sc_printout_core sc_output_paths PRIVATE PkgConfig::FONTCONFIG PkgConfig::FREETYPE ZLIB::ZLIB m
         SOURCES src/printout/pdf.cpp src/printout/pdf_file.cpp src/printout/truetype.cpp)

add_executable(slidercrank-printout src/printout/main.cpp)
target_link_libraries(slidercrank-printout PRIVATE sc_printout)
target_compile_definitions(slidercrank-printout PRIVATE SC_VERSION="${PROJECT_VERSION}")
