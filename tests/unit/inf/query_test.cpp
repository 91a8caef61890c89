// Queries on INF images written out by hand, byte for byte, so that these
// cases hold whatever the loader does.
#include <gtest/gtest.h>

#include <string>

#include "inf/inf.h"

namespace {

// An image: lines joined by zero bytes; "" stands for an empty line. The end
// (0, 0, 0x1A) is added.
std::string Image(std::initializer_list<const char*> lines) {
  std::string image;
  for (const char* line : lines) image.append(line).push_back('\0');
  image.push_back('\0');
  image.push_back('\x1A');
  return image;
}

class InfQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = Image({"",
                    "[dialog]",
                    "caption=\"My Setup\"",
                    "line0=WelcometoSetup",
                    "line01=other",
                    "lineonly",
                    "",
                    "[Data]",
                    "defdir=C:\\APP",
                    "empty=",
                    "list=a,\"b c\",d",
                    "quotedsep=\"x,y\"",
                    "inner=ab\"cd\"ef",
                    "",
                    "[\"my section\"]trailing",
                    "k=v",
                    "",
                    "[emptysection]",
                    "",
                    "[next]",
                    "only=1",
                    "",
                    "[a.b]",
                    "c=dotted",
                    "",
                    "[atend]"});
    saved_ = CurrentImage;
    CurrentImage = image_.data();
  }
  void TearDown() override { CurrentImage = saved_; }

  std::string image_;
  char* saved_ = nullptr;
};

TEST_F(InfQuery, FindSectionMatchesHeadersAsWritten) {
  struct Case {
    const char* name;
    const char* firstLine;  // nullptr: reported missing
  } cases[] = {
      {"dialog", "caption=\"My Setup\""},
      {"DIALOG", "caption=\"My Setup\""},
      {"data", "defdir=C:\\APP"},  // header written [Data]
      {"my section", "k=v"},       // quoted name, blank kept; text after ']' ignored
      {"\"my section\"", nullptr},
      {"my", nullptr},
      {"dial", nullptr},           // a prefix of a name is not the name
      {"emptysection", nullptr},   // header followed by another header
      {"atend", nullptr},          // header followed by the end of the image
      {"a.b", "c=dotted"},
      {"missing", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    LPCSTR line = InfFindSection(nullptr, c.name);
    if (c.firstLine == nullptr) {
      EXPECT_EQ(line, nullptr) << c.name;
    } else {
      ASSERT_NE(line, nullptr) << c.name;
      EXPECT_STREQ(line, c.firstLine) << c.name;
    }
  }
}

TEST_F(InfQuery, FirstOfTwoSectionsOfOneNameDecidesEvenWhenEmpty) {
  std::string image = Image({"[s]", "", "[s]", "k=v"});
  EXPECT_EQ(InfFindSection(image.data(), "s"), nullptr);
}

TEST_F(InfQuery, NoImageFindsNothing) {
  CurrentImage = nullptr;
  char buffer[20] = "untouched";
  EXPECT_EQ(InfFindSection(nullptr, "dialog"), nullptr);
  EXPECT_FALSE(InfGetValue("dialog.caption", buffer, 19));
  EXPECT_STREQ(buffer, "");
}

TEST_F(InfQuery, NextLineAndCountStopAtTheSectionEnd) {
  LPCSTR line = InfFindSection(nullptr, "dialog");
  EXPECT_EQ(InfCountLines(line), 4);
  line = InfNextLine(InfNextLine(InfNextLine(line)));
  EXPECT_STREQ(line, "lineonly");
  EXPECT_EQ(InfNextLine(line), nullptr);
  EXPECT_EQ(InfCountLines(line), 1);
  EXPECT_EQ(InfNextLine(nullptr), nullptr);
  EXPECT_EQ(InfCountLines(nullptr), 0);
  EXPECT_EQ(InfCountLines(InfFindSection(nullptr, "a.b")), 1);  // the last section of the image
}

TEST_F(InfQuery, GetKeyReadsValues) {
  struct Case {
    const char* section;
    const char* key;
    int limit;
    BOOL found;
    const char* value;
  } cases[] = {
      {"dialog", "caption", 149, TRUE, "My Setup"},         // quotes removed, blank kept
      {"dialog", "line0", 149, TRUE, "WelcometoSetup"},     // not line01
      {"dialog", "line01", 149, TRUE, "other"},
      {"dialog", "lineonly", 149, FALSE, ""},               // a line without "="
      {"dialog", "line", 149, FALSE, ""},                   // a prefix of keys is no key
      {"DIALOG", "CAPTION", 149, TRUE, "My Setup"},
      {"data", "empty", 149, TRUE, ""},
      {"data", "list", 149, TRUE, "a,\"b c\",d"},           // a list comes unchanged
      {"data", "quotedsep", 149, TRUE, "x,y"},              // a quoted "," is no list
      {"data", "inner", 149, TRUE, "ab\"cd\"ef"},           // inner quotes stay
      {"data", "defdir", 4, TRUE, "C:\\A"},                 // cut to the limit
      {"dialog", "caption", 4, TRUE, "My S"},
      {"dialog", "caption", 8, TRUE, "My Setup"},           // cut, then the quote trimmed
      {"data", "list", 3, TRUE, "a,\""},                    // a list is cut as it stands
      {"data", "defdir", 0, TRUE, ""},
      {"missing", "k", 149, FALSE, ""},
      {"data", "missing", 149, FALSE, ""},
      {"emptysection", "k", 149, FALSE, ""},
  };
  for (const auto& c : cases) {
    char buffer[150];
    lstrcpyn(buffer, "garbage");
    EXPECT_EQ(InfGetKey(nullptr, c.section, c.key, static_cast<LPSTR>(buffer), c.limit), c.found)
        << c.section << "." << c.key;
    EXPECT_STREQ(buffer, c.value) << c.section << "." << c.key << " limit " << c.limit;
  }
}

TEST_F(InfQuery, GetKeyOnArrayHoldsTheLimitToTheArray) {
  char small[4];
  EXPECT_TRUE(InfGetKey(nullptr, "data", "defdir", small, 149));
  EXPECT_STREQ(small, "C:\\");
}

TEST_F(InfQuery, GetValueSplitsTheAddressAtItsLastFullStop) {
  struct Case {
    const char* address;
    BOOL found;
    const char* value;
  } cases[] = {
      {"dialog.caption", TRUE, "My Setup"},
      {"a.b.c", TRUE, "dotted"},
      {"data.defdir", TRUE, "C:\\APP"},
      {"nodot", FALSE, ""},
      {"dialog.", FALSE, ""},
      {".caption", FALSE, ""},
      {"dialog.missing", FALSE, ""},
  };
  for (const auto& c : cases) {
    char buffer[150] = "garbage";
    EXPECT_EQ(InfGetValue(c.address, buffer, 149), c.found) << c.address;
    EXPECT_STREQ(buffer, c.value) << c.address;
  }
}

TEST_F(InfQuery, GetValueIntoItsOwnAddressText) {
  char text[150] = "data.defdir";
  EXPECT_TRUE(InfGetValue(text, text, 149));
  EXPECT_STREQ(text, "C:\\APP");
}

TEST_F(InfQuery, GetValueRefusesNamesLongerThanItsTexts) {
  std::string address(200, 'x');
  address += ".k";
  char buffer[150] = "garbage";
  EXPECT_FALSE(InfGetValue(address.c_str(), buffer, 149));
  EXPECT_STREQ(buffer, "");
}

TEST(InfGetField, TakesFieldsByIndex) {
  struct Case {
    const char* text;
    int index;
    int limit;
    BOOL found;
    const char* field;
  } cases[] = {
      {"a=b,c", 0, 149, TRUE, "a"},
      {"a=b,c", 1, 149, TRUE, "b"},
      {"a=b,c", 2, 149, TRUE, "c"},
      {"a=b,c", 3, 149, FALSE, "untouched"},
      {"x,y", 0, 149, FALSE, "untouched"},
      {"x,y", 1, 149, TRUE, "x"},
      {"x,y", 2, 149, TRUE, "y"},
      {"x,y", 3, 149, FALSE, "untouched"},
      {"k=a,,c", 2, 149, TRUE, ""},               // two separators: an empty field
      {"k=a,", 2, 149, TRUE, ""},
      {"k=", 1, 149, TRUE, ""},
      {"1:F.DLL,\"Copying, please\",Save", 2, 149, TRUE, "Copying, please"},
      {"1:F.DLL,\"Copying, please\",Save", 3, 149, TRUE, "Save"},
      {"k=\"a=b\",c", 1, 149, TRUE, "a=b"},
      {"k=\"a=b\",c", 2, 149, TRUE, "c"},
      {"\"a=b\",c", 1, 149, TRUE, "b,c"},        // the first "=" is found inside the quotes
      {"\"a=b\",c", 0, 149, TRUE, "a=b"},
      {"k=  \tpadded  ", 1, 149, TRUE, "padded"},
      {"k=ab\"cd\"ef", 1, 149, TRUE, "abcdef"},    // quotes removed wherever they stand
      {"k=abcdef", 1, 3, TRUE, "abc"},
      {"k=\"ab\"cdef", 1, 3, TRUE, "abc"},         // quotes are not counted
      {"k=abc", 1, 0, TRUE, ""},
      {"", 1, 149, TRUE, ""},
      {"", 0, 149, FALSE, "untouched"},
      {"a=b", -1, 149, FALSE, "untouched"},
  };
  for (const auto& c : cases) {
    char buffer[150] = "untouched";
    EXPECT_EQ(InfGetField(c.text, c.index, buffer, c.limit), c.found) << c.text << " #" << c.index;
    EXPECT_STREQ(buffer, c.field) << c.text << " #" << c.index;
  }
  char buffer[10] = "untouched";
  EXPECT_FALSE(InfGetField(nullptr, 1, buffer, 9));
  EXPECT_FALSE(InfGetField("a=b", 1, nullptr, 9));
}

TEST(InfNameMatch, StopsAtTheEndOfALine) {
  // The blank of a name matches no zero byte: "ab " must not match the line
  // "[ab" by reading on into the next line.
  std::string image = Image({"[\"ab", "q]", "k=v"});
  EXPECT_EQ(InfFindSection(image.data(), "ab "), nullptr);
  std::string keyed = Image({"[s]", "ab", "=x"});
  char buffer[10];
  EXPECT_FALSE(InfGetKey(keyed.data(), "s", "ab ", buffer, 9));
}

}  // namespace
