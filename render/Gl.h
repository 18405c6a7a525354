#pragma once

// The one place that includes the GL API: OpenGL ES 3.0 on the desktop (through EGL) and
// WebGL 2 with Emscripten share these headers.
#include <GLES3/gl3.h>
