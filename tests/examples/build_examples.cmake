# The fixture of the package tests (cmake -P): the build's development component installed
# into a fresh PREFIX, and the examples configured and built in OUT as a project of one's own
# against it. Variables: CMAKE, BUILD_DIR, PREFIX, EXAMPLES_DIR, OUT, CXX, FLAGS.
file(REMOVE_RECURSE ${PREFIX})
foreach(step install configure build)
  if(step STREQUAL install)
    set(command ${CMAKE} --install ${BUILD_DIR} --prefix ${PREFIX} --component development)
  elseif(step STREQUAL configure)
    set(command ${CMAKE} -S ${EXAMPLES_DIR} -B ${OUT} -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_CXX_COMPILER=${CXX}
                -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=${FLAGS}")
  else()
    set(command ${CMAKE} --build ${OUT} -j 2)
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the examples' ${step} failed (${status}):\n${out}\n${err}")
  endif()
endforeach()
