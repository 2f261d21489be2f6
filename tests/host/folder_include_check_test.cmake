# folder_include_check_test.cmake - the include check of the host folders on a
# small tree of its own: an include of an undeclared folder fails, naming the
# file and the include, and leaves no stamp; declared folders, the folder's
# own headers and the public headers pass.
#   cmake -DCHECK=cmake/check_folder_includes.cmake -DWORK=DIR -P folder_include_check_test.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/src/low/low.h "#pragma once\n")
file(WRITE ${WORK}/src/high/high.h "#pragma once\n")
file(WRITE ${WORK}/src/high/high.cpp
     "#include \"high/high.h\"\n#include <vector>\n#include \"brimlo/public.h\"\n  #  include \"low/low.h\"\n")
file(WRITE ${WORK}/src/low/low.cpp "#include \"low/low.h\"\n#include \"high/high.h\"\n")

# folder | uses | expected: pass, or the text the failure must show
set(cases
  "high|low|pass"
  "high||high/high.cpp: #  include \"low/low.h\""
  "high|other|high uses: other"
  "low||low/low.cpp: #include \"high/high.h\""
  "low|high|pass")

set(failures 0)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 folder)
  list(GET fields 1 uses)
  list(GET fields 2 expected)
  set(stamp ${WORK}/${folder}.checked)
  file(REMOVE ${stamp})
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/src -DFOLDER=${folder} -DUSES=${uses} -DSTAMP=${stamp}
                          -P ${CHECK}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(expected STREQUAL "pass")
    if(NOT rc EQUAL 0 OR NOT EXISTS ${stamp})
      message(SEND_ERROR "${folder} using '${uses}' should pass: ${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${err}" "${expected}" at)
    if(rc EQUAL 0 OR EXISTS ${stamp} OR at EQUAL -1)
      message(SEND_ERROR "${folder} using '${uses}' should fail showing '${expected}': rc ${rc}: ${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
