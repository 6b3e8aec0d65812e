# Runs spotdiff with no display to talk to: it must exit with 2 and point at --headless.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          ${SPOTDIFF} --data-dir ${RUN_DIR}/data
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 60)
if(NOT code EQUAL 2)
  message(FATAL_ERROR "expected exit code 2 without a display, got ${code}\n${out}\n${err}")
endif()
string(FIND "${err}" "Run with --headless" hint)
if(hint EQUAL -1)
  message(FATAL_ERROR "the message does not point at --headless:\n${err}")
endif()
