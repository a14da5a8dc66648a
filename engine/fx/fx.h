#pragma once
// Effects: animators with their clips, and particle systems with their renderer.
#include "engine/fx/animation_clip.h"
#include "engine/fx/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/particle_system_renderer.h"
