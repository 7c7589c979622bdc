#!/bin/sh
# Writes every menu scene and prefab (home, showroom, map, quick map, unlock panel, display models, props,
# the settings panels)
# and formats them. The vehicle pictures need the game binary: make_vehicle_pictures.py BINARY.
set -e
cd "$(dirname "$0")"
ROOT=${STUNTLINE_ROOT:-$(cd ../.. && pwd)}
python3 make_menu_models.py "$ROOT"
python3 make_props.py
python3 make_home.py
python3 make_showroom.py
python3 make_map.py
python3 make_service_screens.py
python3 make_controls_panel.py
python3 make_settings.py
python3 "$ROOT/tools/format-json" "$ROOT"/assets/scenes/home.json "$ROOT"/assets/scenes/showroom.json \
  "$ROOT"/assets/scenes/map.json "$ROOT"/assets/scenes/quickmap.json "$ROOT"/assets/scenes/unlock.json \
  "$ROOT"/assets/prefabs/menus/*.json "$ROOT"/assets/prefabs/ui/achievements_screen.json \
  "$ROOT"/assets/prefabs/ui/leaderboard_screen.json "$ROOT"/assets/prefabs/ui/achievement_toast.json \
  "$ROOT"/assets/prefabs/ui/daily_reward_day.json "$ROOT"/assets/prefabs/ui/settings_panel.json \
  "$ROOT"/assets/prefabs/ui/scene_settings.json "$ROOT"/assets/prefabs/ui/controls_panel.json "$ROOT"/tests/data/scenes/home_test.json
