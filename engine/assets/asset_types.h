#pragma once
// The asset type registry: maps a catalog type name ("Text", "Texture",
// "Brush", ...) to a C++ type and a decoder, so the loader needs no knowledge
// of the code that owns a type. The owner of a type registers it once,
// before the first load of that type (from its subsystem's Install(), or a
// function the first user calls); registering a name again replaces it.
//
//   Engine::AssetTypes::Register<MFN::Painting::PaintingPageConfig>("PageConfig",
//       [](const Engine::AssetSource& src) { return ParsePage(src.Text(), src.path); });
//
// With base classes listed, a handle may ask for a base type:
//   Engine::AssetTypes::Register<AudioConfig, AbstractAudioConfig>("AudioConfig", decode);
//
// Decoders run on worker threads: they read only their AssetSource (and
// other content files through ReadContent) and build plain data; they must
// not touch scene objects or other main-thread state. When a step needs
// the main thread (creating engine objects, looking up scenes), return
// Decoded<T>::OnMainThread(fn): fn runs in the frame loop's asset completion
// step before the handles complete. An exception thrown by a decoder, or an
// error text it returns, fails the load with that text.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/type_name.h"

namespace Engine {

struct ResourceLocation;

// What a decoder gets: the location it loads and the bytes of its file.
struct AssetSource {
  const ResourceLocation* location = nullptr;  // address, GUID, type, file, labels
  std::string path;                            // full path of the file read
  std::string contentRoot;                     // folder the catalog's files are relative to
  std::vector<uint8_t> bytes;                  // the whole file

  std::string_view Text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
  std::span<const uint8_t> Bytes() const { return bytes; }
  // Another file under the content root (a path that leaves it is refused).
  std::optional<std::vector<uint8_t>> ReadContent(std::string_view relativePath) const;
};

// A decoder's answer: the asset, an error text, or a step to finish on the main thread.
template <class T>
struct Decoded {
  std::shared_ptr<T> asset;
  std::string error;
  // Runs on the main thread; returns the asset or null with `error` set.
  std::function<std::shared_ptr<T>(std::string& error)> mainThread;

  static Decoded Ok(std::shared_ptr<T> a) { return {std::move(a), {}, {}}; }
  static Decoded Fail(std::string e) { return {nullptr, std::move(e), {}}; }
  static Decoded OnMainThread(std::function<std::shared_ptr<T>(std::string& error)> fn) {
    return {nullptr, {}, std::move(fn)};
  }
};

namespace detail {
// Type-erased decoder output; `asset` points at the registered type.
struct ErasedDecoded {
  std::shared_ptr<void> asset;
  std::string error;
  std::function<std::shared_ptr<void>(std::string& error)> mainThread;
};
using ErasedDecoder = std::function<ErasedDecoded(const AssetSource&)>;
using Upcast = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);

struct AssetTypeInfo {
  std::string name;        // catalog type name
  std::type_index type = typeid(void);
  std::string cppName;     // for error texts
  ErasedDecoder decode;
  std::vector<std::pair<std::type_index, Upcast>> bases;  // base classes a handle may ask for
};
}  // namespace detail

class AssetTypes {
 public:
  template <class T, class... Bases, class F>
  static void Register(std::string typeName, F decoder) {
    detail::AssetTypeInfo info;
    info.name = typeName;
    info.type = typeid(T);
    info.cppName = TypeName<T>();
    info.decode = [d = std::move(decoder)](const AssetSource& src) -> detail::ErasedDecoded {
      Decoded<T> r = d(src);
      detail::ErasedDecoded out{std::static_pointer_cast<void>(std::move(r.asset)), std::move(r.error), {}};
      if (r.mainThread)
        out.mainThread = [fn = std::move(r.mainThread)](std::string& error) {
          return std::static_pointer_cast<void>(fn(error));
        };
      return out;
    };
    (info.bases.emplace_back(std::type_index(typeid(Bases)), &UpcastTo<T, Bases>), ...);
    Add(std::move(info));
  }

  static bool IsRegistered(const std::string& typeName);
  static void Unregister(const std::string& typeName);
  // A copy of the registration, none when the name is unknown.
  static std::optional<detail::AssetTypeInfo> Find(const std::string& typeName);
  // Whether an asset of registered type `typeName` can be handed out as `wanted`
  // (void: any type).
  static bool Converts(const std::string& typeName, std::type_index wanted);
  // `asset` (of registered type `typeName`) as `wanted`; null when it does not convert.
  static std::shared_ptr<void> Cast(const std::shared_ptr<void>& asset, const std::string& typeName,
                                    std::type_index wanted);
  // The built-in types of the engine: "Text" (TextAsset), "Texture" (Texture2D), "Sprite".
  static void RegisterBuiltins();

 private:
  template <class T, class B>
  static std::shared_ptr<void> UpcastTo(const std::shared_ptr<void>& p) {
    return std::static_pointer_cast<void>(std::static_pointer_cast<B>(std::static_pointer_cast<T>(p)));
  }
  static void Add(detail::AssetTypeInfo info);
};

}  // namespace Engine
