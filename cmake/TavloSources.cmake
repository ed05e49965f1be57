# Collects the sources of one folder tree whose names end in one of
# `endings`, so a new file joins its target without editing the build.
function(tavlo_glob_endings out endings)
    set(files)
    foreach(dir IN LISTS ARGN)
        foreach(ending IN LISTS endings)
            file(GLOB_RECURSE found CONFIGURE_DEPENDS
                "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.${ending}")
            list(APPEND files ${found})
        endforeach()
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# The C++ sources of one folder tree.
function(tavlo_glob out)
    tavlo_glob_endings(files "cpp" ${ARGN})
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# The Objective-C++ and C++ sources of one folder tree (the macOS backend).
function(tavlo_glob_objcxx out)
    tavlo_glob_endings(files "mm;cpp" ${ARGN})
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# The folder of base/os/ for the operating system being built for.
if(APPLE)
    set(TAVLO_OS_FOLDER darwin)
else()
    set(TAVLO_OS_FOLDER linux)
endif()
