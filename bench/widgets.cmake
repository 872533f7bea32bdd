# The suite's spectrum display: a full redraw against a single live point.
if(ZID_GUI)
  add_executable(widgets_bench ${CMAKE_CURRENT_SOURCE_DIR}/SpectrumViewBench.cpp)
  target_link_libraries(widgets_bench PRIVATE zid_widgets_ui benchmark::benchmark)
endif()
