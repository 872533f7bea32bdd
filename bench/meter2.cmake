# The gen-2 protocol object: one polling round against the simulated meter with wire timing, in
# virtual time.
if(TARGET zid_metersim)
  add_executable(meter2_bench ${CMAKE_CURRENT_SOURCE_DIR}/Meter2RoundBench.cpp)
  target_link_libraries(meter2_bench PRIVATE zid_meter2 zid_metersim zid_testsupport benchmark::benchmark_main)
endif()
