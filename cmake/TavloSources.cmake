# Collects the sources of one folder tree, so a new file joins its target
# without editing the build.
function(tavlo_glob out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# The Objective-C++ and C++ sources of one folder tree (the macOS backend).
function(tavlo_glob_objcxx out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.mm"
            "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# The folder of base/os/ for the operating system being built for.
if(APPLE)
    set(TAVLO_OS_FOLDER darwin)
else()
    set(TAVLO_OS_FOLDER linux)
endif()
