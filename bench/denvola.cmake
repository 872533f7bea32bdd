# The manager's live spectrum: a chunk into the suite's spectrum display against a stock chart
# replaced whole.
if(ZID_GUI)
  add_executable(denvola_bench ${CMAKE_CURRENT_SOURCE_DIR}/DenvolaChartBench.cpp)
  target_link_libraries(denvola_bench PRIVATE zid_widgets_ui zid_platform benchmark::benchmark)
endif()
