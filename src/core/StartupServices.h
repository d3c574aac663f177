#pragma once
// The device services that start-up asks about but that live in other subsystems (the runtime-permission plugin
// and the AR marker SDK). The app's content registration fills them in; left empty, start-up treats the camera
// permission as not granted and starts no AR.
#include <functional>
#include <string>

#include "platform/engine/World.h"

// A service entry that a reset of the engine (between tests) empties, as a fresh run of the app starts.
template <class Signature>
class StartupService : public std::function<Signature> {
public:
    StartupService() {
        engine::World::AddResetHook([this] { std::function<Signature>::operator=(nullptr); });
    }
    StartupService(const StartupService&) = delete;
    StartupService& operator=(const StartupService&) = delete;
    using std::function<Signature>::operator=;
};

struct StartupServices {
    // Whether a runtime permission ("android.permission.CAMERA") is granted.
    static inline StartupService<bool(const std::string&)> isPermissionGranted;
    // The AR marker-recognition SDK's runtime initialisation.
    static inline StartupService<void()> startArSdk;
};
