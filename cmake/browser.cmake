# The browser display's keyboard mapping, built natively for its test. The
# web page's end-to-end test (tests/e2e/web.sh) needs build-web/ from `make
# web` and a headless Chromium; it reports itself skipped (77) without them.

sc_layer(sc_browser_keys INTERNAL USES sc_text sc_keys SOURCES src/platform/backends/browser_keys.cpp)
sc_test(browser_keys_test sc_browser_keys)
# One table of the keys both keyboards share, run through both.
sc_test(pc_keys_test sc_window sc_browser_keys)

if(TEST e2e_web)
  set_tests_properties(e2e_web PROPERTIES SKIP_RETURN_CODE 77)
  # It tests the web build against the headless program; the sanitized
  # program would only repeat the release run's check at several times the cost.
  if(SC_SANITIZE)
    set_tests_properties(e2e_web PROPERTIES DISABLED TRUE)
  endif()
endif()

# The native twin of the web build's frame timing harness.
if(SC_BENCH)
  add_executable(frame_timing ${CMAKE_SOURCE_DIR}/bench/frame_timing/frame_timing.cpp)
  target_link_libraries(frame_timing PRIVATE sc_display sc_whole_tree)
endif()
