# CRC and MODBUS frame building/parsing of the link folder.
add_executable(link_bench ${CMAKE_CURRENT_SOURCE_DIR}/ModbusCrcBench.cpp)
target_link_libraries(link_bench PRIVATE zid_link benchmark::benchmark_main)
