#pragma once
// The painting canvas: painting logic, canvas controller, layers, mesh and
// texture utilities, painting input and page configuration.
#include "painting/canvas/painting_attributes.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "painting/canvas/painting_canvas_snapshot.h"
#include "painting/canvas/painting_input_controller.h"
#include "painting/canvas/painting_input_reciever.h"
#include "painting/canvas/painting_layer_drawing.h"
#include "painting/canvas/painting_layer_outline.h"
#include "painting/canvas/painting_layer_preview.h"
#include "painting/canvas/painting_logic.h"
#include "painting/canvas/painting_mesh_util.h"
#include "painting/canvas/painting_page_canvas.h"
#include "painting/canvas/painting_page_config.h"
#include "painting/canvas/painting_page_history.h"
#include "painting/canvas/painting_screen_camera_controller.h"
#include "painting/canvas/painting_texture_util.h"
