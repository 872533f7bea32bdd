# The simulated meter reads requests from any master: the frame splitter and the model must
# take every byte sequence without reading outside a buffer or answering with a wrong frame.
zid_fuzzer(MeterSimFuzzer ${CMAKE_CURRENT_LIST_DIR}/MeterSimFuzzer.cpp zid_metersim)
# The same for the second-generation meter; its answers must pass the master's reply check.
zid_fuzzer(Meter2SimFuzzer ${CMAKE_CURRENT_LIST_DIR}/Meter2SimFuzzer.cpp zid_metersim)
