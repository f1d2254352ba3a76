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
    FloatAttribute(shading::kPosition, 2, stride);
    FloatAttribute(shading::kUv, 2, stride, 2);
    FloatAttribute(shading::kColor, 4, stride, 4);
    FloatAttribute(shading::kText, 1, stride, 8);
    glBindVertexArray(0);
    std::string error;
    fontLoaded_ = font_.Load(FontCandidates(), error);
    if (!fontLoaded_) {
        Log::Warning("the interface shows no text: " + error);
        std::vector<std::uint8_t> blank(16, 255);
        MakeTexture(atlas_, 4, 4, GL_RED, blank.data(), false);
        return "";
    }
    MakeTexture(atlas_, font_.atlasWidth, font_.atlasHeight, GL_RED, font_.atlas.data(), false);
    return "";
}

void InterfacePass::Draw(Frame& frame, Vector2 pointer) {
    {
        PrepareTimer timer(frame.times);
        painter_.Clear();
        painter_.pixelRatio = frame.list.pixelRatio;
        for (const UIDraw& item : frame.list.interface) {
            if (item.kind == UIKind::Text && !fontLoaded_) continue;
            painter_.Paint(item, item.rect.Contains(pointer));
        }
    }
    const std::vector<UiVertex>& vertices = painter_.vertices();
    if (vertices.empty()) return;
    program_.Use();
    glUniform2f(program_.At("uScreen"), static_cast<float>(frame.width),
                static_cast<float>(frame.height));
    glUniform1i(program_.At("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(array_);
    Stream(buffer_, vertices);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++frame.times.drawCalls;
}

}  // namespace orrery
