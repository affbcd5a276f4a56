# Plays one golden game (SCRIPT) with PROGRAM and compares its end with EXPECTED.json (the state
# dump, to the byte) and EXPECTED.png (the screenshot, pixel for pixel, whatever the encoder),
# and every dump or screenshot the script writes on the way (EXPECTED-*.json, EXPECTED-*.png)
# with the one checked in. RUNNER, when given, is what PROGRAM runs under (Wine).
execute_process(COMMAND ${RUNNER} ${PROGRAM} --headless --script ${SCRIPT} --dump-state ${OUT}.json
                        --screenshot ${OUT}.png
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game did not play to its end (status ${status}): ${errors}")
endif()
get_filename_component(folder ${EXPECTED} DIRECTORY)
file(GLOB dumps RELATIVE ${folder} ${EXPECTED}.json ${EXPECTED}-*.json)
file(GLOB pictures RELATIVE ${folder} ${EXPECTED}.png ${EXPECTED}-*.png)
foreach(dump IN LISTS dumps)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dump} ${folder}/${dump}
                  RESULT_VARIABLE dump_differs)
  if(dump_differs)
    message(FATAL_ERROR "the state dump ${dump} differs from ${folder}/${dump} (diff them; "
                        "rerecord with the golden-rerecord target if that is meant)")
  endif()
endforeach()
foreach(picture IN LISTS pictures)
  execute_process(COMMAND compare -metric AE ${picture} ${folder}/${picture} null:
                  RESULT_VARIABLE picture_status ERROR_VARIABLE differing_pixels)
  if(NOT picture_status EQUAL 0)
    message(FATAL_ERROR "the screenshot ${picture} differs from ${folder}/${picture} in "
                        "${differing_pixels} pixels")
  endif()
endforeach()
