// COM on the calling thread for as long as the object lives, single-threaded apartment: WIC
// decodes the engines' icons through it, and the shell may hand an address to an extension
// that wants it. A thread that had COM already keeps it as it was.
#pragma once

#include <windows.h>
// After windows.h, on which it depends.
#include <objbase.h>

namespace querlo {

class ComScope {
 public:
  ComScope()
      : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
  }
  ~ComScope() {
    if (ok_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool ok_;
};

}  // namespace querlo
