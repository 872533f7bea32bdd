# The outside bytes the gen-1 protocol object reads: configuration files (as text), binary
# spectrum files and fast-stream packets.
zid_fuzzer(Meter1ConfigFuzzer ${CMAKE_CURRENT_LIST_DIR}/Meter1ConfigFuzzer.cpp zid_meter1)
zid_fuzzer(Meter1DazFuzzer ${CMAKE_CURRENT_LIST_DIR}/Meter1DazFuzzer.cpp zid_meter1)
zid_fuzzer(Meter1StreamFuzzer ${CMAKE_CURRENT_LIST_DIR}/Meter1StreamFuzzer.cpp zid_meter1 zid_testsupport)
