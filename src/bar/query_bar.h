// The query bar's behaviour: one method per event of the bar and its controls, plus the routines
// the tray shares (keep-on-top, colours, frame, layouts). The front end owns the window and
// its controls and routes each event to the method named after it; nothing here knows how the
// controls are drawn.
//
// The methods live in three files, each beside the rules it applies:
//   query_bar.cpp    the load sequence, the list, the text box, GO, Min, Esc and SetTopMost;
//   bar_colours.cpp  ApplyColours, EraseFrame, the label's double click and mouse press, the
//                    bar's mouse press and focus events (colours, frame, dragging);
//   bar_layouts.cpp  LayoutHorizontal, LayoutBoxed and the placing of the controls in each.
#pragma once

#include "globals.h"
#include "links/bar_members.h"
#include "links/link_reader.h"
#include "platform/file_system.h"
#include "platform/toolkit.h"
#include "platform/window_system.h"
#include "settings/settings_store.h"

namespace querlo {

// The bar window and its controls. They must outlive the QueryBar built on them.
struct BarWidgets {
  FormWindow& form;  // fQuery
  ListControl& combo1;
  LabelControl& label1;
  TextControl& txt_query;
  ButtonControl& btn_go;
  ButtonControl& btn_d;  // "Min"
};

struct BarServices {
  Ui& ui;
  WindowSystem& windows;
  SettingsStore& settings;
  const FileSystem& files;
  Globals& globals;
  const LegacyCodePage& legacy;  // link files in the system's code page before UTF-8
};

class QueryBar {
 public:
  // Registers OnListClick as the list's click handler.
  QueryBar(const BarWidgets& widgets, const BarServices& services);
  ~QueryBar();
  QueryBar(const QueryBar&) = delete;
  QueryBar& operator=(const QueryBar&) = delete;

  // The load sequence. With a blank link-file path it ends the program and does nothing more.
  void Load();

  // fQuery
  void OnActivate();
  void OnKeyUp(int key);  // Esc hides the bar; the front end sends Esc here from any control
  void OnFormMouseDown(int button);
  void OnFormGotFocus();
  void OnFormLostFocus();

  // Combo1
  void OnListClick();
  void OnListKeyDown(int key);
  void OnListKeyUp(int key);
  void OnListGotFocus();
  void OnListLostFocus();

  // txtQuery
  void OnTextGotFocus();
  void OnTextLostFocus();

  // btnGo (mouse, Alt+G, Enter in txtQuery), btnD
  void OnGoClick();
  void OnMinClick();

  // Label1
  void OnLabelDoubleClick();
  void OnLabelMouseDown(int button);

  // Shared routines.
  void SetTopMost(bool on);
  void ApplyColours(int advance);
  void EraseFrame();
  void LayoutHorizontal();
  void LayoutBoxed();

  BarMembers& members() { return members_; }
  const BarMembers& members() const { return members_; }

 private:
  void ShowDescriptionOfSelection();
  void OpenCategory();
  void BackUpToCategories();
  void RunClickBranch();
  void DrawFrame(Colour colour);
  void StartDrag(int button);
  void PlaceHorizontalControls();
  void PlaceBoxedControls();

  BarWidgets w_;
  BarServices s_;
  BarMembers members_;
  LinkHost links_;
};

}  // namespace querlo
