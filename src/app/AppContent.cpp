#include "app/AppContent.h"

#include "analytics/KorvelTracking.h"
#include "core/StartupServices.h"
#include "platform/devices/Permissions.h"
#include "platform/graphics/ImageDecoder.h"

void RegisterAppContent() {
    graphics::ImageDecoder::RegisterLoaders();
    KorvelTracking::OnRuntimeInitialization();
    StartupServices::isPermissionGranted = [](const std::string& aPermission) {
        return devices::Permissions::IsPermissionGranted(aPermission);
    };
    RegisterAppTemplates();
    RegisterAppScenes();
}
