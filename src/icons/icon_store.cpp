#include "icons/icon_store.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace querlo::icons {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOwnExtensions[] = {".png", ".ico"};
constexpr const char* kIconExtension = ".icon";
constexpr const char* kFailureExtension = ".failed";

// std::filesystem takes a narrow path in the system's code page on Windows; u8path is UTF-8.
fs::path PathOf(const std::string& folder, const std::string& name) {
  return fs::u8path(folder) / fs::u8path(name);
}

std::int64_t Seconds(fs::file_time_type time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

std::optional<std::int64_t> WrittenAt(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  const fs::file_time_type time = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  return Seconds(time);
}

std::optional<std::string> ReadSmall(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size > kMostIconBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  if (!LooksLikeImage(bytes)) return std::nullopt;
  return bytes;
}

// Written beside its place and renamed over it, so a reader never sees half an icon.
bool WriteWhole(const fs::path& path, const std::string& bytes) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  fs::path part = path;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  fs::rename(part, path, error);
  if (error) fs::remove(part, error);
  return !error;
}

}  // namespace

bool LooksLikeImage(const std::string& bytes) {
  const auto starts = [&bytes](std::string_view start) {
    return bytes.compare(0, start.size(), start) == 0;
  };
  using namespace std::string_view_literals;
  return starts("\0\0\1\0"sv) || starts("\x89PNG\r\n\x1a\n"sv) || starts("BM"sv) ||
         starts("GIF87a"sv) || starts("GIF89a"sv) || starts("\xFF\xD8\xFF"sv);
}

FolderIconStore::FolderIconStore(std::string own_folder, std::string cache_folder)
    : own_folder_(std::move(own_folder)), cache_folder_(std::move(cache_folder)) {}

std::int64_t FolderIconStore::Now() const {
  return Seconds(fs::file_time_type::clock::now());
}

IconFacts FolderIconStore::Facts(const std::string& stem) const {
  IconFacts facts;
  for (const char* extension : kOwnExtensions) {
    if (!own_folder_.empty() && WrittenAt(PathOf(own_folder_, stem + extension)))
      facts.own_file = true;
  }
  facts.cached_at = WrittenAt(PathOf(cache_folder_, stem + kIconExtension));
  if (facts.cached_at) facts.cache_readable = Read(stem, IconFrom::kCache).has_value();
  facts.failed_at = WrittenAt(PathOf(cache_folder_, stem + kFailureExtension));
  return facts;
}

std::optional<std::string> FolderIconStore::Read(const std::string& stem, IconFrom from) const {
  if (from == IconFrom::kCache) return ReadSmall(PathOf(cache_folder_, stem + kIconExtension));
  if (from != IconFrom::kOwnFile) return std::nullopt;
  for (const char* extension : kOwnExtensions) {
    if (auto bytes = ReadSmall(PathOf(own_folder_, stem + extension))) return bytes;
  }
  return std::nullopt;
}

bool FolderIconStore::SaveFetched(const std::string& stem, const std::string& bytes) {
  if (!WriteWhole(PathOf(cache_folder_, stem + kIconExtension), bytes)) return false;
  std::error_code error;
  fs::remove(PathOf(cache_folder_, stem + kFailureExtension), error);
  return true;
}

bool FolderIconStore::SaveFailure(const std::string& stem) {
  return WriteWhole(PathOf(cache_folder_, stem + kFailureExtension), {});
}

void FolderIconStore::Trim() {
  std::error_code error;
  std::vector<CachedFile> files;
  for (fs::directory_iterator it(fs::u8path(cache_folder_), error), end; !error && it != end;
       it.increment(error)) {
    std::error_code stat_error;
    if (!it->is_regular_file(stat_error)) continue;
    const auto size = it->file_size(stat_error);
    const auto time = it->last_write_time(stat_error);
    if (stat_error) continue;
    files.push_back({it->path().filename().u8string(), size, Seconds(time)});
  }
  for (const std::string& name : CacheFilesToDrop(std::move(files)))
    fs::remove(PathOf(cache_folder_, name), error);
}

}  // namespace querlo::icons
