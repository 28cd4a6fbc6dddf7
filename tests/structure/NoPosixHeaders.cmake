# Fails when a source of the given folders includes a POSIX header, directly
# or through a header of src/ that it includes ("filesystem/X.h" that
# includes <unistd.h> counts as the includer's own).
#   cmake -DROOT=<src folder> -DFOLDERS=<a;b;...> -P NoPosixHeaders.cmake
# Headers of the C and C++ standards (<cerrno>, <ctime>, <csignal>) are not
# POSIX headers; their POSIX-only siblings are.
cmake_minimum_required(VERSION 3.25)

set(posix "(unistd|fcntl|dirent|errno|poll|pwd|grp|termios|dlfcn|pthread|spawn|sched|syslog|glob|fnmatch|libgen|utime|semaphore|mqueue|netdb|ftw|iconv|langinfo)\\.h|(sys|arpa|netinet|net|linux|asm)/[a-z_0-9/]+\\.h")

set(found "")
function(check file via)
    get_property(seen GLOBAL PROPERTY posix_check_seen)
    if(file IN_LIST seen)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY posix_check_seen ${file})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "<(${posix})>")
            set_property(GLOBAL APPEND PROPERTY posix_check_found "${via}${file}: ${line}")
        elseif(line MATCHES "\"([^\"]+)\"" AND EXISTS ${ROOT}/${CMAKE_MATCH_1})
            check(${ROOT}/${CMAKE_MATCH_1} "${via}${file} -> ")
        endif()
    endforeach()
endfunction()

foreach(folder IN LISTS FOLDERS)
    file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    if(NOT sources)
        message(FATAL_ERROR "no sources in ${ROOT}/${folder}")
    endif()
    foreach(source IN LISTS sources)
        check(${source} "")
    endforeach()
endforeach()

get_property(found GLOBAL PROPERTY posix_check_found)
if(found)
    list(JOIN found "\n" text)
    message(FATAL_ERROR "POSIX headers in ${FOLDERS}:\n${text}")
endif()
message(STATUS "no POSIX header in ${FOLDERS}")
