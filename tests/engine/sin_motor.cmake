# Fails when a file outside the engine wrapper names the engine's headers or an internal
# header of the wrapper: every file of src/ but src/engine, and every header of the tests and
# benchmarks (their .cpp files may reach inside to measure or probe it).
#   ROOT: the project; PUBLIC: the wrapper's public headers (names in src/engine).
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE src_files ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
list(FILTER src_files EXCLUDE REGEX "^${ROOT}/src/engine/")
file(GLOB_RECURSE other_headers ${ROOT}/tests/*.h ${ROOT}/bench/*.h)
set(bad)
foreach(file IN LISTS src_files other_headers)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "<(firebird/[^>]*|ibase\\.h|iberror\\.h)>")
      list(APPEND bad "${file}: includes the engine's ${CMAKE_MATCH_1}")
    elseif(line MATCHES "\"engine/([^\"]+)\"" AND NOT CMAKE_MATCH_1 IN_LIST PUBLIC)
      list(APPEND bad "${file}: includes engine/${CMAKE_MATCH_1}, internal to the wrapper")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " bad)
  message(FATAL_ERROR "the engine's headers leak out of src/engine:\n  ${bad}")
endif()
