zid_fuzzer(ResonanceSearchFuzzer ${CMAKE_CURRENT_LIST_DIR}/ResonanceSearchFuzzer.cpp zid_lirast)
zid_fuzzer(ViewerFileFuzzer ${CMAKE_CURRENT_LIST_DIR}/ViewerFileFuzzer.cpp zid_lirast)
