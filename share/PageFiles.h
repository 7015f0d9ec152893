#pragma once

#include <string_view>

namespace vesk {

// The players' page, served by VESK itself: its HTML, style, script and icon (share/page/). It
// loads nothing from anywhere else.
std::string_view PageHtml();
std::string_view PageCss();
std::string_view PageScript();
std::string_view PageIcon();

}  // namespace vesk
