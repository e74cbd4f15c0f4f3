# ASan + UBSan; float-cast-overflow is not part of "undefined" and guards the store's
# double-to-integer reads.
if(PDV_SANITIZE)
    set(PDV_SANITIZER_FLAGS
        -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_compile_options(${PDV_SANITIZER_FLAGS})
    add_link_options(${PDV_SANITIZER_FLAGS})
endif()
