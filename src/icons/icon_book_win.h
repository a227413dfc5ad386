// The engines' icons as the bar's list draws them on Windows: looked up in the user's own
// folder and the cache (FolderIconStore), fetched on IconFetchPool's workers where PlanIcon
// says so, and decoded by WIC on the pool's decoding worker when a row first draws one at a
// size. Drawing never waits and never decodes: an icon not ready yet is the program's globe,
// and the lists that watch the book are drawn again when icons arrive. Only the bitmaps of a
// few pages of rows are kept, and no icon's bytes. The folder of a category and the globe are
// the program's own icons.
//
// Lives on the user-interface thread.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "icons/engine_icons.h"
#include "icons/icon_fetch_pool.h"
#include "icons/icon_store.h"

namespace querlo::icons {

class IconBook : public EngineIcons {
 public:
  // `own_folder`: icons\ beside querlo.exe; `cache_folder`: %LOCALAPPDATA%\Querlo\icons.
  // `get` is the GET the fetches run (WinHTTP's by default; a test's own server in tests).
  IconBook(HINSTANCE instance, std::string own_folder, std::string cache_folder,
           IconGet get = nullptr);
  ~IconBook() override;  // Shutdown
  IconBook(const IconBook&) = delete;
  IconBook& operator=(const IconBook&) = delete;

  void Want(const std::vector<IconOrigin>& origins) override;
  void Stop() override;
  // The engine's icon by the stem of its files, or the globe; empty `stem`: the globe.
  void DrawEngine(HDC dc, const std::string& stem, const RECT& box);
  void DrawFolder(HDC dc, const RECT& box);

  // Runs `redraw` on this thread whenever fetched icons have arrived; the number unwatches.
  int Watch(std::function<void()> redraw);
  void Unwatch(int watcher);
  // Stops the fetches, waiting for them at most IconFetchPool::kIconShutdownWait.
  void Shutdown();

  // Where the user's icons and the cache are for querlo.exe and this user.
  static std::string OwnFolder();
  static std::string CacheFolder();

 private:
  struct Entry;
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Arrived();
  bool TakeFetched();
  bool TakeDecoded();
  void StartPool();
  HICON OwnIcon(int id, int size);
  HBITMAP Bitmap(const std::string& stem, Entry& entry, int size);
  void KeepFewBitmaps();

  HINSTANCE instance_;
  std::shared_ptr<FolderIconStore> store_;  // also the workers', which may outlive the book
  IconGet get_;
  HWND window_ = nullptr;  // message-only: the workers' word reaches this thread through it
  std::unique_ptr<IconFetchPool> pool_;
  std::map<std::string, std::unique_ptr<Entry>> entries_;
  std::deque<std::pair<std::string, int>> bitmap_order_;  // (stem, size), oldest first
  std::map<std::pair<int, int>, HICON> own_icons_;        // (resource, size)
  std::map<int, std::function<void()>> watchers_;
  int next_watcher_ = 1;
};

}  // namespace querlo::icons
