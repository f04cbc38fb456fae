# The test peer's demo world (Python, standard library only).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME testpeer_demo
    COMMAND ${Python3_EXECUTABLE} -m unittest discover -s tools/testpeer/tests
            -t tools/testpeer -p "test_demo_*.py"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(testpeer_demo PROPERTIES TIMEOUT 120)
endif()
