zid_fuzzer(BrennicCheckFuzzer ${CMAKE_CURRENT_LIST_DIR}/BrennicCheckFuzzer.cpp zid_brennic)
