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

    // The app's layers: single-screen full-screen layers below; popups, overlays and the top layer stack. Only
    // popups block the screens below them.
    static ScreenLayerMap AppLayers() {
        ScreenLayerMap layers;
        layers.Configure({{EScreenLayers::Back, {false, false, 500}},
                          {EScreenLayers::Main, {false, false, 400}},
                          {EScreenLayers::Loading, {true, false, 300}},
                          {EScreenLayers::Popup, {true, true, 200}},
                          {EScreenLayers::Overlay, {true, false, 150}},
                          {EScreenLayers::Top, {true, false, 100}}});
        return layers;
    }
};
