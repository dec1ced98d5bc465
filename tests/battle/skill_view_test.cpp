// The skills as the player sees them in the battle's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/SkillFixture.h"
#include "battle/Skills.h"
#include "platform/render/Renderer.h"

namespace hl {
namespace {

class SkillViewTest : public test::SkillFixture {
  protected:
    void Shot(const std::string& name) {
        engine_.Tick(test::kFrame);
        std::string error;
        ASSERT_TRUE(Renderer::Instance().SaveScreenshot(out_.path() / (name + ".png"), &error))
            << error;
        if (const char* keep = std::getenv("HOLDLINE_TEST_SHOTS"))
            std::filesystem::copy_file(out_.path() / (name + ".png"),
                                       std::filesystem::path(keep) / ("skill_" + name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // Presses the card and moves the finger to `to`, still down.
    void Hold(const std::string& id, Vec2 to) {
        const Vec2 from = ScreenOf(&Card(id)->gameObject());
        engine_.input().PressAt(from);
        engine_.Tick(test::kFrame);
        for (int i = 1; i <= 10; ++i) {
            engine_.input().MoveTo(from + (to - from) * (i / 10.0f));
            engine_.Tick(test::kFrame);
        }
    }
    bool Drawn(const std::string& name) const {
        std::vector<std::string> drawn = Renderer::Instance().LastDrawnObjects();
        return std::find(drawn.begin(), drawn.end(), name) != drawn.end();
    }
    test::TempDir out_;
};

TEST_F(SkillViewTest, TheMineTheFreezeCircleAndTheAirStrikeAreDrawnOverTheBattle) {
    StartBattle(1);
    ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
    Shot("bar");
    EXPECT_TRUE(Drawn("Icon") && Drawn("Frame")) << "the skill cards";

    // The mine armed on its position, then its blast under a brute.
    GameObject* position = Position(2, 4);
    Use("01", ScreenOf(position));
    Run(0.4);
    Shot("mine");
    EXPECT_TRUE(Drawn("Sprite"));
    const Vec3 at = Gameplay()->gameplayRoot->transform().InverseTransformPoint(
        position->transform().position());
    EnemyController* brute = Spawn("04", 2, at.x + 60, at.y);
    Run(0.1);
    brute->transform().localPosition = {at.x - 30, at.y, 0};
    Run(0.25);
    Shot("mine_blast");

    // The freeze circle held over a crowd, then the crowd frozen.
    std::vector<EnemyController*> crowd;
    const float laneY = Lanes()->positionOfLane.at(1)->transform().localPosition.y;
    for (int i = 0; i < 4; ++i)
        crowd.push_back(Spawn(i % 2 ? "03" : "01", 1, 560.0f + 25 * i, laneY));
    Run(0.2);
    const Vec3 feet = crowd[1]->transform().localPosition;
    const Vec2 target = ScreenOfLocal(feet.x + 45, feet.y + 55);  // the middle of its body
    Hold("02", target);
    Shot("freeze_circle");
    EXPECT_TRUE(Drawn("Sprite"));
    engine_.input().ReleaseAt(target);
    Run(0.4);
    Shot("frozen");

    // The air strike over the middle lane: the marker under the finger, then the plane
    // crossing, rockets falling and exploding.
    Hold("03", ScreenOfLocal(640, 330));
    Shot("strike_marker");
    engine_.input().ReleaseAt(ScreenOfLocal(640, 330));
    for (int i = 0; i < 18; ++i) {
        Run(i < 10 ? 0.25 : 0.06);  // the rockets land some 2.7 s after the release
        Shot("strike_" + std::to_string(i));
    }
    Renderer::Instance().Detach();
}

}  // namespace
}  // namespace hl
