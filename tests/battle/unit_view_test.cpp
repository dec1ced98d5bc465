// What a placed unit shows in the battle's frame: its soldier on the lane line, the bars above
// its head, the alerts and the ice.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/UnitFixture.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Widgets.h"

namespace hl {
namespace {

class UnitViewTest : public test::UnitFixture {};

// Frames of soldiers shooting, reloading and dying, for a reviewer to look at (written only when
// HOLDLINE_TEST_SHOTS names a folder).
TEST_F(UnitViewTest, ActionFramesForReview) {
    const char* keep = std::getenv("HOLDLINE_TEST_SHOTS");
    if (!keep) GTEST_SKIP() << "set HOLDLINE_TEST_SHOTS to a folder to get the frames";
    std::filesystem::remove_all(res_.dir.path() / "Prefabs/Bullets");  // the real bullets
    Resources::ClearCache();
    MakeBattle({.range = 300, .ammo = 2});
    camera->backgroundColor = {0.45f, 0.62f, 0.35f, 1};
    camera->clearBackground = true;
    std::vector<UnitController*> units;
    for (int i = 1; i <= 8; ++i) {
        const Vec2 at{70.0f + 150.0f * (i - 1), i % 2 ? 180.0f : 420.0f};
        units.push_back(MakeUnit(Id(i), at));
        MakeEnemy(at + Vec2{120, 0});
    }
    units[7]->GetHit(1000);
    units[0]->GetHit(30);
    battle->gold = 1000;
    units[2]->status.CurrentShoot = 5;
    engine_.input().PressAt(BodyOf(units[2]));
    ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
    std::string error;
    for (int shot = 0; shot < 12; ++shot) {
        engine_.RunSeconds(0.1, test::kFrame);
        if (shot == 6) units[1]->Reload();
        engine_.Tick(test::kFrame);
        ASSERT_TRUE(Renderer::Instance().SaveScreenshot(
            std::filesystem::path(keep) / ("units_" + std::to_string(shot) + ".png"), &error))
            << error;
    }
    Renderer::Instance().Detach();
}

TEST_F(UnitViewTest, SoldiersStandOnTheLaneWithTheirBarsAboveTheirHeads) {
    MakeBattle({.ammo = 2});
    camera->backgroundColor = {0.45f, 0.62f, 0.35f, 1};
    camera->clearBackground = true;
    std::vector<UnitController*> units;
    for (int i = 1; i <= 8; ++i)
        units.push_back(MakeUnit(Id(i), {70.0f + 150.0f * (i - 1), i % 2 ? 180.0f : 420.0f}));
    MakeEnemy({1200, 180});
    MakeEnemy({1200, 420});
    units[0]->GetHit(40);               // bars show on a hurt unit
    units[1]->status.CurrentAmmo = 0;   // asks for a reload
    units[2]->status.CurrentShoot = 2;  // offers the upgrade
    units[3]->GetFreeze(5);
    Run(0.6);
    ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
    engine_.Tick(test::kFrame);
    test::TempDir out;
    auto png = out.path() / "units.png";
    std::string error;
    ASSERT_TRUE(Renderer::Instance().SaveScreenshot(png, &error)) << error;
    if (const char* keep = std::getenv("HOLDLINE_TEST_SHOTS"))
        std::filesystem::copy_file(png, std::filesystem::path(keep) / "units.png",
                                   std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> drawn = Renderer::Instance().LastDrawnObjects();
    for (const char* name : {"Sprite", "HealthBar", "ShootBar", "ReloadAlert", "UpgradeAlert",
                             "PriceLabelUpgrade", "FreezeEffect"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), name), drawn.end()) << name;

    // The health bar's frame is dark, above the head; the feet stand on the unit's point.
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    auto at = [&](Vec2 p) {
        auto* px = static_cast<Uint8*>(s->pixels) + (s->h - 1 - static_cast<int>(p.y)) * s->pitch +
                   static_cast<int>(p.x) * 4;
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    const Vec3 hurt = units[0]->transform().localPosition;
    auto rim = at({hurt.x - 28, hurt.y + 116});
    EXPECT_LT(rim[0] + rim[1] + rim[2], 250) << "the bar's frame above the head";
    auto grass = at({hurt.x - 60, hurt.y + 60});
    EXPECT_GT(grass[1], 120) << "nothing drawn beside the soldier";
    SDL_FreeSurface(s);
    Renderer::Instance().Detach();
}

}  // namespace
}  // namespace hl
