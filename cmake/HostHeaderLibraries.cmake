# A cross build takes the header-only libraries (pcg-cpp, toml++, Boost) from the build
# machine's Debian packages: the target has no packages of its own. Only these headers are
# linked into one folder of the build tree; the host's /usr/include as a whole would put its
# C library before the target's.
set(RAFTMERE_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${RAFTMERE_HOST_HEADERS})
foreach(entry pcg_extras.hpp pcg_random.hpp pcg_uint128.hpp toml++ boost)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "/usr/include/${entry} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${entry} ${RAFTMERE_HOST_HEADERS}/${entry} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${RAFTMERE_HOST_HEADERS})

# The targets the Linux build gets from find_package; toml++ is then compiled header-only.
add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
add_library(Boost::headers INTERFACE IMPORTED)
