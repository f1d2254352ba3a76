// Texts wrap at spaces to their box, break a word too long for any line, and keep the lines
// they were given; the interface's rectangles scale with the pixel ratio.
#include "platform/text_layout.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/screen.hpp"

namespace orrery {
namespace {

TEST(TextLayout, LinesWrapAtSpacesWithinTheWidthAndKeepTheirOwnBreaks) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // In the second case the width is exactly that of its first line, so a line as wide as the box
    // still fits, and the space at the break is dropped. In the folder case the line breaks after
    // a slash, which stays at the line's end. The extra 0.01 keeps float rounding from deciding
    // that case.
    const Case cases[] = {
        {"Drag a body", 1000, {"Drag a body"}},
        {"Drag a body from the dock",
         MeasureLine("Drag a body", 20),
         {"Drag a body", "from the", "dock"}},
        {"one\ntwo", 1000, {"one", "two"}},
        {"", 100, {""}},
        {"a /very/long/folder/name",
         MeasureLine("a /very/long/", 20) + 0.01f,
         {"a /very/long/", "folder/name"}},
    };
    for (const Case& c : cases) {
        TextLines lines = WrapText(c.text, 20, c.width);
        EXPECT_EQ(lines.lines, c.lines) << c.text;
        // Height is the font size times the number of lines, so the empty text, being one empty
        // line, is still 20 high.
        EXPECT_FLOAT_EQ(lines.height(), 20.0f * static_cast<float>(c.lines.size()));
        for (float width : lines.widths)
            EXPECT_LE(width, c.width) << c.text;
    }
}

TEST(TextLayout, AWordWiderThanAnyLineIsBrokenToFit) {
    TextLines lines = WrapText("abcdefghijklmnopqrstuvwxyz", 20, 60);
    ASSERT_GT(lines.lines.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        EXPECT_LE(lines.widths[i], 60) << lines.lines[i];
        joined += lines.lines[i];
    }
    // The pieces join back to the whole word: breaking adds no hyphen and loses no letter.
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
}

TEST(TextLayout, WidthsFollowTheFontSizeAndTheCharacters) {
    EXPECT_FLOAT_EQ(MeasureLine("Orrery", 48), 2 * MeasureLine("Orrery", 24));
    EXPECT_GT(MeasureLine("WWW", 20), MeasureLine("iii", 20));
    EXPECT_FLOAT_EQ(MeasureLine("\t", 20), MeasureLine("?", 20)) << "drawn as the font's '?'";
}

TEST(TextLayout, TheLinesSitInTheBoxAsThePainterPutsThem) {
    // Two lines of 10 make a block 20 high, centred in the box's 60: its top is 50 + (60 - 20) / 2
    // = 70, whatever the alignment.
    TextLines lines = WrapText("ab\nabcd", 10, 1000);
    ScreenRect box{100, 50, 200, 60};
    ScreenRect left = LinesRect(lines, box, TextAlign::Left);
    ScreenRect centre = LinesRect(lines, box, TextAlign::Center);
    ScreenRect right = LinesRect(lines, box, TextAlign::Right);
    EXPECT_FLOAT_EQ(left.x, 100);
    EXPECT_FLOAT_EQ(centre.x + centre.width / 2, 200);
    EXPECT_FLOAT_EQ(right.x + right.width, 300);
    EXPECT_FLOAT_EQ(left.y, 50 + (60 - 20) / 2.0f);
    EXPECT_FLOAT_EQ(left.height, 20);
}

TEST(TextLayout, ElementsArePlacedInPointsAndMeasuredInPixels) {
    // Screen is shared static state, so it is reset before and after, or the ratio of 3 would
    // reach other tests.
    Screen::Reset();
    Screen::width = 1170;
    Screen::height = 2532;
    Screen::pixelRatio = 3;
    Text label;
    label.anchor = Anchor::TopRight;
    label.offset = {-30, -30};
    label.size = {40, 20};
    label.fontSize = 10;
    label.text = "Zoom in closer";
    ScreenRect r = label.Rect();
    // The offset places the label's centre: 30 points are 90 pixels in from the right edge, and
    // half the width of 40 points is 60 more, so x is 1020.
    EXPECT_FLOAT_EQ(r.x, 1170 - 90 - 60);
    EXPECT_FLOAT_EQ(r.y, 2532 - 90 - 30);
    EXPECT_FLOAT_EQ(r.width, 120);
    EXPECT_FLOAT_EQ(r.height, 60);
    TextLines lines = LaidOutLines(label);
    EXPECT_FLOAT_EQ(lines.lineHeight, 30) << "a 10-point font at three pixels a point";
    EXPECT_GT(lines.lines.size(), 1u) << "wrapped to the box's 40 points";
    EXPECT_EQ(DrawnText(label), lines.Joined());
    // 400 points are 1200 pixels, and the wrap follows the new size at once.
    label.size.x = 400;
    EXPECT_EQ(DrawnText(label), "Zoom in closer") << "a text that fits is drawn as it is";
    Screen::Reset();
}

TEST(TextLayout, APixelRatioIsAboveZeroAndAtMostEight) {
    for (float ratio : {0.5f, 1.0f, 2.0f, 3.0f, 8.0f})
        EXPECT_TRUE(Screen::IsPixelRatio(ratio)) << ratio;
    // Every ordered comparison with NaN is false, so the check must ask whether the ratio is in
    // range; asking whether it is out of range would let NaN through.
    for (float ratio : {0.0f, -1.0f, 8.01f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(Screen::IsPixelRatio(ratio)) << ratio;
}

}  // namespace
}  // namespace orrery
