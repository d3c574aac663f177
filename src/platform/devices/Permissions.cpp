/*
 * Answers permission questions from a replaceable camera query and a fixed rule for storage.
 * RequestPermission calls back before it returns, with the same answer as IsPermissionGranted.
 */
#include "platform/devices/Permissions.h"

#include "platform/engine/World.h"

namespace devices {

namespace {

std::function<bool()>& CameraQuery() {
    static std::function<bool()> query;
    // A static is initialised once, so the reset hook is registered on first use and not again; it
    // drops the query when the world resets.
    static const bool hooked = (engine::World::AddResetHook([] { query = {}; }), true);
    (void)hooked;
    return query;
}

}  // namespace

bool Permissions::IsPermissionGranted(std::string_view permission) {
    if (permission == CAMERA) {
        const auto& query = CameraQuery();
        return !query || query();
    }
    return permission == WRITE_EXTERNAL_STORAGE;
}

bool Permissions::ShouldShowRequestPermissionRationale(std::string_view) {
    return false;
}

void Permissions::RequestPermission(const std::string& permission,
                                    const std::function<void(const std::string&, bool)>& callback) {
    if (callback)
        callback(permission, IsPermissionGranted(permission));
}

void Permissions::SetCameraQuery(std::function<bool()> canOpenCamera) {
    CameraQuery() = std::move(canOpenCamera);
}

}  // namespace devices
