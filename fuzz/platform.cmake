zid_fuzzer(IniFileFuzzer ${CMAKE_CURRENT_LIST_DIR}/IniFileFuzzer.cpp zid_platform)
