zid_fuzzer(GraphSectionFuzzer ${CMAKE_CURRENT_LIST_DIR}/GraphSectionFuzzer.cpp zid_widgets)
