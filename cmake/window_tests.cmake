# Helpers of the window tests (tests/e2e/window_*.sh), built next to the
# program, where the scripts look for them.

# A text snapshot drawn as the window draws the text screen.
add_executable(text_screen_png ${CMAKE_SOURCE_DIR}/tests/tools/text_screen_png.cpp)
target_link_libraries(text_screen_png PRIVATE sc_window sc_whole_tree)
