#pragma once
// The interface as one batch of coloured triangles in pixels: panels with rounded corners,
// icons drawn from shapes, and text from the font atlas. Everything shares one texture (the
// atlas keeps a solid corner for shapes), so the whole interface is one draw.
#include <string_view>
#include <vector>

#include "platform/draw_list.hpp"
#include "platform/sdl/font.hpp"

namespace orrery {

struct UiVertex {
    float x, y;  // pixels from the bottom left
    float u, v;  // atlas
    float r, g, b, a;
    float text;  // 1 for glyphs (distance field), 0 for shapes, 2 for a picture's pixels
};

// A run of vertices drawn with one texture: the atlas, or one picture.
struct UiBatch {
    std::size_t first = 0, count = 0;
    const Picture* picture = nullptr;  // none: the atlas alone
};

class UiPainter {
  public:
    explicit UiPainter(const Font& font) : font_(font) {}

    void Clear() {
        vertices_.clear();
        batches_.clear();
    }
    // Pixels to a point: corners, rims and shadows keep their size in points.
    float pixelRatio = 1;
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    // The vertices in draw order, split where a picture needs its own texture.
    std::vector<UiBatch> Batches() const;

    // One item of the draw list; `hovered` lightens a control under the pointer.
    void Paint(const UIDraw& item, bool hovered);

    void RoundedRect(const ScreenRect& r, float radius, Color color);
    void Rect(float x, float y, float w, float h, Color color);
    void Circle(float cx, float cy, float radius, Color color, int segments = 32);
    void Ring(float cx, float cy, float radius, float width, Color color, float from = 0,
              float to = 6.2831853f, int segments = 40);
    void Line(float x0, float y0, float x1, float y1, float width, Color color);
    // The outline round the button that keys press.
    void FocusRing(const ScreenRect& r);
    void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, Color color);
    // Lines split at '\n', placed in the rectangle by the alignment, centred vertically.
    void Text(std::string_view text, const ScreenRect& box, float size, TextAlign align,
              Color color);
    // The picture fitted into the rectangle, centred, its sides' ratio kept.
    void PictureIn(const Picture& picture, const ScreenRect& box);
    // An icon by name in a square of side `size` centred at (cx, cy); false for an unknown
    // name.
    bool Icon(std::string_view name, float cx, float cy, float size, Color color);

  private:
    bool ControlIcon(std::string_view name, float cx, float cy, float size, Color color);
    bool PlayIcon(std::string_view name, float cx, float cy, float size, Color color);
    void Vertex(float x, float y, float u, float v, Color c, float text);
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Color c, float text);

    const Font& font_;
    std::vector<UiVertex> vertices_;
    // Where each picture's own run of vertices begins; the atlas takes up again after it.
    std::vector<UiBatch> batches_;
};

}  // namespace orrery
