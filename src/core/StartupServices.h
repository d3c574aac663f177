#pragma once
// The device services that start-up asks about but that live in other subsystems (the runtime-permission plugin
// and the AR marker SDK). The app's content registration fills them in; left empty, start-up treats the camera
// permission as not granted and starts no AR.
#include <functional>
#include <string>

struct StartupServices {
    // Whether a runtime permission ("android.permission.CAMERA") is granted.
    static inline std::function<bool(const std::string&)> isPermissionGranted;
    // The AR marker-recognition SDK's runtime initialisation.
    static inline std::function<void()> startArSdk;
};
