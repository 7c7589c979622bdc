# Project-wide compile options, applied to our own targets through stuntline_options.
add_library(stuntline_options INTERFACE)
target_compile_options(stuntline_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# gcc only: clang has no -Wshadow=local.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(stuntline_options INTERFACE -Wshadow=local)
endif()
if(STUNTLINE_WARNINGS_AS_ERRORS)
  target_compile_options(stuntline_options INTERFACE -Werror)
endif()
if(STUNTLINE_SANITIZE)
  # Undefined behaviour stops the program, so that a test or a fuzzer fails on it rather than printing a line.
  target_compile_options(stuntline_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                         -fno-omit-frame-pointer)
  target_link_options(stuntline_options INTERFACE -fsanitize=address,undefined)
endif()
if(STUNTLINE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "STUNTLINE_FUZZ needs clang (libFuzzer)")
  endif()
  # Coverage feedback for the fuzzers in every library of ours; the fuzz executables add the driver.
  target_compile_options(stuntline_options INTERFACE -fsanitize=fuzzer-no-link)
  if(STUNTLINE_SANITIZE)
    # clang 14 fails to compile coroutines with coverage and UBSan's function check together ("cannot
    # represent a difference across sections"); that one check goes.
    target_compile_options(stuntline_options INTERFACE -fno-sanitize=function)
  endif()
endif()
target_compile_definitions(stuntline_options INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
