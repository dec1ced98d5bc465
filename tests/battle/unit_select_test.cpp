/*
 * Checks the unit cards of the battle bar: when a card can be used, how a drag turns it into a
 * placed and paid unit, and how it locks afterwards. Most tests run on a small scene built by
 * hand, where Bar hands unit records and the last level to the controllers and lets the battle
 * controller build the cards. A test then sets gold or a block, runs long enough for the card's
 * repeated check to notice, moves the finger, and reads the card, the units root and the lane
 * lists. The controllers are reached through shared Master references, so they are published
 * before each test and reset after it. The last test buys a unit in the battle scene itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/GameComponents.h"
#include "battle/BattleFixture.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "battle/UnitController.h"
#include "battle/UnitSelect.h"
#include "core/AudioController.h"
#include "core/EffectController.h"
#include "core/Master.h"
#include "core/TouchController.h"
#include "data/LevelDataController.h"
#include "data/UnitDataController.h"
#include "platform/PlatformComponents.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Widgets.h"
#include "support/TestEnv.h"

using namespace hl;

namespace {

// The unit the cards sell in the bar's own tests: records what the bar asks of it and does
// nothing of a soldier's own.
struct ProbeUnit : UnitController {
    // Counts the calls that switch the unit on, so a placement that activated it twice would show
    // as 2.
    int activations = 0;
    // The start-up and frame methods are emptied because the prefab below has this one component
    // and none of the parts a soldier would look for.
    void Awake() override {}
    void Start() override {}
    void Update() override {}
    void LateUpdate() override {}
    void OnDestroy() override {}
    bool OnMessage(std::string_view, const MessageArg&) override { return false; }
    void SetActive(bool isActive) override {
        status.IsActive = isActive;
        if (isActive) ++activations;
    }
};

// Saved as Unit_90.json, so a record with UnitID "90" leads to it. The component type must match
// the name registered in SetUp.
constexpr const char* kProbeUnit = R"({
  "name": "Unit_90", "tag": "Unit", "layer": "Gameplay",
  "components": [{"type": "ProbeUnit"}]
})";

// Sets just the fields these tests vary. The countdown is the record's figure, twice the time the
// card is really locked: 10 gives 5 s.
UnitData Record(const std::string& id, int price, float countdown, int unlockAtLevel) {
    UnitData d;
    d.UnitID = id;
    d.Price = price;
    d.TimeCountdownSelect = countdown;
    d.UnlockAtLevel = unlockAtLevel;
    return d;
}

// A battle reduced to what the bar touches: the battle root in the scene's frame (local x 0..1280,
// y 0..720 at scale 0.01), its camera, the units root, the bar's grid along the bottom, one lane
// "Lane_2" with one position, and the controllers the bar reads, published by hand (their objects
// stay inactive, so nothing of their own start-up runs).
class UnitSelectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterPlatformComponents();
        RegisterGameComponents();
        // Has to come before a card loads the prefab, which names this component by its string.
        ComponentRegistry::Get().Register<ProbeUnit>("ProbeUnit");
        // Clears what an earlier test may have left, before anything new is published: references
        // in Master, saved preferences and cached resources. A cached copy of the prefab could
        // otherwise be used in place of the one written below.
        Master::ResetForTests();
        Prefs::OpenInMemory();
        Resources::ClearCache();
        res_.dir.Write("Prefabs/Characters/Units/Unit_90.json", kProbeUnit);

        GameObject* services = engine_.CreateObject("Master");
        services->AddComponent<Master>();
        services->AddComponent<AudioController>();
        services->AddComponent<EffectController>();
        services->AddComponent<TouchController>();

        GameObject* cam = engine_.CreateObject("Camera");
        cam->transform().localPosition = {0, 0, -10};
        camera_ = cam->AddComponent<Camera>();
        // Half the view's height in world units: 7.2 in all, which is the root's 720 local units
        // at scale 0.01.
        camera_->orthographicSize = 3.6f;
        // Only this layer is in view, which is why Make puts each object on it.
        camera_->cullingMask = Layers::Mask({"Gameplay"});
        TouchController::battleCamera = camera_;

        // Puts the middle of the 1280 by 720 area at the world's origin. The unit position, at
        // local (400, 300), comes to (4, 3) after scaling and so to (-2.4, -0.6) in the world.
        root_ = Make("Gameplay Root", nullptr, {-6.4f, -3.6f, 0});
        root_->transform().localScale = {0.01f, 0.01f, 1};
        units_ = Make("Units", root_, {});
        GameObject* grid = Make("UnitSelectGrid", root_, {80, 60});
        Grid* layout = grid->AddComponent<Grid>();
        layout->cellWidth = 110;
        layout->pivot = {0, 0.5f};

        GameObject* lane = Make("Lane_2", root_, {0, 300});
        position_ = Make("Position", lane, {400, 0});
        position_->tag = "UnitPosition";
        // The box reaches 45 local units from its centre on each side; a release has to fall
        // inside it to count for this position.
        position_->AddComponent<BoxCollider2D>()->size = {90, 90};
        Make("Icon", position_, {})->AddComponent<SpriteRenderer>();

        GameObject* parked = engine_.CreateObject("Controllers");
        parked->SetActive(false);
        gameplay_ = parked->AddComponent<GameplayController>();
        gameplay_->gameplayRoot = root_;
        gameplay_->camera = camera_;
        gameplay_->unitsRoot = units_;
        Master::Gameplay = gameplay_;
        lanes_ = parked->AddComponent<LaneController>();
        // The lane must be known in three places: its object, the list of characters in it, and
        // its positions, each paired with the unit standing there. A null unit marks the position
        // as free.
        lanes_->positionOfLane[2] = lane;
        lanes_->listLanes[2] = {};
        lanes_->listUnitAtPosition.emplace_back(position_, nullptr);
        Master::Lane = lanes_;
        unitData_ = parked->AddComponent<UnitDataController>();
        Master::UnitData = unitData_;
        levels_ = parked->AddComponent<LevelDataController>();
        Master::LevelData = levels_;
        // Positions start hidden, so a test that finds one active knows that the drag has shown
        // it.
        lanes_->HideUnitPosition();

        Master::SetGameState(true, false);
        engine_.Tick(test::kFrame);
    }
    void TearDown() override {
        // The camera reference, Master, the resource cache and the clock are shared by the whole
        // process, so they are cleared here. The engine still exists at this point, since the
        // fixture's members are destroyed after TearDown.
        TouchController::battleCamera.Reset();
        Master::ResetForTests();
        Resources::ClearCache();
        Time::Reset();
    }

    // The position is relative to the parent: under the root, 100 units make one world unit.
    GameObject* Make(const std::string& name, GameObject* parent, Vec3 local) {
        GameObject* o = engine_.CreateObject(name, parent);
        o->SetLayerByName("Gameplay");
        o->transform().localPosition = local;
        return o;
    }

    // Builds the bar from these records (through the battle controller) and returns its cards.
    std::vector<UnitSelect*> Bar(std::vector<UnitData> records, int lastLevel = 0) {
        unitData_->unitDataCollection = UnitDataCollection{std::move(records)};
        // This points into the collection stored in the line above, so the collection has to be in
        // place first.
        unitData_->listUnitData = &unitData_->unitDataCollection->ListUnitsData;
        // Set before the cards are built, as the last level decides which of them are locked.
        levels_->lastLevel = lastLevel;
        gameplay_->SetUnitSelect();
        // Gives the new cards a frame to start up before a test looks at them.
        engine_.Tick(test::kFrame);
        return root_->GetComponentsInChildren<UnitSelect>();
    }
    UnitSelect* OneCard(int price = 50, float countdown = 10) {
        // Unlock level 1 with last level 0 is still open, because units of the next level are
        // included (1 <= 0 + 1).
        auto cards = Bar({Record("90", price, countdown, 1)});
        EXPECT_EQ(cards.size(), 1u);
        return cards.empty() ? nullptr : cards[0];
    }
    void Run(double seconds) { engine_.RunSeconds(seconds, test::kFrame); }
    Vec2 ScreenOf(GameObject* o) const {
        return camera_->WorldToScreenPoint(o->transform().position()).xy();
    }
    static Color TintOf(GameObject* card, const char* child) {
        return Master::GetChildByName(card, child)->GetComponent<Picture>()->color;
    }
    static Color PriceColour(UnitSelect* card) { return card->priceLabel->color; }
    // A unit still held by the finger is already a child of the units root, so it counts as well.
    int UnitCount() const { return static_cast<int>(units_->children().size()); }

    // Members are destroyed in reverse order: the driver goes before the engine it refers to, and
    // the scratch resources outlast both.
    test::ScratchResources res_;
    Engine engine_;
    Driver driver_{engine_};
    Camera* camera_ = nullptr;
    GameObject* root_ = nullptr;
    GameObject* units_ = nullptr;
    GameObject* position_ = nullptr;
    GameplayController* gameplay_ = nullptr;
    LaneController* lanes_ = nullptr;
    UnitDataController* unitData_ = nullptr;
    LevelDataController* levels_ = nullptr;
};

TEST_F(UnitSelectTest, GoldEqualToThePriceIsEnoughOneCoinLessGreysTheCard) {
    struct Case {
        int gold;
        bool usable;
        Color sprites, price;
    };
    UnitSelect* card = OneCard(50);
    // Gold goes 50, 49, 50, so the last case shows that a grey card recovers its colours and its
    // use.
    for (const Case& c :
         {Case{50, true, UnitSelect::kAffordable, UnitSelect::kPriceAffordable},
          Case{49, false, UnitSelect::kUnaffordable, UnitSelect::kPriceUnaffordable},
          Case{50, true, UnitSelect::kAffordable, UnitSelect::kPriceAffordable}}) {
        SCOPED_TRACE(c.gold);
        gameplay_->gold = c.gold;
        // Changes of gold are noticed by the card's repeated check and not at once; 0.25 s is long
        // enough for one to come round.
        Run(0.25);
        EXPECT_EQ(card->isCanSelect, c.usable);
        EXPECT_EQ(TintOf(&card->gameObject(), "Frame"), c.sprites);
        EXPECT_EQ(TintOf(&card->gameObject(), "Icon"), c.sprites);
        EXPECT_EQ(PriceColour(card), c.price);
    }
    // A grey card starts no drag.
    gameplay_->gold = 49;
    Run(0.25);
    driver_.Drag("UnitSelect", ScreenOf(position_));
    EXPECT_EQ(UnitCount(), 0);
    EXPECT_EQ(gameplay_->gold, 49);
}

TEST_F(UnitSelectTest, ReleaseOnAFreePositionPlacesTheUnitAndPaysOnce) {
    UnitSelect* card = OneCard(50);
    gameplay_->gold = 120;
    Run(0.25);
    ASSERT_TRUE(card->isCanSelect);

    // Press on the card: the unit appears at the finger and the free positions show.
    const Vec2 from = *driver_.ScreenPointOf("UnitSelect");
    const Vec2 to = ScreenOf(position_);
    engine_.input().PressAt(from);
    engine_.Tick(test::kFrame);
    ASSERT_EQ(UnitCount(), 1);
    // The same object is followed to the end: the unit picked up is the one placed, not a copy
    // made on release.
    GameObject* unit = units_->children()[0].get();
    EXPECT_TRUE(card->isSelected);
    EXPECT_TRUE(position_->activeSelf());
    EXPECT_NEAR(ScreenOf(unit).x, from.x, 1.0f);
    // It follows the finger.
    const Vec2 midway = (from + to) * 0.5f;
    engine_.input().MoveTo(midway);
    engine_.Tick(test::kFrame);
    engine_.Tick(test::kFrame);
    EXPECT_NEAR(ScreenOf(unit).x, midway.x, 1.0f);
    EXPECT_NEAR(ScreenOf(unit).y, midway.y, 1.0f);
    EXPECT_EQ(gameplay_->gold, 120);  // paid on release, not on pick-up

    engine_.input().MoveTo(to);
    engine_.Tick(test::kFrame);
    engine_.input().ReleaseAt(to);
    engine_.Tick(test::kFrame);

    ASSERT_EQ(UnitCount(), 1);
    auto* controller = unit->GetComponent<ProbeUnit>();
    EXPECT_EQ(gameplay_->gold, 70);
    EXPECT_EQ(controller->status.CurrentLane, 2);
    // Activated on placement and just once; while dragged, the unit was not switched on.
    EXPECT_EQ(controller->activations, 1);
    EXPECT_TRUE(controller->status.IsActive);
    // The unit sits exactly on the position's centre, wherever in the box the finger let go.
    EXPECT_NEAR(unit->transform().position().x, position_->transform().position().x, 1e-4f);
    EXPECT_NEAR(unit->transform().position().y, position_->transform().position().y, 1e-4f);
    // A placed unit is entered in both lists: by position, which makes the place taken, and by
    // lane.
    EXPECT_EQ(lanes_->listUnitAtPosition[0].second.Get(), unit);
    ASSERT_EQ(lanes_->listLanes[2].size(), 1u);
    EXPECT_EQ(lanes_->listLanes[2][0].Get(), unit);
    EXPECT_FALSE(position_->activeSelf());
    EXPECT_FALSE(card->isSelected);
    EXPECT_TRUE(card->isCountingdown);
    EXPECT_TRUE(card->countdown->gameObject().activeSelf());

    // Later frames take nothing more.
    Run(0.5);
    EXPECT_EQ(gameplay_->gold, 70);
}

TEST_F(UnitSelectTest, ReleaseOutsideEveryPositionDiscardsTheUnitForFree) {
    UnitSelect* card = OneCard(50);
    gameplay_->gold = 120;
    Run(0.25);
    // 300 screen points to the right of the centre is well outside the position's box.
    ASSERT_TRUE(driver_.Drag("UnitSelect", ScreenOf(position_) + Vec2{300, 0}));
    engine_.Tick(test::kFrame);
    EXPECT_EQ(UnitCount(), 0);
    EXPECT_EQ(gameplay_->gold, 120);
    EXPECT_FALSE(position_->activeSelf());
    EXPECT_FALSE(card->isSelected);
    // The cooldown belongs to the purchase, so a discarded unit leaves the card ready for the next
    // drag.
    EXPECT_FALSE(card->isCountingdown);
    EXPECT_EQ(lanes_->listUnitAtPosition[0].second.Get(), nullptr);
    Run(0.25);
    EXPECT_TRUE(card->isCanSelect);
}

TEST_F(UnitSelectTest, PurchaseCooldownLocksTheCardForHalfItsFigure) {
    UnitSelect* card = OneCard(50, 10);
    // Plenty of gold, so after the purchase the cooldown is the one thing that can lock the card.
    gameplay_->gold = 1000;
    Run(0.25);
    ASSERT_TRUE(driver_.Drag("UnitSelect", ScreenOf(position_)));
    const double placedAt = Time::time;
    ASSERT_EQ(gameplay_->gold, 950);

    Picture* sweep = card->countdown.Get();
    // Half of the 5 s lock, so the sweep should stand at about 0.5.
    Run(2.5);
    EXPECT_FALSE(card->isCanSelect);
    EXPECT_NEAR(sweep->fillAmount, 0.5f, 0.05f);
    ASSERT_TRUE(driver_.WaitFor([&] { return card->isCanSelect; }, 5.0));
    const double lockedFor = Time::time - placedAt;
    EXPECT_GE(lockedFor, 5.0 - 1e-6);
    // The card opens at the first check after the 5 s are over, so it may be up to 0.2 s late,
    // with two frames allowed for rounding.
    EXPECT_LE(lockedFor, 5.2 + 2 * test::kFrame);
    EXPECT_FALSE(card->isCountingdown);
    EXPECT_FALSE(sweep->gameObject().activeSelf());
    // The hidden sweep is filled again, ready to start from full at the next purchase.
    EXPECT_FLOAT_EQ(sweep->fillAmount, 1.0f);
}

TEST_F(UnitSelectTest, AnEnemyBlockShowsTheCoverAndRefusesDrags) {
    UnitSelect* card = OneCard(50);
    GameObject* cover = Master::GetChildByName(&card->gameObject(), "BlockByEnemy");
    // More gold than the price and no cooldown running, so the block alone can explain a refusal.
    gameplay_->gold = 500;
    Run(0.25);
    EXPECT_FALSE(cover->activeSelf());
    ASSERT_TRUE(card->isCanSelect);

    gameplay_->isBlockUnitSelectByEnemy = true;
    Run(0.25);
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_FALSE(card->isCanSelect);
    driver_.Drag("UnitSelect", ScreenOf(position_));
    EXPECT_EQ(UnitCount(), 0);
    EXPECT_EQ(gameplay_->gold, 500);

    // Lifting the block is enough to make the card usable again; nothing else is reset by hand.
    gameplay_->isBlockUnitSelectByEnemy = false;
    Run(0.25);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_TRUE(card->isCanSelect);
}

TEST_F(UnitSelectTest, UnitsOfTheNextLevelAreUnlockedThoseBeyondAreLocked) {
    // With last level 3, units up to level 4 are open: 4 <= 3 + 1, but 5 is beyond. Both records
    // share the id "90", so the differences between the cards come from the lock and not from the
    // unit.
    auto cards = Bar({Record("90", 50, 10, 4), Record("90", 60, 10, 5)}, /*lastLevel=*/3);
    ASSERT_EQ(cards.size(), 2u);
    gameplay_->gold = 500;
    Run(0.25);
    TouchController* touch = Master::Touch.Get();

    UnitSelect* open = cards[0];
    EXPECT_FALSE(open->isLock);
    EXPECT_TRUE(open->isCanSelect);
    EXPECT_TRUE(open->priceRoot->activeSelf());
    EXPECT_EQ(open->priceLabel->text, "50");
    Picture* openIcon =
        Master::GetChildByName(&open->gameObject(), "Icon")->GetComponent<Picture>();
    // The open card's picture is found through its UnitID; the locked one shows a common lock
    // picture that does not give the unit away.
    EXPECT_EQ(openIcon->picture, "Textures/Characters/Units/Unit_90/Icon");
    EXPECT_TRUE(touch->HasTouchEvent(TouchType::TouchUp, open));
    EXPECT_TRUE(touch->HasTouchEvent(TouchType::Touching, open));

    UnitSelect* locked = cards[1];
    GameObject* lockedIcon = Master::GetChildByName(&locked->gameObject(), "Icon");
    EXPECT_TRUE(locked->isLock);
    EXPECT_FALSE(locked->isCanSelect);
    EXPECT_FALSE(locked->priceRoot->activeSelf());
    EXPECT_EQ(lockedIcon->GetComponent<Picture>()->picture,
              "Textures/Characters/Units/UnitIconLock");
    EXPECT_EQ(lockedIcon->GetComponent<Picture>()->color, UnitSelect::kLockedIcon);
    EXPECT_EQ(lockedIcon->GetComponent<Button>(), nullptr);
    // A locked card does not listen for the release, so the press below cannot begin a purchase
    // even with 500 gold.
    EXPECT_FALSE(touch->HasTouchEvent(TouchType::TouchUp, locked));

    // The grid lays the cards side by side; the locked one starts no drag.
    EXPECT_NE(open->transform().localPosition.x, locked->transform().localPosition.x);
    engine_.input().PressAt(ScreenOf(&locked->gameObject()));
    engine_.Tick(test::kFrame);
    EXPECT_EQ(UnitCount(), 0);
}

TEST_F(UnitSelectTest, ADestroyedCardLeavesNoSubscriptionOrCheckBehind) {
    UnitSelect* card = OneCard(50);
    TouchController* touch = Master::Touch.Get();
    // Both are confirmed to exist first; otherwise finding nothing after the destruction would
    // prove nothing.
    ASSERT_TRUE(touch->HasTouchEvent(TouchType::Touching, card));
    ASSERT_TRUE(card->IsInvoking("CheckCanSelect"));
    Ref<UnitSelect> ref(card);
    engine_.Destroy(&card->gameObject());
    // The object is gone after this frame, and `ref` then reads as empty.
    engine_.Tick(test::kFrame);
    EXPECT_FALSE(ref);
    // There was one card in the bar, so the lists must be entirely empty and not just lack this
    // card.
    EXPECT_TRUE(touch->TouchingEvents().empty());
    EXPECT_TRUE(touch->TouchUpEvents().empty());
    Run(0.5);  // touches and checks go on without it
}

// The cards in the battle scene itself: built by the battle on its first frame under the scene's
// own bar, hit through its camera, placing onto the lanes that the level builds.
class UnitSelectPlayTest : public test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UseLevels({test::TestLevel{3, 7, 3, 300, {{test::TestSequence{60, {{"01", 1}}}}}}});
        UsePlainEnemy("01");
    }
    Vec2 ScreenOf(GameObject* o) const {
        return Gameplay()->camera->WorldToScreenPoint(o->transform().position()).xy();
    }
};

TEST_F(UnitSelectPlayTest, TheBattleBarSellsTheRealSoldierOntoALanePosition) {
    StartBattle(1);
    Run(0.3);
    auto cards = Gameplay()->gameplayRoot->GetComponentsInChildren<UnitSelect>();
    // One card for each unit record, locked units included.
    ASSERT_EQ(cards.size(), Master::UnitData->listUnitData->size());
    UnitSelect* rifle = cards[0];
    ASSERT_EQ(rifle->unitData.UnitID, "01");
    ASSERT_FALSE(rifle->isLock);
    EXPECT_TRUE(cards[1]->isLock);  // the second unit opens with level 3
    ASSERT_TRUE(rifle->isCanSelect);

    // The card sits below the lowest lane, and only the card is under its middle.
    GameObject* lane = Lanes()->positionOfLane.at(2).Get();
    GameObject* position = &lane->transform().GetChild(3)->gameObject();
    const Vec2 card = ScreenOf(&rifle->gameObject());
    // Positions are hidden until a drag begins. They are shown here so that one reaching under the
    // card would turn up in the hit list; hidden, it could go unnoticed.
    Lanes()->ShowUnitPositionsAvailable();
    engine_.Tick(test::kFrame);
    engine_.input().MoveTo(card);
    engine_.Tick(test::kFrame);
    auto& under = Master::Touch->GetGameObjectAtMousePosition();
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0].Get(), &rifle->gameObject());
    // Hidden again so that the drag below starts from the usual state and shows them itself.
    Lanes()->HideUnitPosition();

    Gameplay()->CancelInvoke("GoldController");  // no passive income landing mid-drag
    // Read after the income is stopped, so the difference at the end is exactly the price.
    const int gold = Gameplay()->gold;
    Driver driver(engine_);
    ASSERT_TRUE(driver.Drag("UnitSelect", ScreenOf(position)));
    ASSERT_EQ(Gameplay()->unitsRoot->children().size(), 1u);
    GameObject* unit = Gameplay()->unitsRoot->children()[0].get();
    auto* soldier = unit->GetComponent<UnitController>();
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->status.CurrentLane, 2);
    EXPECT_TRUE(soldier->status.IsActive);
    EXPECT_EQ(Gameplay()->gold, gold - rifle->unitData.Price);
    EXPECT_EQ(Lanes()->GetCharactersInLaneByTag(2, "Unit").size(), 1u);
    EXPECT_NEAR(ScreenOf(unit).x, ScreenOf(position).x, 0.5f);
    EXPECT_TRUE(rifle->isCountingdown);
}

}  // namespace
