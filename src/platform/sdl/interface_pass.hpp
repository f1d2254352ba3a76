#pragma once
// The interface over everything: panels, icons and text in screen pixels, from the painter's
// triangles and the font's atlas.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/sdl/font.hpp"
#include "platform/sdl/render_context.hpp"
#include "platform/sdl/ui_painter.hpp"

namespace orrery {

class InterfacePass {
  public:
    std::string Init(const RenderContext& context);
    void Draw(Frame& frame, Vector2 pointer);
    bool fontLoaded() const { return fontLoaded_; }

  private:
    // The picture's texture, made when it is first shown and kept while it is.
    GLuint TextureOf(const Picture& picture);
    void ForgetUnshown();

    struct PictureTexture {
        GlTexture texture;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<std::uint64_t, PictureTexture> pictures_;
    std::uint64_t frame_ = 0;
    GlProgram program_;
    GlVertexArray array_;
    GlBuffer buffer_;
    GlTexture atlas_;
    Font font_;
    bool fontLoaded_ = false;
    UiPainter painter_{font_};
};

}  // namespace orrery
