# Least-squares fitting and table generation of the calib folder, beside Eigen's column-pivoting QR
# (a benchmark-only dependency: the reference a numerical engineer would reach for).
find_package(Eigen3 3.3 REQUIRED NO_MODULE)
add_executable(calib_bench ${CMAKE_CURRENT_SOURCE_DIR}/CalibFitBench.cpp)
target_link_libraries(calib_bench PRIVATE zid_calib Eigen3::Eigen benchmark::benchmark_main)
