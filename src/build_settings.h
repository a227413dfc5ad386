// Fixed values of the build.
#pragma once

namespace querlo {

constexpr const char* kProductName = "Querlo";
constexpr const char* kVersion = "2.1";
constexpr const char* kTrayTip = "Querlo 2.1";
constexpr const char* kHomePageAddress = "https://www.querlo.example/";
constexpr const char* kCopyrightText = " 2026 The Querlo developers";
constexpr const char* kSupportText = "Support: support@querlo.example";
constexpr const char* kHelpFileName = "\\querlo.hlp";
// The user's guide as a web page, beside the program as the release ships it.
constexpr const char* kGuideFileName = "\\querlo.html";
constexpr const char* kDefaultLinkFileName = "\\Main.txt";

}  // namespace querlo
