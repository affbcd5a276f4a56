# Checks a target's include path against its layer: every header of FINDS is found, no header
# of MISSES is, though each of those exists in the tree. Run by ctest (tests/layers).
#   cmake -DCOMPILER=... -DINCLUDES=dir|dir -DFINDS=... -DMISSES=... -DSOURCE_DIR=...
#         -DWORK=dir -P check_layer.cmake
foreach(list INCLUDES FINDS MISSES)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
set(text "")
foreach(header IN LISTS FINDS)
  string(APPEND text "#if !__has_include(\"${header}\")\n"
                     "#error \"${header}: not found, but this layer may include it\"\n#endif\n")
endforeach()
foreach(header IN LISTS MISSES)
  if(NOT EXISTS ${SOURCE_DIR}/${header})
    message(FATAL_ERROR "${header}: no such header in the tree, so its rule proves nothing")
  endif()
  string(APPEND text "#if __has_include(\"${header}\")\n"
                     "#error \"${header}: found, but this layer must not include it\"\n#endif\n")
endforeach()
file(WRITE ${WORK}/probe.cpp "${text}")

set(flags)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()
execute_process(COMMAND ${COMPILER} -std=c++20 -E ${flags} ${WORK}/probe.cpp
                OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the include path breaks the layer:\n${errors}")
endif()
