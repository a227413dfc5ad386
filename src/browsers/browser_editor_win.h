// The Browsers... editor on Windows: the dialog template IDD_BROWSERS of querlo.rc, run
// modally over the Settings window; its handlers move texts between the controls and a
// BrowserEditor.
#pragma once

#include <windows.h>

#include <string>

#include "browsers/browser_editor.h"

namespace querlo::browsers {

class Win32BrowserEditorBox {
 public:
  Win32BrowserEditorBox(HINSTANCE instance, BrowserEditor& editor)
      : instance_(instance), editor_(editor) {}
  // Returns once the editor has closed: after OK, Browsers.txt holds its rules.
  void ShowModal(HWND owner, const std::string& link_file);

 private:
  HINSTANCE instance_;
  BrowserEditor& editor_;
};

}  // namespace querlo::browsers
