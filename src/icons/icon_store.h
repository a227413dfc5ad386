// The icons' files: the user's own beside the program and the cache, with what a failed fetch
// leaves behind. IconStore is what the decisions need of them; FolderIconStore keeps them in
// two folders through the program's file layer, with paths in UTF-8 on every system.
//
// The user's own files keep the host's name (icons\HOST.png). The cache's are named by a hash
// of the host, which holds no device name (nul., con., com1.), no character beyond ASCII and
// no length a file name cannot take; the host is kept inside the file and compared on
// reading, so that a collision is only a miss. Times are seconds since 1970.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "icons/icon_source.h"
#include "platform/folder_files.h"

namespace querlo::icons {

// The largest icon kept: a site's favicon.ico holds a few frames of at most 256 pixels.
constexpr std::size_t kMostIconBytes = 256 * 1024;

// ICO, PNG, BMP, GIF or JPEG by its first bytes: what may be handed to a decoder at all.
bool LooksLikeImage(const std::string& bytes);

class IconStore {
 public:
  virtual ~IconStore() = default;
  virtual std::int64_t Now() const = 0;
  // What is known of one host's icon files, by the stem of their names.
  virtual IconFacts Facts(const std::string& stem) const = 0;
  // The icon's bytes, from the user's own file or the cache, as PlanIcon chose; nothing when
  // it cannot be read or is no image.
  virtual std::optional<std::string> Read(const std::string& stem, IconFrom from) const = 0;
  // A fetched icon replaces the host's cache file and its failure; a failure is remembered.
  virtual bool SaveFetched(const std::string& stem, const std::string& bytes) = 0;
  virtual bool SaveFailure(const std::string& stem) = 0;
  // A cached icon that would not decode goes, and is remembered as a failure.
  virtual void SaveUndecodable(const std::string& stem) = 0;
  // Keeps the cache within CacheFilesFor(hosts) files and kCacheMostBytes, the oldest files
  // going first; `hosts`: how many hosts were asked for.
  virtual void Trim(std::size_t hosts) = 0;
};

// The name of a host's cache files without their extension: the 64-bit FNV-1a of the stem, as
// 16 hexadecimal digits.
std::string CacheName(const std::string& stem);

class FolderIconStore : public IconStore {
 public:
  // `own_folder`: the user's icons, HOST.png or HOST.ico; `cache_folder`: NAME.icon and
  // NAME.failed (CacheName), made when first written. Safe to use from several threads.
  FolderIconStore(std::string own_folder, std::string cache_folder, FolderFiles& files);
  std::int64_t Now() const override;
  IconFacts Facts(const std::string& stem) const override;
  std::optional<std::string> Read(const std::string& stem, IconFrom from) const override;
  bool SaveFetched(const std::string& stem, const std::string& bytes) override;
  bool SaveFailure(const std::string& stem) override;
  void SaveUndecodable(const std::string& stem) override;
  void Trim(std::size_t hosts) override;

  const std::string& cache_folder() const { return cache_folder_; }

 private:
  // The cache file's bytes after the host, when it is there and names `stem`.
  std::optional<std::string> CacheBytes(const std::string& stem, const char* extension) const;
  std::string CachePath(const std::string& stem, const char* extension) const;

  std::string own_folder_;
  std::string cache_folder_;
  FolderFiles& files_;
};

}  // namespace querlo::icons
