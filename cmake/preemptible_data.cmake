# Writes the dynamic list of a shared library: the weak data its objects define (inline
# variables, function-local statics of inline functions and their guards, template statics).
# A program or test that links the library and includes the same headers defines the same weak
# objects; these stay preemptible, so every module in the process uses one copy of each, as
# without the list. Everything else the library defines is bound within it at link time, the
# vtables and type descriptions of templates and header-only classes too: a module may use its
# own copy of those (the C++ runtime tells types apart by their names, not by where their
# descriptions are), and they are most of what the loader would otherwise look up.
#   cmake -DNM=<nm> -DOUT=<file> -DOBJECTS=<a;b;...> -P preemptible_data.cmake
if(NOT NM OR NOT OUT)
    message(FATAL_ERROR "preemptible_data.cmake: NM and OUT are required")
endif()
set(symbols "")
if(OBJECTS)
    execute_process(COMMAND ${NM} --defined-only -P ${OBJECTS}
        OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "preemptible_data.cmake: ${NM} failed (${status})")
    endif()
    # nm -P: "<name> <type> <value> <size>"; V (weak object) and u (unique global) are the
    # weak data. A name holds no blank, so the first field is the whole name.
    string(REGEX MATCHALL "[^\n]+ [Vu] [^\n]*" lines "${listing}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE " [Vu] .*" "" name "${line}")
        # _ZTV vtable, _ZTI type description, _ZTS its name, _ZTT and _ZTC the tables of
        # virtual bases.
        if(NOT name MATCHES "^_ZT[VISTC]")
            list(APPEND symbols "${name}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES symbols)
    list(SORT symbols)
endif()
set(text "{\n")
foreach(name IN LISTS symbols)
    string(APPEND text "  ${name};\n")
endforeach()
string(APPEND text "};\n")
# Left untouched when nothing changed.
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
    if(old STREQUAL text)
        return()
    endif()
endif()
file(WRITE "${OUT}" "${text}")
