#include "icons/icon_book_win.h"

#include <shlobj.h>

#include <chrono>
#include <cstring>
#include <utility>

#include "icons/icon_decoder_win.h"
#include "icons/icon_fetch.h"
#include "platform/com_scope_win.h"
#include "platform/folder_files.h"
#include "platform/ui_win.h"
#include "platform/wide_text_win.h"
#include "res/icon_ids.h"
#include "suggest/http_fetch.h"

namespace querlo::icons {

namespace {

constexpr const char* kWindowClass = "QuerloIconBook";
constexpr UINT kArrivedMessage = WM_APP + 1;
// A decode that takes longer is no icon: no favicon within the limits needs it.
constexpr std::chrono::milliseconds kMostDecodeTime{250};
// The bitmaps kept: a few pages of a list's rows, at one or two sizes.
constexpr std::size_t kMostBitmaps = 128;

// A row's bitmap at one size: being decoded (null, pending), made, or no icon (null).
struct RowBitmap {
  HBITMAP handle = nullptr;
  bool pending = true;
};

void DeleteBitmaps(std::map<int, RowBitmap>& bitmaps) {
  for (const auto& [size, bitmap] : bitmaps)
    if (bitmap.handle != nullptr) DeleteObject(bitmap.handle);
  bitmaps.clear();
}

// On the decoding worker: the bytes read there and then, WIC in an apartment of the call's
// own. A cached icon that is no icon, or takes too long, is remembered as a failure.
std::optional<IconImage> DecodeOnWorker(IconStore& store, const DecodeJob& job) {
  const std::optional<std::string> bytes = store.Read(job.stem, job.from);
  if (!bytes) return std::nullopt;
  const ComScope com;
  const auto start = std::chrono::steady_clock::now();
  std::optional<IconImage> image = DecodeIcon(*bytes, job.size);
  const bool slow = std::chrono::steady_clock::now() - start > kMostDecodeTime;
  if (image && !slow) return image;
  if (job.from == IconFrom::kCache) store.SaveUndecodable(job.stem);
  return std::nullopt;
}

// A top-down 32-bit DIB of the decoded pixels, premultiplied as GdiAlphaBlend wants them.
HBITMAP BitmapOf(const IconImage& image) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = image.size;
  info.bmiHeader.biHeight = -image.size;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr) return bitmap;
  std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof image.pixels[0]);
  GdiFlush();
  return bitmap;
}

void Blend(HDC dc, HBITMAP bitmap, int size, const RECT& box) {
  HDC source = CreateCompatibleDC(dc);
  if (source == nullptr) return;
  const HGDIOBJ old = SelectObject(source, bitmap);
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, source, 0, 0,
                size, size, blend);
  SelectObject(source, old);
  DeleteDC(source);
}

suggest::FetchResult WinHttpGet(const std::string& address, const suggest::FetchLimits& limits,
                                suggest::FetchCancel& cancel) {
  return suggest::HttpGet(address, &cancel, limits);
}

}  // namespace

// One host's icon: where it is (none: the globe), whether it is being fetched, and the bitmaps
// made of it, one a size.
struct IconBook::Entry {
  IconFrom from = IconFrom::kNone;
  bool fetching = false;
  std::map<int, RowBitmap> bitmaps;
  ~Entry() { DeleteBitmaps(bitmaps); }
};

IconBook::IconBook(HINSTANCE instance, std::string own_folder, std::string cache_folder,
                   IconGet get)
    : instance_(instance),
      store_(std::make_shared<FolderIconStore>(std::move(own_folder), std::move(cache_folder),
                                               SystemFolderFiles())),
      get_(std::move(get)) {
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = kWindowClass;
  RegisterClassA(&window_class);  // fails harmlessly for a second book
  window_ =
      CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (window_ != nullptr)
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

IconBook::~IconBook() {
  Shutdown();
  if (window_ != nullptr) DestroyWindow(window_);
  entries_.clear();
  for (const auto& [key, icon] : own_icons_)
    if (icon != nullptr) DestroyIcon(icon);
}

void IconBook::Shutdown() {
  if (pool_) pool_->Shutdown(IconFetchPool::kIconShutdownWait);
}

LRESULT CALLBACK IconBook::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return Guarded(LRESULT{0}, [&]() -> LRESULT {
    auto* book = reinterpret_cast<IconBook*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == kArrivedMessage && book != nullptr) {
      book->Arrived();
      return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
  });
}

// Made at the first host to fetch: a list whose icons are all known starts no thread.
void IconBook::StartPool() {
  if (pool_ || window_ == nullptr) return;
  const std::shared_ptr<FolderIconStore> store = store_;
  const IconGet get = get_;
  auto fetch = [store, get](const IconOrigin& origin, suggest::FetchCancel& cancel) {
    return FetchIcon(*store, origin,
                     [&](const std::string& address, const suggest::FetchLimits& limits) {
                       return get ? get(address, limits) : WinHttpGet(address, limits, cancel);
                     });
  };
  HWND window = window_;
  pool_ = std::make_unique<IconFetchPool>(
      std::move(fetch), [window] { PostMessageA(window, kArrivedMessage, 0, 0); }, kIconWorkers,
      [store](const DecodeJob& job) { return DecodeOnWorker(*store, job); });
}

// Each host is looked up once while the program runs (again after a Stop that dropped its
// fetch); a fetch's outcome updates it.
void IconBook::Want(const std::vector<IconOrigin>& origins) {
  const std::int64_t now = store_->Now();
  for (const IconOrigin& origin : origins) {
    const std::string stem = IconFileStem(origin);
    std::unique_ptr<Entry>& entry = entries_[stem];
    if (entry) continue;
    entry = std::make_unique<Entry>();
    const IconPlan plan = PlanIcon(store_->Facts(stem), now);
    entry->from = plan.from;
    if (plan.fetch) {
      StartPool();
      if (pool_) pool_->Request(origin);
      entry->fetching = pool_ != nullptr;
    }
  }
}

void IconBook::Stop() {
  if (!pool_) return;
  pool_->DropFetches();
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second && it->second->fetching && it->second->from == IconFrom::kNone)
      it = entries_.erase(it);
    else
      ++it;
  }
  for (auto& [stem, entry] : entries_)
    if (entry) entry->fetching = false;
}

// A fetched icon replaces what the rows drew; true when one arrived.
bool IconBook::TakeFetched() {
  bool saved = false;
  for (const auto& [stem, fetched] : pool_->TakeDone()) {
    const auto found = entries_.find(stem);
    if (found == entries_.end() || !found->second) continue;  // dropped meanwhile
    Entry& entry = *found->second;
    entry.fetching = false;
    if (!fetched.saved) continue;
    saved = true;
    DeleteBitmaps(entry.bitmaps);
    // A user's own file that appeared meanwhile still wins.
    const IconPlan plan = PlanIcon(store_->Facts(stem), store_->Now());
    entry.from = plan.from == IconFrom::kNone ? IconFrom::kCache : plan.from;
  }
  if (saved) store_->Trim(entries_.size());
  return saved;
}

bool IconBook::TakeDecoded() {
  bool made = false;
  for (auto& [job, image] : pool_->TakeDecoded()) {
    const auto found = entries_.find(job.stem);
    if (found == entries_.end() || !found->second) continue;
    const auto bitmap = found->second->bitmaps.find(job.size);
    if (bitmap == found->second->bitmaps.end() || !bitmap->second.pending) continue;
    bitmap->second.pending = false;
    if (image) bitmap->second.handle = BitmapOf(*image);
    made = made || bitmap->second.handle != nullptr;
  }
  return made;
}

void IconBook::Arrived() {
  if (!pool_) return;
  const bool fetched = TakeFetched();
  const bool decoded = TakeDecoded();
  if (!fetched && !decoded) return;
  // A copy: a watcher may unwatch while it runs.
  const std::map<int, std::function<void()>> watchers = watchers_;
  for (const auto& [number, redraw] : watchers)
    if (redraw) redraw();
}

// The bitmap when it is ready; asked for on the decoding worker when first drawn.
HBITMAP IconBook::Bitmap(const std::string& stem, Entry& entry, int size) {
  if (entry.from == IconFrom::kNone) return nullptr;
  const auto found = entry.bitmaps.find(size);
  if (found != entry.bitmaps.end()) return found->second.handle;
  StartPool();
  if (!pool_) return nullptr;
  entry.bitmaps[size] = RowBitmap{};
  bitmap_order_.emplace_back(stem, size);
  pool_->RequestDecode({stem, entry.from, size});
  KeepFewBitmaps();
  return nullptr;
}

// The oldest bitmaps go; drawn again, they are decoded again.
void IconBook::KeepFewBitmaps() {
  while (bitmap_order_.size() > kMostBitmaps) {
    const auto [stem, size] = bitmap_order_.front();
    bitmap_order_.pop_front();
    const auto found = entries_.find(stem);
    if (found == entries_.end() || !found->second) continue;
    auto& bitmaps = found->second->bitmaps;
    const auto bitmap = bitmaps.find(size);
    if (bitmap == bitmaps.end()) continue;
    if (bitmap->second.handle != nullptr) DeleteObject(bitmap->second.handle);
    bitmaps.erase(bitmap);
  }
}

void IconBook::DrawEngine(HDC dc, const std::string& stem, const RECT& box) {
  const int size = box.right - box.left;
  if (size <= 0) return;
  const auto found = stem.empty() ? entries_.end() : entries_.find(stem);
  if (found != entries_.end() && found->second) {
    if (HBITMAP bitmap = Bitmap(stem, *found->second, size)) {
      Blend(dc, bitmap, size, box);
      return;
    }
  }
  if (HICON globe = OwnIcon(IDI_GLOBE, size))
    DrawIconEx(dc, box.left, box.top, globe, size, size, 0, nullptr, DI_NORMAL);
}

void IconBook::DrawFolder(HDC dc, const RECT& box) {
  const int size = box.right - box.left;
  if (HICON folder = size > 0 ? OwnIcon(IDI_FOLDER, size) : nullptr)
    DrawIconEx(dc, box.left, box.top, folder, size, size, 0, nullptr, DI_NORMAL);
}

// The image drawn for that size where the resource has one (16 to 48 pixels), else the
// nearest, scaled by the system.
HICON IconBook::OwnIcon(int id, int size) {
  HICON& icon = own_icons_[{id, size}];
  if (icon == nullptr)
    icon = static_cast<HICON>(
        LoadImageA(instance_, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  return icon;
}

int IconBook::Watch(std::function<void()> redraw) {
  watchers_[next_watcher_] = std::move(redraw);
  return next_watcher_++;
}

void IconBook::Unwatch(int watcher) {
  watchers_.erase(watcher);
}

std::string IconBook::OwnFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  return Utf8FromWide(path.substr(0, slash + 1)) + "icons";
}

// SHGetKnownFolderPath from Vista on, found at run time; the CSIDL call before it.
std::string IconBook::CacheFolder() {
  // FOLDERID_LocalAppData, {F1B32785-6FBA-4FCF-9D55-7B8E7F157091}.
  static const GUID kLocalAppData = {
      0xF1B32785, 0x6FBA, 0x4FCF, {0x9D, 0x55, 0x7B, 0x8E, 0x7F, 0x15, 0x70, 0x91}};
  using KnownFolderPath = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, PWSTR*);
  std::wstring folder;
  const auto known = reinterpret_cast<KnownFolderPath>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"shell32.dll"), "SHGetKnownFolderPath")));
  PWSTR found = nullptr;
  if (known != nullptr && SUCCEEDED(known(kLocalAppData, 0, nullptr, &found))) folder = found;
  CoTaskMemFree(found);
  if (folder.empty()) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path))) return {};
    folder = path;
  }
  return Utf8FromWide(folder) + "\\Querlo\\icons";
}

}  // namespace querlo::icons
