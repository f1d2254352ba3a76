#pragma once
// How a text lies in its box: lines split at '\n' and wrapped at spaces to the box's width,
// measured with the interface font's own advances, so that headless runs lay out the same
// lines the window draws. A line is one font size high.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.hpp"

namespace orrery {

struct TextLines {
    std::vector<std::string> lines;
    std::vector<float> widths;  // one a line, in the unit of the font size
    float lineHeight = 0;

    float height() const { return lineHeight * static_cast<float>(lines.size()); }
    float widest() const;
    std::string Joined() const;  // the lines with '\n' between them
};

// Width of one line of text at a font size, in the same unit.
float MeasureLine(std::string_view line, float fontSize);
// Whether every line split at '\n' already fits the width, so that wrapping changes nothing.
bool FitsUnwrapped(std::string_view text, float fontSize, float maxWidth);
// Wraps at spaces; a word too long for a line is broken.
TextLines WrapText(std::string_view text, float fontSize, float maxWidth);
// The rectangle the lines cover in a box, placed as the painter places them: centred
// vertically, each line by the alignment.
ScreenRect LinesRect(const TextLines& lines, const ScreenRect& box, TextAlign align);

// A text element's lines at its size on the screen, in pixels.
TextLines LaidOutLines(const Text& text);
// The text as it is drawn: its own lines where they fit, else its wrapped lines.
std::string DrawnText(const Text& text);
ScreenRect LaidOutRect(const Text& text);

}  // namespace orrery
