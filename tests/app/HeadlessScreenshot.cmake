# Runs spotdiff headless with a script that taps, waits and takes two screenshots, then checks
# that both PNG files exist and have the window's size. Called by CTest with SPOTDIFF and RUN_DIR.
file(REMOVE_RECURSE ${RUN_DIR})
file(MAKE_DIRECTORY ${RUN_DIR})
file(WRITE ${RUN_DIR}/script.txt
  "# a short scripted session\n"
  "frames 2\n"
  "tap 540 960\n"
  "down 3 100 200\n"
  "move 3 300 400\n"
  "up 3 300 400\n"
  "wait 1.5\n"
  "screenshot ${RUN_DIR}/shots/first.png\n"
  "frames 1\n"
  "screenshot ${RUN_DIR}/second.png\n"
  "quit\n")

execute_process(
  COMMAND ${SPOTDIFF} --headless --fixed-dt 0.016 --seed 1 --window 360x640
          --data-dir ${RUN_DIR}/data --script ${RUN_DIR}/script.txt
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 60)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "spotdiff exited with ${code}\n${out}\n${err}")
endif()

foreach(shot ${RUN_DIR}/shots/first.png ${RUN_DIR}/second.png)
  if(NOT EXISTS ${shot})
    message(FATAL_ERROR "no screenshot at ${shot}\n${out}\n${err}")
  endif()
  # A PNG starts with its 8-byte signature, then the IHDR chunk: width and height as
  # big-endian 32-bit numbers at bytes 16 and 20.
  file(READ ${shot} signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${shot} is not a PNG (starts with ${signature})")
  endif()
  file(READ ${shot} size OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${size} 0 8 w_hex)
  string(SUBSTRING ${size} 8 8 h_hex)
  math(EXPR width "0x${w_hex}")
  math(EXPR height "0x${h_hex}")
  if(NOT width EQUAL 360 OR NOT height EQUAL 640)
    message(FATAL_ERROR "${shot} is ${width}x${height}, expected 360x640")
  endif()
endforeach()
if(NOT EXISTS ${RUN_DIR}/data/save.db OR NOT EXISTS ${RUN_DIR}/data/log.txt)
  message(FATAL_ERROR "the data folder has no save.db or log.txt")
endif()
message(STATUS "headless run: two 360x640 screenshots")
