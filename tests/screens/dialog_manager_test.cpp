/*
 * Exercises how a screen opens, stacks and closes dialogs by running real engine frames against a
 * small JSON template. A test opens a dialog through ShowDialog, advances time with Run, and
 * closes it through its own controller or through CloseDialog. Results are read from the shared
 * Dialog state (root, blocker, black panel and the list of showing dialogs) and from the dialog's
 * position, depth and alpha. That state belongs to the class, not to a screen, so the base fixture
 * resets it before and after each test. A finished close destroys the dialog, so tests that look
 * at it afterwards hold a Ref taken earlier instead of the raw pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TouchController.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/DialogController.h"
#include "screens/ScreenFixture.h"

namespace hl {
namespace {

using Dialog = UIController::Dialog;
using ShowType = DialogController::ShowDialogType;
using CloseType = DialogController::CloseDialogType;

// Must equal the Panel depth written in Probe.json below. The newest dialog keeps this depth, so
// the stacking test compares against it.
constexpr int kTemplateDepth = 60;

// Records what the manager tells it.
class ProbeDialog : public DialogController {
  public:
    // Arguments of the latest OnOpen, copied before the base class sees them.
    std::vector<std::string> opened;
    int showCompletes = 0;
    // Optional log owned by the test; null turns logging off. Sharing one vector with the arrival
    // and close callbacks is what makes their relative order visible.
    std::vector<std::string>* events = nullptr;
    // Forwards to the base class after recording, so the probe still opens and closes like a real
    // dialog. onClose is moved on and must not be used here afterwards.
    void OnOpen(const std::vector<std::string>& agruments, std::function<void()> onClose) override {
        opened = agruments;
        DialogController::OnOpen(agruments, std::move(onClose));
    }
    // Does not call the base version: the probe only counts, and logs when a vector is attached.
    void OnShowComplete() override {
        ++showCompletes;
        if (events) events->push_back("OnShowComplete");
    }
};

// Counts the screen's own answers to Back.
class BackProbeScreen : public UIController {
  public:
    // Number of Back presses that reached this screen. The override does not call the base OnBack,
    // so a press leaves no trace other than this count.
    int backs = 0;
    void OnBack() override { ++backs; }
};

// Prepares one registered probe type, one template on disk and one bare screen for the tests
// below.
class DialogManagerTest : public test::ScreenFixture {
  protected:
    // The order matters: the base SetUp clears the class state first, then the probe type and its
    // template are put in place, so that both exist before a test asks the screen to open "Probe".
    void SetUp() override {
        ScreenFixture::SetUp();
        // The template names its component by the string given here. isAutoPlaySound is registered
        // through the base class member so that the JSON can switch it off; this fixture creates
        // no audio service.
        ComponentRegistry::Get()
            .Register<ProbeDialog>("ProbeDialog")
            .Field("isAutoPlaySound", &DialogController::isAutoPlaySound);
        // The file name is the name passed to ShowDialog. The "Frame" child is there so that the
        // layer test can check a descendant as well as the dialog object itself.
        res_.dir.Write("Prefabs/UI/Dialogs/Probe.json", R"({
            "name": "Probe",
            "components": [{"type": "ProbeDialog", "isAutoPlaySound": false},
                           {"type": "Panel", "depth": 60}],
            "children": [{"name": "Frame", "components": [{"type": "Picture", "size": [300, 200]}]}]
        })");
        ui_ = MakeScreen();
    }
    // Mind the swapped callbacks: this helper takes onClose first, because most callers need just
    // that one, while ShowDialog expects the arrival callback before the close callback. The
    // arguments are fixed to "a" and "b", which the opening test looks for.
    GameObject* Open(std::function<void()> onClose = nullptr, float duration = 0.3f,
                     ShowType type = ShowType::FromTop, std::function<void()> onArrive = nullptr) {
        return ui_->ShowDialog("Probe", duration, {"a", "b"}, std::move(onArrive),
                               std::move(onClose), type, true, false, true);
    }
    // The dialog must be alive and have a panel, since the result of PanelOf is used without a
    // check.
    static int DepthOf(GameObject* dialog) { return DialogController::PanelOf(dialog)->depth; }
    static bool Active(const Ref<GameObject>& o) { return o && o->activeSelf(); }

    // Set by SetUp and owned by the engine, like the other objects created there.
    UIController* ui_ = nullptr;
};

// The anchors are indexed left, top, right, bottom, centre. The first four lie a whole 1280 by 720
// canvas away from the centre along one axis, so a dialog placed there starts outside the view.
TEST_F(DialogManagerTest, ScreenBindsAnchorsAndAHiddenDialogRoot) {
    const Vec3 expected[5] = {{-1280, 0}, {0, 720}, {1280, 0}, {0, -720}, {0, 0}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ui_->pos[i], expected[i]) << i;
    ASSERT_TRUE(Dialog::root);
    EXPECT_FALSE(Dialog::root->activeSelf());
    EXPECT_TRUE(Dialog::blackPanel);
    EXPECT_TRUE(Dialog::blockTouch);
    EXPECT_TRUE(Dialog::camera);
    EXPECT_EQ(SceneCameras::dialog.Get(), Dialog::camera.Get());
    EXPECT_TRUE(ui_->pf_transition);

    // A second screen finds the existing root instead of making another.
    GameObject* root = Dialog::root.Get();
    engine_.CreateObject("Other")->AddComponent<UIController>();
    EXPECT_EQ(Dialog::root.Get(), root);
}

// The first group of checks runs before any frame has passed, so it sees the starting state: the
// dialog is at the top anchor with alpha 0, while the root, the blocker and the black panel are
// already on.
TEST_F(DialogManagerTest, OpeningPassesArgumentsAndFliesFromTheAnchorToTheCentre) {
    std::vector<std::string> order;
    GameObject* d = Open([] {}, 0.3f, ShowType::FromTop, [&] { order.push_back("arrived"); });
    ASSERT_NE(d, nullptr);
    auto* probe = d->GetComponent<ProbeDialog>();
    EXPECT_EQ(probe->opened, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(d->transform().position(), ui_->pos[UIController::kPosTop]);
    EXPECT_EQ(DialogController::PanelOf(d)->alpha, 0.0f);
    EXPECT_TRUE(Active(Dialog::root));
    EXPECT_TRUE(Active(Dialog::blockTouch));
    EXPECT_TRUE(Active(Dialog::blackPanel));

    // 0.2 s is still inside the 0.3 s flight, and the next 0.15 s brings the total to 0.35 s, just
    // past its end. The arrival must therefore fall between the two counts.
    Run(0.2);
    EXPECT_EQ(probe->showCompletes, 0);
    Run(0.15);
    EXPECT_EQ(d->transform().position(), ui_->pos[UIController::kPosCenter]);
    EXPECT_FLOAT_EQ(DialogController::PanelOf(d)->alpha, 1.0f);
    EXPECT_EQ(probe->showCompletes, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"arrived"}));
}

// Types 0 to 3 pick the anchor of the same index, for example 1 starts at {0, 720}. Type 4, and a
// value without an anchor such as 9, leave the dialog where its template put it.
TEST_F(DialogManagerTest, ShowTypesStartAtTheirAnchorOrWhereCreated) {
    struct Case {
        int type;
        Vec3 start;
    };
    const Case cases[] = {{0, {-1280, 0}}, {1, {0, 720}}, {2, {1280, 0}},
                          {3, {0, -720}},  {4, {0, 0}},   {9, {0, 0}}};
    // States its position outright, so the cases that use no anchor have a known start to compare
    // with.
    res_.dir.Write("Prefabs/UI/Dialogs/Placed.json", R"({
        "name": "Placed", "position": [0, 0],
        "components": [{"type": "DialogController"}, {"type": "Panel", "depth": 60}]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameObject* d = ui_->ShowDialog("Placed", 0.3f, {}, nullptr, nullptr,
                                        static_cast<ShowType>(c.type), false, false, false);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->transform().position(), c.start);
    }
}

// The newest dialog keeps its template depth while the older ones are numbered downwards from 48
// in the order they were opened. With three open, the first gets 48, the second drops from 60 to
// 47 and the third stays at 60.
TEST_F(DialogManagerTest, OlderDialogsStepDownFrom48WhenAnotherOpens) {
    GameObject* first = Open();
    EXPECT_EQ(DepthOf(first), kTemplateDepth);
    GameObject* second = Open();
    EXPECT_EQ(DepthOf(first), 48);
    EXPECT_EQ(DepthOf(second), kTemplateDepth);
    GameObject* third = Open();
    EXPECT_EQ(DepthOf(first), 48);
    EXPECT_EQ(DepthOf(second), 47);
    EXPECT_EQ(DepthOf(third), kTemplateDepth);
    EXPECT_EQ(Dialog::listDialogShowing.size(), 3u);
}

// A callback handed to Close replaces the one stored at opening, so exactly one of the two
// counters reaches 1. After 0.3 s neither may have run; after 0.5 s the 0.4 s flight is over, the
// callback has run and the dialog is gone.
TEST_F(DialogManagerTest, CloseRunsTheGivenCallbackOrElseTheStoredOneAfterTheFlyOut) {
    struct Case {
        const char* name;
        bool giveCallback;
        int stored;
        int given;
    };
    const Case cases[] = {{"stored", false, 1, 0}, {"given replaces stored", true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int stored = 0, given = 0;
        GameObject* d = Open([&] { ++stored; });
        Run(0.5);
        // Taken before closing, because d itself dangles once the dialog has been destroyed, while
        // the Ref then turns false.
        Ref<GameObject> ref(d);
        auto* dialog = d->GetComponent<DialogController>();
        if (c.giveCallback)
            dialog->Close([&] { ++given; });
        else
            dialog->Close();
        Run(0.3);
        EXPECT_EQ(stored + given, 0) << "runs only after the 0.4 s fly-out";
        EXPECT_TRUE(ref);
        Run(0.2);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(given, c.given);
        EXPECT_FALSE(ref);
        EXPECT_TRUE(Dialog::listDialogShowing.empty());
    }
}

// Fixes the order at the end of a close: the callback comes first, and leaving the list and being
// destroyed come after it. Callbacks may therefore still read the closing dialog, and a count of
// showing dialogs taken inside one includes it.
TEST_F(DialogManagerTest, CallbackRunsWhileTheClosingDialogStillExistsAndIsListed) {
    GameObject* d = Open();
    Run(0.5);
    Ref<GameObject> ref(d);
    bool alive = false, listed = false;
    d->GetComponent<DialogController>()->Close([&] {
        alive = static_cast<bool>(ref);
        listed = Dialog::listDialogShowing.size() == 1 && Dialog::listDialogShowing[0] == ref.Get();
    });
    Run(0.6);
    EXPECT_TRUE(alive);
    EXPECT_TRUE(listed);
}

// The root, the blocker and the black panel are shared by the open dialogs, so they are switched
// off when the list becomes empty and not at each close.
TEST_F(DialogManagerTest, LastCloseHidesTheRootWhileAnEarlierOneKeepsItAndIsRaised) {
    GameObject* lower = Open();
    GameObject* upper = Open();
    Run(0.5);
    ASSERT_EQ(DepthOf(lower), 48);

    upper->GetComponent<DialogController>()->Close();
    Run(0.6);
    EXPECT_EQ(Dialog::listDialogShowing.size(), 1u);
    // The dialog left on top does not return to its template depth of 60; it goes from 48 to 100.
    EXPECT_EQ(DepthOf(lower), 100);
    EXPECT_TRUE(Active(Dialog::root));
    EXPECT_TRUE(Active(Dialog::blockTouch));
    EXPECT_TRUE(Active(Dialog::blackPanel));

    lower->GetComponent<DialogController>()->Close();
    Run(0.6);
    EXPECT_TRUE(Dialog::listDialogShowing.empty());
    EXPECT_FALSE(Dialog::root->activeSelf());
    EXPECT_FALSE(Dialog::blockTouch->activeSelf());
    EXPECT_FALSE(Dialog::blackPanel->activeSelf());
}

// Differs from opening: type 4 has no anchor of its own here and leaves through the top, as does
// the out-of-range -1, whereas a dialog shown with type 4 stays in place.
TEST_F(DialogManagerTest, CloseTypesEndAtTheirAnchorAndAnyOtherValueAtTheTop) {
    const Vec3 top{0, 720};
    struct Case {
        int type;
        Vec3 end;
    };
    const Case cases[] = {{0, {-1280, 0}}, {1, top}, {2, {1280, 0}},
                          {3, {0, -720}},  {4, top}, {-1, top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameObject* d = Open();
        Run(0.4);
        // Filled in by the close callback, the last moment at which the position can be read,
        // since the dialog is destroyed right after it.
        Vec3 at;
        Ref<GameObject> ref(d);
        ui_->CloseDialog(
            d, 0.4f, [&] { at = ref->transform().position(); }, static_cast<CloseType>(c.type),
            true, false, true);
        Run(0.5);
        EXPECT_EQ(at, c.end);
        EXPECT_FALSE(ref);
    }
}

// With timeScale at 0 the flights, the fades and their callbacks must still finish, which means
// that they run on unscaled time. Otherwise a dialog opened over a paused game would never arrive
// or close.
TEST_F(DialogManagerTest, DialogsFlyAndFadeWhileGameTimeIsFrozen) {
    Time::timeScale = 0.0f;
    bool arrived = false, closed = false;
    GameObject* d = Open(nullptr, 0.3f, ShowType::FromLeft, [&] { arrived = true; });
    Run(0.4);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(d->transform().position(), ui_->pos[UIController::kPosCenter]);
    EXPECT_FLOAT_EQ(DialogController::PanelOf(d)->alpha, 1.0f);
    Ref<GameObject> ref(d);
    d->GetComponent<DialogController>()->Close([&] { closed = true; });
    Run(0.5);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(Dialog::root->activeSelf());
}

// The second Close comes 0.1 s into the fly-out. It neither restarts the flight nor swaps the
// callback: the first one still runs once and the second is dropped.
TEST_F(DialogManagerTest, ASecondCloseOfTheSameDialogIsIgnored) {
    GameObject* d = Open();
    Run(0.5);
    int first = 0, second = 0;
    auto* dialog = d->GetComponent<DialogController>();
    dialog->Close([&] { ++first; });
    Run(0.1);
    dialog->Close([&] { ++second; });
    Run(0.6);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(DialogManagerTest, ADialogClosedDuringItsFlyInStillArrivesOnceBeforeItCloses) {
    // A result dialog records progress and pays rewards on arrival; a quick close loses nothing.
    for (double closeAt : {0.0, 0.2, 0.8}) {
        SCOPED_TRACE(closeAt);
        // Receives entries from both callbacks and from the probe, so a single comparison covers
        // order and count.
        std::vector<std::string> events;
        GameObject* d = Open([&] { events.push_back("closed"); }, 0.6f, ShowType::FromTop,
                             [&] { events.push_back("arrived"); });
        auto* probe = d->GetComponent<ProbeDialog>();
        probe->events = &events;
        Ref<GameObject> ref(d);
        // For 0.0 no frame is run, so the close follows the opening directly. 0.2 falls inside the
        // 0.6 s flight, and 0.8 lies after it, where the arrival has already happened and must not
        // be repeated.
        if (closeAt > 0) Run(closeAt);
        Vec3 from = d->transform().position();
        probe->Close();
        // Checked without running a frame after Close, so the arrival has to happen inside the
        // call itself.
        EXPECT_EQ(events, (std::vector<std::string>{"OnShowComplete", "arrived"}))
            << "the arrival runs before the close proceeds";
        EXPECT_EQ(d->transform().position(), from) << "it flies out from where it was";
        Run(1.0);
        EXPECT_EQ(events, (std::vector<std::string>{"OnShowComplete", "arrived", "closed"}));
        EXPECT_FALSE(ref);
    }
}

// Covers both sides of a failed opening: with two dialogs open it must not hide the root under
// them, and with none open it must not leave the root, the blocker or the black panel on.
TEST_F(DialogManagerTest, MissingTemplateLeavesNothingBlockedWhenNoDialogIsOpen) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_NE(Open(), nullptr);
    ui_->ShowDialog("NoSuchDialog", 0.3f, {}, nullptr, nullptr, ShowType::FromTop, true, false,
                    true);
    EXPECT_TRUE(Active(Dialog::root)) << "two dialogs are still open";

    // Loops over a copy of the list, so that closing dialogs cannot disturb the iteration.
    for (auto& r : std::vector<Ref<GameObject>>(Dialog::listDialogShowing))
        r->GetComponent<DialogController>()->Close();
    Run(0.6);
    ui_->ShowDialog("NoSuchDialog", 0.3f, {}, nullptr, nullptr, ShowType::FromTop, true, false,
                    true);
    EXPECT_FALSE(Dialog::root->activeSelf());
    EXPECT_FALSE(Dialog::blockTouch->activeSelf());
    EXPECT_FALSE(Dialog::blackPanel->activeSelf());
}

TEST_F(DialogManagerTest, TheTouchRouterSeesTheBlockerOnlyWhileADialogIsOpen) {
    auto* touch = engine_.CreateObject("Touch")->AddComponent<TouchController>();
    TouchController::menuUICamera = ui_->camera;
    // The pointer position is set before the tick so that the router works with it in the queries
    // below.
    engine_.input().MoveTo({200, 600});
    engine_.Tick(test::kFrame);
    // Finds the blocker by its object name among the hits under the pointer, skipping references
    // that have died.
    auto blockerHit = [&] {
        for (const Ref<GameObject>& r : touch->GetGameObjectAtMousePosition())
            if (r && r->name == "BlockTouch") return true;
        return false;
    };
    EXPECT_FALSE(blockerHit());
    GameObject* d = Open();
    // No frame has run since Open: the blocker has to catch touches from the moment of opening,
    // not from the arrival.
    EXPECT_TRUE(blockerHit());
    Run(0.5);
    d->GetComponent<DialogController>()->Close();
    Run(0.6);
    EXPECT_FALSE(blockerHit());
}

// The template names no layer, so the matching layer on the dialog and on its child must come from
// opening it.
TEST_F(DialogManagerTest, DialogsTakeTheDialogRootsLayer) {
    GameObject* d = Open();
    const int layer = Dialog::root->layer;
    EXPECT_EQ(Layers::Name(layer), "Dialog");
    EXPECT_EQ(d->layer, layer);
    EXPECT_EQ(Master::GetChildByName(d, "Frame")->layer, layer);
}

// Back goes to the topmost open dialog that is not already leaving; without one, to the screen.
TEST_F(DialogManagerTest, BackClosesTheTopDialogFirstAndReachesTheScreenOnlyWithoutOne) {
    // Takes over Master::UI from the screen made in SetUp, so a Back that no dialog takes is
    // counted here.
    auto* screen = MakeScreen<BackProbeScreen>();
    auto back = [&] {
        engine_.input().PressBack();
        engine_.Tick(test::kFrame);
    };
    back();
    // Further frames without a new press, to show that the press is not delivered again.
    engine_.RunFrames(3);
    EXPECT_EQ(screen->backs, 1) << "one press is one Back";

    Ref<GameObject> lower(screen->ShowDialog("Probe", 0.3f, {}, nullptr, nullptr, ShowType::FromTop,
                                             true, false, true));
    Ref<GameObject> upper(screen->ShowDialog("Probe", 0.3f, {}, nullptr, nullptr, ShowType::FromTop,
                                             true, false, true));
    Run(0.5);
    // The first press sends the upper dialog away. The second comes one frame later, while the
    // upper is still listed, and has to pass over it to the lower one.
    back();
    back();  // the upper one is flying out: this one is the lower one's
    Run(0.6);
    EXPECT_FALSE(upper);
    EXPECT_FALSE(lower);
    EXPECT_EQ(screen->backs, 1);

    Ref<GameObject> stays(screen->ShowDialog("Probe", 0.3f, {}, nullptr, nullptr, ShowType::FromTop,
                                             true, false, true));
    stays->GetComponent<DialogController>()->isClosableByBack = false;
    Run(0.5);
    back();
    // Sends Back as a message too, past the input. By either route the screen's count has to stay
    // at 1 while the dialog is open.
    screen->gameObject().SendMessage("OnBack");
    Run(0.6);
    EXPECT_TRUE(stays) << "a dialog that must be answered ignores Back";
    EXPECT_EQ(screen->backs, 1) << "and the screen below it does not see it";
}

// The press during the doors is dropped and not kept for later: after the transition and a second
// press the count is 1, not 2.
TEST_F(DialogManagerTest, BackWaitsForTheDoorsAndIsAnsweredByTheCurrentScreenOnly) {
    auto* screen = MakeScreen<BackProbeScreen>();
    // Added without MakeScreen, which is what stores a screen in Master::UI, so this one is
    // present but not current.
    auto* other = engine_.CreateObject("Other")->AddComponent<BackProbeScreen>();
    screen->Transition(nullptr, nullptr, 0.6f, 0.2f);
    engine_.input().PressBack();
    engine_.Tick(test::kFrame);
    EXPECT_EQ(screen->backs, 0) << "mid-transition";
    Run(2.0);
    engine_.input().PressBack();
    engine_.Tick(test::kFrame);
    EXPECT_EQ(screen->backs, 1);
    EXPECT_EQ(other->backs, 0) << "only the screen in Master::UI answers";
}

}  // namespace
}  // namespace hl
