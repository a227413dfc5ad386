// The program's own icons, shared by querlo.rc and the code: plain macros, since the resource
// compiler knows no C++.
#pragma once

#define IDI_QUERLO 1
#define IDI_FOLDER 2  // a category in the bar's list
#define IDI_GLOBE 3   // an engine whose icon is not known
