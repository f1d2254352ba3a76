// The constants the shaders are compiled with are the C++ ones: each define reads back as the
// very value the renderer uses, floats to the bit.
#include "platform/sdl/shading.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

namespace orrery::shading {
namespace {

// Splits the text at whitespace into threes, so it holds only while each define is a hash word, a
// name and a single value without spaces. A second word in a value would shift every later triple
// and trip the hash check. On a duplicate name the map keeps the first value.
std::map<std::string, std::string> Defines() {
    std::map<std::string, std::string> defines;
    std::istringstream lines(ShaderDefines());
    std::string hash, name, value;
    while (lines >> hash >> name >> value) {
        EXPECT_EQ(hash, "#define");
        EXPECT_TRUE(defines.emplace(name, value).second) << name << " is defined twice";
    }
    return defines;
}

TEST(ShaderDefines, EveryConstantReadsBackAsTheOneInCpp) {
    std::map<std::string, std::string> d = Defines();
    // `at` throws for a name that isn't defined, which fails the test, where `[]` would insert an
    // empty string.
    EXPECT_EQ(std::stoi(d.at("MAX_LIGHTS")), kMaxLights);
    EXPECT_EQ(std::stoi(d.at("GLOBE_LIGHTS")), kGlobeLights);
    // Compared with EXPECT_EQ, not a tolerance, so the printed digits must be enough for strtof to
    // land on the same float.
    EXPECT_EQ(std::strtof(d.at("AMBIENT").c_str(), nullptr), kAmbient);
    EXPECT_EQ(std::strtof(d.at("ATMOSPHERE_RIM").c_str(), nullptr), kAtmosphereRim);
    // GLSL reads a number without a point as an integer.
    EXPECT_NE(d.at("AMBIENT").find('.'), std::string::npos);
    EXPECT_EQ(std::stoi(d.at("MODE_CLOUDS")), static_cast<int>(SurfaceMode::Clouds));
    EXPECT_EQ(std::stoi(d.at("MODE_CLOUDED")), static_cast<int>(SurfaceMode::Clouded));
    EXPECT_EQ(std::stoi(d.at("GLOW_BLACK_HOLE")), static_cast<int>(GlowMode::BlackHole));
    EXPECT_EQ(std::stoi(d.at("ATTR_SPHERE")), static_cast<int>(kSphere));
    EXPECT_EQ(std::stoi(d.at("ATTR_TEXT")), static_cast<int>(kText));
}

TEST(ShaderDefines, ModesAndAttributesAreEachTheirOwn) {
    std::map<std::string, std::string> d = Defines();
    // Keyed by value, not by name, so that emplace fails as soon as two names carry the same
    // number.
    std::map<std::string, std::string> modes, attributes;
    for (const auto& [name, value] : d) {
        if (name.rfind("MODE_", 0) == 0) {
            EXPECT_TRUE(modes.emplace(value, name).second) << name << " shares " << value;
        }
        if (name.rfind("ATTR_", 0) == 0) {
            EXPECT_TRUE(attributes.emplace(value, name).second) << name << " shares " << value;
        }
    }
    // Adding or removing a mode or an attribute means changing these counts too.
    EXPECT_EQ(modes.size(), 8u);
    EXPECT_EQ(attributes.size(), 9u);
}

TEST(ShaderDefines, OnlyTheMeshModesThatTakeLightsAreLit) {
    EXPECT_TRUE(IsLit(SurfaceMode::Clouds)) << "the cloud layer is lit as its ground is";
    EXPECT_TRUE(IsLit(SurfaceMode::Tinted));
    EXPECT_FALSE(IsLit(SurfaceMode::Star));
    EXPECT_FALSE(IsLit(SurfaceMode::Shell));
    EXPECT_FALSE(IsLit(SurfaceMode::Flat));
}

}  // namespace
}  // namespace orrery::shading
