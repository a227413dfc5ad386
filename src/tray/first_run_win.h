// The older versions' first-run mark on Windows: the program's key, HKCU\Software\Querlo.
#pragma once

#include "tray/first_run.h"

namespace querlo {

class RegistryFirstRunMark : public FirstRunMark {
 public:
  bool Present() override;
};

}  // namespace querlo
