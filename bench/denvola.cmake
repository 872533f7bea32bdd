# The manager's live spectrum: a chunk into the chart against a stock chart replaced whole.
if(ZID_GUI)
  add_executable(denvola_bench ${CMAKE_CURRENT_SOURCE_DIR}/DenvolaChartBench.cpp)
  target_link_libraries(denvola_bench PRIVATE zid_denvola_ui benchmark::benchmark)
endif()
