# cmake -DPROGRAM=<benchmark program> [-DFILTER=<regex>] -P CheckBenchmarkJson.cmake
# Runs the program once with the least measuring time (and the filter, for programs whose
# benchmarks fix long iteration counts) and fails unless its standard output is a Google
# Benchmark JSON report with at least one benchmark in it. Its log (standard error) is shown
# only on failure.
set(arguments --benchmark_format=json --benchmark_min_time=0.000001)
if(DEFINED FILTER AND NOT FILTER STREQUAL "")
  list(APPEND arguments "--benchmark_filter=${FILTER}")
endif()
execute_process(COMMAND "${PROGRAM}" ${arguments} OUTPUT_VARIABLE report ERROR_VARIABLE log
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${status}\n${log}")
endif()
string(JSON count ERROR_VARIABLE problem LENGTH "${report}" benchmarks)
if(problem)
  message(FATAL_ERROR "The report of ${PROGRAM} is not JSON: ${problem}\n${report}")
endif()
if(count EQUAL 0)
  message(FATAL_ERROR "The report of ${PROGRAM} lists no benchmark\n${report}")
endif()
