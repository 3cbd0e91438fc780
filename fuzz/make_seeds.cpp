// Writes the seed corpora under fuzz/corpus/: a full QEL1.DAT and QEL2.DAT
// (the benchmark's game, with a few awkward texts mixed in) and a handful of
// settings files. Run it again only when the file layout changes:
//
//   build/fuzz/bin/fuzz_make_seeds fuzz/corpus

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench/full_game.h"
#include "core/codec.h"
#include "core/cp932.h"
#include "core/file_io.h"

namespace {

using namespace quorvath;

// Texts a hand-edited or damaged file may hold, as raw CP932 bytes.
void AddAwkwardTexts(Game& game) {
  const std::string_view texts[] = {
      "",                      // empty
      "Taro",                  // plain ASCII
      "\xC0\xDB\xB3",          // half-width katakana
      "\x87\x40\x87\x54",      // NEC row: circled one, Roman numeral one
      "\xFA\x40\xED\x40",      // IBM row and its NEC-selected twin
      "\x82\xA0\xFF\x82\xA2",  // a byte that is no CP932 at all
      "\x81\x7F\x41",          // a lead byte whose second byte is refused
      "\x83\x41\x82",          // a lead byte cut off at the end
      "C:\\QEL\\5C.bmp",       // backslashes, 0x5C in CP932 too
  };
  int i = 1;
  for (const std::string_view t : texts) {
    game.Roster[i].Name = DataString::FromCp932(t);
    game.Items[i].UnidentifiedName = DataString::FromCp932(t);
    game.Monsters[i].Name = DataString::FromCp932(t);
    game.Spells[i].Name = DataString::FromCp932(t);
    game.ChestTraps[i].Note = DataString::FromCp932(t);
    ++i;
  }
  // One text long enough to fill more than one conversion buffer.
  std::string longText;
  for (int k = 0; k < 200; ++k) longText += "\x83\x5E\x83\x8D\x83\x45";  // タロウ
  game.Monsters[500].UnidentifiedName = DataString::FromCp932(longText);
}

std::string Cp932(std::string_view utf8) { return Utf8ToCp932(utf8).value(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  for (const char* name : {"qel1", "qel2", "ini"}) std::filesystem::create_directories(dir / name);

  auto game = bench::MakeFullGame();
  AddAwkwardTexts(*game);
  WriteFileAtomically(dir / "qel1" / "full_game.dat", EncodePlayerTables(*game));
  WriteFileAtomically(dir / "qel2" / "full_game.dat", EncodeMasterTables(*game));

  // QEL.ini as an old Windows editor saved it: CP932, CRLF.
  WriteFileAtomically(dir / "ini" / "qel_cp932.ini", Cp932("; 音楽と画像\r\n"
                                                           "[ＢＧＭ]\r\n"
                                                           "タイトル=title.mid\r\n"
                                                           "迷宮１ = \"迷宮 1.mid\"\r\n"
                                                           "勝利＆宝箱=win.mid\r\n"
                                                           "\r\n"
                                                           "[画像]\r\n"
                                                           "１２=竜.bmp\r\n"
                                                           "12=C:\\画像\\竜.bmp\r\n"));
  // The same in UTF-8 with a byte order mark, and the odd lines the game
  // keeps untouched.
  WriteFileAtomically(dir / "ini" / "qel_utf8_bom.ini",
                      "\xEF\xBB\xBF[ ｂｇｍ ]\n"
                      "# not a key=value\n"
                      "stray text\n"
                      "=no key\n"
                      "城下=\n"
                      "[ＢＧＭ]x\n"
                      "[broken\n"
                      "[画像]\n"
                      "１=a.bmp\n");
  // settings.ini as the game writes it.
  WriteFileAtomically(dir / "ini" / "settings.ini",
                      "[Version]\n"
                      "Major=1\n"
                      "Minor=2\n"
                      "Revision=2\n"
                      "\n"
                      "[Window]\n"
                      "Left=+120\n"
                      "Top=-4\n");
  return 0;
}
