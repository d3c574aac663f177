/*
 * Keeps the first-time guidance flags as integers in PlayerPrefs, where a deleted key reads as -1
 * again.
 */
#include "menus/FTUEData.h"

#include "platform/engine/PlayerPrefs.h"

int FTUEData::Get(const char* key) {
    return engine::PlayerPrefs::GetInt(key, -1);
}

void FTUEData::Set(const char* key) {
    engine::PlayerPrefs::SetInt(key, 1);
}

void FTUEData::ResetTutorial() {
    for (const char* key : TUTORIAL_KEYS)
        engine::PlayerPrefs::DeleteKey(key);
}
