// The icons' files: the user's own beside the program and the cache, with what a failed fetch
// leaves behind. IconStore is what the decisions need of them; FolderIconStore keeps them in
// two folders through std::filesystem, with paths given in UTF-8 on every system.
//
// Times are whole seconds of the file system's own clock, the one files are stamped with, so
// that a file's time and "now" compare without a conversion C++17 does not have.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "icons/icon_source.h"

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
  // Keeps the cache within kCacheMostFiles and kCacheMostBytes, the oldest files going first.
  virtual void Trim() = 0;
};

class FolderIconStore : public IconStore {
 public:
  // `own_folder`: the user's icons, HOST.png or HOST.ico; `cache_folder`: HOST.icon and
  // HOST.failed, made when first written.
  FolderIconStore(std::string own_folder, std::string cache_folder);
  std::int64_t Now() const override;
  IconFacts Facts(const std::string& stem) const override;
  std::optional<std::string> Read(const std::string& stem, IconFrom from) const override;
  bool SaveFetched(const std::string& stem, const std::string& bytes) override;
  bool SaveFailure(const std::string& stem) override;
  void Trim() override;

  const std::string& cache_folder() const { return cache_folder_; }

 private:
  std::string own_folder_;
  std::string cache_folder_;
};

}  // namespace querlo::icons
