// Debian's libstb ships the implementations for the desktop build; the web build compiles them
// here from the same headers.
#include "platform/build_target.hpp"

#ifdef ORRERY_WEB
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>
#endif
