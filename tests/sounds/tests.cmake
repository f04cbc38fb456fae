# The sound effects that ship are what their generator makes (it is deterministic): a change
# to either without the other fails here.
find_program(POKER_PYTHON3 python3 REQUIRED)
add_test(NAME sounds.ShippedEffectsAreTheGeneratorsOwn
         COMMAND ${POKER_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/sounds/make_sounds.py --check ${PROJECT_SOURCE_DIR}/assets)
set_tests_properties(sounds.ShippedEffectsAreTheGeneratorsOwn PROPERTIES TIMEOUT 60)
