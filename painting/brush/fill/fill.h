#pragma once
// The bucket fill: the two fill nodes and the processor that plays a fill
// line over 31 frames from one tap.
#include "painting/brush/fill/flood_fill_filters.h"
#include "painting/brush/fill/painting_fill_processor.h"
