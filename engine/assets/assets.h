#pragma once
// Engine assets: the catalog, resource locations and keys, asynchronous
// loads on worker threads completed on the main thread, shared reference-
// counted handles, AssetKey, the asset type registry and AssetTask.
#include "engine/assets/asset_handle.h"
#include "engine/assets/asset_key.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/asset_task.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/async_operation.h"
#include "engine/assets/resource_location.h"
#include "engine/assets/text_asset.h"
