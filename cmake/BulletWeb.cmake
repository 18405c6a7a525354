# Bullet for the web build. Emscripten cannot link the machine's native libraries, so the page
# compiles LinearMath, BulletCollision and BulletDynamics from Debian's source package of the same
# version (scripts/web-deps unpacks it). Headers are reached as natively, where pkg-config adds
# -I/usr/include/bullet: #include <btBulletDynamicsCommon.h>.
set(BRICKLOOP_BULLET_SOURCE_DIR "${CMAKE_SOURCE_DIR}/build/third_party/bullet-src"
    CACHE PATH "Unpacked source package of Bullet for the web build")

set(_bullet_src "${BRICKLOOP_BULLET_SOURCE_DIR}/src")
if(NOT EXISTS "${_bullet_src}/btBulletDynamicsCommon.h")
  message(FATAL_ERROR
          "Bullet's source is not in ${BRICKLOOP_BULLET_SOURCE_DIR}.\n"
          "Run scripts/web-deps to fetch Debian's source package, or point "
          "BRICKLOOP_BULLET_SOURCE_DIR at an unpacked copy.")
endif()

file(GLOB _bullet_linear_math CONFIGURE_DEPENDS "${_bullet_src}/LinearMath/*.cpp")
file(GLOB_RECURSE _bullet_collision CONFIGURE_DEPENDS "${_bullet_src}/BulletCollision/*.cpp")
file(GLOB_RECURSE _bullet_dynamics CONFIGURE_DEPENDS "${_bullet_src}/BulletDynamics/*.cpp")

add_library(brickloop_bullet_web STATIC ${_bullet_linear_math} ${_bullet_collision} ${_bullet_dynamics})
target_include_directories(brickloop_bullet_web SYSTEM PUBLIC "${_bullet_src}")
# Optimised whatever the build type (physics runs every fixed step), and not our code to warn
# about. Single precision, as Debian's libbullet-dev.
target_compile_options(brickloop_bullet_web PRIVATE -O2 -w)
set_target_properties(brickloop_bullet_web PROPERTIES CXX_STANDARD 14 CXX_EXTENSIONS OFF)

add_library(brickloop_bullet INTERFACE)
target_link_libraries(brickloop_bullet INTERFACE brickloop_bullet_web)
