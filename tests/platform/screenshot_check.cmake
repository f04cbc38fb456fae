# Runs `poker [MODE] --frames 3 --screenshot OUT --screen 1280x720` and checks that a PNG
# of that size came out.
file(REMOVE ${OUT})
execute_process(COMMAND ${PROGRAM} ${MODE} --frames 3 --screenshot ${OUT} --screen 1280x720
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "poker exited with ${rc}: ${out} ${err}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "no screenshot written")
endif()
file(READ ${OUT} header LIMIT 24 HEX)
# PNG signature, then the IHDR width and height (big-endian): 1280 = 0x500, 720 = 0x2d0.
if(NOT header MATCHES "^89504e470d0a1a0a0000000d4948445200000500000002d0$")
  message(FATAL_ERROR "not a 1280x720 PNG: ${header}")
endif()
