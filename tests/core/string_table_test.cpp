#include "core/string_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace quorvath {
namespace {

TEST(StringTable, ParsesIdsLineBreaksAndNotes) {
  const StringTable t =
      StringTable::Parse("# note\n1024\tは\\n\r\n\n3025\t\\nＥｎｔｅｒで決定\n7\tC:\\\\x\n");
  EXPECT_EQ(t.Text(1024), "は\n");
  EXPECT_EQ(t.Text(3025), "\nＥｎｔｅｒで決定");
  EXPECT_EQ(t.Text(7), "C:\\x");
  EXPECT_EQ(t.Text(8), "");
  EXPECT_FALSE(t.Has(8));
}

TEST(StringTable, RefusesMalformedSource) {
  for (const char* bad : {"12 no tab\n", "x\ttext\n", "-1\ttext\n", "5\ta\n5\tb\n"}) {
    EXPECT_THROW(StringTable::Parse(bad), std::invalid_argument) << bad;
  }
}

// The built-in table is strings.txt and the story files in one: an id may
// be defined once over all of them, and a fault names its own file and line.
TEST(StringTable, FilesOfOneTableShareTheIdsAndNameTheirLines) {
  const StringTable t = StringTable::Parse("1\ta\n#file story/b.txt\n2\tb\n");
  EXPECT_EQ(t.Text(2), "b");
  try {
    StringTable::Parse("1\ta\n2\tb\n#file story/b.txt\n\n1\tc\n");
    ADD_FAILURE() << "a repeated id is refused";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "story/b.txt line 2: id 1 appears twice");
  }
}

// Every id the game's code asks for is in the table it ships with.
TEST(StringTable, EveryIdTheCodeUsesExists) {
  const std::regex use(R"(StringText\(\s*(\d+)\s*\))");
  std::set<int> missing;
  int uses = 0;
  for (const char* folder : {"src", "app"}) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(QUORVATH_SOURCE_DIR) / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      for (auto it = std::sregex_iterator(s.begin(), s.end(), use); it != std::sregex_iterator(); ++it) {
        ++uses;
        const int id = std::stoi((*it)[1]);
        if (!StringTable::BuiltIn().Has(id)) missing.insert(id);
      }
    }
  }
  std::string list;
  for (const int id : missing) list += std::to_string(id) + " ";
  EXPECT_TRUE(missing.empty()) << "ids used in the code but absent from data/strings.txt: " << list;
  EXPECT_TRUE(StringTable::BuiltIn().Has(1024));
}

}  // namespace
}  // namespace quorvath
