#include "app/AppContent.h"

#include "analytics/KorvelTracking.h"
#include "platform/graphics/ImageDecoder.h"

void RegisterAppContent() {
    graphics::ImageDecoder::RegisterLoaders();
    KorvelTracking::OnRuntimeInitialization();
    RegisterAppTemplates();
    RegisterAppScenes();
}
