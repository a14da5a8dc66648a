#pragma once
// The painting activity: its controller, page configuration, on-screen
// controls, states, capture and brush particles.
#include "game/painting/painting_logic.h"
#include "game/painting/painting_page_config.h"
#include "game/shell/manager.h"
#include "game/painting/painting_types.h"
#include "game/painting/general_ui_button.h"
#include "game/painting/painting_particle_controller.h"
#include "game/painting/painting_state_capture.h"
#include "game/painting/painting_states.h"
#include "game/painting/painting_ui_capture_overlay.h"
#include "game/painting/painting_ui_page_title.h"
#include "game/painting/painting_ui_paint.h"
#include "game/painting/painting_ui_region_toggle_button.h"
#include "game/painting/painting_ui_tool.h"
#include "game/painting/painting_ui_hold_button.h"
