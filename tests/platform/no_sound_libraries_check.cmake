# Fails when the program links FFmpeg or SDL2_mixer directly (readelf's list of needed libraries).
execute_process(COMMAND ${READELF} -d ${PROGRAM} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed: ${err}")
endif()
if(out MATCHES "libav(codec|format|util)|libswresample|SDL2_mixer")
  message(FATAL_ERROR "the program links a sound library at start:\n${out}")
endif()
