#pragma once
// The rescue map: the manager and its states, map movement, rescue alerts,
// the alert bar and the popups.
#include "game/map/arrow_btns.h"
#include "game/map/camera_drag_controller.h"
#include "game/map/map_manager.h"
#include "game/map/map_mover.h"
#include "game/map/map_view_fitter.h"
#include "game/map/map_states.h"
#include "game/map/rescue_alert.h"
#include "game/map/rescue_alert_button_bar.h"
#include "game/map/ui_news_popup.h"
#include "game/map/ui_rescue_popup.h"
#include "game/map/ui_fit_width.h"
#include "game/map/ui_video_player.h"
