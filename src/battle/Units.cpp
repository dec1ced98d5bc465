/*
 * Defines how each unit kind fires and registers the kinds as components. Every Shoot first asks
 * BeginShot and does nothing when refused; otherwise it creates its bullets at once or through
 * After, giving CreateBullet their lifetime.
 */
#include "battle/Units.h"

#include "platform/scene/ComponentRegistry.h"

namespace hl {

namespace {
// Lifetime for a bullet that no timer ends.
constexpr float kUnlimited = -1;
}  // namespace

// A shot fires two bullets, so halving keeps its total near the configured damage. Running this
// twice would halve it again.
void Unit01::OnStart() { data.Damage /= 2; }

void Unit01::Shoot() {
    if (!BeginShot()) return;
    PlayShootAnimation(status.IsUpgraded ? 0.22f : 0.28f);
    // Hosted by the unit, so a unit that dies meanwhile still fires both (it lives on through
    // its death animation).
    After(0.15f, [this] {
        CreateBullet(3);
        After(0.3f, [this] { CreateBullet(3); });
    });
}

void Unit02::Shoot() {
    if (!BeginShot(false, false)) return;
    PlayShootAnimation(0.5f);
    CreateBullet(0.5f);
}

void Unit03::Shoot() {
    if (!BeginShot()) return;
    PlayShootAnimation(1);
    CreateBullet(status.IsUpgraded ? 0.25f : kUnlimited);
}

void Unit04::Shoot() {
    if (!BeginShot()) return;
    PlayShootAnimation(1);
    CreateBullet(4);
}

void Unit05::Shoot() {
    if (!BeginShot()) return;
    PlayShootAnimation(0.5f);
    CreateBullet(kUnlimited);
}

void Unit06::Shoot() {
    if (!BeginShot(true)) return;
    CreateBullet(0.4f);
    // The first blast lasts until 0.4 s and the second starts at 0.3 s, so they can overlap for
    // 0.1 s.
    if (status.IsUpgraded) After(0.3f, [this] { CreateBullet(0.4f); });
}

void Unit07::Shoot() {
    if (!BeginShot()) return;
    PlayShootAnimation(0.6f);
    After(0.1f, [this] { CreateBullet(kUnlimited); });
}

void Unit08::Shoot() {
    if (!BeginShot(true)) return;
    CreateBullet(0.3f);
    // Here the overlap is at most 0.05 s: 0.3 less the 0.25 delay.
    if (status.IsUpgraded) After(0.25f, [this] { CreateBullet(0.3f); });
}

namespace {
// T must derive from UnitController, whose members the fields point to.
template <class T>
void RegisterUnit(ComponentRegistry& r, const std::string& name) {
    r.Register<T>(name)
        .Field("enabled", &UnitController::enabled)
        .Field("unitID", &UnitController::unitID)
        .Field("timeUpdate", &UnitController::timeUpdate)
        .Field("freezeTime", &UnitController::freezeTime);
}
}  // namespace

void RegisterUnitComponents() {
    auto& r = ComponentRegistry::Get();
    RegisterUnit<UnitController>(r, "UnitController");
    RegisterUnit<Unit01>(r, "Unit01");
    RegisterUnit<Unit02>(r, "Unit02");
    RegisterUnit<Unit03>(r, "Unit03");
    RegisterUnit<Unit04>(r, "Unit04");
    RegisterUnit<Unit05>(r, "Unit05");
    RegisterUnit<Unit06>(r, "Unit06");
    RegisterUnit<Unit07>(r, "Unit07");
    RegisterUnit<Unit08>(r, "Unit08");
}

}  // namespace hl
