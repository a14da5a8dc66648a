#pragma once
// game/shell: start-up (Launcher, Boot), the game manager, player profiles,
// the rescue map's state base and the analytics events.
#include "game/shell/analytics_helper.h"
#include "game/shell/base_state.h"
#include "game/shell/boot.h"
#include "game/shell/globals.h"
#include "game/shell/launcher.h"
#include "game/shell/manager.h"
#include "game/shell/profile.h"
#include "game/shell/profile_manager.h"
