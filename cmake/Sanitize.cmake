# CHROMAMATCH_SANITIZE builds everything with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer, the two floating-point checks
# that -fsanitize=undefined leaves out among them, and stops at the first
# report: a finding must fail the test that caused it, not scroll past.
# CHROMAMATCH_FUZZ (clang only) adds libFuzzer's coverage to the same
# checks and the fuzz targets of fuzz/.
option(CHROMAMATCH_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(CHROMAMATCH_FUZZ "Build the libFuzzer targets, sanitized (clang)" OFF)

if(CHROMAMATCH_SANITIZE OR CHROMAMATCH_FUZZ)
    set(CHROMAMATCH_SANITIZER_FLAGS
        -fsanitize=address,undefined,float-divide-by-zero,float-cast-overflow
        -fno-sanitize-recover=all
        -fno-omit-frame-pointer
        # Quicker to build than -O2 -g and still with file and line in
        # every stack trace.
        -O1 -g1)
    if(CHROMAMATCH_FUZZ)
        if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            message(FATAL_ERROR "CHROMAMATCH_FUZZ needs clang (CXX=clang++): libFuzzer is part of it")
        endif()
        list(APPEND CHROMAMATCH_SANITIZER_FLAGS -fsanitize=fuzzer-no-link)
    endif()
    add_compile_options(${CHROMAMATCH_SANITIZER_FLAGS})
    add_link_options(${CHROMAMATCH_SANITIZER_FLAGS})
endif()
