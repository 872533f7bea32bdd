zid_fuzzer(table_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/TableFileFuzzer.cpp zid_tables1)
