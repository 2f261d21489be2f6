# host_folders.cmake - host_folder(NAME USES FOLDER... LIBRARIES LIB...): the
# folder host/src/NAME as a library of its own, host_NAME, naming the folders
# it uses directly. libbrimlo is made of these libraries. A folder's use that
# it does not declare fails the build, and so does a cycle:
# - CMake refuses a cycle among the declared uses (the libraries are not static);
# - before the folder compiles, cmake/check_folder_includes.cmake fails on an
#   include of a folder it does not use;
# - host_NAME_check, a shared library of the folder's objects linked only
#   against the check libraries of the folders it uses (and LIBRARIES) with
#   --no-undefined, fails on a call into any other folder, also through the
#   public headers.
set(BRIMLO_HOST_SRC ${PROJECT_SOURCE_DIR}/host/src)
set(BRIMLO_LAYERING_DIR ${CMAKE_BINARY_DIR}/host/layering)

function(host_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LIBRARIES")
  file(GLOB sources CONFIGURE_DEPENDS ${BRIMLO_HOST_SRC}/${name}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${BRIMLO_HOST_SRC}/${name}/*.h)
  list(TRANSFORM arg_USES PREPEND host_ OUTPUT_VARIABLE used)

  add_library(host_${name} OBJECT ${sources})
  target_include_directories(host_${name} PUBLIC ${PROJECT_SOURCE_DIR}/host/include ${BRIMLO_HOST_SRC})
  target_link_libraries(host_${name} PUBLIC ${used} ${arg_LIBRARIES})

  list(JOIN arg_USES "," may_include)
  # The check runs again when a file of the folder changes, and also when the
  # folder gains a file or its uses change (an old file moved in is not newer
  # than the last check): this list is rewritten only when it differs.
  set(stamp ${BRIMLO_LAYERING_DIR}/${name}.includes-checked)
  set(inputs ${BRIMLO_LAYERING_DIR}/${name}.includes-inputs)
  string(REPLACE ";" "\n" listed "uses: ${may_include};${sources};${headers}")
  file(CONFIGURE OUTPUT ${inputs} CONTENT "${listed}\n")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${BRIMLO_HOST_SRC} -DFOLDER=${name} -DUSES=${may_include} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_folder_includes.cmake
    DEPENDS ${sources} ${headers} ${inputs} ${PROJECT_SOURCE_DIR}/cmake/check_folder_includes.cmake
    COMMENT "Checking what host/src/${name} includes" VERBATIM)
  add_custom_target(host_${name}_includes DEPENDS ${stamp})
  add_dependencies(host_${name} host_${name}_includes)

  list(TRANSFORM used APPEND _check OUTPUT_VARIABLE used_checks)
  add_library(host_${name}_check SHARED $<TARGET_OBJECTS:host_${name}>)
  target_link_libraries(host_${name}_check PRIVATE ${used_checks} ${arg_LIBRARIES})
  target_link_options(host_${name}_check PRIVATE -Wl,--no-undefined -Wl,--strip-debug)
  if(BRIMLO_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang leaves the sanitizers' run time out of shared libraries unless asked.
    target_link_options(host_${name}_check PRIVATE -shared-libsan)
  endif()
  set_target_properties(host_${name}_check PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${BRIMLO_LAYERING_DIR})
endfunction()
