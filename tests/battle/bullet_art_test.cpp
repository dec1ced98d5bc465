#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/BulletFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace hl::test {
namespace {

// Draws every unit's shot, plain and upgraded, one unit a row, flying at a zombie, over a plain
// field; the shots are on screen at the start and their hit flashes after the hits. With
// HOLDLINE_TEST_SHOTS naming a folder, the frames are kept there for review.
class BulletArtTest : public BulletFixture {
  protected:
    void SetUp() override {
        BulletFixture::SetUp();
        GameObject* cam = engine_.CreateObject("Camera", root_);
        cam->SetLayerByName("Gameplay");
        cam->transform().SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 3.6f;
        camera->clearBackground = true;
        camera->backgroundColor = {0.42f, 0.5f, 0.33f, 1};
        ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
    }
    void TearDown() override {
        Renderer::Instance().Detach();
        BulletFixture::TearDown();
    }

    void Shot(const std::string& file) {
        Renderer::Instance().DrawNow();
        const char* keep = std::getenv("HOLDLINE_TEST_SHOTS");
        if (!keep) return;
        std::string error;
        EXPECT_TRUE(Renderer::Instance().SaveScreenshot(std::filesystem::path(keep) / file, &error))
            << error;
    }
    static size_t Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
};

TEST_F(BulletArtTest, ShotsFlyAndFlashOnTheirTargets) {
    for (const char* skin : {"", "_Upgrade"}) {
        SCOPED_TRACE(std::string("skin ") + skin);
        std::vector<Ref<GameObject>> made;
        size_t bulletSprites = 0;
        for (int id = 1; id <= 8; ++id) {
            float y = 680 - 82.0f * id;
            StandInEnemy* e = AddEnemy({id == 2 || id == 6 ? 260.0f : 760.0f, y}, {60, 70});
            e->gameObject().name = "Zombie";
            GameObject* look = engine_.CreateObject("Zombie", &e->gameObject());
            look->transform().localPosition = {0, 10, 0};
            look->transform().localScale = {50, 50, 50};
            look->AddComponent<SpriteRenderer>()->sprite =
                "Textures/Characters/Enemies/Enemy_01/Walk/0";
            made.emplace_back(&e->gameObject());
            GameObject* b = Fire("Bullet_0" + std::to_string(id) + skin, {150, y}, 10);
            ASSERT_TRUE(b);
            bulletSprites += b->GetComponentsInChildren<SpriteRenderer>().size();
            made.emplace_back(b);
            // The lifetimes the units give: the flame 0.5 s, the beam 0.25 s.
            if (id == 2) engine_.Destroy(b, 0.5f);
            if (id == 3 && *skin) engine_.Destroy(b, 0.25f);
        }
        Frames(1);
        Shot(std::string("bullets") + skin + "_0.png");
        EXPECT_EQ(Count(Renderer::Instance().LastDrawnObjects(), "Sprite"), bulletSprites);

        Run(0.1);
        Shot(std::string("bullets") + skin + "_1.png");
        Run(0.22);
        Shot(std::string("bullets") + skin + "_2.png");
        // The magnum and machine-gun rounds flash where they struck (and the plain SMG round).
        size_t flashes = 0;
        for (const auto& o : made)
            if (o && o->name.rfind("Bullet_0", 0) == 0)
                for (auto* s : o->GetComponentsInChildren<SpriteRenderer>())
                    flashes += s->sprite.find("Bullets/Hit/") != std::string::npos;
        EXPECT_GE(flashes, *skin ? 2u : 3u);
        Run(0.3);
        Shot(std::string("bullets") + skin + "_3.png");  // the rockets' blasts
        for (const auto& o : made)
            if (o) engine_.Destroy(o.Get());
        Frames(1);
    }
}

}  // namespace
}  // namespace hl::test
