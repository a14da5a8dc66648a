#pragma once
// Engine app: the marrowfen program's runtime (window front end, headless
// runner, command-line options, scripts and their player).
#include "engine/app/options.h"
#include "engine/app/program.h"
#include "engine/app/script.h"
#include "engine/app/script_player.h"
