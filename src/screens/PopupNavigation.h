#pragma once
// The "navigation" event a popup sends when it closes: from `aFrom` to `aTo` (the key left out when `aTo` is
// empty), with the time since the last screen; the app's last screen becomes `aTo` when there is one.
#include <string>

void SendPopupNavigation(const std::string& aFrom, const std::string& aTo);
