# Interoperability of the AMF codecs with an independent implementation, the npm package
# bytearray-node run by the machine's Node.js: vectors written here are read there and the
# other way round.
find_program(POKER_NODE node)
find_program(POKER_NPM npm)
if(POKER_NODE AND POKER_NPM)
  add_executable(amf_interop ${CMAKE_CURRENT_LIST_DIR}/amf_interop.cpp)
  target_link_libraries(amf_interop PRIVATE poker_platform)

  set(interop_node_dir ${PROJECT_BINARY_DIR}/interop-node)
  set(interop_vectors ${PROJECT_BINARY_DIR}/interop-vectors)
  add_test(NAME interop_npm_install
           COMMAND ${POKER_NPM} install --no-audit --no-fund --prefix ${interop_node_dir} bytearray-node)
  set_tests_properties(interop_npm_install PROPERTIES FIXTURES_SETUP interop_node TIMEOUT 300)

  add_test(NAME interop_amf_write COMMAND amf_interop write ${interop_vectors})
  set_tests_properties(interop_amf_write PROPERTIES FIXTURES_SETUP interop_amf_vectors)

  add_test(NAME interop_amf_node
           COMMAND ${POKER_NODE} ${CMAKE_CURRENT_LIST_DIR}/amf_interop.js ${interop_vectors} ${interop_node_dir}/node_modules)
  set_tests_properties(interop_amf_node PROPERTIES
                       FIXTURES_REQUIRED "interop_node;interop_amf_vectors" FIXTURES_SETUP interop_amf_node_vectors)

  add_test(NAME interop_amf_read_back COMMAND amf_interop check ${interop_vectors})
  set_tests_properties(interop_amf_read_back PROPERTIES FIXTURES_REQUIRED interop_amf_node_vectors)
else()
  message(STATUS "node or npm not found: AMF interoperability tests left out")
endif()
