#include "platform/sdl/gl.hpp"

#include <SDL.h>

#ifndef ORRERY_WEB
#define ORRERY_GL_DEFINE(type, name) type name = nullptr;
ORRERY_GL_FUNCTIONS(ORRERY_GL_DEFINE)
#undef ORRERY_GL_DEFINE
#endif

namespace orrery::gl {

std::string LoadFunctions() {
#ifndef ORRERY_WEB
#define ORRERY_GL_LOAD(type, name)                               \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!name) return #name;
    ORRERY_GL_FUNCTIONS(ORRERY_GL_LOAD)
#undef ORRERY_GL_LOAD
#endif
    return "";
}

}  // namespace orrery::gl
