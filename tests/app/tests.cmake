# The client starts into the scene: loading overlay shown, start action armed. Its store and
# credentials go to a folder of the build, not the user's.
add_test(NAME app.HeadlessStartsIntoTheScene COMMAND $<TARGET_FILE:poker> --headless --frames 5)
set_tests_properties(app.HeadlessStartsIntoTheScene PROPERTIES TIMEOUT 60
  ENVIRONMENT "XDG_DATA_HOME=${PROJECT_BINARY_DIR}/app_smoke_data;XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/app_smoke_data"
  PASS_REGULAR_EXPRESSION "scene started, loading overlay shown, start action armed")
