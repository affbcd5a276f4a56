# Runs the program once and checks what it did: its exit status, its whole stderr, the first
# line of its stdout, and the files it had to write. Every scenario script and every
# command-line case runs through here.
#
#   cmake -DPROGRAM=path [-DSCRIPT=file.scn -DSHOWN_AS=errors/file.scn] [-DARGS=a|b|c]
#         [-DSTATUS=N] [-DSTDERR=line] [-DSTDOUT=line|(nothing)] -P run_check.cmake
#
# A script is run as `PROGRAM --headless --script SCRIPT ARGS` and its leading comment lines
# may say what to expect instead:
#   # exit N         the exit status (default 0)
#   # stderr LINE    the one line on stderr (default: nothing), naming the script as SHOWN_AS
#   # args A B ...   further arguments
#   # writes FILE    a file the run must write (removed first); PNG and JSON files are checked
#                    for their signature
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
if(NOT DEFINED STDERR)
  set(STDERR "")
endif()
string(REPLACE "|" ";" arguments "${ARGS}")
set(writes "")

if(DEFINED SCRIPT)
  file(STRINGS "${SCRIPT}" lines)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^#")
      break()
    endif()
    if(line MATCHES "^# exit ([0-9]+)$")
      set(STATUS ${CMAKE_MATCH_1})
    elseif(line MATCHES "^# stderr (.*)$")
      set(STDERR "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^# args (.*)$")
      separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_1}")
      list(APPEND arguments ${extra})
    elseif(line MATCHES "^# writes (.*)$")
      list(APPEND writes "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(PREPEND arguments --headless --script "${SCRIPT}")
endif()

foreach(file IN LISTS writes)
  file(REMOVE "${file}")
endforeach()

execute_process(COMMAND "${PROGRAM}" ${arguments}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

if(DEFINED SCRIPT AND DEFINED SHOWN_AS)
  string(REPLACE "${SCRIPT}" "${SHOWN_AS}" err "${err}")
endif()
string(REGEX REPLACE "\n$" "" err "${err}")
set(failures "")
if(NOT "${status}" STREQUAL "${STATUS}")
  string(APPEND failures "exit status ${status}, expected ${STATUS}\n")
endif()
if(NOT "${err}" STREQUAL "${STDERR}")
  string(APPEND failures "stderr:\n  ${err}\nexpected:\n  ${STDERR}\n")
endif()
if(STDOUT STREQUAL "(nothing)")
  if(NOT "${out}" STREQUAL "")
    string(APPEND failures "stdout:\n  ${out}\nexpected nothing\n")
  endif()
elseif(DEFINED STDOUT)
  string(REGEX REPLACE "\n.*" "" first_line "${out}")
  if(NOT "${first_line}" STREQUAL "${STDOUT}")
    string(APPEND failures "stdout begins:\n  ${first_line}\nexpected:\n  ${STDOUT}\n")
  endif()
endif()
foreach(file IN LISTS writes)
  if(NOT EXISTS "${file}")
    string(APPEND failures "${file} was not written\n")
  elseif(file MATCHES "\\.png$")
    file(READ "${file}" signature LIMIT 8 HEX)
    if(NOT signature STREQUAL "89504e470d0a1a0a")
      string(APPEND failures "${file} is not a PNG file\n")
    endif()
  elseif(file MATCHES "\\.json$")
    file(READ "${file}" start LIMIT 1 HEX)
    if(NOT start STREQUAL "7b")
      string(APPEND failures "${file} is not a JSON object\n")
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${PROGRAM} ${arguments}\n${failures}")
endif()
