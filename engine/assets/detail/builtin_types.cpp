#include "engine/assets/detail/builtin_types.h"

#include "engine/assets/asset_types.h"
#include "engine/assets/resource_location.h"
#include "engine/assets/text_asset.h"

namespace Engine::detail {
namespace {

std::string StemOf(const std::string& file) {
  auto slash = file.find_last_of('/');
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  auto dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

void RegisterBuiltinTypes() {
  AssetTypes::Register<TextAsset>("Text", [](const AssetSource& src) {
    auto asset = std::make_shared<TextAsset>();
    asset->name = StemOf(src.location ? src.location->file : src.path);
    asset->text = std::string(src.Text());
    return Decoded<TextAsset>::Ok(std::move(asset));
  });
}

}  // namespace Engine::detail
