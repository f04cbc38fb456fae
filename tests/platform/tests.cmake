# The Secret Service backend, against a private keyring daemon on a private session bus.
find_program(POKER_DBUS_RUN_SESSION dbus-run-session)
find_program(POKER_GNOME_KEYRING gnome-keyring-daemon)
if(POKER_DBUS_RUN_SESSION AND POKER_GNOME_KEYRING AND TARGET platform_tests)
  add_test(NAME platform_secret_service_credentials
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/run_with_keyring.sh $<TARGET_FILE:platform_tests>)
  set_tests_properties(platform_secret_service_credentials PROPERTIES TIMEOUT 60 FAIL_REGULAR_EXPRESSION "SKIPPED|FAILED")
endif()

# The client itself: three frames and a screenshot of the last one, headless and in a window
# (SDL's dummy video driver, so no display is needed).
add_test(NAME main.HeadlessScreenshot
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:poker> -DOUT=${PROJECT_BINARY_DIR}/main_screenshot.png
                 -DMODE=--headless -P ${CMAKE_CURRENT_LIST_DIR}/screenshot_check.cmake)
add_test(NAME main.WindowScreenshot
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:poker> -DOUT=${PROJECT_BINARY_DIR}/main_window_screenshot.png
                 -P ${CMAKE_CURRENT_LIST_DIR}/screenshot_check.cmake)
set_tests_properties(main.HeadlessScreenshot main.WindowScreenshot PROPERTIES TIMEOUT 60)
set_tests_properties(main.WindowScreenshot PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

# The client starts without the sound libraries, which it opens after its first frame:
# linking them again would make every start wait for them.
find_program(POKER_READELF readelf)
if(POKER_READELF)
  add_test(NAME main.StartsWithoutTheSoundLibraries
           COMMAND ${CMAKE_COMMAND} -DREADELF=${POKER_READELF} -DPROGRAM=$<TARGET_FILE:poker>
                   -P ${CMAKE_CURRENT_LIST_DIR}/no_sound_libraries_check.cmake)
endif()
