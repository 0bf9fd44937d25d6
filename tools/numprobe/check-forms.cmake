cmake_minimum_required(VERSION 3.25)
# numprobe's argument forms, each run against the output it must give (build|name|args|output;
# commas separate the words of a field).
set(cases
  "numcall_reg|frexp|48|numcall_reg frexp_ .*value +0.75 .*arg 2 +6 "
  "numcall_stack|IF@CDSQRT|-3,4|value +1  \\(0x3ff0000000000000.*\n +\\+ i 2  \\(0x4000000000000000"
  "numfpu_stack|__87LDI4|2.5e9|value +-2147483648 "
  "numcall_stack|--path,software,exp|710|errno +ERANGE.*report +Overflow range error in exp"
  # Two reports in one call (the logarithm's, then the arc tangent's): both lines, both records.
  "numcall_stack|IF@CDLOG|0,0|report +Argument singularity in log\r?\n +Domain error in atan2\r?\n  handler +type 2 SING, name log,[^\n]*\n  handler +type 1 DOMAIN, name atan2,")
set(failures "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" f "${c}")
  list(GET f 0 build)
  list(GET f 1 name)
  list(GET f 2 args)
  list(GET f 3 expect)
  string(REPLACE "," ";" name "${name}")
  string(REPLACE "," ";" args "${args}")
  execute_process(COMMAND ${EMULATOR} ${PROBE} ${build} ${name} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${expect}")
    string(APPEND failures "numprobe ${build} ${name} ${args} (${rc}):\n${out}${err}\n")
  endif()
endforeach()
# An entry that takes a record has no command-line form: said so, status 2.
execute_process(COMMAND ${EMULATOR} ${PROBE} numcall_stack _matherr 1 RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 2 OR NOT err MATCHES "no command-line form")
  string(APPEND failures "numprobe numcall_stack _matherr: status ${rc}, ${err}\n")
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
