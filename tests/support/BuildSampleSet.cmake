# Builds the sample data set for one test run: cmake -DBUILDER=orlo-sample
# -DOUT=folder -P BuildSampleSet.cmake. The builder registers the set in the
# settings store, so that goes to a folder of its own beside the set, never
# to the user's.
file(REMOVE_RECURSE ${OUT} ${OUT}-config)
file(MAKE_DIRECTORY ${OUT}-config)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ORLO_CONFIG_DIR=${OUT}-config ${BUILDER} ${OUT}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the sample data builder failed (${result})")
endif()
