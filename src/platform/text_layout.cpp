#include "platform/text_layout.hpp"

#include <algorithm>

#include "platform/screen.hpp"

namespace orrery {

namespace {

// DejaVu Sans, the interface font: advances of the characters from ' ' to '~' in font units,
// and the units of one font size (its ascent plus descent), the scale the painter bakes with.
constexpr float kUnitsPerSize = 2384;
constexpr int kFirstChar = 32, kLastChar = 126;
constexpr short kAdvances[kLastChar - kFirstChar + 1] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716,
};
constexpr int kMissing = '?';  // what the font draws for a character it lacks

float Advance(char c) {
    int code = static_cast<unsigned char>(c);
    if (code < kFirstChar || code > kLastChar) code = kMissing;
    return kAdvances[code - kFirstChar];
}

void AddLine(TextLines& out, std::string line, float fontSize) {
    out.widths.push_back(MeasureLine(line, fontSize));
    out.lines.push_back(std::move(line));
}

// A word too long for any line (a folder's path) is broken where it would cross the edge,
// after a '/' or '_' when one is near.
std::vector<std::string> PiecesOf(std::string_view word, float fontSize, float maxWidth) {
    std::vector<std::string> pieces;
    while (MeasureLine(word, fontSize) > maxWidth && word.size() > 1) {
        std::size_t fits = 1;
        while (fits < word.size() && MeasureLine(word.substr(0, fits + 1), fontSize) <= maxWidth)
            ++fits;
        std::size_t cut = word.substr(0, fits).find_last_of("/_");
        if (cut == std::string_view::npos || cut + 1 < fits / 2) cut = fits - 1;
        pieces.emplace_back(word.substr(0, cut + 1));
        word.remove_prefix(cut + 1);
    }
    pieces.emplace_back(word);
    return pieces;
}

// One paragraph, greedily: each word goes on the line while the line still fits.
void WrapParagraph(std::string_view paragraph, float fontSize, float maxWidth, TextLines& out) {
    std::string line;
    std::size_t at = 0;
    while (at <= paragraph.size()) {
        std::size_t end = std::min(paragraph.find(' ', at), paragraph.size());
        for (std::string& word : PiecesOf(paragraph.substr(at, end - at), fontSize, maxWidth)) {
            std::string joined = line.empty() ? word : line + " " + word;
            if (!line.empty() && MeasureLine(joined, fontSize) > maxWidth) {
                AddLine(out, std::move(line), fontSize);
                line = std::move(word);
            } else {
                line = std::move(joined);
            }
        }
        at = end + 1;
    }
    AddLine(out, std::move(line), fontSize);
}

}  // namespace

float TextLines::widest() const {
    return widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
}

std::string TextLines::Joined() const {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

float MeasureLine(std::string_view line, float fontSize) {
    float units = 0;
    for (char c : line)
        units += Advance(c);
    return units * fontSize / kUnitsPerSize;
}

bool FitsUnwrapped(std::string_view text, float fontSize, float maxWidth) {
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (MeasureLine(line, fontSize) > maxWidth) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

TextLines WrapText(std::string_view text, float fontSize, float maxWidth) {
    TextLines out;
    out.lineHeight = fontSize;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        WrapParagraph(text.substr(start, end == std::string_view::npos ? end : end - start),
                      fontSize, maxWidth, out);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

ScreenRect LinesRect(const TextLines& lines, const ScreenRect& box, TextAlign align) {
    float width = lines.widest();
    float x = box.x;
    if (align == TextAlign::Center) x = box.x + (box.width - width) / 2;
    if (align == TextAlign::Right) x = box.x + box.width - width;
    float height = lines.height();
    return {x, box.y + (box.height - height) / 2, width, height};
}

TextLines LaidOutLines(const Text& text) {
    float ratio = Screen::pixelRatio;
    return WrapText(text.text, text.fontSize * ratio, text.size.x * ratio);
}

std::string DrawnText(const Text& text) {
    float ratio = Screen::pixelRatio;
    if (FitsUnwrapped(text.text, text.fontSize * ratio, text.size.x * ratio)) return text.text;
    return LaidOutLines(text).Joined();
}

ScreenRect LaidOutRect(const Text& text) {
    return LinesRect(LaidOutLines(text), text.Rect(), text.align);
}

}  // namespace orrery
