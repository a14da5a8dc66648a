#pragma once
// PictureOffer: hands a picture of the album to the person holding the
// device where the game has no Pictures folder of theirs (the browser): the
// page shares it (the Web Share API, where the browser has it) or downloads
// it. Elsewhere the album is a folder of the user's and nothing is offered.
#include <string>

namespace Engine {

class PictureOffer {
 public:
  // Whether pictures can be offered here (in a browser).
  static bool Available();
  // Offers the PNG file at `path`; false where nothing can be offered or the file is missing.
  static bool Offer(const std::string& path);
};

}  // namespace Engine
