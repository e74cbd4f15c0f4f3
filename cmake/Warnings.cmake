# Every target of the project compiles with these warnings. They are errors only where the build
# asks for it (CI does): a compiler newer or older than ours may warn where ours does not, and
# must not refuse a correct program for it.
option(PDV_WERROR "Treat the project's warnings as errors" OFF)

set(PDV_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wconversion -Wsign-conversion -Wformat=2)

if(PDV_WERROR)
    list(APPEND PDV_WARNING_FLAGS -Werror)
endif()

add_library(pdv_warnings INTERFACE)
target_compile_options(pdv_warnings INTERFACE ${PDV_WARNING_FLAGS})
