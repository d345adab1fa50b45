# Outputs beside the printout: the animation as GIF files (giflib) and the
# report as CSV rows. Included after the test helpers are defined.
find_package(GIF REQUIRED)
target_link_libraries(sc_platform PUBLIC GIF::GIF)

sc_test(gif_test sc_platform)
sc_test(report_data_test sc_report)
