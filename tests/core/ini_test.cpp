/*
 * Checks IniFile and SettingsStore. Parse is lenient about line endings, spaces, quotes, letter
 * case and stray lines, and it reads CP932 text. Set and Text must round-trip any key or value,
 * and Set edits the text in place. Load and Save go to disk as UTF-8. SettingsStore finds its path
 * from XDG_CONFIG_HOME and falls back to a caller's default for numbers.
 */
#include "core/ini.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <utility>

#include "core/file_io.h"
#include "temp_dir.h"

namespace quorvath {
namespace {

using testing::TempDir;

TEST(Ini, ReadsTheForgivingWay) {
  // This text mixes CRLF and LF endings and includes a ';' comment, spaces around key and value, a
  // quoted value, an empty value, and a line with no '='. The '=' -less line is skipped.
  const IniFile ini = IniFile::Parse(
      "; music of each scene\r\n"
      "[ＢＧＭ]\r\n"
      "  1 =  title.mid  \r\n"
      "2=\"castle town.mid\"\r\n"
      "Empty=\r\n"
      "[Version]\n"
      "major = 1\n"
      "junk line without equals\n");
  EXPECT_EQ(ini.Get("ＢＧＭ", "1"), "title.mid");
  EXPECT_EQ(ini.Get("ＢＧＭ", "2"), "castle town.mid");
  EXPECT_EQ(ini.Get("ＢＧＭ", "Empty"), "");
  // Section and key names match regardless of letter case. A missing key or section reads as an
  // empty string.
  EXPECT_EQ(ini.Get("version", "MAJOR"), "1");
  EXPECT_EQ(ini.Get("ＢＧＭ", "3"), "");
  EXPECT_EQ(ini.Get("画像", "1"), "");
  // Keys lists the keys in the order the file gives them.
  EXPECT_EQ(ini.Keys("ＢＧＭ"), (std::vector<std::string>{"1", "2", "Empty"}));
}

TEST(Ini, ReadsACp932File) {
  // "[画像]" and "12=竜.bmp" as a Windows editor of old would have saved them.
  const IniFile ini = IniFile::Parse("[\x89\xE6\x91\x9C]\r\n12=\x97\xB3.bmp\r\n");
  // Looking up the section and key in UTF-8 succeeds, so Parse converted the CP932 bytes.
  EXPECT_EQ(ini.Get("画像", "12"), "竜.bmp");
}

// Monster names are keys of the picture section: whatever a name holds, a
// set key reads back as itself and never as a comment, a section or a
// different key.
TEST(Ini, AwkwardKeysAndValuesReadBackAsWritten) {
  // The keys contain '=', brackets, a leading ';' or '#', surrounding spaces and quotes. The
  // values carry padding, quotes, or nothing at all.
  const std::pair<std::string, std::string> cases[] = {
      {"A=B", "a.png"},        {"[ボス]", "boss.png"},  {";影", "shadow.png"},
      {"#1", "one.png"},       {" 空白 ", "space.png"}, {"\"引用\"", "quote.png"},
      {"x\"=y", "tricky.png"}, {"plain", "  padded  "}, {"quoted", "\"q\""},
      {"empty", ""},
  };
  IniFile ini = IniFile::Parse("[画像]\nplain=old.png\n[ＢＧＭ]\n城下=town.mid\n");
  for (const auto& [key, value] : cases) ini.Set("画像", key, value);
  // Both the edited object and a fresh parse of its Text are checked, so Set must quote whatever
  // parsing would otherwise trim, split or mistake for a comment.
  for (const IniFile& read : {ini, IniFile::Parse(ini.Text())}) {
    for (const auto& [key, value] : cases) EXPECT_EQ(read.Get("画像", key), value) << key;
    // "A" must not exist, which proves the key "A=B" was not split at its own '='.
    EXPECT_EQ(read.Get("画像", "A"), "");
    EXPECT_EQ(read.Sections(), (std::vector<std::string>{"画像", "ＢＧＭ"}));
    EXPECT_EQ(read.Get("ＢＧＭ", "城下"), "town.mid");
  }
  // Setting again replaces the quoted line rather than adding a second one.
  ini.Set("画像", "A=B", "b.png");
  // The count stays at ten: "plain" was already present and replaced, and setting "A=B" again
  // found its quoted line instead of adding one.
  EXPECT_EQ(ini.Keys("画像").size(), std::size(cases));
  EXPECT_EQ(ini.Get("画像", "A=B"), "b.png");
}

TEST(Ini, SetReplacesInPlaceAndKeepsEverythingElse) {
  IniFile ini = IniFile::Parse("; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
  ini.Set("a", "X", "10");
  ini.Set("A", "z", "3");
  ini.Set("C", "w", "画像.bmp");
  // The existing key matches case-insensitively, keeps the stored section name [A] and takes the
  // new spelling X. The new key z goes after the last key of [A], before the blank line. The new
  // section [C] is appended after a blank separator. The leading comment survives.
  EXPECT_EQ(ini.Text(), "; keep me\n[A]\nX=10\nz=3\n\n[B]\ny=2\n\n[C]\nw=画像.bmp\n");
}

TEST(Ini, MissingFileReadsEmptyAndSaveWritesUtf8) {
  TempDir dir;
  EXPECT_EQ(IniFile::Load(dir / "none.ini").Get("A", "b"), "");
  IniFile ini;
  ini.Set("ＢＧＭ", "1", "タイトル.mid");
  ini.Save(dir / "QEL.ini");
  // Save writes LF endings and leaves plain values unquoted.
  EXPECT_EQ(ReadWholeFile(dir / "QEL.ini"), "[ＢＧＭ]\n1=タイトル.mid\n");
  EXPECT_EQ(IniFile::Load(dir / "QEL.ini").Get("ＢＧＭ", "1"), "タイトル.mid");
}

// An absolute XDG_CONFIG_HOME is used as it stands. A relative one is ignored in favour of a
// .config folder.
TEST(SettingsStore, LivesUnderTheUsersConfigFolder) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // The old value is copied before setenv can change it, and restored at the end so later tests
  // see the real environment.
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(SettingsStore::DefaultPath(), "/tmp/xdg-test/quorvath/settings.ini");
  setenv("XDG_CONFIG_HOME", "relative/not/allowed", 1);
  EXPECT_NE(SettingsStore::DefaultPath().string().find(".config/quorvath/settings.ini"), std::string::npos);
  if (old) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(SettingsStore, NumbersAndTheirFallbacks) {
  TempDir dir;
  // The nested folders do not exist yet, so Save must create them for the second store to read the
  // value back.
  SettingsStore store(dir / "deep" / "quorvath" / "settings.ini");
  EXPECT_EQ(store.GetNumber("dodezi", "Left", 100), 100);
  store.SetNumber("dodezi", "Left", 1500);
  store.Set("dodezi", "Top", "abc");
  store.Set("dodezi", "Width", "12.5");
  store.Save();
  SettingsStore again(dir / "deep" / "quorvath" / "settings.ini");
  EXPECT_EQ(again.GetNumber("dodezi", "Left", 100), 1500);
  // Text that is not a whole number ("abc", "12.5") reads as the fallback, the same as a missing
  // key.
  EXPECT_EQ(again.GetNumber("dodezi", "Top", 100), 100);
  EXPECT_EQ(again.GetNumber("dodezi", "Width", 5000), 5000);
  EXPECT_EQ(again.GetNumber("Version", "Major", 0), 0);
}

}  // namespace
}  // namespace quorvath
