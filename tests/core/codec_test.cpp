/*
 * Tests the binary form of the player file and the master file: the blank sizes, each field's byte
 * offset, the maze layer orders, CP932 text round trips, and the refusal of damaged files. Numbers
 * are little-endian, 2 or 4 bytes wide. Each text is a 2-byte length followed by its bytes, so a
 * record's size grows with its names. At reads a number back out of the encoded bytes to compare
 * with the field that was set.
 */
#include "core/codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace quorvath {
namespace {

// Little-endian number stored at `offset` of `bytes`.
long long At(const std::string& bytes, std::size_t offset, int width) {
  // Bytes are gathered lowest first and then read as a signed 16-bit value for width 2 and 32-bit
  // otherwise. For example, bytes FF FF at width 2 give -1.
  unsigned long long u = 0;
  for (int i = 0; i < width; ++i) u |= static_cast<unsigned long long>(static_cast<unsigned char>(bytes.at(offset + i))) << (8 * i);
  if (width == 2) return static_cast<std::int16_t>(u);
  return static_cast<std::int32_t>(u);
}

// 4 + 4 for Id and Level, 2 for an empty name's length, and the 554-byte fixed part.
constexpr std::size_t kBlankCharacter = 564;
// Two 4-byte numbers, two empty names' length fields, and the 164-byte fixed part.
constexpr std::size_t kBlankMonster = 8 + 2 + 2 + 164;
constexpr std::size_t kBlankItem = 4 + 2 + 2 + 138;
// 51 characters, 501 monsters, 501 items, then 51 four-byte game variables at the end.
constexpr std::size_t kBlankPlayerFile = 51 * kBlankCharacter + 501 * kBlankMonster + 501 * kBlankItem + 51 * 4;
// 61 spells and 21 chest traps with empty names, 4907 two-byte encounter values (9814 bytes), then
// three maze layers of 6400 two-byte cells each.
constexpr std::size_t kBlankMasterFile = 61 * (8 + 2 + 14) + 21 * (6 + 2 + 2) + 4907 * 2 + 3 * 6400 * 2;

TEST(Codec, BlankTablesHaveTheFixedSizes) {
  auto player = std::make_unique<PlayerTables>();
  auto master = std::make_unique<MasterTables>();
  EXPECT_EQ(EncodePlayerTables(*player).size(), kBlankPlayerFile);
  EXPECT_EQ(EncodeMasterTables(*master).size(), kBlankMasterFile);
}

// Every field of a character lands on its documented offset, with the fixed
// part starting right after the name's bytes.
TEST(Codec, CharacterFieldsSitAtTheirOffsets) {
  auto t = std::make_unique<PlayerTables>();
  Character& c = t->Roster[0];
  c.Id = 0x01020304;
  c.Level = -7;
  c.Name = "アイウエ";  // 8 bytes in CP932
  c.MaxLevel = 11;
  c.Race = 64;
  c.Class = 1024;
  c.Sex = 2;
  c.Alignment = 4;
  c.Age = 20;
  c.AgeDays = 300;
  c.Status = 0x638;
  c.PartyNo = 3;
  c.PartySlot = 2;
  c.MazeFloor = -1;
  c.MazeX = 19;
  c.MazeY = 18;
  c.Gold = 2147483647;
  c.Exp = 4740967;
  c.Marks = 99;
  c.AC = -10;
  c.BattleAC = -15;
  c.Rip = 1;
  c.HP = 1234;
  c.MaxHP = 5678;
  c.Str = 18;
  c.IQ = 17;
  c.Piety = 16;
  c.Vitality = 15;
  c.Agility = 14;
  c.Luck = 13;
  c.NinjaFlag = -1;
  c.Regen = 2;
  c.ItemId[12] = 435;
  c.ItemState[1] = 0x31;
  c.SpellKnown[119] = 1;
  c.SpellPoints[29] = 9;
  c.MaxSpellPoints[0] = 7;
  c.Resist[24] = 50;
  c.AbilityMask1 = 0x12345678;
  c.AbilityMask2 = -2;
  c.Criticals = 77;
  c.EventMarks = 0x10;

  const std::string b = EncodePlayerTables(*t);
  EXPECT_EQ(At(b, 0, 4), 0x01020304);
  EXPECT_EQ(At(b, 4, 4), -7);
  EXPECT_EQ(At(b, 8, 2), 8);
  EXPECT_EQ(b.substr(10, 8), "\x83\x41\x83\x43\x83\x45\x83\x47");
  // The fixed part starts at 18, which is 4 + 4 + 2 for the length plus the 8 name bytes.
  const std::size_t f = 18;  // fixed part
  const std::pair<std::size_t, long long> expected4[] = {
      {0, 11}, {28, 2147483647}, {32, 4740967}, {36, 99}, {40, -10}, {44, -15}, {48, 1},
      {52, 1234}, {56, 5678}, {538, 0x12345678}, {542, -2}, {546, 77}, {550, 0x10}};
  for (const auto& [off, value] : expected4) EXPECT_EQ(At(b, f + off, 4), value) << "offset " << off;
  // Array fields are checked at base plus index times 2. For example, ItemId starts at 76, so
  // ItemId[12] is at 100, and Resist starts at 488, so Resist[24] is at 536.
  const std::pair<std::size_t, long long> expected2[] = {
      {4, 64},   {6, 1024},  {8, 2},    {10, 4},       {12, 20},      {14, 300},
      {16, 0x638}, {18, 3},  {20, 2},   {22, -1},      {24, 19},      {26, 18},
      {60, 18},  {62, 17},   {64, 16},  {66, 15},      {68, 14},      {70, 13},
      {72, -1},  {74, 2},    {76 + 24, 435}, {102 + 2, 0x31}, {128 + 238, 1}, {368 + 58, 9},
      {428, 7},  {488 + 48, 50}};
  for (const auto& [off, value] : expected2) EXPECT_EQ(At(b, f + off, 2), value) << "offset " << off;
  // The next record starts right after the 554-byte fixed part.
  EXPECT_EQ(b.size(), kBlankPlayerFile + 8);
}

TEST(Codec, MonsterAndItemFieldsSitAtTheirOffsets) {
  auto t = std::make_unique<PlayerTables>();
  Monster& m = t->Monsters[0];
  m.MonsterNo = 500;
  m.MonLevel = 12;
  m.Name = "竜";
  m.UnidentifiedName = "ab";
  m.MonsterType = 1024;
  m.HPDice = {3, 8, 2};
  m.BattleStatus = 0x40000;
  m.BattleHP = 70000;
  m.Exp = 123456;
  m.ExtraAttack[10] = 33;
  m.FateChance = 5;
  m.MonResist[24] = 100;
  m.Defeated = 9;
  m.CommonItem = 10;
  m.RareItem = 11;
  Item& it = t->Items[0];
  it.Code = 1;
  it.ItemLevel = 3;
  it.Name = "剣";
  it.UnidentifiedName = "";
  it.Kind = 1;
  it.Price = 100000;
  it.DmgDice = {2, 6, 1};
  it.WeaponEffects[9] = 15;
  it.Cursed = -1;
  it.ItemResist[1] = 4;
  it.ItemAbility1 = 0x7FFF0000;
  it.ClassMask = 0x7FFF;
  it.Obtained = 1;
  it.Unknown2 = -3;

  const std::string b = EncodePlayerTables(*t);
  // Monsters begin after the 51 characters. Both of this monster's names are 2 bytes, so their
  // lengths sit at 8 and 12 and the fixed part at 16.
  const std::size_t monster = 51 * kBlankCharacter;
  EXPECT_EQ(At(b, monster + 0, 4), 500);
  EXPECT_EQ(At(b, monster + 4, 4), 12);
  EXPECT_EQ(At(b, monster + 8, 2), 2);
  EXPECT_EQ(At(b, monster + 12, 2), 2);
  const std::size_t mf = monster + 16;
  EXPECT_EQ(At(b, mf + 0, 2), 1024);
  EXPECT_EQ(At(b, mf + 8, 2), 3);
  EXPECT_EQ(At(b, mf + 12, 2), 2);
  EXPECT_EQ(At(b, mf + 18, 4), 0x40000);
  EXPECT_EQ(At(b, mf + 36, 4), 70000);
  EXPECT_EQ(At(b, mf + 54, 4), 123456);
  EXPECT_EQ(At(b, mf + 102, 2), 33);
  EXPECT_EQ(At(b, mf + 104, 2), 5);
  EXPECT_EQ(At(b, mf + 156, 2), 100);
  EXPECT_EQ(At(b, mf + 158, 2), 9);
  EXPECT_EQ(At(b, mf + 160, 2), 10);
  EXPECT_EQ(At(b, mf + 162, 2), 11);

  // Items begin after this 180-byte monster and 500 blank ones. The empty unidentified name stores
  // length 0, so the fixed part starts at 10.
  const std::size_t item = monster + 16 + 164 + 500 * kBlankMonster;
  EXPECT_EQ(At(b, item + 0, 2), 1);
  EXPECT_EQ(At(b, item + 2, 2), 3);
  EXPECT_EQ(At(b, item + 4, 2), 2);
  EXPECT_EQ(At(b, item + 8, 2), 0);
  const std::size_t itf = item + 10;
  EXPECT_EQ(At(b, itf + 0, 2), 1);
  EXPECT_EQ(At(b, itf + 16, 4), 100000);
  EXPECT_EQ(At(b, itf + 22, 2), 2);
  EXPECT_EQ(At(b, itf + 26, 2), 1);
  // WeaponEffects starts at 38, so index 9 is at 56.
  EXPECT_EQ(At(b, itf + 38 + 18, 2), 15);
  EXPECT_EQ(At(b, itf + 64, 2), -1);
  EXPECT_EQ(At(b, itf + 68, 2), 4);
  EXPECT_EQ(At(b, itf + 116, 4), 0x7FFF0000);
  EXPECT_EQ(At(b, itf + 130, 2), 0x7FFF);
  EXPECT_EQ(At(b, itf + 132, 2), 1);
  EXPECT_EQ(At(b, itf + 136, 2), -3);
}

TEST(Codec, MasterFileKeepsTheMazeLayerOrders) {
  auto t = std::make_unique<MasterTables>();
  t->Spells[0].SpellNo = 11;
  t->Spells[0].Name = "HALITO";
  t->Spells[0].EffectDice = {1, 8, 0};
  t->ChestTraps[0].TrapKind = 20;
  t->ChestTraps[0].TrapName = "TRAP";
  t->Encounter(374, 3) = 288;
  t->WallsAt(2, 3, 5) = 15;      // floor + 16*y + 320*x
  t->DoorsAt(2, 3, 5) = 4;
  t->CellFlagsAt(2, 3, 5) = 1;   // floor + 16*x + 320*y
  const std::string b = EncodeMasterTables(*t);
  EXPECT_EQ(At(b, 0, 2), 11);
  // The spell's name length, 6, is at 8 and its name follows at 10, so EffectDice starts at 16.
  EXPECT_EQ(At(b, 8, 2), 6);
  EXPECT_EQ(b.substr(10, 6), "HALITO");
  EXPECT_EQ(At(b, 16 + 8, 2), 1);
  EXPECT_EQ(At(b, 16 + 10, 2), 8);
  // Traps begin after the first spell (24 plus its 6 name bytes) and 60 blank spells of 24 bytes.
  const std::size_t traps = 24 + 6 + 60 * 24;
  EXPECT_EQ(At(b, traps + 4, 2), 20);
  EXPECT_EQ(At(b, traps + 6, 2), 0);
  EXPECT_EQ(At(b, traps + 8, 2), 4);
  // Encounters begin after the first trap (its 10 bytes plus 4 name bytes) and 20 blank traps of
  // 10 bytes. The value at (374, 3) lies at 374 + 701 * 3 cells.
  const std::size_t encounters = traps + 14 + 20 * 10;
  EXPECT_EQ(At(b, encounters + 2 * (374 + 701 * 3), 2), 288);
  const std::size_t walls = encounters + 9814;
  // Walls, doors and cell flags are 12800 bytes apart. Cell flags swap the x and y strides, so the
  // same call lands at 16*3 + 320*5 instead.
  EXPECT_EQ(At(b, walls + 2 * (2 + 16 * 5 + 320 * 3), 2), 15);
  EXPECT_EQ(At(b, walls + 12800 + 2 * (2 + 16 * 5 + 320 * 3), 2), 4);
  EXPECT_EQ(At(b, walls + 25600 + 2 * (2 + 16 * 3 + 320 * 5), 2), 1);
}

// Texts that must come back exactly: empty, full-width, CP932-only symbols,
// and a code CP932 has twice (0x8790 and 0x81E0 are both "≒").
TEST(Codec, AwkwardTextsRoundTrip) {
  // The first three texts are given as UTF-8. The rest are taken as raw CP932 bytes and must come
  // back byte for byte.
  const std::string texts[] = {"", "アイウエ", "①Ⅹ㈱≒", "\x87\x90", "\x81\xE0", "\xFA\x40", "\xEE\xEF", "\x81"};
  auto t = std::make_unique<PlayerTables>();
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    t->Roster[i + 1].Name = i < 3 ? DataString(texts[i]) : DataString::FromCp932(texts[i]);
  }
  const std::string bytes = EncodePlayerTables(*t);
  auto back = std::make_unique<PlayerTables>();
  DecodePlayerTables(bytes, *back);
  EXPECT_EQ(back->Roster[1].Name.Cp932(), "");
  EXPECT_EQ(back->Roster[2].Name.Cp932().size(), 8U);
  EXPECT_EQ(back->Roster[3].Name.Utf8(), "①Ⅹ㈱≒");
  for (std::size_t i = 3; i < std::size(texts); ++i) EXPECT_EQ(back->Roster[i + 1].Name.Cp932(), texts[i]) << i;
  // Re-encoding the decoded tables must give the very same bytes, so no text is normalised on the
  // way through.
  EXPECT_EQ(EncodePlayerTables(*back), bytes);
  // The empty name is stored as its two zero bytes.
  EXPECT_EQ(bytes.substr(kBlankCharacter + 8, 2), std::string("\0\0", 2));
}

// `damage` corrupts a copy of a good file, and `offset` is where the decoder must report that it
// stopped.
struct DamageCase {
  const char* what;
  std::function<void(std::string&)> damage;
  std::size_t offset;
};

// A damaged player file is refused with the byte offset where reading
// stopped, and the tables being loaded into stay as they were.
TEST(Codec, DamagedPlayerFileIsRefusedWithItsOffset) {
  auto good = std::make_unique<PlayerTables>();
  good->Roster[1].Name = "ABCD";
  const std::string bytes = EncodePlayerTables(*good);
  const std::size_t roster1 = kBlankCharacter;
  // This is the start of the last item record: the game variables and one blank item back from the
  // end. Its name length field is at +4.
  const std::size_t lastItem = bytes.size() - 51 * 4 - kBlankItem;
  // An empty file or a cut Id fails at 0. Cutting the second character at +12 fails at +8, where
  // its 4-byte name length promises more than remains. Extra bytes fail at the old end of the
  // file.
  const DamageCase cases[] = {
      {"empty file", [](std::string& b) { b.clear(); }, 0},
      {"cut inside Id", [](std::string& b) { b.resize(3); }, 0},
      {"cut inside the second record's name", [&](std::string& b) { b.resize(roster1 + 12); }, roster1 + 8},
      {"name length past the end", [&](std::string& b) { b[lastItem + 4] = '\xFF'; b[lastItem + 5] = '\xFF'; },
       lastItem + 4},
      {"cut inside GameVars", [](std::string& b) { b.resize(b.size() - 2); }, bytes.size() - 4},
      {"trailing bytes", [](std::string& b) { b += "xyz"; }, bytes.size()},
  };
  for (const auto& c : cases) {
    std::string damaged = bytes;
    c.damage(damaged);
    auto target = std::make_unique<PlayerTables>();
    // A marker name shows whether a failed decode touched the target. It must still be there
    // afterwards.
    target->Roster[5].Name = "まえ";
    try {
      DecodePlayerTables(damaged, *target);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const DataFileError& e) {
      EXPECT_EQ(e.File(), "QEL1.DAT") << c.what;
      EXPECT_EQ(e.Offset(), c.offset) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(std::to_string(c.offset)), std::string::npos) << e.what();
    }
    EXPECT_EQ(target->Roster[5].Name, "まえ") << c.what;
  }
}

TEST(Codec, DamagedMasterFileIsRefused) {
  auto good = std::make_unique<MasterTables>();
  std::string bytes = EncodeMasterTables(*good);
  // After one byte is dropped, decoding must fail at the start of the last 2-byte cell, the size
  // of the shortened file minus 1.
  bytes.pop_back();
  auto target = std::make_unique<MasterTables>();
  try {
    DecodeMasterTables(bytes, *target);
    ADD_FAILURE() << "accepted";
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.File(), "QEL2.DAT");
    EXPECT_EQ(e.Offset(), bytes.size() - 1);
  }
}

}  // namespace
}  // namespace quorvath
