#include "platform/PlatformComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/Renderers.h"
#include "platform/Widgets.h"

namespace hl {

void RegisterPlatformComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    r.Register<Picture>("Picture")
        .Field("depth", &Picture::depth)
        .Field("color", &Picture::color)
        .Field("size", &Picture::size)
        .Field("picture", &Picture::picture);
}

}  // namespace hl
