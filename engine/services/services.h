#pragma once
// engine/services: the platform services the game talks to on the desktop:
// the photo gallery (albums as folders under the user's pictures folder) and
// analytics (events kept on this machine as JSON lines), and the desktop's
// user folders.
#include "engine/services/analytics_service.h"
#include "engine/services/gallery_pictures.h"
#include "engine/services/gallery_service.h"
#include "engine/services/user_dirs.h"
