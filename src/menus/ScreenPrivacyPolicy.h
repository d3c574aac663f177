#pragma once
// The privacy policy, shown in the in-app web view.
#include "menus/WebViewScreen.h"

class ScreenPrivacyPolicy : public WebViewScreen {};
