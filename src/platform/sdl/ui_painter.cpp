#include "platform/sdl/ui_painter.hpp"

#include <algorithm>
#include <cmath>

namespace orrery {

namespace {

constexpr float kTau = 6.2831853f;
// Shapes read the atlas's solid corner.
constexpr float kSolidU = 1.0f / 1024, kSolidV = 1.0f / 512;

Color Lighter(Color c, float amount) {
    return {std::min(1.0f, c.r + amount), std::min(1.0f, c.g + amount),
            std::min(1.0f, c.b + amount), std::min(1.0f, c.a + amount * 0.5f)};
}

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

void UiPainter::Vertex(float x, float y, float u, float v, Color c, float text) {
    vertices_.push_back({x, y, u, v, c.r, c.g, c.b, c.a, text});
}

void UiPainter::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     Color c, float text) {
    Vertex(x0, y0, u0, v0, c, text);
    Vertex(x1, y0, u1, v0, c, text);
    Vertex(x1, y1, u1, v1, c, text);
    Vertex(x0, y0, u0, v0, c, text);
    Vertex(x1, y1, u1, v1, c, text);
    Vertex(x0, y1, u0, v1, c, text);
}

void UiPainter::Triangle(float x0, float y0, float x1, float y1, float x2, float y2, Color color) {
    Vertex(x0, y0, kSolidU, kSolidV, color, 0);
    Vertex(x1, y1, kSolidU, kSolidV, color, 0);
    Vertex(x2, y2, kSolidU, kSolidV, color, 0);
}

void UiPainter::Rect(float x, float y, float w, float h, Color color) {
    Quad(x, y, x + w, y + h, kSolidU, kSolidV, kSolidU, kSolidV, color, 0);
}

void UiPainter::Circle(float cx, float cy, float radius, Color color, int segments) {
    for (int i = 0; i < segments; ++i) {
        float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
        Triangle(cx, cy, cx + radius * std::cos(a0), cy + radius * std::sin(a0),
                 cx + radius * std::cos(a1), cy + radius * std::sin(a1), color);
    }
}

void UiPainter::Ring(float cx, float cy, float radius, float width, Color color, float from,
                     float to, int segments) {
    float inner = radius - width / 2, outer = radius + width / 2;
    for (int i = 0; i < segments; ++i) {
        float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(segments);
        float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        Triangle(cx + inner * c0, cy + inner * s0, cx + outer * c0, cy + outer * s0,
                 cx + outer * c1, cy + outer * s1, color);
        Triangle(cx + inner * c0, cy + inner * s0, cx + outer * c1, cy + outer * s1,
                 cx + inner * c1, cy + inner * s1, color);
    }
}

void UiPainter::Line(float x0, float y0, float x1, float y1, float width, Color color) {
    float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Triangle(x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, color);
    Triangle(x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, color);
}

void UiPainter::RoundedRect(const ScreenRect& r, float radius, Color color) {
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
    Rect(r.x + radius, r.y, r.width - 2 * radius, r.height, color);
    Rect(r.x, r.y + radius, radius, r.height - 2 * radius, color);
    Rect(r.x + r.width - radius, r.y + radius, radius, r.height - 2 * radius, color);
    const float corners[4][3] = {{r.x + radius, r.y + radius, kTau / 2},
                                 {r.x + r.width - radius, r.y + radius, kTau * 3 / 4},
                                 {r.x + r.width - radius, r.y + r.height - radius, 0},
                                 {r.x + radius, r.y + r.height - radius, kTau / 4}};
    constexpr int kSteps = 6;
    for (const auto& c : corners) {
        for (int i = 0; i < kSteps; ++i) {
            float a0 = c[2] + kTau / 4 * static_cast<float>(i) / kSteps;
            float a1 = c[2] + kTau / 4 * static_cast<float>(i + 1) / kSteps;
            Triangle(c[0], c[1], c[0] + radius * std::cos(a0), c[1] + radius * std::sin(a0),
                     c[0] + radius * std::cos(a1), c[1] + radius * std::sin(a1), color);
        }
    }
}

void UiPainter::Text(std::string_view text, const ScreenRect& box, float size, TextAlign align,
                     Color color) {
    float scale = size / Font::kBakedSize;
    float lineHeight = (font_.ascent() + font_.descent() + font_.lineGap()) * scale;
    std::vector<std::string_view> lines = Lines(text);
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The baseline of the first line, with the block centred in the box.
    float top = box.y + box.height / 2 + blockHeight / 2;
    float baseline = top - font_.ascent() * scale -
                     (lineHeight - (font_.ascent() + font_.descent()) * scale) / 2;
    for (std::string_view line : lines) {
        float width = font_.Measure(line, size);
        float pen = box.x;
        if (align == TextAlign::Center) pen = box.x + (box.width - width) / 2;
        if (align == TextAlign::Right) pen = box.x + box.width - width;
        for (char c : line) {
            const Glyph& g = font_.Get(c);
            if (g.u1 > g.u0) {
                Quad(pen + g.x0 * scale, baseline - g.y1 * scale, pen + g.x1 * scale,
                     baseline - g.y0 * scale, g.u0, g.v1, g.u1, g.v0, color, 1);
            }
            pen += g.advance * scale;
        }
        baseline -= lineHeight;
    }
}

void UiPainter::PictureIn(const Picture& picture, const ScreenRect& box) {
    if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0) return;
    float scale = std::min(box.width / static_cast<float>(picture.width),
                           box.height / static_cast<float>(picture.height));
    float w = static_cast<float>(picture.width) * scale;
    float h = static_cast<float>(picture.height) * scale;
    float x = box.x + (box.width - w) / 2, y = box.y + (box.height - h) / 2;
    batches_.push_back({vertices_.size(), 6, &picture});
    // The picture's top row comes first in its texture: v = 0 at the top.
    Quad(x, y, x + w, y + h, 0, 1, 1, 0, {1, 1, 1, 1}, 2);
}

std::vector<UiBatch> UiPainter::Batches() const {
    std::vector<UiBatch> runs;
    std::size_t at = 0;
    for (const UiBatch& picture : batches_) {
        if (picture.first > at) runs.push_back({at, picture.first - at, nullptr});
        runs.push_back(picture);
        at = picture.first + picture.count;
    }
    if (vertices_.size() > at) runs.push_back({at, vertices_.size() - at, nullptr});
    return runs;
}

bool UiPainter::Icon(std::string_view name, float cx, float cy, float size, Color c) {
    return ControlIcon(name, cx, cy, size, c) || PlayIcon(name, cx, cy, size, c);
}

// The icons of the sound, the window and the steps.
bool UiPainter::ControlIcon(std::string_view name, float cx, float cy, float size, Color c) {
    float s = size / 2;  // half the square
    float stroke = std::max(2.0f, size * 0.09f);
    auto speaker = [&] {
        Rect(cx - s * 0.85f, cy - s * 0.28f, s * 0.42f, s * 0.56f, c);
        Triangle(cx - s * 0.45f, cy - s * 0.28f, cx - s * 0.45f, cy + s * 0.28f, cx + s * 0.05f,
                 cy + s * 0.7f, c);
        Triangle(cx - s * 0.45f, cy - s * 0.28f, cx + s * 0.05f, cy + s * 0.7f, cx + s * 0.05f,
                 cy - s * 0.7f, c);
    };
    auto corner = [&](float x, float y, float dx, float dy) {
        Line(x, y, x + dx, y, stroke, c);
        Line(x, y, x, y + dy, stroke, c);
    };
    if (name == "volume-on") {
        speaker();
        Ring(cx + s * 0.1f, cy, s * 0.38f, stroke * 0.8f, c, -0.9f, 0.9f, 12);
        Ring(cx + s * 0.1f, cy, s * 0.68f, stroke * 0.8f, c, -0.9f, 0.9f, 16);
    } else if (name == "volume-off") {
        speaker();
        Line(cx + s * 0.3f, cy - s * 0.35f, cx + s * 0.9f, cy + s * 0.35f, stroke, c);
        Line(cx + s * 0.3f, cy + s * 0.35f, cx + s * 0.9f, cy - s * 0.35f, stroke, c);
    } else if (name == "fullscreen-enter") {
        float a = s * 0.85f, l = s * 0.5f;
        corner(cx - a, cy - a, l, l), corner(cx + a, cy - a, -l, l);
        corner(cx - a, cy + a, l, -l), corner(cx + a, cy + a, -l, -l);
    } else if (name == "fullscreen-exit") {
        float a = s * 0.3f, l = s * 0.5f;
        corner(cx - a, cy - a, -l, -l), corner(cx + a, cy - a, l, -l);
        corner(cx - a, cy + a, -l, l), corner(cx + a, cy + a, l, l);
    } else if (name == "close") {
        Line(cx - s * 0.6f, cy - s * 0.6f, cx + s * 0.6f, cy + s * 0.6f, stroke * 1.2f, c);
        Line(cx - s * 0.6f, cy + s * 0.6f, cx + s * 0.6f, cy - s * 0.6f, stroke * 1.2f, c);
    } else if (name == "plus" || name == "faster") {
        Rect(cx - s * 0.65f, cy - stroke * 0.6f, s * 1.3f, stroke * 1.2f, c);
        Rect(cx - stroke * 0.6f, cy - s * 0.65f, stroke * 1.2f, s * 1.3f, c);
    } else if (name == "minus" || name == "slower") {
        Rect(cx - s * 0.65f, cy - stroke * 0.6f, s * 1.3f, stroke * 1.2f, c);
    } else {
        return false;
    }
    return true;
}

// The icons of the play's own controls.
bool UiPainter::PlayIcon(std::string_view name, float cx, float cy, float size, Color c) {
    float s = size / 2;  // half the square
    float stroke = std::max(2.0f, size * 0.09f);
    if (name == "camera") {
        ScreenRect body{cx - s * 0.85f, cy - s * 0.5f, s * 1.7f, s * 1.05f};
        RoundedRect(body, s * 0.15f, c);
        Rect(cx - s * 0.3f, cy + s * 0.5f, s * 0.6f, s * 0.25f, c);
        Circle(cx, cy + s * 0.02f, s * 0.36f, {0.1f, 0.12f, 0.2f, 1});
        Circle(cx, cy + s * 0.02f, s * 0.2f, c);
    } else if (name == "place") {
        Circle(cx, cy, s * 0.42f, c);
        Ring(cx, cy, s * 0.75f, stroke * 0.7f, WithAlpha(c, c.a * 0.7f), 0.3f, 2.7f, 16);
        Ring(cx, cy, s * 0.75f, stroke * 0.7f, WithAlpha(c, c.a * 0.7f), 3.4f, 5.9f, 16);
    } else if (name == "menu") {
        for (float dy : {-0.5f, 0.0f, 0.5f})
            Rect(cx - s * 0.7f, cy + dy * s - stroke * 0.55f, s * 1.4f, stroke * 1.1f, c);
    } else if (name == "back") {
        Line(cx + s * 0.7f, cy, cx - s * 0.5f, cy, stroke, c);
        Line(cx - s * 0.7f, cy, cx - s * 0.1f, cy + s * 0.55f, stroke, c);
        Line(cx - s * 0.7f, cy, cx - s * 0.1f, cy - s * 0.55f, stroke, c);
    } else if (name == "play") {
        Triangle(cx - s * 0.45f, cy - s * 0.65f, cx + s * 0.7f, cy, cx - s * 0.45f, cy + s * 0.65f,
                 c);
    } else if (name == "mode") {
        // Two arrows chasing each other round: switch.
        Ring(cx, cy, s * 0.6f, stroke, c, 0.35f, 2.8f, 14);
        Ring(cx, cy, s * 0.6f, stroke, c, 3.5f, 5.95f, 14);
        float h = s * 0.32f;
        Triangle(cx - s * 0.6f - h, cy + h * 0.2f, cx - s * 0.6f + h, cy + h * 0.2f, cx - s * 0.6f,
                 cy - h, c);
        Triangle(cx + s * 0.6f - h, cy - h * 0.2f, cx + s * 0.6f + h, cy - h * 0.2f, cx + s * 0.6f,
                 cy + h, c);
    } else if (name == "save") {
        // An arrow down into a tray.
        Rect(cx - stroke * 0.5f, cy - s * 0.1f, stroke, s * 0.8f, c);
        Triangle(cx - s * 0.4f, cy - s * 0.05f, cx + s * 0.4f, cy - s * 0.05f, cx, cy - s * 0.5f,
                 c);
        Rect(cx - s * 0.8f, cy - s * 0.8f, s * 1.6f, stroke, c);
        Rect(cx - s * 0.8f, cy - s * 0.8f, stroke, s * 0.5f, c);
        Rect(cx + s * 0.8f - stroke, cy - s * 0.8f, stroke, s * 0.5f, c);
    } else if (name == "link") {
        // Two links of a chain.
        Ring(cx - s * 0.28f, cy - s * 0.12f, s * 0.36f, stroke, c);
        Ring(cx + s * 0.28f, cy + s * 0.12f, s * 0.36f, stroke, c);
    } else if (name == "orbit") {
        // A body and the arc it is about to travel.
        Ring(cx, cy, s * 0.62f, stroke * 0.8f, c, 0.6f, 5.2f, 18);
        Circle(cx + std::cos(0.6f) * s * 0.62f, cy + std::sin(0.6f) * s * 0.62f, s * 0.2f, c);
        Circle(cx, cy, s * 0.14f, c);
    } else if (name == "focus") {
        Ring(cx, cy, s * 0.55f, stroke, c);
        Circle(cx, cy, s * 0.16f, c);
        for (float a : {0.0f, kTau / 4, kTau / 2, kTau * 3 / 4})
            Line(cx + std::cos(a) * s * 0.6f, cy + std::sin(a) * s * 0.6f,
                 cx + std::cos(a) * s * 0.95f, cy + std::sin(a) * s * 0.95f, stroke, c);
    } else {
        return false;
    }
    return true;
}

// A bright band with a dark rim on either side, a little outside the button, so that it shows
// over space, over the button's own colour and over a bright star alike.
void UiPainter::FocusRing(const ScreenRect& r) {
    const float gap = 3 * pixelRatio, band = 3 * pixelRatio, rim = 1.5f * pixelRatio;
    auto frame = [this](const ScreenRect& box, float width, Color color) {
        Rect(box.x, box.y, box.width, width, color);
        Rect(box.x, box.y + box.height - width, box.width, width, color);
        Rect(box.x, box.y + width, width, box.height - 2 * width, color);
        Rect(box.x + box.width - width, box.y + width, width, box.height - 2 * width, color);
    };
    auto grown = [&r](float by) {
        return ScreenRect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
    };
    const Color dark{0.02f, 0.03f, 0.08f, 0.9f};
    frame(grown(gap + band + rim), rim, dark);
    frame(grown(gap + band), band, {1, 0.82f, 0.2f, 1});
    frame(grown(gap), rim, dark);
}

void UiPainter::Paint(const UIDraw& item, bool hovered) {
    const ScreenRect& r = item.rect;
    switch (item.kind) {
        case UIKind::FocusRing:
            FocusRing(r);
            break;
        case UIKind::Text:
            // A soft shadow keeps labels readable over bright stars.
            Text(item.text, {r.x + 1.5f * pixelRatio, r.y - 1.5f * pixelRatio, r.width, r.height},
                 item.fontSize, item.align, {0, 0, 0, 0.6f * item.color.a});
            Text(item.text, r, item.fontSize, item.align, item.color);
            break;
        case UIKind::Panel:
        case UIKind::Image: {
            Color fill = hovered && item.pressable ? Lighter(item.color, 0.12f) : item.color;
            if (fill.a > 0) {
                float radius =
                    (item.pressable ? std::min(12.0f, r.height / pixelRatio * 0.3f) : 10.0f) *
                    pixelRatio;
                if (r.x <= 0.5f && r.y <= 0.5f) radius = 0;  // a strip along the bottom edge
                RoundedRect(r, radius, fill);
                if (item.pressable) {
                    // A thin lighter rim marks what can be pressed.
                    Color rim = Lighter(fill, 0.18f);
                    rim.a = std::min(1.0f, fill.a);
                    float rimHeight = 2 * pixelRatio;
                    Rect(r.x + radius, r.y + r.height - rimHeight, r.width - 2 * radius, rimHeight,
                         rim);
                }
            }
            if (item.picture) PictureIn(*item.picture, r);
            if (!item.sprite.empty()) {
                float side = std::min(r.height, r.width) * 0.62f;
                float cx = r.x + r.width / 2;
                if (r.width > 2.2f * r.height) cx = r.x + r.height * 0.55f;  // beside a caption
                Icon(item.sprite, cx, r.y + r.height / 2, side, {0.92f, 0.95f, 1, 1});
            }
            break;
        }
    }
}

}  // namespace orrery
