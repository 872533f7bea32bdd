# The station's spectrum display: a full redraw against a single live point.
if(ZID_GUI)
  add_executable(korvel_bench ${CMAKE_CURRENT_SOURCE_DIR}/SpectrumViewBench.cpp)
  target_link_libraries(korvel_bench PRIVATE zid_korvel_ui benchmark::benchmark)
endif()
