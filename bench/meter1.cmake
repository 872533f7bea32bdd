# The gen-1 protocol object: one exchange cycle against the simulated meter in virtual time, and
# configuration files with a full 12000-point spectrum.
if(TARGET zid_metersim)
  add_executable(meter1_bench ${CMAKE_CURRENT_SOURCE_DIR}/MeterCycleBench.cpp)
  target_link_libraries(meter1_bench PRIVATE zid_meter1 zid_metersim zid_testsupport benchmark::benchmark_main)
endif()

# The configuration file against QSettings reading and writing the same file (needs Qt Core).
if(ZID_GUI AND TARGET zid_testsupport)
  add_executable(meter1_qsettings_bench ${CMAKE_CURRENT_SOURCE_DIR}/ConfigFileVsQSettingsBench.cpp)
  target_link_libraries(meter1_qsettings_bench PRIVATE zid_meter1 zid_testsupport Qt6::Core benchmark::benchmark_main)
endif()
