# moc without the C++ library's headers. AUTOMOC hands moc every include folder of a target, the
# compiler's own as well, and moc reads every header it can find: most of each moc run went into
# libstdc++ (about 60% of the build's moc time). Those headers hold nothing that changes what moc
# writes, no QObject class and no Qt macro; moc's output for every file of the tree was compared
# with and without them and is the same. A small wrapper leaves them out of each moc command.
#
# qv_lean_moc() at the end of the top CMakeLists gives every AUTOMOC target the wrapper.
set(qv_moc_cases "")
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(dir MATCHES "/c\\+\\+/|/gcc/")
        string(APPEND qv_moc_cases "    \"-I${dir}\") ;;\n")
    endif()
endforeach()
set(QV_MOC ${CMAKE_BINARY_DIR}/qv_moc)
file(GENERATE OUTPUT ${QV_MOC} CONTENT "#!/bin/sh
# Written by cmake/qv_moc.cmake: moc without the compiler's own include folders.
for arg do
    shift
    case \"$arg\" in
${qv_moc_cases}    *) set -- \"$@\" \"$arg\" ;;
    esac
done
exec \"$<TARGET_FILE:Qt6::moc>\" \"$@\"
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The test programs' own QObject classes are test classes and small fixtures whose signals and
# slots take nothing moc needs to look up, so their moc runs read no header at all: the same
# comparison showed the same output without any include folder, and each run of a test file took
# seconds of reading the app's and Qt's headers for nothing. qv_bare_moc(target) marks such a target.
set(QV_MOC_BARE ${CMAKE_BINARY_DIR}/qv_moc_bare)
file(GENERATE OUTPUT ${QV_MOC_BARE} CONTENT "#!/bin/sh
# Written by cmake/qv_moc.cmake: moc without any include folder.
for arg do
    shift
    case \"$arg\" in
    -I*) ;;
    *) set -- \"$@\" \"$arg\" ;;
    esac
done
exec \"$<TARGET_FILE:Qt6::moc>\" \"$@\"
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(qv_bare_moc target)
    set_property(TARGET ${target} PROPERTY QV_BARE_MOC ON)
endfunction()

function(qv_lean_moc)
    set(dirs ${CMAKE_SOURCE_DIR})
    while(dirs)
        list(POP_FRONT dirs dir)
        get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(automoc ${target} AUTOMOC)
            get_target_property(bare ${target} QV_BARE_MOC)
            if(automoc AND bare)
                set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${QV_MOC_BARE})
            elseif(automoc)
                set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${QV_MOC})
            endif()
        endforeach()
        get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
        list(APPEND dirs ${subdirs})
    endwhile()
endfunction()
