#pragma once
// The runtime-permission service in its desktop form. The camera permission is granted when a camera source can
// be opened: the camera layer plugs its own question in with SetCameraQuery (until then, and on a machine where
// nobody asked otherwise, the camera counts as granted; `--camera none` plugs in a refusal). Storage is always
// granted on the desktop. Any other permission is refused.
#include <functional>
#include <string>
#include <string_view>

namespace devices {

class Permissions {
public:
    static constexpr const char* CAMERA = "android.permission.CAMERA";
    static constexpr const char* WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";

    static bool IsPermissionGranted(std::string_view permission);
    // The desktop never has to explain a permission before asking for it.
    static bool ShouldShowRequestPermissionRationale(std::string_view permission);
    // Answers at once on the desktop: `callback(permission, granted)`.
    static void RequestPermission(const std::string& permission,
                                  const std::function<void(const std::string&, bool)>& callback);

    // "Can a camera source be opened now?"; an empty function restores the default (granted).
    static void SetCameraQuery(std::function<bool()> canOpenCamera);
};

}  // namespace devices
