#pragma once
// Storage: the save-data store (JSON values by text key) and the preferences
// store (integers by key), each an SQLite database in the persistent data folder.
#include "engine/storage/preferences_store.h"
#include "engine/storage/save_data_store.h"
