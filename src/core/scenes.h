#pragma once

namespace quorvath {

// The scene numbers of the music table: each screen asks for its tune by one
// of these, and QEL.ini names the file of each.
inline constexpr int kSceneSilence = 0;  // never has a tune: playing it stops the music
inline constexpr int kSceneTitle = 1;
inline constexpr int kSceneCastleTown = 2;
inline constexpr int kSceneEdgeOfTown = 3;
inline constexpr int kSceneShop = 4;
inline constexpr int kSceneTavern = 5;
inline constexpr int kSceneTemple = 6;
inline constexpr int kSceneInn = 7;
inline constexpr int kSceneStarReading = 8;
inline constexpr int kSceneTrainingGrounds = 9;
inline constexpr int kSceneMaze1 = 10;  // floors 1..11
inline constexpr int kSceneMaze2 = 11;  // the floors below
inline constexpr int kSceneBattle = 12;
inline constexpr int kSceneEventBattle = 13;
inline constexpr int kSceneBoss1 = 14;
inline constexpr int kSceneBoss2 = 15;
inline constexpr int kSceneVictory = 16;
inline constexpr int kSceneWiped = 17;
inline constexpr int kSceneCamp = 18;
inline constexpr int kSceneEncounter = 19;

}  // namespace quorvath
