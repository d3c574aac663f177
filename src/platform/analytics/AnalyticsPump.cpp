/*
 * Polling each frame also starts retries whose waiting time has passed.
 */
#include "platform/analytics/AnalyticsPump.h"

#include "platform/analytics/AnalyticsSdk.h"

namespace analytics {

void AnalyticsPump::Update() {
    AnalyticsSdk::Shared().Poll();
}

}  // namespace analytics
