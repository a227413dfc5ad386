// The first-run mark on Windows: the program's key under HKEY_CURRENT_USER\Software.
#pragma once

#include "tray/first_run.h"

namespace querlo {

class RegistryFirstRunMark : public FirstRunMark {
 public:
  bool Present() override;
  void Set() override;
};

}  // namespace querlo
