# The compile check reads the SDK through a mirror beside the build, a tree of
# links to the original files, made once per SDK (the originals are never
# touched), with a copy of the compiler script that finds the mirrored headers
# where it expects them. The SDK's own symbolic links are copied as they are
# (a relative one leads to the same place in the mirror; one may lead
# nowhere, as a framework's Modules does in a subset of the SDK). The mirror
# differs from the SDK in two ways:
# - Some copies of the SDK keep their symbolic links as small text files
#   holding the link's target (pthread.h holds "pthread/pthread.h", a
#   framework's Headers holds "Versions/Current/Headers"), which the compiler
#   cannot follow; in the mirror they are real links.
# - The SDK's few ICU headers (include/unicode, the system's private ICU with
#   its own character type) are left out: the application is built with a
#   complete ICU (Homebrew's on the Mac), whose headers the check adds.

# Whether `file` is such a text file: a few bytes naming one relative path.
# Whether the path leads anywhere is checked once every link is in place,
# since targets may go through other links.
function(_tavlo_link_target file out)
    set(${out} "" PARENT_SCOPE)
    file(SIZE "${file}" size)
    if(size GREATER 0 AND size LESS 256)
        file(READ "${file}" target)
        string(STRIP "${target}" target)
        if(target MATCHES "^[A-Za-z0-9_.+-][A-Za-z0-9_./+-]*$")
            set(${out} "${target}" PARENT_SCOPE)
        endif()
    endif()
endfunction()

# Sets `sdk_out` and `cxx_out` to the mirror's SDK and compiler, under
# `mirror_root`.
function(tavlo_mirror_macos_sdk sdk cxx mirror_root sdk_out cxx_out)
    set(mirror_sdk "${mirror_root}/shared/macos-sdk")
    set(mirror_cxx "${mirror_root}/shared/tools/macos-cxx")
    set(stamp "${mirror_root}/stamp")
    if(EXISTS "${stamp}")
        file(READ "${stamp}" made_from)
        if(made_from STREQUAL "3|${sdk}|${cxx}")
            set(${sdk_out} "${mirror_sdk}" PARENT_SCOPE)
            set(${cxx_out} "${mirror_cxx}" PARENT_SCOPE)
            return()
        endif()
    endif()
    message(STATUS "Mirroring the macOS SDK headers with real links into ${mirror_sdk}")
    file(REMOVE_RECURSE "${mirror_root}")
    file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE "${sdk}" "${sdk}/*")
    list(FILTER entries EXCLUDE REGEX "^include/unicode/")
    set(links)
    foreach(entry IN LISTS entries)
        get_filename_component(folder "${entry}" DIRECTORY)
        file(MAKE_DIRECTORY "${mirror_sdk}/${folder}")
        if(IS_SYMLINK "${sdk}/${entry}")
            file(READ_SYMLINK "${sdk}/${entry}" target)
            file(CREATE_LINK "${target}" "${mirror_sdk}/${entry}" SYMBOLIC)
            continue()
        endif()
        _tavlo_link_target("${sdk}/${entry}" target)
        if(target)
            file(CREATE_LINK "${target}" "${mirror_sdk}/${entry}" SYMBOLIC)
            list(APPEND links "${entry}")
        else()
            file(CREATE_LINK "${sdk}/${entry}" "${mirror_sdk}/${entry}" SYMBOLIC)
        endif()
    endforeach()
    # A text that led nowhere was a file's real content after all.
    foreach(entry IN LISTS links)
        if(NOT EXISTS "${mirror_sdk}/${entry}")
            file(REMOVE "${mirror_sdk}/${entry}")
            file(CREATE_LINK "${sdk}/${entry}" "${mirror_sdk}/${entry}" SYMBOLIC)
        endif()
    endforeach()
    # The script finds the SDK beside its own folder, after resolving links:
    # a copy, not a link, so that it resolves to the mirror.
    file(COPY "${cxx}" DESTINATION "${mirror_root}/shared/tools"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
    get_filename_component(cxx_name "${cxx}" NAME)
    if(NOT cxx_name STREQUAL "macos-cxx")
        file(RENAME "${mirror_root}/shared/tools/${cxx_name}" "${mirror_cxx}")
    endif()
    file(WRITE "${stamp}" "3|${sdk}|${cxx}")
    set(${sdk_out} "${mirror_sdk}" PARENT_SCOPE)
    set(${cxx_out} "${mirror_cxx}" PARENT_SCOPE)
endfunction()
