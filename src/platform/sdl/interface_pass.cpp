/*
 * Turns the frame's interface items into triangles and draws them in screen pixels, batch by
 * batch, from one streamed buffer. Init builds the program, the vertex layout and the atlas
 * texture, and has to succeed before the first Draw. Draw refills the painter from scratch, and
 * its frame counter dates the picture textures so that those long unshown are dropped.
 */
#include "platform/sdl/interface_pass.hpp"

#include "platform/log.hpp"
#include "platform/sdl/shader_sources.hpp"

namespace orrery {

std::string InterfacePass::Init(const RenderContext& context) {
    std::string failure = program_.Build(context.es, shader_sources::kInterfaceVert,
                                         shader_sources::kInterfaceFrag, false);
    if (!failure.empty()) return "interface " + failure;
    NewVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer(buffer_));
    auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    // The last argument counts floats into the vertex: position at 0, uv at 2, colour at 4, text
    // at 8.
    FloatAttribute(shading::kPosition, 2, stride);
    FloatAttribute(shading::kUv, 2, stride, 2);
    FloatAttribute(shading::kColor, 4, stride, 4);
    FloatAttribute(shading::kText, 1, stride, 8);
    glBindVertexArray(0);
    std::string error;
    fontLoaded_ = font_.Load(FontCandidates(), error);
    if (!fontLoaded_) {
        Log::Warning("the interface shows no text: " + error);
        // A missing font is no failure: 16 bytes of 255 fill a 4 by 4 one-channel atlas, so the
        // shader still has a texture to sample.
        std::vector<std::uint8_t> blank(16, 255);
        MakeTexture(atlas_, 4, 4, GL_RED, blank.data(), false);
        return "";
    }
    MakeTexture(atlas_, font_.atlasWidth, font_.atlasHeight, GL_RED, font_.atlas.data(), false);
    return "";
}

namespace {

// Frames a picture's texture outlives its last showing, so that a list paged back and forth
// does not upload it again each time.
constexpr std::uint64_t kPictureFrames = 600;

}  // namespace

GLuint InterfacePass::TextureOf(const Picture& picture) {
    // Indexing adds an empty entry for a new id, filled below. Pixels are read only then, so
    // changed pixels need a new id.
    PictureTexture& kept = pictures_[picture.id];
    if (!kept.texture) {
        MakeTexture(kept.texture, picture.width, picture.height, GL_RGBA, picture.rgba.data(),
                    false);
    }
    kept.lastFrame = frame_;
    return kept.texture;
}

void InterfacePass::ForgetUnshown() {
    std::erase_if(pictures_, [&](const auto& kept) {
        // Last shown in frame 100, a texture lasts through frame 700 and goes in 701.
        return kept.second.lastFrame + kPictureFrames < frame_;
    });
}

void InterfacePass::Draw(Frame& frame, Vector2 pointer) {
    ++frame_;
    {
        PrepareTimer timer(frame.times);
        painter_.Clear();
        painter_.pixelRatio = frame.list.pixelRatio;
        for (const UIDraw& item : frame.list.interface) {
            if (item.kind == UIKind::Text && !fontLoaded_) continue;
            painter_.Paint(item, item.rect.Contains(pointer));
        }
    }
    // Runs before the early return, so that textures age even while the interface is empty.
    ForgetUnshown();
    const std::vector<UiVertex>& vertices = painter_.vertices();
    if (vertices.empty()) return;
    program_.Use();
    glUniform2f(program_.At("uScreen"), static_cast<float>(frame.width),
                static_cast<float>(frame.height));
    glUniform1i(program_.At("uAtlas"), 0);
    glUniform1i(program_.At("uPicture"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(array_);
    Stream(buffer_, vertices);
    for (const UiBatch& batch : painter_.Batches()) {
        if (batch.picture) {
            // Unit 1 is chosen before TextureOf runs, to keep the atlas bound on unit 0.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, TextureOf(*batch.picture));
            glActiveTexture(GL_TEXTURE0);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                     static_cast<GLsizei>(batch.count));
        ++frame.times.drawCalls;
    }
}

}  // namespace orrery
