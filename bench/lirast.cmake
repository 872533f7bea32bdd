# The viewer: browsing a folder of autosaved configuration files, per file shown against reading it.
if(ZID_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(lirast_bench ${CMAKE_CURRENT_SOURCE_DIR}/LirastBrowseBench.cpp)
  target_link_libraries(lirast_bench PRIVATE zid_lirast_ui Qt6::Test benchmark::benchmark)
endif()
