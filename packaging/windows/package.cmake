# Puts the Windows edition's release together (cmake -P): the program stripped of its symbols,
# README.txt and the licence, and the notices of the libraries built into it, in one zip.
#   -DPROGRAM=fuselark.exe -DSTRIP=strip -DREADME=README.txt -DCOPYRIGHT=copyright
#   -DNOTICES=a|b -DSTAGE=dir -DZIP=out.zip
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
execute_process(COMMAND ${STRIP} -o ${STAGE}/fuselark.exe ${PROGRAM} RESULT_VARIABLE stripped)
if(NOT stripped EQUAL 0)
  message(FATAL_ERROR "cannot strip ${PROGRAM}")
endif()
file(COPY ${README} DESTINATION ${STAGE})
# The licence as the Debian package states it, without the machine-readable header.
file(READ ${COPYRIGHT} copyright)
string(REGEX REPLACE "^.*\nLicense: [^\n]*\n" "" licence "${copyright}")
string(REGEX REPLACE "\n \\.\n" "\n\n" licence "${licence}")
string(REGEX REPLACE "\n " "\n" licence "\n${licence}")
string(STRIP "${licence}" licence)
file(WRITE ${STAGE}/LICENSE.txt "Fuselark\nCopyright 2026 The Fuselark developers\n\n${licence}\n")
set(notices "Fuselark holds these libraries, linked into fuselark.exe; their notices follow.\n")
string(REPLACE "|" ";" NOTICES "${NOTICES}")
foreach(notice IN LISTS NOTICES)
  file(READ ${notice} text)
  string(APPEND notices "\n==== ${notice}\n\n${text}")
endforeach()
file(WRITE ${STAGE}/THIRD-PARTY.txt "${notices}")
# Windows' own tools read the text files best with its line ends.
foreach(name README.txt LICENSE.txt THIRD-PARTY.txt)
  file(READ ${STAGE}/${name} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${STAGE}/${name} "${text}")
endforeach()
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip fuselark.exe README.txt
                        LICENSE.txt THIRD-PARTY.txt
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "cannot write ${ZIP}")
endif()
