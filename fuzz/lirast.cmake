zid_fuzzer(ResonanceSearchFuzzer ${CMAKE_CURRENT_LIST_DIR}/ResonanceSearchFuzzer.cpp zid_lirast)
