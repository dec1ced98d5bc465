/*
 * Clears the static registry slots, fills store links and the rating interval from the settings,
 * loads templates by path or ID, and runs delayed actions and picture animations. Deferred work
 * goes through WaitAndDo, which picks a living host and hands it the action as a routine.
 * PlayAnimation builds one shared state object, after which FrameStep and ScheduleFrameStep keep
 * calling each other through WaitAndDo until the range ends, the image is gone or the host drops
 * its routines. Awake has to come before Start, because Start copies a link that Awake may have
 * filled.
 */
#include "core/Master.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include "core/AudioController.h"
#include "core/StatsController.h"
#include "core/TouchController.h"
#include "data/LevelDataController.h"
#include "platform/base/Settings.h"
#include "platform/net/HttpSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Widgets.h"

namespace hl {

// Also resets statics owned by LevelDataController and TouchController, so a test doesn't inherit
// the level or cameras of the previous one. An installed ratingDialogHook stays in place.
void Master::ResetForTests() {
    instance.Reset();
    Audio.Reset();
    Touch.Reset();
    Effect.Reset();
    UnitData.Reset();
    EnemyData.Reset();
    SkillData.Reset();
    ProductData.Reset();
    QuestData.Reset();
    Stats.Reset();
    Gameplay.Reset();
    UI.Reset();
    UIGameplay.Reset();
    UIMenu.Reset();
    Background.Reset();
    Lane.Reset();
    LevelData.Reset();
    Level.Reset();
    Tutorial.Reset();
    isGameStart = false;
    isLevelComplete = false;
    isHardMode = false;
    LevelDataController::currentLevel = 1;
    tutorial.Reset();
    defaultPanelMenu = 0;
    TouchController::battleCamera.Reset();
    TouchController::gameplayUICamera.Reset();
    TouchController::menuUICamera.Reset();
}

// ---------------------------------------------------------------- lifecycle

void Master::Awake() {
    Time::targetFrameRate = 60;
    // A discarded copy leaves here, so settings are read just for the object that holds the slot.
    if (!registry::PublishPersistentFirstWins(instance, this)) return;
    ApplySettingsDefaults();
}

void Master::ApplySettingsDefaults() {
    // A link set in the scene wins, because the setting is read only when the field is still
    // empty.
    auto fill = [](std::string& field, std::string_view key) {
        if (field.empty()) field = Settings::GetString(key);
    };
    fill(linkGooglePlay, "store.link_google_play");
    fill(linkAppStore, "store.link_app_store");
    fill(linkGooglePlayDeveloperStore, "store.link_google_play_developer");
    fill(linkAppsStoreDeveloperStore, "store.link_app_store_developer");
    // The interval has a nonzero default, so its value can't show whether the scene set it; the
    // flag tells the two cases apart.
    if (!ratingIntervalFromScene_ && Settings::Has("rating.times_level_complete_to_show"))
        timesLevelCompleteToShowRatingDialog = static_cast<int>(Settings::GetInt(
            "rating.times_level_complete_to_show", timesLevelCompleteToShowRatingDialog));
}

void Master::Start() {
    linkInMarket = linkGooglePlay;
    platform = Platform::Android;
}

// Actions without an explicit host run here, so they die with the registry object.
void Master::OnDestroy() {
    CancelInvoke();
    StopAllRoutines();
}

// ---------------------------------------------------------------- shared helpers

TemplatePtr Master::GetGameObjectInPrefabs(const std::string& path) {
    std::string full = "Prefabs/" + path;
    TemplatePtr tpl = Resources::LoadTemplate(full);
    if (!tpl) spdlog::warn("template '{}' not found", full);
    return tpl;
}

TemplatePtr Master::GetUnitPrefabByID(const std::string& unitID) {
    return GetGameObjectInPrefabs("Characters/Units/Unit_" + unitID);
}

TemplatePtr Master::GetEnemyPrefabByID(const std::string& enemyID) {
    return GetGameObjectInPrefabs("Characters/Enemies/Enemy_" + enemyID);
}

TemplatePtr Master::GetSkillPrefabByID(const std::string& skillID) {
    return GetGameObjectInPrefabs("Skills/Skill_" + skillID);
}

GameObject* Master::GetChildByName(GameObject* parent, const std::string& childName) {
    if (!parent) {
        spdlog::error("GetChildByName('{}') called without a parent object", childName);
        return nullptr;
    }
    return FindInTree(parent, childName);
}

void Master::ReportMissingPart(const char* owner, const char* childName) {
    spdlog::error("{}: no '{}' with its widget", owner, childName);
}

namespace {
// Nearest integer, an exact half to the even neighbour, independent of the FPU rounding mode.
float RoundHalfEven(float x) {
    float lower = std::floor(x);
    float frac = x - lower;  // exact for floats
    // Halves fall through both tests and go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and
    // -2.5 (floor -3, odd) gives -2.
    if (frac > 0.5f) return lower + 1.0f;
    if (frac < 0.5f) return lower;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}
}  // namespace

// Compounds the percentage `times` times, then rounds once to one decimal. For 10, 2 and 3.5 the
// value goes 10.35, 10.71225, and the result is 10.7. Zero or negative `times` just rounds the
// input.
float Master::IncreaseValues(float value, int times, float increasePercent) {
    for (int i = 0; i < times; ++i) value = value + (increasePercent * value) / 100.0f;
    float x = value * 10.0f;
    return RoundHalfEven(x) / 10.0f;
}

void Master::PlaySoundButtonClick() {
    if (AudioController* audio = Audio.Get()) audio->PlaySound("snd_click", 0.3f);
}

void Master::CheckShowRatingDialog(std::function<void()> actionAfterClose) {
    // The dialog lives in the screens layer, which installs the hook when it registers.
    if (ratingDialogHook) {
        ratingDialogHook(*this, std::move(actionAfterClose));
        return;
    }
    if (actionAfterClose) actionAfterClose();
}

bool Master::isInternetConnected() {
    // Only whether the probe could be sent counts; its answer is not awaited.
    net::HttpRequest probe;
    probe.method = "HEAD";
    probe.url = Settings::GetString("network.probe_url");
    return net::HttpSystem::Client().Send(std::move(probe), nullptr, this).Started();
}

void Master::CheatCode() {
    if (StatsController* stats = Stats.Get()) {
        stats->SetGem(stats->Gem() + 5555);
        stats->SetStar(stats->Star() + 50);
    }
    // These flags bypass the stats setters, which save by themselves, so they need the explicit
    // Save below. They are written even when no stats or level controller is present.
    for (int i = 0; i <= 6; ++i) Prefs::SetInt("isTutorialDone_" + std::to_string(i), 1);
    Prefs::Save();
    if (LevelDataController* levels = LevelData.Get()) levels->SetLastLevel(10);
}

// ---------------------------------------------------------------- deferred actions

namespace {
// A null or dead host falls back to the registry object; the result is null when that is absent
// too, so callers must check it.
Component* ResolveHost(Component* host) {
    if (host && host->IsAlive()) return host;
    return Master::instance.Get();
}
}  // namespace

uint64_t Master::WaitAndDo(float time, std::function<void()> onComplete, Component* host,
                           bool isRunWithoutTimeSale) {
    Component* h = ResolveHost(host);
    if (!h) return 0;
    // Routines die on deactivation; one started on an inactive host would be dead on arrival.
    if (!h->gameObject().activeInHierarchy()) {
        spdlog::debug("WaitAndDo dropped: host '{}' is inactive", h->gameObject().name);
        return 0;
    }
    return h->StartRoutine(std::move(onComplete), time, isRunWithoutTimeSale);
}

uint64_t Master::WaitForRealSeconds(float time, std::function<void()> onEnd, Component* host) {
    return WaitAndDo(time, std::move(onEnd), host, true);
}

namespace {

// State of one running animation, kept alive by the shared pointer inside the pending step. The
// Refs read empty once their object is destroyed, which lets a step notice that its image has
// gone.
struct FrameAnimation {
    Ref<Component> image;
    bool isSprite = false;
    std::vector<std::string> frames;  // picture resource paths, in frame order
    int startIndex = 0;
    int endIndex = 0;
    int index = 0;
    float delay = 0;
    bool isLoop = false;
    std::function<void()> onComplete;
    Ref<Component> mono;  // empty: steps run on Master::instance
    std::string folder;
};

void ScheduleFrameStep(const std::shared_ptr<FrameAnimation>& anim);

// Shows one picture and books the next step. With frames 0 to 2 and a delay of 0.1, pictures
// appear at about 0.1, 0.2 and 0.3 s, and onComplete runs at about 0.4 s. If the image is
// destroyed first, onComplete does not run.
void FrameStep(const std::shared_ptr<FrameAnimation>& anim) {
    Component* image = anim->image.Get();
    if (!image) return;
    // Signed on purpose: against an unsigned size, a negative index would compare as huge and end
    // the animation at once.
    const int count = static_cast<int>(anim->frames.size());
    if (anim->index > anim->endIndex || anim->index >= count) {
        if (!anim->isLoop) {
            if (anim->onComplete) anim->onComplete();
            return;
        }
        // Control falls through after the wrap, so the first picture replaces the last one after a
        // single delay, with no gap between rounds.
        anim->index = anim->startIndex;
        if (anim->index >= count) {  // nothing could ever be shown: stop instead of spinning
            spdlog::warn(
                "looping animation '{}' starts at frame {} but the folder holds {} pictures",
                anim->folder, anim->startIndex, count);
            return;
        }
    }
    // Reached by a looping range whose end lies below its start; the step is booked again without
    // showing or advancing anything.
    if (anim->index < anim->startIndex || anim->index > anim->endIndex) {
        ScheduleFrameStep(anim);
        return;
    }
    // Negative indexes still use up time: a start of -2 waits two extra delays before picture 0.
    if (anim->index >= 0) {  // a negative start has no picture to show
        // The index is a position in the sorted list, not the number in the name: with pictures 0,
        // 5 and 10, index 1 shows 5.
        const std::string& path = anim->frames[anim->index];
        // The unchecked casts rely on PlayAnimation having set isSprite from a dynamic_cast of
        // this same component.
        if (anim->isSprite)
            static_cast<SpriteRenderer*>(image)->sprite = path;
        else
            static_cast<Picture*>(image)->picture = path;
    }
    ++anim->index;
    ScheduleFrameStep(anim);
}

void ScheduleFrameStep(const std::shared_ptr<FrameAnimation>& anim) {
    // Scaled time, so a time scale of 0 holds the animation. The pending step dies with its host,
    // which ends the chain without onComplete.
    Master::WaitAndDo(
        anim->delay, [anim] { FrameStep(anim); }, anim->mono.Get(), false);
}

bool ParseFrameNumber(const std::string& name, int& out) {
    const char* first = name.data();
    const char* last = first + name.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    // The whole name must be a number in int range: "007" reads as 7 and "-1" is accepted, while
    // "12a", "+1" and an empty name fail.
    return !name.empty() && ec == std::errc() && ptr == last;
}

}  // namespace

void Master::PlayAnimation(Component* imageComponent, const std::string& pathToTuxturesAnimation,
                           int startIndex, int endIndex, float delay, bool isLoop,
                           std::function<void()> onComplete, Component* mono) {
    Component* host = mono && mono->IsAlive() ? mono : nullptr;
    // Stops an earlier animation on the same host, which would otherwise keep writing pictures
    // alongside this one. It happens before the checks below, so a rejected call has still stopped
    // the host's routines. Without a host, earlier animations on the registry object keep running.
    if (host) host->StopAllRoutines();

    if (!imageComponent || !imageComponent->IsAlive()) {
        spdlog::error("PlayAnimation('{}'): no picture component", pathToTuxturesAnimation);
        return;
    }
    auto anim = std::make_shared<FrameAnimation>();
    if (dynamic_cast<SpriteRenderer*>(imageComponent)) {
        anim->isSprite = true;
    } else if (!dynamic_cast<Picture*>(imageComponent)) {
        spdlog::error("PlayAnimation('{}'): '{}' has neither a SpriteRenderer nor a Picture target",
                      pathToTuxturesAnimation, imageComponent->gameObject().name);
        return;
    }

    std::vector<std::pair<int, std::string>> numbered;
    for (const PictureRef& pic : Resources::LoadPicturesInFolder(pathToTuxturesAnimation)) {
        int number = 0;
        // One badly named picture rejects the whole folder: nothing is scheduled and onComplete is
        // not called.
        if (!ParseFrameNumber(pic.name, number)) {
            spdlog::error(
                "PlayAnimation: picture '{}' in folder '{}' is not named by a frame number; "
                "name the frames \"0\", \"1\", ...",
                pic.name, pathToTuxturesAnimation);
            return;
        }
        numbered.emplace_back(number, pic.path);
    }
    // Sorting by number puts "10" after "2", which text order would not. Equal numbers such as "1"
    // and "01" keep their folder order.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    anim->image = Ref<Component>(imageComponent);
    for (auto& [number, path] : numbered) anim->frames.push_back(std::move(path));
    anim->startIndex = startIndex;
    anim->endIndex = endIndex;
    anim->index = startIndex;
    anim->delay = delay;
    anim->isLoop = isLoop;
    anim->onComplete = std::move(onComplete);
    anim->mono = Ref<Component>(host);
    anim->folder = pathToTuxturesAnimation;
    // The range isn't checked here but in the first step. An empty folder with a start of 0
    // therefore runs onComplete after one delay, or logs a warning and stops when looping.
    ScheduleFrameStep(anim);
}

}  // namespace hl
