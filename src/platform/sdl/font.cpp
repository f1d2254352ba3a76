#include "platform/sdl/font.hpp"

#include <stb_truetype.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/application.hpp"

namespace orrery {

namespace {

constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
constexpr float kDistanceScale = 128.0f / kPadding;

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes.size() > 12;
}

// The first of the candidates that reads; empty, with the paths tried, when none does.
std::vector<unsigned char> ReadFirstFont(const std::vector<std::string>& candidates,
                                         std::string& tried) {
    std::vector<unsigned char> bytes;
    for (const std::string& path : candidates) {
        if (ReadFile(path, bytes)) break;
        bytes.clear();
        tried += (tried.empty() ? "" : ", ") + path;
    }
    return bytes;
}

// Where a glyph of w x h pixels lies in the atlas, and on the line from its pen position.
void PlaceGlyph(Glyph& g, int penX, int penY, int w, int h, int xoff, int yoff, int atlasWidth,
                int atlasHeight) {
    auto fw = static_cast<float>(atlasWidth), fh = static_cast<float>(atlasHeight);
    g.u0 = static_cast<float>(penX) / fw;
    g.v0 = static_cast<float>(penY) / fh;
    g.u1 = static_cast<float>(penX + w) / fw;
    g.v1 = static_cast<float>(penY + h) / fh;
    g.x0 = static_cast<float>(xoff);
    g.y0 = static_cast<float>(yoff);
    g.x1 = static_cast<float>(xoff + w);
    g.y1 = static_cast<float>(yoff + h);
}

}  // namespace

std::vector<std::string> FontCandidates() {
    std::vector<std::string> paths;
    if (const char* own = std::getenv("ORRERY_FONT")) paths.emplace_back(own);
    if (!Application::dataPath.empty())
        paths.push_back(Application::dataPath + "/fonts/DejaVuSans.ttf");
    paths.emplace_back("fonts/DejaVuSans.ttf");
    paths.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return paths;
}

bool Font::Load(const std::vector<std::string>& candidates, std::string& error) {
    std::string tried;
    std::vector<unsigned char> bytes = ReadFirstFont(candidates, tried);
    if (bytes.empty()) {
        error = "no font found (looked for " + tried + ")";
        return false;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        error = "the font file does not read as TrueType";
        return false;
    }
    float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(-descent) * scale;
    lineGap_ = static_cast<float>(gap) * scale;

    atlasWidth = 1024;
    atlasHeight = 512;
    atlas.assign(static_cast<std::size_t>(atlasWidth * atlasHeight), 0);
    // The top left corner stays solid for shapes drawn with the same texture.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            atlas[static_cast<std::size_t>(y * atlasWidth + x)] = 255;
    int penX = 8, penY = 0, rowHeight = 8;
    for (int c = kFirst; c <= kLast; ++c) {
        Glyph& g = glyphs_[static_cast<std::size_t>(c - kFirst)];
        int advance, lsb;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &lsb);
        g.advance = static_cast<float>(advance) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, c, kPadding, kOnEdge,
                                                   kDistanceScale, &w, &h, &xoff, &yoff);
        g.present = true;
        if (!sdf) continue;  // a space: advance only
        if (penX + w + 1 > atlasWidth) {
            penX = 0;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + h > atlasHeight) {
            stbtt_FreeSDF(sdf, nullptr);
            break;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                atlas[static_cast<std::size_t>((penY + y) * atlasWidth + penX + x)] =
                    sdf[y * w + x];
        stbtt_FreeSDF(sdf, nullptr);
        PlaceGlyph(g, penX, penY, w, h, xoff, yoff, atlasWidth, atlasHeight);
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    missing_ = glyphs_['?' - kFirst];
    return true;
}

const Glyph& Font::Get(char c) const {
    int code = static_cast<unsigned char>(c);
    if (code < kFirst || code > kLast) return missing_;
    return glyphs_[static_cast<std::size_t>(code - kFirst)];
}

float Font::Measure(std::string_view line, float size) const {
    float width = 0;
    for (char c : line)
        width += Get(c).advance;
    return width * size / kBakedSize;
}

}  // namespace orrery
