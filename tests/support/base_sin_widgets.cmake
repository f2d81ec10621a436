cmake_minimum_required(VERSION 3.25)
# Fails when the base library (BASE) needs Qt Widgets or Qt Print Support (which brings
# Widgets), at any of the three steps where that can creep in:
#   compiling: a compile command of a base object defines QT_WIDGETS_LIB or QT_PRINTSUPPORT_LIB
#     or searches their header folders; a base object included one of their headers (read
#     from the build's own dependency records, so <QtWidgets/QWidget> counts too);
#   its symbols: a base object leaves undefined a symbol that the windows' library (GUI),
#     Qt Widgets (WIDGETS) or Qt Print Support (PRINTSUPPORT) defines;
#   linking: a program built on the base library alone (PROGRAMS, separated by "|") loads
#     either library.
# NINJA and BUILD_DIR: the build's Ninja and folder; OBJECTS: the base objects' folder
# inside it.

function(fail_with title items)
  list(REMOVE_DUPLICATES items)
  string(REPLACE ";" "\n  " items "${items}")
  message(FATAL_ERROR "${title}:\n  ${items}")
endfunction()

function(run out)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${BUILD_DIR} OUTPUT_VARIABLE text
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(forbidden_dirs "/Qt(Widgets|PrintSupport)/")

# Compiling.
run(commands ${NINJA} -t commands agenda_base)
string(REGEX MATCHALL "[^\n]* -c [^\n]*" commands "${commands}")
set(wrong)
foreach(command IN LISTS commands)
  if(command MATCHES " -o ([^ ]*${OBJECTS}[^ ]*)")
    set(object ${CMAKE_MATCH_1})
    if(command MATCHES "-DQT_(WIDGETS|PRINTSUPPORT)_LIB" OR command MATCHES "/Qt(Widgets|PrintSupport)[ /]")
      list(APPEND wrong ${object})
    endif()
  endif()
endforeach()
if(wrong)
  fail_with("base objects compiled with Qt Widgets or Print Support" "${wrong}")
endif()

run(deps ${NINJA} -t deps)
if(NOT deps MATCHES "${OBJECTS}")
  message(FATAL_ERROR "the build records no headers of the base objects: it needs a Ninja build")
endif()
# "object: #deps N, ..." then one indented header per line.
string(REGEX MATCHALL "[^\n]+" lines "${deps}")
set(object)
set(wrong)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*): #deps")
    set(object ${CMAKE_MATCH_1})
  elseif(object MATCHES "${OBJECTS}" AND line MATCHES "${forbidden_dirs}")
    string(STRIP "${line}" header)
    list(APPEND wrong "${object} includes ${header}")
  endif()
endforeach()
if(wrong)
  fail_with("base objects include headers of Qt Widgets or Print Support" "${wrong}")
endif()

# Symbols.
function(symbols out)
  run(text ${NM} ${ARGN})
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  set(names)
  foreach(line IN LISTS lines)
    # "[address] TYPE name[@version]"; undefined symbols have no address.
    if(line MATCHES "^[0-9a-fA-F ]*[A-Za-z] ([^ @]+)(@.*)?$")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

symbols(needed --undefined-only ${BASE})
symbols(gui --defined-only --extern-only ${GUI})
symbols(widgets --defined-only --dynamic ${WIDGETS})
symbols(printsupport --defined-only --dynamic ${PRINTSUPPORT})
list(REMOVE_DUPLICATES needed)
list(APPEND offered ${gui} ${widgets} ${printsupport})
set(wrong)
foreach(name IN LISTS needed)
  if(name IN_LIST offered)
    list(APPEND wrong ${name})
  endif()
endforeach()
if(wrong)
  fail_with("agenda_base needs symbols of agenda_gui, Qt Widgets or Print Support" "${wrong}")
endif()

# Linking.
string(REPLACE "|" ";" programs "${PROGRAMS}")
if(NOT programs)
  message(FATAL_ERROR "no program built on the base library alone was given")
endif()
set(wrong)
foreach(program IN LISTS programs)
  run(dynamic ${READELF} --dynamic ${program})
  if(dynamic MATCHES "NEEDED[^\n]*(libQt6(Widgets|PrintSupport)[^]\n]*)")
    list(APPEND wrong "${program} loads ${CMAKE_MATCH_1}")
  endif()
endforeach()
if(wrong)
  fail_with("programs built on agenda_base alone load Qt Widgets or Print Support" "${wrong}")
endif()

list(LENGTH commands compiled)
list(LENGTH programs linked)
message(STATUS "agenda_base needs nothing of agenda_gui, Qt Widgets or Print Support "
               "(${compiled} compile commands, their headers, symbols, ${linked} programs)")
