#pragma once
// Shared utilities: the scene singleton base, extensions for scene objects,
// numbers, colours, vectors and lists, JSON array helpers and JSON files,
// and the sprite and UI helpers (outline materials and components, sprite
// sizing to the camera, one-tap buttons).
#include "utilities/extensions.h"
#include "utilities/json_file_utility.h"
#include "utilities/json_helper.h"
#include "utilities/min_max.h"
#include "utilities/outline_image.h"
#include "utilities/outline_materials.h"
#include "utilities/resize_sprite.h"
#include "utilities/single_click.h"
#include "utilities/singleton.h"
