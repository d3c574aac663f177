#pragma once
// The story starters, named after their stories. `WelcomeToQuillmoor` introduces the app and is the one the
// first-time guidance walks through.
#include <cstdint>

#include "platform/engine/Enum.h"

QCM_ENUM(EPremadeStory, int32_t, WelcomeToQuillmoor = 0, RobotGarden = 1, SpecialDelivery = 2, StormAtSea = 3,
         TheGiantSeed = 4, LostLantern = 5, DesertRace = 6, FrogKnightQuest = 7, InventionGoneWrong = 8,
         TheSleepingForest = 9, DragonHiccups = 10, PotionMixUp = 11, BiggestCake = 12, SkyRace = 13, NightSchool = 14,
         CampfireTales = 15, HoneyHeist = 16, MorningSong = 17, SnowDay = 18, RaindropRescue = 19, RollingBoulder = 20,
         JellyEverywhere = 21, PirateTreasure = 22, ForestPatrol = 23, MoonlitDance = 24, KnightOfTin = 25,
         LostPuppyBot = 26, GrannysSecret = 27, SwampSurprise = 28, LighthouseMystery = 29, CastleInTheClouds = 30)
