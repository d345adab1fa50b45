# Font tables generated at build time from the Debian console fonts
# (console-setup-linux) by the project's own converter, tools/psf2c.cpp.
# Sets SC_GENERATED_SOURCES; the headers go to ${CMAKE_BINARY_DIR}/generated.

set(SC_CONSOLE_FONTS_DIR /usr/share/consolefonts CACHE PATH "Directory of the PSF console fonts")
set(SC_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${SC_GENERATED_DIR})

# The converter runs on the build machine: a cross build (the web page) sets
# SC_PSF2C to a converter built with the host's compiler.
if(NOT DEFINED SC_PSF2C)
  add_executable(psf2c ${CMAKE_SOURCE_DIR}/tools/psf2c.cpp)
  target_link_libraries(psf2c PRIVATE sc_text)
  set(SC_PSF2C psf2c)
endif()

set(SC_GENERATED_SOURCES)

# sc_font(<psf.gz file> <table name> <rows> <output base name>)
function(sc_font file name rows base)
  set(font ${SC_CONSOLE_FONTS_DIR}/${file})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} not found: install the console-setup-linux package")
  endif()
  string(REGEX REPLACE "\\.gz$" "" psf_name ${file})
  set(psf ${SC_GENERATED_DIR}/${psf_name})
  set(header ${SC_GENERATED_DIR}/${base}.h)
  set(source ${SC_GENERATED_DIR}/${base}.cpp)
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND sh -c "gzip -dc '${font}' > '${psf}'"
    COMMAND ${SC_PSF2C} ${psf_name} ${name} ${rows} ${header} ${source}
    DEPENDS ${font} ${SC_PSF2C}
    WORKING_DIRECTORY ${SC_GENERATED_DIR}
    COMMENT "Converting ${file} to ${base}.cpp"
    VERBATIM)
  set(SC_GENERATED_SOURCES ${SC_GENERATED_SOURCES} ${header} ${source} PARENT_SCOPE)
endfunction()

sc_font(CyrSlav-VGA8.psf.gz kFont8x8 8 font8x8)
sc_font(CyrSlav-VGA14.psf.gz kFont8x14 14 font8x14)
