#pragma once
// loading: scene changes behind a loading display. LoadingManager holds a
// scene load back until its display has shown itself and a minimum time has
// passed; LoadingDisplay is the display's animated panel; LoadingWheel spins.
#include "loading/loading_display.h"
#include "loading/loading_display_template.h"
#include "loading/loading_manager.h"
#include "loading/loading_wheel.h"
