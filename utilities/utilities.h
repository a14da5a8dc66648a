#pragma once
// Shared utilities: the scene singleton base, extensions for scene objects,
// numbers, colours, vectors and lists, JSON array helpers and JSON files.
#include "utilities/extensions.h"
#include "utilities/json_file_utility.h"
#include "utilities/json_helper.h"
#include "utilities/min_max.h"
#include "utilities/singleton.h"
