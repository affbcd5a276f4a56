# One bad-input case of the resource compiler: writes a manifest from MANIFEST_TEXT ('|'
# separates lines, @F@ stands for the fixture folder), runs RESCOMP on it and passes only
# when the compiler exits with status 2, prints exactly one line that is EXPECT after an
# optional folder path (so the file name is whole), and writes no output.
file(MAKE_DIRECTORY ${CASE_DIR})
string(REPLACE "|" "\n" text "${MANIFEST_TEXT}")
string(REPLACE "@F@" "${FIXTURES}" text "${text}")
file(WRITE ${CASE_DIR}/manifest.txt "${text}\n")
set(out ${CASE_DIR}/out.cpp)
file(REMOVE ${out})

execute_process(COMMAND ${RESCOMP} ${out} ${CASE_DIR}/manifest.txt RESULT_VARIABLE status
                OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)

if(NOT status EQUAL 2)
  message(FATAL_ERROR "exit status '${status}', expected 2; stderr:\n${stderr}")
endif()
# The one line: an optional path ending in '/', then EXPECT (or its start, when EXPECT
# ends in "...").
string(REGEX REPLACE "\\.\\.\\.$" "" start "${EXPECT}")
set(whole_line ON)
if(NOT start STREQUAL EXPECT)
  set(whole_line OFF)
endif()
string(FIND "${stderr}" "${start}" at)
string(FIND "${stderr}" "\n" first_newline)
string(LENGTH "${stderr}" length)
math(EXPR last "${length} - 1")
set(ok OFF)
if(at GREATER_EQUAL 0 AND first_newline EQUAL last)
  string(SUBSTRING "${stderr}" 0 ${at} head)
  string(SUBSTRING "${stderr}" ${at} -1 tail)
  if(head STREQUAL "" OR head MATCHES "^[^ ]*/$")
    set(ok ON)
  endif()
  if(whole_line AND NOT tail STREQUAL "${EXPECT}\n")
    set(ok OFF)
  endif()
endif()
if(NOT ok)
  message(FATAL_ERROR "stderr:\n${stderr}\nshould be one line ending in:\n${EXPECT}")
endif()
if(EXISTS ${out} OR EXISTS ${out}.partial)
  message(FATAL_ERROR "a failed compile left ${out} behind")
endif()
