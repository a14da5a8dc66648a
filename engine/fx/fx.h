#pragma once
// Effects: animators with their clips, and particle systems.
#include "engine/fx/animation_clip.h"
#include "engine/fx/animator.h"
