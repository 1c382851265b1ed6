# Runs the picture tool offscreen with a time limit; its failure only leaves pictures out.
file(MAKE_DIRECTORY ${SAIDA})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ${PROGRAMA} ${SAIDA} ${BANCOSIM}
  TIMEOUT 150
  RESULT_VARIABLE resultado
  OUTPUT_QUIET ERROR_QUIET)
if(NOT resultado STREQUAL "0")
  message(STATUS "telas do manual: ${resultado}; o manual segue sem as telas que faltarem")
endif()
file(TOUCH ${SAIDA}/feito)
