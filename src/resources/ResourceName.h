// Resource names: menus, dialogs and pictures are asked for without regard to case.
#pragma once

#include <string_view>

// True when a and b are the same name up to ASCII case ("menu_1" and "MENU_1").
bool SameResourceName(std::string_view a, std::string_view b);
