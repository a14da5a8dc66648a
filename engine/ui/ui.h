#pragma once
// Engine UI: rect transforms, canvases and their scaler, images, text labels,
// buttons, toggles, canvas groups, the event system with its raycasters and
// pointer events, event triggers, the back request and the controls that
// answer it, and the window package (window panel, shake effect, toggle).
#include "engine/ui/back_control.h"
#include "engine/ui/base_raycaster.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/image_types.h"
#include "engine/ui/physics2d_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shake_effect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/window_panel.h"
