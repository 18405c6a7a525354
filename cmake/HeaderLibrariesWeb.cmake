# The header-only libraries of the web build: nlohmann/json and stb from Debian's packages.
# Adding /usr/include itself would let the machine's native C and C++ headers shadow
# Emscripten's, so only these two folders are linked into a folder of the build tree.
set(BRICKLOOP_HOST_INCLUDE_DIR "/usr/include"
    CACHE PATH "Folder holding nlohmann/ and stb/ (Debian's nlohmann-json3-dev and libstb-dev)")

set(_headers "${CMAKE_BINARY_DIR}/third_party/include")
file(MAKE_DIRECTORY "${_headers}")
foreach(_lib nlohmann stb)
  if(NOT IS_DIRECTORY "${BRICKLOOP_HOST_INCLUDE_DIR}/${_lib}")
    message(FATAL_ERROR "${BRICKLOOP_HOST_INCLUDE_DIR}/${_lib} is missing: run scripts/deps "
                        "(packages nlohmann-json3-dev and libstb-dev).")
  endif()
  if(NOT EXISTS "${_headers}/${_lib}")
    file(CREATE_LINK "${BRICKLOOP_HOST_INCLUDE_DIR}/${_lib}" "${_headers}/${_lib}" SYMBOLIC)
  endif()
endforeach()

add_library(brickloop_header_libraries INTERFACE)
target_include_directories(brickloop_header_libraries SYSTEM INTERFACE "${_headers}")
# The name the native build gets from find_package(nlohmann_json). stb's headers come along
# with it, as every target that includes them links the engine.
add_library(nlohmann_json::nlohmann_json ALIAS brickloop_header_libraries)
