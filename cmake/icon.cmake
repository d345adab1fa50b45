# The program's icon, drawn at build time by tools/make_icon.cpp with the
# program's own scene code: hicolor PNGs under ${CMAKE_BINARY_DIR}/icons and
# the window icon as ${CMAKE_BINARY_DIR}/generated/window_icon.h (kWindowIcon,
# 64x64 RGBA), and the web page's icons under ${CMAKE_BINARY_DIR}/icons/web
# (icon-192.png, icon-512.png, icon-maskable.png). Target sc_icon makes them.

set(SC_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(SC_ICON_SIZES 16 22 24 32 48 64 128 256)
set(SC_WINDOW_ICON_HEADER ${CMAKE_BINARY_DIR}/generated/window_icon.h)
set(SC_WEB_ICON_DIR ${CMAKE_BINARY_DIR}/icons/web)
set(SC_WEB_ICON_NAMES icon-192.png icon-512.png icon-maskable.png)

add_executable(make_icon ${CMAKE_SOURCE_DIR}/tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE sc_display sc_whole_tree)

set(icon_files)
foreach(size ${SC_ICON_SIZES})
  list(APPEND icon_files ${SC_ICON_DIR}/${size}x${size}/apps/slidercrank.png)
endforeach()
foreach(name ${SC_WEB_ICON_NAMES})
  list(APPEND icon_files ${SC_WEB_ICON_DIR}/${name})
endforeach()

add_custom_command(
  OUTPUT ${icon_files} ${SC_WINDOW_ICON_HEADER}
  COMMAND make_icon ${SC_ICON_DIR} ${SC_WINDOW_ICON_HEADER} ${SC_WEB_ICON_DIR}
  DEPENDS make_icon
  COMMENT "Drawing the icon"
  VERBATIM)
add_custom_target(sc_icon ALL DEPENDS ${icon_files} ${SC_WINDOW_ICON_HEADER})
