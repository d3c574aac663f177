#pragma once
// The configured templates and default layers of every screen, one entry per EScreen value.
#include <utility>
#include <vector>

#include "screens/EScreen.h"
#include "screens/EnumMapper.h"
#include "screens/ScreenData.h"

class ScreenMap : public EnumMapper<EScreen, ScreenData> {
public:
    // Fills the stored lists with these entries (the others stay empty) and builds the lookup.
    void Configure(const std::vector<std::pair<EScreen, ScreenData>>& entries) {
        m_SerializedT.clear();
        m_SerializedU.clear();
        for (const auto& [key, value] : entries) {
            m_SerializedT.push_back(key);
            m_SerializedU.push_back(value);
        }
        OnAfterDeserialize();
    }
};
