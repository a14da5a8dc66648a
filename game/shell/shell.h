#pragma once
// game/shell: start-up (Launcher, Boot), the game manager, player profiles,
// the rescue map's state base, the analytics events, the main menu and
// grown-ups states and the parent gates.
#include "game/shell/analytics_helper.h"
#include "game/shell/base_state.h"
#include "game/shell/boot.h"
#include "game/shell/globals.h"
#include "game/shell/grownups_states.h"
#include "game/shell/language_choice.h"
#include "game/shell/launcher.h"
#include "game/shell/manager.h"
#include "game/shell/parent_gate.h"
#include "game/shell/parent_gate_old.h"
#include "game/shell/profile.h"
#include "game/shell/profile_manager.h"
#include "game/shell/scene_change.h"
#include "game/shell/state_main_menu_active.h"
#include "game/shell/state_main_menu_intro.h"
#include "game/shell/state_main_menu_outro.h"
