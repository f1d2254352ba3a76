#pragma once
// The interface's font: DejaVu Sans baked at start-up with stb_truetype into a signed distance
// atlas, so that one atlas draws every size crisply.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orrery {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas corners
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad, in baked pixels, from the pen, y down
    float advance = 0;
    bool present = false;
};

class Font {
  public:
    static inline constexpr float kBakedSize = 48;
    static inline constexpr int kFirst = 32, kLast = 126;

    // Reads the first font file found in the usual places (ORRERY_FONT, the data folder's
    // fonts/, the system's DejaVu) and bakes it; false with the reason when none reads.
    bool Load(const std::vector<std::string>& candidates, std::string& error);

    const Glyph& Get(char c) const;
    // Width in pixels of one line at that size.
    float Measure(std::string_view line, float size) const;
    float ascent() const { return ascent_; }  // baked pixels above the baseline
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }

    int atlasWidth = 0, atlasHeight = 0;
    std::vector<std::uint8_t> atlas;  // one byte a texel: distance, 128 on the edge

  private:
    std::array<Glyph, kLast - kFirst + 1> glyphs_{};
    Glyph missing_{};
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// Where the font is looked for, in order.
std::vector<std::string> FontCandidates();

}  // namespace orrery
