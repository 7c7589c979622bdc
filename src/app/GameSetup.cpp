/*
 * Puts the game together on an engine that already exists: component types go into the registry,
 * then state is reset, data tables are loaded and subsystems are added, with the renderer last.
 * The work before the renderer needs no window, which is why it can be run apart. The renderer
 * half looks up the interface system that the first half added and connects the two, so the first
 * half must have finished before the second begins.
 */
#include "app/GameSetup.h"

#include "engine/anim/AnimComponents.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "engine/video/VideoPlayer.h"
#include "game/ghosts/GhostSystem.h"
#include "game/ghosts/ReplayComponents.h"
#include "game/menus/LevelTables.h"
#include "game/menus/MenusComponents.h"
#include "game/rewards/RewardsComponents.h"
#include "game/rewards/WheelComponents.h"
#include "game/riding/RidingComponents.h"
#include "game/riding/VehicleTuning.h"
#include "game/riding/hazards/HazardComponents.h"
#include "game/run/RunComponents.h"
#include "game/run/RunState.h"
#include "game/services/AdsComponents.h"
#include "game/services/AdsManager.h"
#include "game/services/GameServiceComponents.h"
#include "game/services/TestNotifications.h"
#include "game/settings/SettingsComponents.h"
#include "game/state/DataStore.h"
#include "sdk/ads/AdService.h"
#include "sdk/ads/HouseAdPlayer.h"
#include "sdk/ads/HouseAdService.h"
#include "sdk/gameservices/LocalGameServices.h"
#include "sdk/gameservices/LocalServiceScreens.h"

#include <cstdlib>

namespace app {

std::filesystem::path DefaultAssetsDir() {
    // A variable that is set but empty counts as unset; otherwise the assets folder would become
    // an empty path.
    if (const char* fromEnv = std::getenv("STUNTLINE_ASSETS"); fromEnv && *fromEnv) {
        return fromEnv;
    }
    return STUNTLINE_DEFAULT_ASSETS_DIR;
}

// ComponentListJson calls this too, so a group of components added here appears both to scene
// files and in the printed list.
void RegisterComponents(engine::ComponentRegistry& registry) {
    engine::RegisterAnimComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::ui::RegisterUiComponents(registry);
    engine::RegisterVideoComponents(registry);
    game::RegisterStateComponents(registry);
    game::RegisterRidingComponents(registry);
    game::RegisterHazardComponents(registry);
    game::RegisterRunComponents(registry);
    game::RegisterMenusComponents(registry);
    game::RegisterGameServiceComponents(registry);
    sdk::gameservices::RegisterLocalGameServicesComponents(registry);
    game::RegisterRewardsComponents(registry);
    game::RegisterNotificationComponents(registry);
    game::RegisterAdsComponents(registry);
    game::RegisterWheelComponents(registry);
    game::RegisterSettingsComponents(registry);
    game::RegisterReplayComponents(registry);
    sdk::ads::RegisterAdsSdkComponents(registry);
}

// Runs both halves one after the other on the calling thread. With the default null window the
// result is a headless game.
void AddSubsystems(engine::Engine& engine, engine::platform::Window* window) {
    AddSubsystemsBeforeRenderer(engine);
    AddRenderer(engine, window);
}

// Adds everything but the renderer. The engine's configuration must already hold the assets
// folder, and its application the data path, because both are read here.
void AddSubsystemsBeforeRenderer(engine::Engine& engine) {
    // A game begins with the run's class-wide state as at program start, however many came before it.
    game::ResetRunState();
    game::ResetAdsState();
    game::ResetSettingsState();
    // Level rules and vehicle tuning are data, read before any scene is.
    game::LoadLevelRules(engine.config().assetsDir / "data" / "levels.json");
    // Both tables come from the "data" folder under assetsDir, so another assets folder brings its
    // own rules and tuning with it.
    game::LoadVehicleTuning(engine.config().assetsDir / "data" / "vehicles.json");
    engine.AddSubsystem<engine::PhysicsWorld>();
    // After the world: run files sample the poses each step produced.
    engine.AddSubsystem<game::GhostSystem>(engine);
    engine.AddSubsystem<engine::TweenSystem>(engine);
    engine.AddSubsystem<engine::AudioSystem>(engine);
    // The desktop's game services keep their records beside the preferences, in the same database file.
    engine.AddSubsystem<sdk::gameservices::LocalGameServices>(
        engine, engine.application().persistentDataPath() / "preferences.sqlite");
    // The host is the subsystem and takes ownership of the ad service handed to it.
    engine.AddSubsystem<sdk::ads::AdServiceHost>(std::make_unique<sdk::ads::HouseAdService>(engine));
    // The interface routes touches before any component runs and builds its draw list before the renderer.
    engine.AddSubsystem<engine::ui::UiSystem>(engine);
}

// Call it after AddSubsystemsBeforeRenderer: without the interface system the renderer gets no
// overlay.
void AddRenderer(engine::Engine& engine, engine::platform::Window* window) {
    // The pointer is null both without a window and when Create yields no renderer, so a single
    // test below covers the two cases.
    std::unique_ptr<engine::GlRenderer> gl =
        window ? engine::GlRenderer::Create(*window, {}, engine.application().persistentDataPath() / "machine_probe.json")
               : nullptr;
    // The cast gives both branches the type Renderer&, since the two renderer classes do not
    // convert to each other. Ownership of the GL renderer moves to the engine here; gl is empty
    // afterwards, and only the reference may be used.
    engine::Renderer& renderer = gl ? static_cast<engine::Renderer&>(engine.AdoptSubsystem(std::move(gl)))
                                    : engine.AddSubsystem<engine::NullRenderer>(engine.application().screenWidth(),
                                                                                engine.application().screenHeight());
    if (auto* ui = engine.GetSubsystem<engine::ui::UiSystem>()) {
        // The renderer is given the address of the interface's own draw list, so the list has to
        // stay in place for as long as the renderer reads it.
        renderer.SetOverlay(&ui->drawList());
        // Nothing shows a headless game's interface, so it is laid out and touched but not drawn.
        ui->SetPainting(!renderer.isNull());
    }
}

}
