# Interoperability of the RTMP client with node-media-server, an independent RTMP server from
# the npm registry, on loopback: handshake, connect with its record, _result, chunk sizes both
# ways, and a ping answered. Needs node and npm; skipped without them.
find_program(POKER_NODE node)
find_program(POKER_NPM npm)
if(POKER_NODE AND POKER_NPM)
  add_executable(rtmp_interop_client ${CMAKE_CURRENT_LIST_DIR}/rtmp_interop_client.cpp)
  target_link_libraries(rtmp_interop_client PRIVATE poker_platform)
  set(rtmp_interop_prefix ${CMAKE_BINARY_DIR}/rtmp-interop-node)
  add_test(NAME rtmp_interop_install
           COMMAND ${POKER_NPM} install --no-audit --no-fund --prefix ${rtmp_interop_prefix} node-media-server)
  set_tests_properties(rtmp_interop_install PROPERTIES FIXTURES_SETUP rtmp_interop_node TIMEOUT 300)
  add_test(NAME rtmp_interop_node_media_server
           COMMAND ${POKER_NODE} ${CMAKE_CURRENT_LIST_DIR}/run_interop.js ${rtmp_interop_prefix}
                   $<TARGET_FILE:rtmp_interop_client>)
  set_tests_properties(rtmp_interop_node_media_server PROPERTIES FIXTURES_REQUIRED rtmp_interop_node TIMEOUT 120)
endif()
