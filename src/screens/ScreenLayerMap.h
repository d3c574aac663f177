#pragma once
// The configured settings of the six screen layers, one entry per EScreenLayers value.
#include <utility>
#include <vector>

#include "screens/EScreenLayers.h"
#include "screens/EnumMapper.h"
#include "screens/ScreenLayerData.h"

class ScreenLayerMap : public EnumMapper<EScreenLayers, ScreenLayerData> {
public:
    // Fills the stored lists with these entries (the others get the defaults) and builds the lookup.
    void Configure(const std::vector<std::pair<EScreenLayers, ScreenLayerData>>& entries) {
        m_SerializedT.clear();
        m_SerializedU.clear();
        for (const auto& [key, value] : entries) {
            m_SerializedT.push_back(key);
            m_SerializedU.push_back(value);
        }
        OnAfterDeserialize();
    }
};
