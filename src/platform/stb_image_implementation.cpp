// Debian's libstb ships stb_image for the desktop build; the web build compiles it here from
// the same header, PNG alone, since the interface's pictures are PNG files.
#include "platform/build_target.hpp"

#ifdef ORRERY_WEB
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#endif
