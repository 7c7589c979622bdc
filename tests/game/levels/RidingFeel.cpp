/*
 * Runs a level in a headless engine and turns the ride into numbers such as drift, nose-up angle,
 * stopping distance and flips landed. A measurement calls Start, which resets the save record and
 * run state and waits for the run to begin, then sets keys or leaves them to a bot, and steps
 * frames through Run while a predicate samples the rider. Crash, flip count and the started flag
 * are class-wide, so rigs must take turns and results must be read before the next Start.
 */
#include "RidingFeel.h"

#include "CoursePlan.h"
#include "app/GameSetup.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

#include <algorithm>
#include <cmath>

namespace levels {

namespace {

using game::Motorcycle_Controller;

constexpr float kRadToDeg = 57.2957795f;
/// Level 1 is flat from x = -40 to 22; the rides below start near its far end and stop before the bumps.
constexpr int kFlatLevel = 1;
// Four metres inside the flat's left end, which leaves 56 m of level ground before the rides that
// use it stop at x = 20.
constexpr float kFlatFrom = -36.0f;

/// Where each level's flip jump is ridden from: the gate before it.
int GateBeforeTheFlip(int level) {
    return level == 1 ? 2 : 3;
}

} // namespace

const char* VehicleName(int vehicle) {
    static const char* const kNames[kVehicleCount] = {"bike", "vespa", "ghostrider", "batman"};
    return vehicle >= 0 && vehicle < kVehicleCount ? kNames[vehicle] : "?";
}

FeelRig::FeelRig(std::filesystem::path dataDir, float frameTime)
    : m_dataDir(std::move(dataDir)), m_frameTime(frameTime) {
    engine::EngineConfig config;
    config.dataDir = m_dataDir;
    config.assetsDir = app::DefaultAssetsDir();
    config.headless = true;
    config.seed = 1;
    config.headlessFrameTime = frameTime;
    m_engine = std::make_unique<engine::Engine>(config);
    app::RegisterComponents(m_engine->registry());
    app::AddSubsystems(*m_engine);
}

FeelRig::~FeelRig() {
    m_engine->Shutdown();
}

RidingBot& FeelRig::AddBot(BotPlan plan, int level) {
    return m_engine->AddSubsystem<RidingBot>(*m_engine, std::move(plan), level, nullptr);
}

// The record, class-wide state and preferences are all set before LoadScene, so the level comes up
// on them and not on what an earlier ride left behind.
bool FeelRig::Start(int level, int vehicle, int checkpoint, std::optional<float> startX) {
    game::SaveData record;
    record.isTutorialComplete = true;
    record.isVespaUnLock = record.isGhostRiderUnlock = record.isBatmanUnlock = true;
    game::SaveStore(m_dataDir / "Models.bin").Save(record);
    game::DataStore::saveData = record;
    // The run state is class-wide and would carry over from a previous rig as from a previous run.
    game::GameManage::Stars = 0;
    game::GameManage::Flips = 0;
    game::GameManage::timePlaying = game::TimeSpan{0};
    game::BodyTrigger::finish = false;
    Motorcycle_Controller::crash = false;
    // Must be cleared here: the wait below ends as soon as this is true, so a value left from the
    // previous ride would end it before the new countdown had run.
    Motorcycle_Controller::GameStart = false;
    engine::Preferences& prefs = m_engine->preferences();
    prefs.SetInt(game::prefs::kCurrentLevel, level);
    prefs.SetInt(game::prefs::kCurrentVehicle, vehicle);
    prefs.SetInt(game::prefs::kCheckpoint, checkpoint);
    prefs.SetInt(game::prefs::kFlips, 0);
    prefs.SetString(game::prefs::kCheckpointTime, "00:00:10");
    m_engine->scenes().LoadScene(level);
    Frame();
    // Moves the mark itself, keeping its height and depth, so the vehicle is placed at the new x.
    // Checkpoint 2, for example, looks up "Marks/Checkpoint2"; if no such object is found, startX
    // has no effect.
    if (startX) {
        if (engine::GameObject* mark = m_engine->Find(checkpoint == 0 ? "Marks/Start"
                                                                        : "Marks/Checkpoint" + std::to_string(checkpoint))) {
            engine::Vector3 at = mark->transform().position();
            at.x = *startX;
            mark->transform().SetPosition(at);
        }
    }
    // Run also returns when the 10 s are up, so the result has to test the flag again.
    Run(10.0, [] { return Motorcycle_Controller::GameStart; });
    return Motorcycle_Controller::GameStart && Controller() != nullptr;
}

game::Motorcycle_Controller* FeelRig::Controller() const {
    engine::GameObject* player = m_engine->FindWithTag("Player");
    return player ? player->GetComponent<Motorcycle_Controller>() : nullptr;
}

engine::Vector3 FeelRig::Chassis() const {
    const Motorcycle_Controller* c = Controller();
    return c && c->body ? c->body->transform().position() : engine::Vector3(0.0f);
}

float FeelRig::Pitch() const {
    const Motorcycle_Controller* c = Controller();
    if (!c || !c->body) {
        return 0.0f;
    }
    // The chassis's local +x axis points forward, so its direction gives a signed angle without
    // unwrapping Euler angles: (0.87, 0.5) reads as about 30, (0.87, -0.5) as about -30.
    const engine::Vector3 forward = c->body->transform().right();
    return std::atan2(forward.y, forward.x) * kRadToDeg;
}

// Sets all four keys on each call, so an argument left out releases its key: Hold(false) lets go
// of everything.
void FeelRig::Hold(bool accelerate, bool brake, bool left, bool right) {
    engine::Input& input = m_engine->input();
    input.SetKey(engine::Key::UpArrow, accelerate);
    input.SetKey(engine::Key::DownArrow, brake);
    input.SetKey(engine::Key::LeftArrow, left);
    input.SetKey(engine::Key::D, right);
}

void FeelRig::Frame() {
    m_engine->Tick(m_frameTime);
}

float IdleDrift10s(FeelRig& rig, int vehicle) {
    if (!rig.Start(kFlatLevel, vehicle)) {
        return INFINITY;
    }
    rig.Hold(false);
    // Let the suspension settle from the spawn before measuring.
    rig.Run(1.0);
    const engine::Vector3 from = rig.Chassis();
    rig.Run(10.0);
    return std::abs(rig.Chassis().x - from.x);
}

float ThrottleMaxPitch(FeelRig& rig, int vehicle) {
    if (!rig.Start(kFlatLevel, vehicle)) {
        return INFINITY;
    }
    rig.Hold(true);
    // From a standstill along the flat start, and again at speed along the flat after the first bumps once
    // the landing from them has settled (half a second on the ground).
    float worst = 0.0f;
    double onFlatSince = -1.0;
    rig.Run(12.0, [&] {
        const float x = rig.Chassis().x;
        const double now = rig.engine().time().unscaledTime();
        const bool flat = x < 20.0f || (x > 70.0f && x < 99.0f);
        // Keeps the moment the current unbroken spell on flat ground began; a hop or leaving the
        // flat resets it to -1. Touching down at x = 75 at 8.0 s means pitch counts from just
        // after 8.5 s.
        onFlatSince = flat && !rig.Controller()->inAir ? (onFlatSince < 0.0 ? now : onFlatSince) : -1.0;
        if (x < 20.0f || (onFlatSince >= 0.0 && now - onFlatSince > 0.5)) {
            worst = std::max(worst, rig.Pitch());
        }
        return x > 99.0f || Motorcycle_Controller::crash;
    });
    // 180 is the largest angle Pitch can return, so a crash ranks as the worst result whatever was
    // sampled before it.
    return Motorcycle_Controller::crash ? 180.0f : worst;
}

float InAirShare(FeelRig& rig, int vehicle) {
    if (!rig.Start(kFlatLevel, vehicle, 0, kFlatFrom)) {
        return INFINITY;
    }
    rig.Hold(true);
    int steps = 0, inAir = 0;
    double last = rig.engine().time().fixedTime();
    rig.Run(8.0, [&] {
        // A frame of 1/60 s is shorter than the 0.02 s physics step, so some frames run no
        // physics. Counting only when fixed time has advanced keeps those from being sampled
        // twice.
        if (rig.engine().time().fixedTime() > last) {
            last = rig.engine().time().fixedTime();
            ++steps;
            inAir += rig.Controller()->inAir;
        }
        return rig.Chassis().x > 20.0f || Motorcycle_Controller::crash;
    });
    return steps ? static_cast<float>(inAir) / static_cast<float>(steps) : INFINITY;
}

float StopDistance(FeelRig& rig, int vehicle) {
    if (!rig.Start(kFlatLevel, vehicle, 0, kFlatFrom)) {
        return INFINITY;
    }
    rig.Hold(true);
    // Up to top speed: the wheel spins at its limit once the speed stops growing.
    float last = 0.0f;
    int steady = 0;
    rig.Run(8.0, [&] {
        const float v = rig.Controller()->body->velocity().x;
        // Counts frames in a row that gain less than 0.002 m/s: 9.000 to 9.001 adds one, 9.001 to
        // 9.010 starts again. It takes eleven, because a single frame without a physics step also
        // shows no gain.
        steady = v < last + 0.002f ? steady + 1 : 0;
        last = v;
        return steady > 10;
    });
    const float from = rig.Chassis().x;
    rig.Hold(false, true);
    rig.Run(15.0, [&] { return std::abs(rig.Controller()->body->velocity().x) < 0.05f; });
    return rig.Chassis().x - from;
}

FlipOutcome FlipOffTheJump(FeelRig& rig, int level, int vehicle, float release, float lateBy) {
    BotPlan plan = PlanFor(level);
    for (BotPlan::Flip& flip : plan.flips) {
        flip.release = release;
        flip.lateBy = lateBy;
    }
    const float jump = plan.flips.empty() ? 0.0f : plan.flips.front().fromX;
    RidingBot& bot = rig.AddBot(plan, level);
    FlipOutcome outcome;
    if (!rig.Start(level, vehicle, GateBeforeTheFlip(level))) {
        // A run that never starts is reported as a crash, so landed() is false for it.
        outcome.crashed = true;
        return outcome;
    }
    // Up to the jump, then 2.5 s on the ground after the flip is landed (or until the crash).
    double landedAt = -1.0;
    rig.Run(20.0, [&] {
        const Motorcycle_Controller* c = rig.Controller();
        if (Motorcycle_Controller::crash || !c) {
            return true;
        }
        const double now = rig.engine().time().unscaledTime();
        // Set once, at the first ground contact past the start of the jump zone with a flip
        // counted; later hops do not restart the 2.5 s. A crash within that time still spoils the
        // landing.
        if (landedAt < 0.0 && game::GameManage::Flips >= 1 && !c->inAir && rig.Chassis().x > jump) {
            landedAt = now;
        }
        return landedAt >= 0.0 && now - landedAt > 2.5;
    });
    bot.Stop();
    outcome.crashed = Motorcycle_Controller::crash;
    outcome.flips = game::GameManage::Flips;
    return outcome;
}

// Needs a positive resolution, or the lateness never grows. If 0 and 0.05 s land at all three
// angles and 0.10 s fails at 270, the result is 0.05.
float LateReleaseWindow(const std::filesystem::path& dataDir, int level, int vehicle, float resolution) {
    float window = -1.0f;
    for (float late = 0.0f; late < 0.6f; late += resolution) {
        for (float release : {240.0f, 270.0f, 300.0f}) {
            // A new rig for each ride, since FlipOffTheJump adds a bot to the engine and nothing
            // here takes it out again.
            FeelRig rig(dataDir);
            if (!FlipOffTheJump(rig, level, vehicle, release, late).landed()) {
                return window;
            }
        }
        window = late;
    }
    return window;
}

} // namespace levels
