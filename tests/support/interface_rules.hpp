#pragma once
// The interface's rules held against what it shows: every element wholly on the screen, none
// over another but its own button or panel, no line wider than its box, fingers' targets at
// least 44 points, labels within what they lie on. Each broken rule is one line.
#include <sstream>
#include <string>
#include <vector>

#include "platform/screen.hpp"
#include "scenes/interface_report.hpp"

namespace orrery::testing {

inline constexpr float kSlack = 0.5f;  // pixels of rounding

inline bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

inline bool Cross(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width - kSlack && b.x < a.x + a.width - kSlack &&
           a.y < b.y + b.height - kSlack && b.y < a.y + a.height - kSlack;
}

// What an element covers: a text its lines.
inline ScreenRect Cover(const ShownElement& e) {
    return e.lines ? *e.lines : e.rect;
}

inline std::string Describe(const ScreenRect& r) {
    std::ostringstream out;
    out << "[" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
    return out.str();
}

inline const ShownElement* Named(const std::vector<ShownElement>& shown, const std::string& name) {
    for (const ShownElement& e : shown)
        if (e.name == name) return &e;
    return nullptr;
}

inline void CheckOwnRules(const ShownElement& e, const std::vector<ShownElement>& shown,
                          const ScreenRect& screen, std::vector<std::string>& faults) {
    if (!Inside(Cover(e), screen))
        faults.push_back(e.name + " leaves the screen: " + Describe(Cover(e)));
    if (e.lines && e.widestLine > e.rect.width + kSlack)
        faults.push_back(e.name + " is cut off: a line is wider than its box");
    float side = 44 * Screen::pixelRatio - 0.01f;
    if ((e.kind == "button" || e.kind == "dock item") &&
        (e.rect.width < side || e.rect.height < side))
        faults.push_back(e.name + " is under 44 points: " + Describe(e.rect));
    const ShownElement* on = e.on.empty() ? nullptr : Named(shown, e.on);
    if (on && !Inside(Cover(e), on->rect))
        faults.push_back(e.name + " spills off " + on->name + ": " + Describe(Cover(e)));
}

inline std::vector<std::string> BrokenRules(const std::vector<ShownElement>& shown) {
    std::vector<std::string> faults;
    ScreenRect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const ShownElement& a = shown[i];
        CheckOwnRules(a, shown, screen, faults);
        for (std::size_t k = i + 1; k < shown.size(); ++k) {
            const ShownElement& b = shown[k];
            if (a.on == b.name || b.on == a.name) continue;
            if (Cross(Cover(a), Cover(b))) faults.push_back(a.name + " overlaps " + b.name);
        }
    }
    return faults;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

}  // namespace orrery::testing
