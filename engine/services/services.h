#pragma once
// engine/services: the platform services the game talks to on the desktop:
// the photo gallery (albums as folders under the user's pictures folder),
// analytics (events kept on this machine as JSON lines), the desktop's user
// folders, and showing a folder in the file manager.
#include "engine/services/analytics_service.h"
#include "engine/services/folder_opener.h"
#include "engine/services/gallery_pictures.h"
#include "engine/services/gallery_service.h"
#include "engine/services/user_dirs.h"
