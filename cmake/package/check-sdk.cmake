cmake_minimum_required(VERSION 3.25)
# The SDK as a program's build sees it: installs the win32 build, checks the tree, builds the
# consumer project (examples/consumer) against it with CMake and the same program with plain
# gcc and pkg-config, runs every program under Wine, checks with objdump -p that the math and
# conversion entries are imported from the numlib DLL and from nothing else, and that the zip
# unpacks to the install tree.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK=... -DVERSION=... -DCC=... -DCXX=... -DOBJDUMP=... -DNM=...
#         -DWINEPREFIX_DIR=... -DBUILDS=<list> -DCOMPANIONS=<list> -DROWS=<export_rows.txt> -P check-sdk.cmake

set(failures "")
macro(fail text)
  string(APPEND failures "${text}\n")
endmacro()
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "'${ARGN}' failed (${rc}):\n${out}\n${err}")
  endif()
  set(run_output "${out}${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/install)
set(wine ${SOURCE_DIR}/cmake/wine-run.sh)
set(ENV{NUMLIB_WINEPREFIX} ${WINEPREFIX_DIR})
set(ENV{WINEPATH} ${prefix}/bin)

# 1. The install tree, every component.
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
set(expected bin/archfront.exe bin/numprobe.exe include/numlib/numlib.h include/numlib/abi.h include/numlib/companion.h
    lib/cmake/numlib/numlibConfig.cmake lib/cmake/numlib/numlibConfigVersion.cmake share/doc/numlib/README.md
    share/doc/numlib/LICENSE share/doc/numlib/docs/using.md)
set(companion_expected)
foreach(lib IN LISTS BUILDS)
  list(APPEND expected bin/${lib}.dll lib/lib${lib}.dll.a lib/pkgconfig/${lib}.pc)
endforeach()
foreach(lib IN LISTS COMPANIONS)
  list(APPEND companion_expected bin/${lib}.dll lib/lib${lib}.dll.a)
endforeach()
foreach(f IN LISTS expected companion_expected)
  if(NOT EXISTS ${prefix}/${f})
    fail("the install tree lacks ${f}")
  endif()
endforeach()
# The companion stand-ins are a component of their own.
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK}/companion-only --component companion)
file(GLOB_RECURSE companion_files RELATIVE ${WORK}/companion-only ${WORK}/companion-only/*)
list(SORT companion_files)
list(SORT companion_expected)
if(NOT companion_files STREQUAL companion_expected)
  fail("the companion component holds [${companion_files}]")
endif()

# The installed probe finds the DLLs beside it.
execute_process(COMMAND ${wine} ${prefix}/bin/numprobe.exe numfpu_stack sqrt -1 OUTPUT_VARIABLE probe RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT probe MATCHES "errno +EDOM" OR NOT probe MATCHES "report +Domain error in sqrt")
  fail("the installed numprobe answers (${rc}):\n${probe}")
endif()

# The entries each program calls, by their base names in the export table; each build's export
# name of them comes from the table's rows (build, export name, base name, ...).
set(entries sqrt pow strtod ecvt fabs _set_matherr __Strtold __LDcvt IF@C16Div)
file(STRINGS ${ROWS} rows)
set(c_runtime_names sqrt pow strtod ecvt fabs __strtod __mingw_strtod)

# objdump -p of a program: every entry imported from the build's DLL, none of the names from
# another DLL.
function(check_imports exe build)
  execute_process(COMMAND ${OBJDUMP} -p ${exe} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  string(REPLACE "\n" ";" lines "${dump}")
  set(dll "")
  set(from_numlib)
  set(from_others)
  foreach(line IN LISTS lines)
    if(line MATCHES "DLL Name: (.+)$")
      string(TOLOWER "${CMAKE_MATCH_1}" dll)
      string(STRIP "${dll}" dll)
    elseif(NOT dll STREQUAL "" AND line MATCHES "^\t[0-9a-f]+[ \t]+[0-9]+[ \t]+([^ \t]+)$")
      if(dll STREQUAL "${build}.dll")
        list(APPEND from_numlib "${CMAKE_MATCH_1}")
      else()
        list(APPEND from_others "${CMAKE_MATCH_1}")
      endif()
    elseif(line MATCHES "^The Function Table" OR line MATCHES "^PE File Base Relocations")
      set(dll "")
    endif()
  endforeach()
  foreach(base IN LISTS entries)
    set(name "")
    foreach(row IN LISTS rows)
      string(REPLACE "\t" ";" f "${row}")
      list(GET f 0 b)
      list(GET f 2 n)
      if(b STREQUAL build AND n STREQUAL base)
        list(GET f 1 name)
        break()
      endif()
    endforeach()
    if(name STREQUAL "")
      set(failures "${failures}${build} exports nothing under the base name ${base}\n" PARENT_SCOPE)
    elseif(NOT name IN_LIST from_numlib)
      set(failures "${failures}${exe}: ${name} is not imported from ${build}.dll (it imports [${from_numlib}])\n" PARENT_SCOPE)
    endif()
  endforeach()
  foreach(name IN LISTS c_runtime_names)
    if(name IN_LIST from_others)
      set(failures "${failures}${exe}: ${name} is imported from the C run-time\n" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# mingw-w64's start-up code refers to _matherr for its own routine; numlib's import library must
# not capture that reference (a thunk to numlib's _matherr, whose record and result differ).
function(check_crt_matherr exe)
  execute_process(COMMAND ${NM} ${exe} OUTPUT_VARIABLE syms)
  if(NOT syms MATCHES "([0-9a-f]+) T __matherr\n")
    return() # the start-up code took no _matherr at all
  endif()
  math(EXPR stop "0x${CMAKE_MATCH_1} + 6" OUTPUT_FORMAT HEXADECIMAL)
  execute_process(COMMAND ${OBJDUMP} -d ${exe} --start-address=0x${CMAKE_MATCH_1} --stop-address=${stop}
                  OUTPUT_VARIABLE code)
  if(code MATCHES "jmp +\\*")
    set(failures "${failures}${exe}: the start-up code's _matherr is a thunk into a DLL\n" PARENT_SCOPE)
  endif()
endfunction()

function(check_run exe build)
  execute_process(COMMAND ${wine} ${exe} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${build}: 0 failures" OR NOT err MATCHES "Domain error in sqrt")
    set(failures "${failures}${exe} (status ${rc}):\n${out}${err}\n" PARENT_SCOPE)
  endif()
endfunction()

# 2. The consumer project through find_package(numlib CONFIG).
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/consumer -B ${WORK}/consumer
    -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/toolchain-mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK}/consumer)
foreach(build IN LISTS BUILDS)
  foreach(lang c cpp)
    set(exe ${WORK}/consumer/consumer_${lang}_${build}.exe)
    check_run(${exe} ${build})
    check_imports(${exe} ${build})
    check_crt_matherr(${exe})
  endforeach()
endforeach()

# 3. Plain gcc with pkg-config, in C99 (where mingw-w64's <stdlib.h> makes strtod an inline
#    call of its own __mingw_strtod), and g++ with -static.
set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
foreach(build IN LISTS BUILDS)
  run(pkg-config --cflags --libs ${build})
  string(STRIP "${run_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(exe ${WORK}/pkgconfig_${build}.exe)
  run(${CC} -std=c99 -Wall -Wextra -pedantic -Werror -msse2 -mfpmath=sse -I${SOURCE_DIR}/examples/consumer
      ${SOURCE_DIR}/examples/consumer/consumer.c -o ${exe} ${flags})
  check_run(${exe} ${build})
  check_imports(${exe} ${build})
  check_crt_matherr(${exe})
  # The C++ program linked -static, as mingw-w64 programs often are (no libstdc++ or winpthread
  # DLL to ship): the .pc file's import libraries must still be found and bind to the DLL.
  set(exe ${WORK}/pkgconfig_cpp_${build}.exe)
  run(${CXX} -std=c++17 -Wall -Wextra -pedantic -Werror -msse2 -mfpmath=sse -static
      -I${SOURCE_DIR}/examples/consumer ${SOURCE_DIR}/examples/consumer/consumer.cpp -o ${exe} ${flags})
  check_run(${exe} ${build})
  check_imports(${exe} ${build})
  check_crt_matherr(${exe})
endforeach()

# 4. The zip unpacks to the install tree.
run(cpack -G ZIP --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK}/package)
set(zip ${WORK}/package/numlib-${VERSION}-win32.zip)
if(NOT EXISTS ${zip})
  fail("cpack made no ${zip}")
else()
  file(MAKE_DIRECTORY ${WORK}/unzipped)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${WORK}/unzipped)
  file(GLOB_RECURSE zipped RELATIVE ${WORK}/unzipped/numlib-${VERSION}-win32 ${WORK}/unzipped/numlib-${VERSION}-win32/*)
  file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
  list(SORT zipped)
  list(SORT installed)
  if(NOT zipped STREQUAL installed OR installed STREQUAL "")
    fail("the zip holds [${zipped}]\nthe install tree [${installed}]")
  endif()
  foreach(f IN LISTS installed)
    file(SHA256 ${prefix}/${f} a)
    file(SHA256 ${WORK}/unzipped/numlib-${VERSION}-win32/${f} b)
    if(NOT a STREQUAL b)
      fail("${f} differs between the zip and the install tree")
    endif()
  endforeach()
  list(LENGTH installed n)
  message(STATUS "the zip unpacks to the install tree's ${n} files")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "SDK: installed, consumer built with CMake and pkg-config for the three builds, run, imports checked")
