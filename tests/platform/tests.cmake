# The Secret Service backend, against a private keyring daemon on a private session bus.
find_program(POKER_DBUS_RUN_SESSION dbus-run-session)
find_program(POKER_GNOME_KEYRING gnome-keyring-daemon)
if(POKER_DBUS_RUN_SESSION AND POKER_GNOME_KEYRING AND TARGET platform_tests)
  add_test(NAME platform_secret_service_credentials
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/run_with_keyring.sh $<TARGET_FILE:platform_tests>)
  set_tests_properties(platform_secret_service_credentials PROPERTIES TIMEOUT 60 FAIL_REGULAR_EXPRESSION "SKIPPED|FAILED")
endif()
