# The simulated meter reads requests from any master: the frame splitter and the model must
# take every byte sequence without reading outside a buffer or answering with a wrong frame.
zid_fuzzer(MeterSimFuzzer ${CMAKE_CURRENT_LIST_DIR}/MeterSimFuzzer.cpp zid_metersim)
