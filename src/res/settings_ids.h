// The Settings window's resource ids, shared by querlo.rc and the code: plain macros, since
// the resource compiler knows no C++.
#pragma once

#define IDD_SETTINGS 100

#define IDC_HOTKEY 1001
#define IDC_HOTKEY_NONE 1002
#define IDC_HOTKEY_LINE 1003
#define IDC_SELECTION_HOTKEY 1004
#define IDC_SELECTION_NONE 1005
#define IDC_SELECTION_LINE 1006
#define IDC_START_AT_SIGN_IN 1007
#define IDC_START_LINE 1008
#define IDC_SUGGEST 1009
#define IDC_KEEP_HISTORY 1010
#define IDC_CLEAR_HISTORY 1011
#define IDC_LINK_FILE 1012
#define IDC_CHOOSE_LINK_FILE 1013
#define IDC_EDIT_LINK_FILE 1014
#define IDC_HOTKEY_LABEL 1015
#define IDC_SELECTION_LABEL 1016
#define IDC_LINK_FILE_LABEL 1017
#define IDC_ICONS 1018
