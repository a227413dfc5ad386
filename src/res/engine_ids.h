// The Add Engine and Import Engines windows' resource ids, shared by querlo.rc and the code:
// plain macros, since the resource compiler knows no C++.
#pragma once

#define IDD_ADD_ENGINE 101
#define IDD_IMPORT_ENGINES 102

#define IDC_AE_ADDRESS_LABEL 1101
#define IDC_AE_ADDRESS 1102
#define IDC_AE_FIND 1103
#define IDC_AE_WORDS_LABEL 1104
#define IDC_AE_WORDS 1105
#define IDC_AE_STOP 1106
#define IDC_AE_ADDRESS_LINE 1107
#define IDC_AE_NAME_LABEL 1108
#define IDC_AE_NAME 1109
#define IDC_AE_NAME_LINE 1110
#define IDC_AE_KEYWORD_LABEL 1111
#define IDC_AE_KEYWORD 1112
#define IDC_AE_KEYWORD_LINE 1113
#define IDC_AE_CATEGORY_LABEL 1114
#define IDC_AE_CATEGORY 1115
#define IDC_AE_CATEGORY_LINE 1116
#define IDC_AE_DESCRIPTION_LABEL 1117
#define IDC_AE_DESCRIPTION 1118
#define IDC_AE_DESCRIPTION_LINE 1119
#define IDC_AE_TEMPLATE 1120
#define IDC_AE_TRY 1121
#define IDC_AE_ADD 1122

#define IDC_IM_SOURCES_LABEL 1201
#define IDC_IM_SOURCES 1202
#define IDC_IM_PROGRESS 1203
#define IDC_IM_LINE 1204
#define IDC_IM_IMPORT 1205
