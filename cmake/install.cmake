# Install rules: the programs, the desktop entry, the hicolor icons, the
# manual pages, the README, the copyright file and the changelog. Honours
# CMAKE_INSTALL_PREFIX and DESTDIR.
include(GNUInstallDirs)

# Manual pages and the changelog are installed gzip-compressed, as Debian's
# policy asks (-n: no name or time stamp, so the bytes depend on the text alone).
set(SC_MAINTAINER "slidercrank developers <slidercrank@example.org>" CACHE STRING
    "Maintainer of the Debian package and of its changelog entry: Name <address>")
set(SC_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/doc)
configure_file(${CMAKE_SOURCE_DIR}/docs/changelog.in ${SC_DOC_BUILD_DIR}/changelog @ONLY)
set(sc_gzipped)
# sc_gzip(<input> <output .gz>)
function(sc_gzip input output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9nc ${input} > ${output} DEPENDS ${input}
                     COMMENT "Compressing ${output}")
  set(sc_gzipped ${sc_gzipped} ${output} PARENT_SCOPE)
endfunction()
sc_gzip(${CMAKE_SOURCE_DIR}/docs/slidercrank.1 ${SC_DOC_BUILD_DIR}/slidercrank.1.gz)
sc_gzip(${CMAKE_SOURCE_DIR}/docs/slidercrank-printout.1 ${SC_DOC_BUILD_DIR}/slidercrank-printout.1.gz)
sc_gzip(${SC_DOC_BUILD_DIR}/changelog ${SC_DOC_BUILD_DIR}/changelog.gz)
add_custom_target(sc_docs ALL DEPENDS ${sc_gzipped})

install(TARGETS slidercrank RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${SC_DOC_BUILD_DIR}/slidercrank.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The printout converter (cmake/printout.cmake, included before this file).
install(TARGETS slidercrank-printout RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${SC_DOC_BUILD_DIR}/slidercrank-printout.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# A stripped install (the package) also drops the compiler's .comment and
# .note sections, as Debian's dh_strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program slidercrank slidercrank-printout)
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      if(EXISTS \"\${file}\")
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note \"\${file}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()")

install(FILES ${CMAKE_SOURCE_DIR}/docs/slidercrank.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The software centres' listing (AppStream metainfo). Its screenshots are the
# README's pictures as the project's home serves them, the source tree's
# docs/ below SC_HOMEPAGE; the release is the changelog's.
set(SC_HOMEPAGE "https://slidercrank.example.org/" CACHE STRING
    "The project's home page, ending in /; the screenshots of the metainfo are its docs/*.png")
set(SC_APPSTREAM_ID org.example.slidercrank)
file(STRINGS ${CMAKE_SOURCE_DIR}/docs/changelog.in signature REGEX "^ -- " LIMIT_COUNT 1)
if(NOT signature MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "docs/changelog.in: no date in the entry's signature line")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${month}" digits)
if(digits EQUAL 1)
  set(month 0${month})
endif()
string(LENGTH "${day}" digits)
if(digits EQUAL 1)
  set(day 0${day})
endif()
set(SC_RELEASE_DATE ${year}-${month}-${day})
configure_file(${CMAKE_SOURCE_DIR}/docs/slidercrank.metainfo.xml.in
               ${SC_DOC_BUILD_DIR}/${SC_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${SC_DOC_BUILD_DIR}/${SC_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${SC_ICON_SIZES})
  install(FILES ${SC_ICON_DIR}/${size}x${size}/apps/slidercrank.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The README's pictures keep their relative paths.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/copyright ${SC_DOC_BUILD_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/print-question.png ${CMAKE_SOURCE_DIR}/docs/printout-page.png
              ${CMAKE_SOURCE_DIR}/docs/example-frame.png ${CMAKE_SOURCE_DIR}/docs/overlay.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES ${CMAKE_SOURCE_DIR}/docs/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME slidercrank)
