# CHROMAMATCH_SANITIZE builds everything with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer, the two floating-point checks
# that -fsanitize=undefined leaves out among them, and stops at the first
# report: a finding must fail the test that caused it, not scroll past.
option(CHROMAMATCH_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(CHROMAMATCH_SANITIZE)
    set(CHROMAMATCH_SANITIZER_FLAGS
        -fsanitize=address,undefined,float-divide-by-zero,float-cast-overflow
        -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_compile_options(${CHROMAMATCH_SANITIZER_FLAGS})
    add_link_options(${CHROMAMATCH_SANITIZER_FLAGS})
endif()
