#include "frontend/scene_flow.hpp"

namespace orrery {

std::string IntroSceneFor(const std::string& platform) {
    if (platform == "pc") return "intro";
    if (platform == "webgl") return "intro web";
    if (platform == "mobile") return "intro mobile";
    return "intro";
}

std::string MainSceneFor(const std::string& platform) {
    if (platform == "pc") return "main";
    if (platform == "webgl") return "main web";
    if (platform == "mobile") return "main mobile";
    return "main";
}

std::string FirstSceneFor(const std::string& platform) {
    return platform == "webgl" ? IntroSceneFor(platform) : kLoaderScene;
}

}  // namespace orrery
