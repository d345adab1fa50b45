# The differential check of ParseReal as a plain program (the fuzz target's
# model, fed with generated runs), and a short run of it as a test.
add_executable(parse_real_diff tests/fuzz/fuzz_parse_real.cpp)
target_compile_definitions(parse_real_diff PRIVATE SC_DIFF_DRIVER)
target_link_libraries(parse_real_diff PRIVATE sc_number)
add_test(NAME parse_real_differential COMMAND parse_real_diff 200000 1)
