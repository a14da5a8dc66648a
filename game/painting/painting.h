#pragma once
// The painting activity: its controller, page configuration, on-screen
// controls, states, capture and brush particles.
#include "game/painting/painting_logic.h"
#include "game/painting/painting_page_config.h"
#include "game/painting/painting_session.h"
#include "game/painting/painting_types.h"
