/*
 * Implements the battle's skills: a mine laid on a unit position, a circle that freezes the
 * enemies inside it, and an air strike in which a marker sends a plane that drops rockets. The
 * three placed by the player follow the finger in OnChoosingPosition and act in Set. In the air
 * strike, data is handed down by SetAttribute: the marker gives the plane its target, drop points
 * and damage, and the plane gives each rocket its path and damage. The marker must outlive its own
 * Set, because the plane reads the drop points from it in flight and destroys it at the end.
 */
#include "battle/Skills.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <vector>

#include "battle/LaneController.h"
#include "core/Master.h"
#include "core/TouchController.h"
#include "data/QuestDataController.h"
#include "data/SkillDataController.h"
#include "platform/animation/Tween.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace hl {

namespace {

// Indexes for OutOfScreen, in the order of GameplayController::outOfScreenPos; LevelController
// takes its right edge from entry 2 as well.
constexpr int kOutOfScreenLeft = 0, kOutOfScreenTop = 1, kOutOfScreenRight = 2;

// Adds one step of progress to the quest; without a quest controller nothing is counted.
void ReportQuest(const char* questID) {
    if (QuestDataController* quests = Master::QuestData.Get())
        quests->IncreaseProgressValue(questID, 1, true);
}

// The effect records live in the catalogue; a skill made without one uses the base values.
template <class Record>
Record EffectOf(Record SkillDataController::*field) {
    // The member pointer picks the record and so the return type:
    // &SkillDataController::skill_02_data gives a Skill_02_Data. The caller gets a copy.
    if (SkillDataController* catalogue = Master::SkillData.Get()) return catalogue->*field;
    return Record{};
}

void HitEnemy(GameObject* enemy, float damage) { enemy->SendMessage("GetHit", damage); }

// A missing child is logged but stops nothing: the caller gets null and has to cope with it.
GameObject* ChildNamed(GameObject* root, const char* name) {
    GameObject* child = Master::GetChildByName(root, name);
    if (!child) spdlog::error("skill '{}' has no child named \"{}\"", root->name, name);
    return child;
}

}  // namespace

// ---------------------------------------------------------------- Skill_01, the mine

void Skill_01::OnStart() {
    spriteRenderer = gameObject().GetComponentInChildren<SpriteRenderer>();
    boxCollider = gameObject().GetComponent<BoxCollider2D>();
    // Off during the drag, so the mine touches no enemy on its way; Set turns it on once the mine
    // is laid.
    if (BoxCollider2D* box = boxCollider.Get()) box->enabled = false;
    // Frames 0 to 19 belong to the waiting mine; CollisionController plays 20 to 32 for the blast.
    Master::PlayAnimation(spriteRenderer.Get(), kAnimation, 0, 19, kFrameTime, true, nullptr, this);
    damage = EffectOf(&SkillDataController::skill_01_data).Damage;
}

void Skill_01::OnChoosingPosition() {
    FollowFinger();
    if (LaneController* lane = Master::Lane.Get()) lane->ChangeColorPosition();
}

// Takes the first object under the finger that is tagged as a unit position. If there is none, the
// mine destroys its skill object and reports that it was not used.
bool Skill_01::Set() {
    LaneController* lane = Master::Lane.Get();
    if (TouchController* touch = Master::Touch.Get()) {
        // A copy: occupying a position changes what is under the finger.
        std::vector<Ref<GameObject>> under = touch->listGameObjectsAtMousePosition;
        for (const Ref<GameObject>& r : under) {
            GameObject* position = r.Get();
            if (!position || !position->CompareTag("UnitPosition")) continue;
            isBuildInPosition = true;
            if (lane) lane->SetUnitAtPosition(position, &gameObject());
            // Moves the behaviour's own object onto the position. If that is a child, the skill
            // object above it stays at the release point.
            Tween::Move(&gameObject(), position->transform().position(), 0.3f);
            ReportQuest("03");
            if (BoxCollider2D* box = boxCollider.Get()) box->enabled = true;
            // Positions never overlap; the first one takes the mine.
            break;
        }
    }
    // Reached whether or not the mine was laid, so the positions shown at the press are hidden in
    // both cases.
    if (lane) lane->HideUnitPosition();
    if (!isBuildInPosition) Engine::Get().Destroy(SkillObject());
    return isBuildInPosition;
}

// Sets off a laid mine at the first enemy that touches it. Contacts with other objects, or before
// the mine is laid, are ignored.
void Skill_01::CollisionController(GameObject* obj) {
    if (!obj || !obj->CompareTag("Enemy") || !isBuildInPosition) return;
    BoxCollider2D* box = boxCollider.Get();
    if (!box) return;  // exploded already
    PlaySound("snd_explosion");
    Engine::Get().Destroy(box);
    // The empty reference marks the mine as exploded. It is cleared at once so that a second enemy
    // touching it finds no box above and is not hit.
    boxCollider.Reset();
    HitEnemy(obj, EffectOf(&SkillDataController::skill_01_data).Damage);
    Shake();
    // The blast rises over the enemies the armed mine lay under.
    if (SpriteRenderer* picture = spriteRenderer.Get()) picture->sortingOrder = kBlastOrder;
    // The blast ends some frames later, when the object may already be gone, so the callback tests
    // a reference to it.
    Ref<GameObject> root(SkillObject());
    Master::PlayAnimation(
        spriteRenderer.Get(), kAnimation, 20, 32, kFrameTime, false,
        [root] {
            if (GameObject* r = root.Get()) Engine::Get().Destroy(r);
        },
        this);
}

// ---------------------------------------------------------------- Skill_02, the freeze circle

void Skill_02::OnStart() {
    spriteRenderer = gameObject().GetComponentInChildren<SpriteRenderer>();
    const float r = EffectOf(&SkillDataController::skill_02_data).Raridus;
    // The picture grows with the same Raridus from which Set derives the freezing radius, so a
    // change of that value affects both.
    SkillObject()->transform().localScale = Vec3(r, r, 0);
}

void Skill_02::OnChoosingPosition() { FollowFinger(); }

// Returns true even when the circle holds no enemy, so a miss costs the cooldown too.
bool Skill_02::Set() {
    const Skill_02_Data effect = EffectOf(&SkillDataController::skill_02_data);
    const Vec3 centre = SkillObject()->transform().position();
    // The query takes a bit mask, not an index: layer index 8 would give 256.
    const uint32_t gameplayLayer = 1u << Layers::Index("Gameplay");
    std::vector<Collider2D*> inside = Physics2D::OverlapCircleAll(
        {centre.x, centre.y}, Skill_02::FreezeRadius(effect.Raridus), gameplayLayer);
    ReportQuest("04");
    // Collect first: a frozen enemy's reaction must not disturb the list being walked.
    std::vector<Ref<GameObject>> enemies;
    // The layer does not single out enemies, so the tag decides.
    for (Collider2D* c : inside)
        if (c && c->gameObject().CompareTag("Enemy")) enemies.emplace_back(&c->gameObject());
    // Get is tested again because the reaction of one enemy may have destroyed another.
    for (const Ref<GameObject>& r : enemies)
        if (GameObject* enemy = r.Get()) enemy->SendMessage("GetFreeze", effect.FreezeTime);
    Engine::Get().Destroy(SkillObject());
    return true;
}

// ---------------------------------------------------------------- Skill_03, the strike marker

void Skill_03::OnStart() {
    spriteRenderer = gameObject().GetComponentInChildren<SpriteRenderer>();
    GameObject* marker = SkillObject();
    Vec3& scale = marker->transform().localScale;
    // Only the width follows Range; the height keeps the template's value. The drop points hang
    // under the marker, so its width spreads them: points at local x -0.5 and 0.5 with Range 400
    // lie 400 apart in the marker's parent.
    scale = Vec3(EffectOf(&SkillDataController::skill_03_data).Range, scale.y, 0);
    pf_airplane = Master::GetSkillPrefabByID("03_Airplane");
    dropRocketPoints[0] = Ref<GameObject>(ChildNamed(marker, "FirstDropRocketPoint"));
    dropRocketPoints[1] = Ref<GameObject>(ChildNamed(marker, "EndDropRocketPoint"));
}

void Skill_03::OnChoosingPosition() { FollowFinger(); }

// Sends the plane and hides the marker's picture, but leaves the marker itself in place, because
// its two children still bound the drop zone.
bool Skill_03::Set() {
    ReportQuest("05");
    GameObject* marker = SkillObject();
    GameObject* skills = SkillsRoot();
    GameObject* plane =
        pf_airplane && skills ? Engine::Get().Instantiate(pf_airplane, skills) : nullptr;
    Skill_03_Ariplane* flight =
        plane ? plane->GetComponentInChildren<Skill_03_Ariplane>() : nullptr;
    if (flight) {
        // The marker's local position can be handed over as it is, because the plane is created
        // under the same skills root.
        flight->SetAttribute(marker->transform().localPosition, dropRocketPoints,
                             EffectOf(&SkillDataController::skill_03_data).Damage, marker);
    } else {
        spdlog::error("air strike: no plane to send (template \"Skills/Skill_03_Airplane\")");
    }
    if (SpriteRenderer* picture = spriteRenderer.Get()) picture->enabled = false;
    return true;
}

// ---------------------------------------------------------------- Skill_03_Ariplane, the plane

void Skill_03_Ariplane::SetAttribute(Vec3 skillPosition,
                                     const std::array<Ref<GameObject>, 2>& points,
                                     float rocketDamage, GameObject* marker) {
    // Called by Skill_03::Set right after the plane is created. It stores the order and moves the
    // plane to its starting place, left of the screen at the marker's height.
    setSkillPosition = skillPosition;
    dropRocketPoints = points;
    damage = rocketDamage;
    skill_03 = Ref<GameObject>(marker);
    GameObject* left = OutOfScreen(kOutOfScreenLeft);
    // Without the left marker the flight starts at x 0 of the skills root.
    const float x = left ? left->transform().localPosition.x : 0;
    SkillObject()->transform().localPosition = Vec3(x, setSkillPosition.y, 0);
}

void Skill_03_Ariplane::OnStart() {
    // If the template is missing, the plane still flies and DropRocket does nothing.
    pf_rocket = Master::GetSkillPrefabByID("03_Rocket");
    PlaySound("snd_skill03_airplane", 0.8f);
}

void Skill_03_Ariplane::OnUpdate() {
    Transform& t = SkillObject()->transform();
    // World units per second, whatever the skills root's scale.
    Vec3 world = t.position();
    // Scaled by the frame's duration, so the pace does not depend on the frame rate: speed 2 over
    // a frame of 0.02 seconds moves 0.04.
    world.x += speedMove * Time::deltaTime;
    t.SetPosition(world);

    GameObject* first = dropRocketPoints[0].Get();
    GameObject* end = dropRocketPoints[1].Get();
    if (first && end) {
        const float x = world.x;
        const float a = first->transform().position().x;
        const float b = end->transform().position().x;
        // The window lies 0.4 world units to the left of both points, as the rockets land to the
        // right of where they are dropped. Points at x -1 and 3 allow drops from -1.4 to 2.6.
        if (x < a - 0.4f || x > b - 0.4f) {
            isCanDropRocket = false;
        } else {
            isCanDropRocket = true;
            // The timer is started once, with its first drop due without delay. Leaving the window
            // does not stop it; isCanDropRocket then makes its calls return at once.
            if (!isStartDropRocket) {
                isStartDropRocket = true;
                InvokeRepeating([this] { DropRocket(); }, 0, timePerDropRocket, "DropRocket");
            }
        }
    }
    // The right edge marker may carry no collider; passing its x ends the flight as well.
    if (GameObject* right = OutOfScreen(kOutOfScreenRight))
        if (world.x >= right->transform().position().x) FlyOff();
}

void Skill_03_Ariplane::DropRocket() {
    if (!isCanDropRocket || !pf_rocket) return;
    GameObject* skills = SkillsRoot();
    if (!skills) return;
    GameObject* rocket = Engine::Get().Instantiate(pf_rocket, skills);
    Skill_03_Rocket* fall = rocket ? rocket->GetComponentInChildren<Skill_03_Rocket>() : nullptr;
    if (!fall) return;
    // Plane and rocket share the skills root as parent, so local positions carry over between
    // them.
    const Vec3 local = SkillObject()->transform().localPosition;
    GameObject* top = OutOfScreen(kOutOfScreenTop);
    const float topY = top ? top->transform().localPosition.y : 800;
    // A plane at local x 100 with a target height of 50 drops its rocket from (100, topY) to (250,
    // 30), a slanting fall in the direction of flight.
    fall->SetAttribute(Vec3(local.x, topY, 0), Vec3(local.x + 150, setSkillPosition.y - 20, 0),
                       damage);
}

// Compares the object itself, not a tag, so contacts with anything but the right edge marker are
// ignored.
void Skill_03_Ariplane::CollisionController(GameObject* obj) {
    if (obj && obj == OutOfScreen(kOutOfScreenRight)) FlyOff();
}

// Reached from OnUpdate or from a contact. The marker goes first, since nothing needs its drop
// points any more, and destroying the plane leads to OnDestroy, where CancelInvoke ends the drop
// timer.
void Skill_03_Ariplane::FlyOff() {
    if (GameObject* marker = skill_03.Get()) Engine::Get().Destroy(marker);
    skill_03.Reset();
    Engine::Get().Destroy(SkillObject());
}

// ---------------------------------------------------------------- Skill_03_Rocket

void Skill_03_Rocket::SetAttribute(Vec3 start, Vec3 end, float rocketDamage) {
    startPos = start;
    endPos = end;
    damage = rocketDamage;
    // Placed at once, so the rocket does not show at its template's position.
    SkillObject()->transform().localPosition = startPos;
}

void Skill_03_Rocket::OnStart() {
    spriteRenderer = gameObject().GetComponentInChildren<SpriteRenderer>();
    // Off during the fall, so enemies passed on the way are not hit; Explode turns it on.
    if (Collider2D* c = gameObject().GetComponent<Collider2D>()) c->enabled = false;
    Master::PlayAnimation(spriteRenderer.Get(), kAnimation, 0, 3, 0.1f, true, nullptr, this);
}

void Skill_03_Rocket::OnUpdate() {
    // Cleared by Explode, which keeps a landed rocket from exploding again in each later frame.
    if (!isCanMove) return;
    Vec3& at = SkillObject()->transform().localPosition;
    const Vec3 to = endPos - at;
    // With distance 50 and speed 20 the rocket covers 20/50 of the way and leaves 30, then 10, and
    // the third step lands exactly on endPos. Taking endPos when the distance is within one step
    // prevents overshooting, and also a division by zero when the rocket is already there.
    const float distance = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    // A fixed step per frame, not scaled by the frame's duration.
    at = distance <= speed ? endPos : at + to * (speed / distance);
    const Vec3 left = endPos - at;
    // Measured after the step, so the blast comes in the same frame as the landing.
    if (std::sqrt(left.x * left.x + left.y * left.y + left.z * left.z) < 0.1f) Explode();
}

// Does no damage itself: it enables the collider, and the contacts that follow reach
// CollisionController. The object stays until the blast frames 5 to 16 have played, which leaves
// time for those contacts.
void Skill_03_Rocket::Explode() {
    isCanMove = false;
    if (Collider2D* c = gameObject().GetComponent<Collider2D>()) c->enabled = true;
    PlaySound("snd_explosion");
    Shake();
    Ref<GameObject> root(SkillObject());
    Master::PlayAnimation(
        spriteRenderer.Get(), kAnimation, 5, 16, 0.01f, false,
        [root] {
            if (GameObject* r = root.Get()) Engine::Get().Destroy(r);
        },
        this);
}

// Unlike the mine, the blast does not stop at the first enemy: each enemy whose contact begins is
// hit with the full damage.
void Skill_03_Rocket::CollisionController(GameObject* obj) {
    if (obj && obj->CompareTag("Enemy")) HitEnemy(obj, damage);
}

// ---------------------------------------------------------------- registration

void RegisterSkillComponents() {
    // The strings are the names under which the registry knows the types and their settings.
    // skillID belongs to the base class, yet each type lists it for itself.
    auto& r = ComponentRegistry::Get();
    r.Register<Skill_01>("Skill_01").Field("skillID", &SkillController::skillID);
    r.Register<Skill_02>("Skill_02").Field("skillID", &SkillController::skillID);
    r.Register<Skill_03>("Skill_03").Field("skillID", &SkillController::skillID);
    r.Register<Skill_03_Ariplane>("Skill_03_Ariplane")
        .Field("skillID", &SkillController::skillID)
        .Field("speedMove", &Skill_03_Ariplane::speedMove)
        .Field("timePerDropRocket", &Skill_03_Ariplane::timePerDropRocket);
    r.Register<Skill_03_Rocket>("Skill_03_Rocket")
        .Field("skillID", &SkillController::skillID)
        .Field("speed", &Skill_03_Rocket::speed);
}

}  // namespace hl
