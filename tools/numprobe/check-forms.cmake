cmake_minimum_required(VERSION 3.25)
# numprobe's argument forms, each run against the output it must give (build|name|args|output;
# commas separate the words of a field).
set(cases
  "numcall_reg|frexp|48|numcall_reg frexp_ \\(coprocessor path, the default\\).*value +0.75 .*exponent +6 "
  "numcall_stack|ecvt|3.14159,8|value +\"31415900\"\r?\n  decpt +1 .*\n  sign +0 "
  # the header's C names
  "numcall_stack|IF_CDSQRT|-3,4|value +1  \\(0x3ff0000000000000"
  "numfpu_stack|__at_DEXP1|1|numfpu_stack __@DEXP1 \\(coprocessor\\) "
  # the caller buffers at their documented sizes: the longest fixed form, and one past a slot
  # of 200 characters
  "numcall_stack|_wgcvt|1e300,309|value +L\"1000000000000000052[0-9]+\"\r?\n  buffer "
  "numcall_stack|_wgcvt|1e200,200|value +L\"9999999999999999697[0-9]+\""
  "numcall_stack|_GR_ecvt|1.5,5|out +\"15000\""
  # every coefficient given: 1 x^3 + 2 x^2 + 3 x + 4 at 2
  "numcall_stack|_EvalPoly|2,1,2,3,4,3|value +26  "
  "numfpu_stack|_OddPoly|2,1,1,1|value +10  "
  # integers are decimal, leading zeros too, or hex after 0x; unsigned parameters take 2^32 - 1
  "numcall_stack|strtod|-h|value +0  .*\n  end +rest \"-h\""
  "numcall_stack|ldexp|1,010|value +1024  "
  "numcall_stack|ldexp|1,0x10|value +65536  "
  "numcall_stack|difftime|4294967295,0|value +4294967295  "
  "numcall_stack|--path,software,pow|-10,401|handler +type 3 OVERFLOW, name pow, arg1 10 .*\n  note +the record's arg1"
  "numcall_stack|IF@CDSQRT|-3,4|value +1  \\(0x3ff0000000000000.*\n +\\+ i 2  \\(0x4000000000000000"
  "numfpu_stack|__87LDI4|2.5e9|value +-2147483648 "
  "numcall_stack|--path,software,exp|710|errno +ERANGE.*report +Overflow range error in exp"
  # Two reports in one call (the logarithm's, then the arc tangent's): both lines, both records.
  "numcall_stack|IF@CDLOG|0,0|report +Argument singularity in log\r?\n +Domain error in atan2\r?\n  handler +type 2 SING, name log,[^\n]*\n  handler +type 1 DOMAIN, name atan2,")
set(failures "")
# One case: the command line from build|name|args (commas separate words), its status and the
# stream (stdout for an answer, stderr for a refusal) matched against the expectation.
function(probe_case case status stream)
  string(REPLACE "|" ";" f "${case}")
  list(GET f 0 build)
  list(GET f 1 name)
  list(GET f 2 args)
  list(GET f 3 expect)
  string(REPLACE "," ";" name "${name}")
  string(REPLACE "," ";" args "${args}")
  execute_process(COMMAND ${EMULATOR} ${PROBE} ${build} ${name} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL status OR NOT ${stream} MATCHES "${expect}")
    string(SUBSTRING "${name}" 0 40 shown)
    set(failures "${failures}numprobe ${build} ${shown} ${args} (status ${rc}):\n${out}${err}\n" PARENT_SCOPE)
  endif()
endfunction()
foreach(c IN LISTS cases)
  probe_case("${c}" 0 out)
endforeach()
# Arguments a command line may hold: each refused with a clear line on stderr and status 2. The
# parsing is the same code on both targets; they run natively only (each Wine start is seconds).
string(REPEAT "x" 5000 long_name)
string(REPEAT "9" 5000 long_digits)
set(refusals)
if(NOT EMULATOR)
set(refusals
  "numcall_stack|_EvalPoly|2,1,100000000|reads n \\+ 1 = 100000001 coefficients for n = 100000000. 1 given"
  "numcall_stack|_EvalPoly|2,1,3|reads n \\+ 1 = 4 coefficients for n = 3. 1 given"
  "numcall_stack|ldexp|1,99999999999|out of range: \"99999999999\" \\(this parameter takes -2147483648 to 2147483647\\)"
  "numcall_stack|difftime|-1,0|out of range: \"-1\" \\(this parameter takes 0 to 4294967295\\)"
  "numcall_stack|ldexp|1,12abc|not an integer: \"12abc\""
  "numcall_stack|ldexp|1,0x|not an integer"
  "numcall_stack|sqrt|1e5000x|not a number: \"1e5000x\""
  "numcall_stack|sqrt||too few arguments"
  "numcall_stack|sqrt|1,2|too many arguments"
  "numcall_stack|${long_name}|1|numcall_stack has no export x+\\.\\.\\. "
  "numcall_stack|ldexp|1,${long_digits}|out of range: \"9+\\.\\.\\.\" "
  "no_such_build|sqrt|1|no build no_such_build"
  "numcall_stack|_matherr|1|no command-line form")
endif()
foreach(c IN LISTS refusals)
  probe_case("${c}" 2 err)
endforeach()
# --help is an answer: on stdout, status 0, naming the default path.
execute_process(COMMAND ${EMULATOR} ${PROBE} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "usage: numprobe BUILD" OR NOT out MATCHES "coprocessor path is the\r?\ndefault"
   OR NOT err STREQUAL "")
  string(APPEND failures "numprobe --help: status ${rc}, stdout ${out}, stderr ${err}\n")
endif()
# An entry that takes a record has no command-line form: said so, status 2.
execute_process(COMMAND ${EMULATOR} ${PROBE} numcall_stack _matherr 1 RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 2 OR NOT err MATCHES "no command-line form")
  string(APPEND failures "numprobe numcall_stack _matherr: status ${rc}, ${err}\n")
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
