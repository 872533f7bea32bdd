# The MODBUS parsers of the link folder: answers as the master reads them, requests as the
# slave port reads them. Each fuzzer checks the pure function and the class over the
# in-memory line.
zid_fuzzer(ModbusAnswerFuzzer ${CMAKE_CURRENT_SOURCE_DIR}/ModbusAnswerFuzzer.cpp zid_link zid_testsupport)
zid_fuzzer(ModbusRequestFuzzer ${CMAKE_CURRENT_SOURCE_DIR}/ModbusRequestFuzzer.cpp zid_link zid_testsupport)
