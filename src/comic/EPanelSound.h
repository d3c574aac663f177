#pragma once
// The panel sounds. Every toy figure brings a group of three (its first, second and third sound); the playsets
// bring theirs; `UIClick` is the click of buttons and `None` means a panel is silent.
#include <cstdint>

#include "platform/engine/Enum.h"

// clang-format off
QCM_ENUM(EPanelSound, int32_t,
        None = 0, Bramblebot_1 = 1, Bramblebot_2, Bramblebot_3, Pip_1, Pip_2, Pip_3, Marrowby_1, Marrowby_2,
        Marrowby_3, Nettle_1, Nettle_2, Nettle_3, Gloomwick_1, Gloomwick_2, Gloomwick_3, Tansy_1, Tansy_2, Tansy_3,
        Puddlefoot_1, Puddlefoot_2, Puddlefoot_3, Ottoline_1, Ottoline_2, Ottoline_3, Rumbleroot_1, Rumbleroot_2,
        Rumbleroot_3, Fizzlewing_1, Fizzlewing_2, Fizzlewing_3, Juniper_1, Juniper_2, Juniper_3, Grumbold_1,
        Grumbold_2, Grumbold_3, Zephyr_1, Zephyr_2, Zephyr_3, Hootley_1, Hootley_2, Hootley_3, Cinderpaw_1,
        Cinderpaw_2, Cinderpaw_3, Bumblebrass_1, Bumblebrass_2, Bumblebrass_3, Marigold_1, Marigold_2, Marigold_3,
        Snorrick_1, Snorrick_2, Snorrick_3, Dewdrop_1, Dewdrop_2, Dewdrop_3, Cobblestone_1, Cobblestone_2,
        Cobblestone_3, Wobblejelly_1, Wobblejelly_2, Wobblejelly_3, Periwinkle_1, Periwinkle_2, Periwinkle_3,
        Thistle_1, Thistle_2, Thistle_3, Moonbeam_1, Moonbeam_2, Moonbeam_3, Clanky_1, Clanky_2, Clanky_3,
        LevelUp = 76, Pop = 77, DoorOpen = 78, DoorClose = 79, UIClick = 80, Playset1Sound = 81, Playset2Sound = 82,
        Playset3Sound = 83, Sprocket_1 = 84, Sprocket_2, Sprocket_3, Wimbleweed_1, Wimbleweed_2, Wimbleweed_3,
        Bogsworth_1, Bogsworth_2, Bogsworth_3, Nimbus_1, Nimbus_2, Nimbus_3, Redcap_1, Redcap_2, Redcap_3, Velvet_1,
        Velvet_2, Velvet_3, Ironhoof_1, Ironhoof_2, Ironhoof_3, Lumen_1, Lumen_2, Lumen_3, Quibble_1, Quibble_2,
        Quibble_3, Scrumble_1, Scrumble_2, Scrumble_3, Zinnia_1, Zinnia_2, Zinnia_3, Barnaby_1, Barnaby_2, Barnaby_3)
// clang-format on
