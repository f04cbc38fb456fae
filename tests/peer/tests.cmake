# The test peer's own unit tests (Python standard library only).
find_program(POKER_PYTHON3 python3 REQUIRED)
add_test(NAME testpeer_unittests
         COMMAND ${POKER_PYTHON3} -m unittest discover -s ${PROJECT_SOURCE_DIR}/tools/testpeer/tests
                 -t ${PROJECT_SOURCE_DIR}/tools/testpeer -v)
set_tests_properties(testpeer_unittests PROPERTIES TIMEOUT 120)
