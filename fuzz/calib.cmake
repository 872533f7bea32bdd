zid_fuzzer(CalibTextFuzzer ${CMAKE_CURRENT_LIST_DIR}/CalibTextFuzzer.cpp zid_calib)
zid_fuzzer(CalibConfigFuzzer ${CMAKE_CURRENT_LIST_DIR}/CalibConfigFuzzer.cpp zid_calib)
zid_fuzzer(CalibResultsFuzzer ${CMAKE_CURRENT_LIST_DIR}/CalibResultsFuzzer.cpp zid_calib)
zid_fuzzer(ConfigImage2Fuzzer ${CMAKE_CURRENT_LIST_DIR}/ConfigImage2Fuzzer.cpp zid_calib)
