# ASan + UBSan; float-cast-overflow is not part of "undefined" and guards the store's
# double-to-integer reads. Clang 14 cannot compile a coroutine with the function-type check of
# "undefined" (llvm-project issue 49689), so clang builds leave that one check out.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(PDV_SANITIZER_EXCLUSIONS -fno-sanitize=function)
endif()

if(PDV_SANITIZE)
    set(PDV_SANITIZER_FLAGS
        -fsanitize=address,undefined,float-cast-overflow ${PDV_SANITIZER_EXCLUSIONS}
        -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${PDV_SANITIZER_FLAGS})
    add_link_options(${PDV_SANITIZER_FLAGS})
endif()

# The fuzz build instruments every target for libFuzzer's coverage and checks it with the same
# sanitizers; only the fuzz targets link libFuzzer itself (fuzz/CMakeLists.txt).
if(PDV_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "PDV_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
                        ${PDV_SANITIZER_EXCLUSIONS} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
