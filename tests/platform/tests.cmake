# The client itself, headless: three frames and a screenshot of the last one.
add_test(NAME main.HeadlessScreenshot
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:poker> -DOUT=${PROJECT_BINARY_DIR}/main_screenshot.png
                 -P ${CMAKE_CURRENT_LIST_DIR}/screenshot_check.cmake)
set_tests_properties(main.HeadlessScreenshot PROPERTIES TIMEOUT 60)
