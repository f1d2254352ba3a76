// The interface in one batch of triangles, split only where a picture needs its own texture, in
// draw order, with each picture fitted into its element and its sides' ratio kept.
#include <gtest/gtest.h>

#include "platform/sdl/ui_painter.hpp"

namespace orrery {
namespace {

UIDraw Panel(ScreenRect rect) {
    UIDraw item;
    item.kind = UIKind::Image;
    item.rect = rect;
    item.color = {0.2f, 0.2f, 0.3f, 1};
    return item;
}

TEST(UiPainterBatches, PicturesSplitTheBatchInDrawOrderAndKeepTheirShape) {
    Font font;  // unloaded: panels and pictures need no glyphs
    UiPainter painter(font);
    auto wide = std::make_shared<Picture>();
    wide->width = 200, wide->height = 100, wide->id = 1;
    auto tall = std::make_shared<Picture>();
    tall->width = 10, tall->height = 40, tall->id = 2;
    UIDraw first = Panel({0, 0, 100, 50});
    UIDraw withWide = Panel({100, 100, 100, 100});
    withWide.color.a = 0;  // the picture alone
    withWide.picture = wide;
    UIDraw withTall = Panel({300, 0, 100, 100});
    withTall.picture = tall;
    for (const UIDraw& item : {first, withWide, withTall, first})
        painter.Paint(item, false);

    std::vector<UiBatch> batches = painter.Batches();
    ASSERT_EQ(batches.size(), 5u);
    const Picture* expected[] = {nullptr, wide.get(), nullptr, tall.get(), nullptr};
    std::size_t next = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        EXPECT_EQ(batches[i].picture, expected[i]) << i;
        EXPECT_EQ(batches[i].first, next) << "runs follow one another without a gap";
        EXPECT_GT(batches[i].count, 0u);
        next = batches[i].first + batches[i].count;
    }
    EXPECT_EQ(next, painter.vertices().size());

    // The wide picture: 100 wide and 50 high, centred in its square; sampled from its texture.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (std::size_t v = batches[1].first; v < batches[1].first + batches[1].count; ++v) {
        const UiVertex& vertex = painter.vertices()[v];
        EXPECT_EQ(vertex.text, 2);
        x0 = std::min(x0, vertex.x), x1 = std::max(x1, vertex.x);
        y0 = std::min(y0, vertex.y), y1 = std::max(y1, vertex.y);
    }
    EXPECT_FLOAT_EQ(x1 - x0, 100);
    EXPECT_FLOAT_EQ(y1 - y0, 50);
    EXPECT_FLOAT_EQ(y0, 125);
    // The tall one: 25 wide and 100 high.
    const UiVertex* t = &painter.vertices()[batches[3].first];
    float w = 0, h = 0;
    for (int k = 0; k < 6; ++k) {
        w = std::max(w, std::abs(t[k].x - t[0].x));
        h = std::max(h, std::abs(t[k].y - t[0].y));
    }
    EXPECT_FLOAT_EQ(w, 25);
    EXPECT_FLOAT_EQ(h, 100);

    painter.Clear();
    painter.Paint(first, false);
    ASSERT_EQ(painter.Batches().size(), 1u);
    EXPECT_EQ(painter.Batches()[0].picture, nullptr);
}

}  // namespace
}  // namespace orrery
