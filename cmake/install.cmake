# Install rules: the programs, the desktop entry, the hicolor icons, the
# manual pages and the README. Honours CMAKE_INSTALL_PREFIX and DESTDIR.
include(GNUInstallDirs)

install(TARGETS slidercrank RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/slidercrank.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The printout converter, where it is built; decided once every target of the
# project is known, wherever it is defined.
function(sc_install_printout)
  if(TARGET slidercrank-printout)
    install(TARGETS slidercrank-printout RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_SOURCE_DIR}/docs/slidercrank-printout.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL sc_install_printout)

install(FILES ${CMAKE_SOURCE_DIR}/docs/slidercrank.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${SC_ICON_SIZES})
  install(FILES ${SC_ICON_DIR}/${size}x${size}/apps/slidercrank.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The README's pictures keep their relative paths.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/print-question.png ${CMAKE_SOURCE_DIR}/docs/printout-page.png
              ${CMAKE_SOURCE_DIR}/docs/overlay.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
