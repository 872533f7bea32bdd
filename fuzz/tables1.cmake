zid_fuzzer(TableFileFuzzer ${CMAKE_CURRENT_LIST_DIR}/TableFileFuzzer.cpp zid_tables1)
