# The second-generation protocol: replies as TMODBUS2 and TZidurivaComm2 read them (the pure
# check and the class over the in-memory line).
zid_fuzzer(Meter2ReplyFuzzer ${CMAKE_CURRENT_LIST_DIR}/Meter2ReplyFuzzer.cpp zid_meter2 zid_testsupport)
