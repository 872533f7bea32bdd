# The station's spectrum display: a full redraw against a single live point.
if(ZID_GUI)
  add_executable(korvel_bench ${CMAKE_CURRENT_SOURCE_DIR}/SpectrumViewBench.cpp)
  target_link_libraries(korvel_bench PRIVATE zid_korvel_ui benchmark::benchmark)
endif()
# The moisture graph: one second of polling at the longest span, the appended series it had against
# the decimated one it has.
if(ZID_GUI)
  add_executable(widgets_bench ${CMAKE_CURRENT_SOURCE_DIR}/GraphBench.cpp)
  target_link_libraries(widgets_bench PRIVATE zid_widgets_ui benchmark::benchmark)
endif()
