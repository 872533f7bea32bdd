# The workbench's calibration check of a large results file, end to end, beside only parsing it.
if(ZID_GUI)
  add_executable(brennic_bench ${CMAKE_CURRENT_SOURCE_DIR}/BrennicCheckBench.cpp)
  target_link_libraries(brennic_bench PRIVATE zid_brennic_ui benchmark::benchmark)
endif()
