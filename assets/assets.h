#pragma once
// Asset-management helpers: loading every asset of a label into shared
// caches, and small sequence helpers.
#include "assets/conversion_exception.h"
#include "assets/extension_methods.h"
#include "assets/load_assets_by_label_operation.h"
