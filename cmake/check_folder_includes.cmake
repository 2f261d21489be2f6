# check_folder_includes.cmake - fails when a file of one folder of host/src
# includes a header of another folder that the folder does not declare it
# uses. Run by the build before the folder compiles:
#   cmake -DROOT=host/src -DFOLDER=editor -DUSES=db,support -DSTAMP=FILE -P check_folder_includes.cmake
# USES lists the folders it may include, separated by commas.
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" uses "${USES}")
file(GLOB files ${ROOT}/${FOLDER}/*.cpp ${ROOT}/${FOLDER}/*.h)
set(faults "")
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" used "${line}")
    if(used STREQUAL FOLDER OR NOT IS_DIRECTORY ${ROOT}/${used})
      continue()
    endif()
    if(NOT used IN_LIST uses)
      get_filename_component(name ${file} NAME)
      string(STRIP "${line}" line)
      string(APPEND faults "\n  ${FOLDER}/${name}: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  if(uses)
    string(REPLACE ";" ", " uses "${uses}")
  else()
    set(uses "no other folder")
  endif()
  message(FATAL_ERROR "host/src/${FOLDER} includes a folder it does not declare in host/CMakeLists.txt:${faults}\n"
                      "  ${FOLDER} uses: ${uses}")
endif()
file(TOUCH ${STAMP})
