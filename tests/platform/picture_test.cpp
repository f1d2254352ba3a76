// Pictures for the interface: PNG bytes decode to the pixels written, damaged or oversized files
// are refused with a reason, and what an image shows reaches the draw list and the headless
// backend's record.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "platform/headless/headless_backend.hpp"
#include "platform/picture.hpp"
#include "platform/screen.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace orrery {
namespace {

// Called by the image writer with each run of encoded bytes. The context is the vector given to it
// below, and adding at the end keeps the file whole however many calls it takes.
void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    auto* first = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), first, first + size);
}

// A PNG whose pixel (x, y) is (x, y, x + y, 255 - x): every pixel tells where it came from.
std::vector<std::uint8_t> Png(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Values are cut to eight bits, so in pictures wider than 256 they wrap round. Those
            // serve only to test the size limit, and their pixels are not compared.
            for (int c : {x, y, x + y, 255 - x})
                rgba.push_back(static_cast<std::uint8_t>(c));
        }
    }
    std::vector<std::uint8_t> png;
    // Four channels to a pixel, and rows of 4 * width bytes with no padding between them.
    stbi_write_png_to_func(&Append, &png, width, height, 4, rgba.data(), 4 * width);
    return png;
}

TEST(Picture, DecodesEveryPixelTopRowFirstAndGivesEachPictureItsOwnId) {
    std::string error;
    PictureRef first = DecodePicture(Png(7, 5), error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->width, 7);
    EXPECT_EQ(first->height, 5);
    ASSERT_EQ(first->rgba.size(), 7u * 5u * 4u);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Rows follow each other without gaps. Pixel (2, 1) starts at byte 4 * (7 + 2) = 36
            // and must read 2, 1, 3, 253. As width and height differ, mixing them up would show.
            const std::uint8_t* p = &first->rgba[static_cast<std::size_t>(4 * (y * 7 + x))];
            EXPECT_EQ(p[0], x);
            EXPECT_EQ(p[1], y);
            EXPECT_EQ(p[2], x + y);
            EXPECT_EQ(p[3], 255 - x);
        }
    }
    // The same bytes are decoded a second time, so the id must belong to each decoding and cannot
    // be drawn from the content.
    PictureRef second = DecodePicture(Png(7, 5), error);
    ASSERT_TRUE(second);
    EXPECT_NE(first->id, second->id);
}

TEST(Picture, RefusesWhatIsNotAWholePictureOrIsTooLarge) {
    std::vector<std::uint8_t> good = Png(16, 16);
    // The front half still begins with a valid PNG signature, so it takes more than a look at the
    // first bytes to refuse it.
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<std::uint8_t> text{'{', '}', '\n'};
    // One pixel too wide but only one high: the limit is on the side, not on the area. The last
    // check of this test shows that a side of exactly kSide is still accepted.
    std::vector<std::uint8_t> huge = Png(PictureLimits::kSide + 1, 1);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : {Case{"empty", {}}, Case{"truncated", truncated}, Case{"text", text},
                          Case{"too wide", huge}}) {
        // The text is new for every case, so a reason left from the one before cannot stand in for
        // a missing one.
        std::string error;
        EXPECT_FALSE(DecodePicture(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    EXPECT_TRUE(DecodePicture(Png(PictureLimits::kSide, 1), error)) << error;
}

TEST(Picture, AnImagesPictureReachesTheDrawListAndTheHeadlessRecord) {
    Screen::width = 800;
    Screen::height = 600;
    HeadlessBackend backend;
    backend.buildDrawLists = true;
    World world{backend};
    std::string error;
    PictureRef picture = DecodePicture(Png(32, 18), error);
    ASSERT_TRUE(picture) << error;
    auto* shown = world.CreateObject("shown")->AddComponent<Image>();
    shown->picture = picture;
    shown->size = {64, 36};
    world.CreateObject("plain")->AddComponent<Image>();
    auto* hidden = world.CreateObject("hidden")->AddComponent<Image>();
    // The hidden image holds the very same picture, so the count of one below would become two if
    // inactive objects were drawn.
    hidden->picture = picture;
    hidden->gameObject().SetActive(false);
    world.Frame();
    std::size_t withPicture = 0;
    // Counts the items that hold this picture; the plain image has none and must not add to it.
    for (const UIDraw& item : world.drawList().interface)
        withPicture += item.picture == picture ? 1 : 0;
    EXPECT_EQ(withPicture, 1u);
    ASSERT_EQ(backend.picturesShown().size(), 1u);
    const auto& record = backend.picturesShown()[0];
    EXPECT_EQ(record.pictureId, picture->id);
    // The record keeps the picture's own width, 32, beside the rectangle it is drawn in, which
    // follows the image's size.
    EXPECT_EQ(record.width, 32);
    EXPECT_EQ(record.rect.width, shown->Rect().width);
    // The two images change places. The record must still hold one entry after the second frame,
    // so it tells of the latest frame and does not grow.
    hidden->gameObject().SetActive(true);
    shown->picture = nullptr;
    world.Frame();
    ASSERT_EQ(backend.picturesShown().size(), 1u);
    EXPECT_EQ(backend.picturesShown()[0].rect.x, hidden->Rect().x);
}

}  // namespace
}  // namespace orrery
