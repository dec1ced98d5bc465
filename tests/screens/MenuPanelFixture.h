#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Driver.h"
#include "core/Master.h"
#include "data/LevelDataController.h"
#include "data/QuestDataController.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Resources.h"
#include "screens/ScreenFixture.h"
#include "screens/UIControllerMenu.h"

namespace hl::test {

// The shipped "Menu" scene with a quest service, its own panels hidden, and the clock at a June
// noon (no daylight-saving change near it in any zone).
class MenuPanelFixture : public ScreenFixture {
  protected:
    static inline const Clock::TimePoint kNoon = std::chrono::system_clock::from_time_t(1781352000);

    void SetUp() override {
        ScreenFixture::SetUp();
        Clock::Set(kNoon);
        Random::Seed(3);
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow("Menu", &error)) << error;
        // The menu scene may bring its own; the registry keeps the first.
        engine_.CreateObject("QuestData")->AddComponent<QuestDataController>();
        engine_.Tick(kFrame);
        menu_ = Master::UIMenu.Get();
        ASSERT_NE(menu_, nullptr);
        for (const Ref<GameObject>& panel : menu_->panels)
            if (GameObject* p = panel.Get()) p->SetActive(false);
        quests_ = Master::QuestData.Get();
        stats_ = Master::Stats.Get();
        levels_ = Master::LevelData.Get();
        ASSERT_TRUE(quests_ && stats_ && levels_);
    }
    void TearDown() override {
        Clock::UseSystem();
        ScreenFixture::TearDown();
    }

    // The menu's own panel when the scene hosts this template, shown; otherwise a new copy.
    GameObject* Place(const std::string& templatePath) {
        auto tmpl = Resources::LoadTemplate(templatePath);
        for (const Ref<GameObject>& panel : menu_->panels)
            if (GameObject* p = panel.Get(); p && tmpl && p->name == tmpl->doc.value("name", "")) {
                p->SetActive(true);
                return p;
            }
        return engine_.Instantiate(tmpl, menu_->uiRoot.Get());
    }
    bool TapObject(const GameObject& obj) {
        auto point = Driver::ScreenPointOf(obj);
        return point && driver_.TapAt(*point);
    }
    template <class T>
    T* TopDialog() const {
        auto& open = UIController::Dialog::listDialogShowing;
        return open.empty() || !open.back() ? nullptr : open.back()->GetComponent<T>();
    }
    // A review picture into $HOLDLINE_TEST_SHOTS (the caller skips without it).
    void Shot(const char* name) {
        engine_.Tick(kFrame);
        std::string error;
        ASSERT_TRUE(Renderer::Instance().SaveScreenshot(
            std::filesystem::path(std::getenv("HOLDLINE_TEST_SHOTS")) /
                (std::string(name) + ".png"),
            &error))
            << error;
    }

    UIControllerMenu* menu_ = nullptr;
    QuestDataController* quests_ = nullptr;
    StatsController* stats_ = nullptr;
    LevelDataController* levels_ = nullptr;
    Driver driver_{engine_};
};

}  // namespace hl::test
