# The sources of every library, by name: a new file is either listed where it
# belongs or fails to link, never silently left out. The libraries are made
# of them in cmake/layers.cmake, for the desktop build and the web build.

set(SC_TEXT_SOURCES src/platform/cp866.cpp src/platform/utf8.cpp)
# The real type and the fault report, below everything else.
set(SC_REAL_SOURCES src/platform/real.cpp src/platform/fault.cpp)
set(SC_NUMBER_SOURCES src/platform/parse_real.cpp)
# The rules of output paths and the output folders' file names, shared by the
# program's settings and the printout converter's options.
set(SC_OUTPUT_PATHS_SOURCES src/platform/output_paths.cpp src/platform/output_names.cpp)

# The platform layer that every display shares: the console, the graphics
# surface, the present core, the printer channel, the settings, the headless
# display, and the outputs that need no image library.
set(SC_PLATFORM_SOURCES
  src/platform/console.cpp src/platform/end_report.cpp src/platform/exit.cpp src/platform/graph.cpp
  src/platform/mirror.cpp src/platform/pace.cpp src/platform/picture.cpp src/platform/present.cpp
  src/platform/printer.cpp src/platform/raster.cpp src/platform/screen.cpp src/platform/settings.cpp
  src/platform/help_rows.cpp src/platform/text_out.cpp src/platform/signals.cpp src/platform/write_fully.cpp
  src/platform/shown_picture.cpp
  src/platform/backends/backend.cpp src/platform/backends/headless.cpp
  src/platform/outputs/csv.cpp src/platform/outputs/trace.cpp)
# Snapshots, frames and GIF files: PNG files (with libpng) and GIF files on
# the desktop, nothing in a page (it has no settings to ask for them).
set(SC_IMAGE_OUTPUT_SOURCES src/platform/outputs/folder_file.cpp src/platform/outputs/gif.cpp src/platform/outputs/snapshot.cpp)
set(SC_WEB_OUTPUT_SOURCES src/platform/outputs/web/gif.cpp src/platform/outputs/web/snapshot.cpp)
# The displays that a person watches, and the start-up that chooses one.
set(SC_KEYS_SOURCES src/platform/backends/pc_keys.cpp)
set(SC_WINDOW_SOURCES
  src/platform/backends/window.cpp src/platform/backends/window_keys.cpp src/platform/backends/window_render.cpp)
set(SC_BROWSER_SOURCES src/platform/backends/browser.cpp src/platform/backends/browser_keys.cpp)
set(SC_DESKTOP_START_SOURCES src/platform/start.cpp)
set(SC_WEB_START_SOURCES src/platform/start_web.cpp)

# The program's texts in every language, below the screens and the report.
set(SC_TEXTS_SOURCES src/texts/texts.cpp)
set(SC_KINEMATICS_SOURCES src/kinematics/linkage.cpp src/kinematics/point_c.cpp)
set(SC_REPORT_SOURCES src/report/format_fixed.cpp src/report/report.cpp src/report/shortest_text.cpp)
set(SC_DISPLAY_SOURCES src/display/animation.cpp src/display/overlay.cpp src/display/overlay_marks.cpp
  src/display/overlay_motion.cpp src/display/scene.cpp src/display/scene_geometry.cpp src/display/title.cpp)
set(SC_FLOW_SOURCES src/flow/command_line.cpp src/flow/dialog.cpp src/flow/main_loop.cpp)

# The printout's parser and text writer, for the converter and the page.
set(SC_PRINTOUT_CORE_SOURCES src/printout/printout.cpp src/printout/text.cpp src/printout/plot_points.cpp
  src/printout/plot_layout.cpp)

# What the web page asks of the program besides its display: the printout
# converter's parser for the page's printer panel, plots and print view, the
# values of the last confirmed set for its link, the checks of a link's
# values and settings, and the report of a set without the display.
set(SC_PAGE_SOURCES src/web/printout_page.cpp src/web/page_exports.cpp src/web/checks.cpp src/web/hidden_report.cpp
  src/web/json.cpp src/web/texts_page.cpp src/web/report_blocks.cpp)
