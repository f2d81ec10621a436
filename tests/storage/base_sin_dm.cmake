cmake_minimum_required(VERSION 3.25)
# Fails when an object of the base library (BASE) uses the global data module dm: base code
# is given the module, its connection or its transaction; only the windows and the start-up
# pass dm in. NM: the build's nm.

execute_process(COMMAND ${NM} -A ${BASE} OUTPUT_VARIABLE text RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed: ${err}")
endif()
# "library:object: [address] TYPE name"; only the data module's own object defines it.
if(NOT text MATCHES ":datamod\\.cpp\\.o: *[0-9a-fA-F]+ [BbDd] dm\n")
  message(FATAL_ERROR "no base object defines dm: the check reads the wrong library")
endif()
string(REGEX MATCHALL ":[^:\n]+\\.o: +U dm\n" uses "${text}")
if(uses)
  string(REGEX REPLACE ":([^:\n]+\\.o): +U dm\n" "\n  \\1" uses "${uses}")
  string(REPLACE ";" "" uses "${uses}")
  message(FATAL_ERROR "base objects that use dm:${uses}")
endif()
