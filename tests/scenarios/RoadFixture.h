#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/Driver.h"
#include "app/GameComponents.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "platform/PlatformComponents.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"
#include "screens/SystemBrowser.h"
#include "screens/UIController.h"
#include "support/TestEnv.h"

namespace hl::test {

// A new player's process for a whole road: every component type, class-wide state cleared, a
// fresh store on disk, a seeded random generator, an engine and a finger to drive it.
class RoadFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterPlatformComponents();
        RegisterGameComponents();
        Master::ResetForTests();
        UIController::Dialog::Reset();
        SceneCameras::Reset();
        SystemBrowser::Reset();
        Prefs::Open(dir_.path() / "holdline.db");
        Random::Seed(7);
        engine_ = std::make_unique<Engine>();
        driver_ = std::make_unique<Driver>(*engine_);
    }
    void TearDown() override {
        engine_->SendApplicationQuit();
        driver_.reset();
        engine_.reset();
        Prefs::Close();
        Clock::UseSystem();
    }

    TempDir dir_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Driver> driver_;
};

}  // namespace hl::test
