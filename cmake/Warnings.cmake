# Every target of the project compiles with these warnings, and warnings are errors.
add_library(pdv_warnings INTERFACE)
target_compile_options(pdv_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wconversion -Wsign-conversion -Wformat=2
    -Werror)
