#pragma once
// The support pages in the in-app web view, over the options; shown with a page name as parameter it shows that
// page instead (the camera help page stands in for the system's camera settings).
#include "menus/WebViewScreen.h"

class PopupSupportWebView : public WebViewScreen {};
