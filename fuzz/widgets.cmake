zid_fuzzer(graph_section_fuzzer ${CMAKE_CURRENT_LIST_DIR}/GraphSectionFuzzer.cpp zid_widgets)
