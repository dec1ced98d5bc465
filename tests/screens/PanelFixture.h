#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Driver.h"
#include "core/Master.h"
#include "core/StatsController.h"
#include "platform/render/Renderer.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Widgets.h"
#include "screens/ScreenFixture.h"
#include "screens/UIControllerMenu.h"

namespace hl::test {

// The shipped "Menu" scene with one of the menu's panel templates placed in its panel slot and
// opened as the menu opens it (the named message "OnOpen"). Stored progress a test wants is
// written before Open.
class PanelFixture : public ScreenFixture {
  protected:
    // Loads the menu, places "Prefabs/UI/Panels/<name>" and opens it; returns the panel object.
    GameObject* Open(const std::string& name) {
        std::string error;
        EXPECT_TRUE(engine_.LoadSceneNow("Menu", &error)) << error;
        engine_.Tick(kFrame);
        UIControllerMenu* menu = Master::UIMenu.Get();
        EXPECT_NE(menu, nullptr);
        panel_ = nullptr;
        for (size_t i = 0; menu && i < menu->panels.size(); ++i)
            if (GameObject* p = menu->panels[i].Get(); p && p->name == name) {
                menu->OpenPanel(static_cast<int>(i), "", false);
                panel_ = p;
            }
        EXPECT_NE(panel_, nullptr) << "the menu hosts no panel " << name;
        Reopen();
        return panel_;
    }
    void Reopen() {
        if (panel_) panel_->SendMessage("OnOpen");
        engine_.Tick(kFrame);
    }
    StatsController& Stats() { return *Master::Stats.Get(); }
    GameObject* Child(GameObject* root, const std::string& name) {
        return Master::GetChildByName(root ? root : panel_, name);
    }
    std::string Text(GameObject* root, const std::string& name) {
        GameObject* o = Child(root, name);
        Label* l = o ? o->GetComponent<Label>() : nullptr;
        return l ? l->text : "<no label " + name + ">";
    }
    bool Shown(GameObject* root, const std::string& name) {
        GameObject* o = Child(root, name);
        return o && o->activeInHierarchy();
    }
    // A tap through the touch path on the object's screen point.
    bool Tap(GameObject* obj) {
        auto at = obj ? Driver::ScreenPointOf(*obj) : std::nullopt;
        return at && driver_.TapAt(*at);
    }
    // The panel as a player sees it, written only when HOLDLINE_TEST_SHOTS names a folder.
    void Shot(const std::string& name) {
        const char* keep = std::getenv("HOLDLINE_TEST_SHOTS");
        if (!keep) return;
        ASSERT_TRUE(Renderer::Instance().AttachOffscreen(1280, 720));
        engine_.Tick(kFrame);
        std::string error;
        EXPECT_TRUE(Renderer::Instance().SaveScreenshot(
            std::filesystem::path(keep) / (name + ".png"), &error))
            << error;
        Renderer::Instance().Detach();
    }

    GameObject* panel_ = nullptr;
    Driver driver_{engine_};
};

}  // namespace hl::test
