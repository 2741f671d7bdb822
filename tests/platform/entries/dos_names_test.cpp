#include "platform/entries/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// All host names of one directory, with the DOS name each must get.
TEST(DosNames, OneDirectory) {
  const std::map<std::string, std::string> expected = {
      {"README.TXT", "README.TXT"},
      {"readme.txt", "README~1.TXT"},  // case twin: the first in byte order keeps the name
      {"Makefile", "MAKEFILE"},
      {"main.c", "MAIN.C"},
      {"x{1}.~$$", "X{1}.~$$"},
      {"LongFileName.cpp", "LONGFI~2.CPP"},  // LONGFI~1.CPP is taken by a valid host name
      {"LONGFI~1.CPP", "LONGFI~1.CPP"},
      {"longfilename1.cpp", "LONGFI~3.CPP"},
      {"longfilename2.cpp", "LONGFI~4.CPP"},
      {".gitignore", "GITIGN~1"},
      {".hidden.txt", "HIDDEN~1.TXT"},
      {"my file.c", "MYFILE~1.C"},
      {"a+b.c", "A_B~1.C"},
      {"caf\xC3\xA9.txt", "CAF__~1.TXT"},
      {"\x01"
       "ctl",
       "_CTL~1"},
      {"   ", "~1"},
      {"x.tar.gz", "XTAR~1.GZ"},
      {"picture.jpeg", "PICTUR~1.JPE"},
      {"A.TEXT", "A~1.TEX"},
      {"foo.", "FOO~1"},
      {"notes. ", "NOTES~1"},
      {"TOOLONGNAME", "TOOLON~1"},
      {"LPT1", "LPT1~1"},  // device names are never shown
      {"lpt1.log", "LPT1~1.LOG"},
      {"prn.txt", "PRN~1.TXT"},
      {"Prn", "PRN~1"},
  };
  std::vector<std::string> host_names;
  for (const auto& [host, dos] : expected) host_names.push_back(host);  // std::map: byte order
  const std::vector<std::string> dos_names = platform::assign_dos_names(host_names);
  ASSERT_EQ(dos_names.size(), host_names.size());
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    EXPECT_EQ(dos_names[i], expected.at(host_names[i])) << host_names[i];
  }
}

TEST(DosNames, NumbersFromTenShortenTheBase) {
  std::vector<std::string> host_names;
  for (int i = 0; i < 12; ++i)
    host_names.push_back("abcdefghij" + std::to_string(100 + i) + ".txt");
  const std::vector<std::string> dos_names = platform::assign_dos_names(host_names);
  EXPECT_EQ(dos_names[0], "ABCDEF~1.TXT");
  EXPECT_EQ(dos_names[8], "ABCDEF~9.TXT");
  EXPECT_EQ(dos_names[9], "ABCDE~10.TXT");
  EXPECT_EQ(dos_names[11], "ABCDE~12.TXT");
}

TEST(DosNames, EveryNameIsAShortPrintableNameAndUnique) {
  std::vector<std::string> host_names;
  for (int i = 0; i < 3000; ++i)
    host_names.push_back("Report " + std::to_string(i) + ".final.document");
  for (int i = 0; i < 50; ++i) host_names.push_back("r" + std::to_string(i));
  std::sort(host_names.begin(), host_names.end());
  std::vector<std::string> dos_names = platform::assign_dos_names(host_names);
  for (const std::string& name : dos_names) {
    EXPECT_TRUE(platform::is_valid_short_name(name)) << name;
    EXPECT_FALSE(platform::is_device_name(name)) << name;
  }
  std::sort(dos_names.begin(), dos_names.end());
  EXPECT_EQ(std::adjacent_find(dos_names.begin(), dos_names.end()), dos_names.end());
}

TEST(DosNames, ValidShortNames) {
  for (const char* name : {"A", "ABCDEFGH.XYZ", "A.B", "!#$%&'()", "-@^_`{}~.TXT", "123"}) {
    EXPECT_TRUE(platform::is_valid_short_name(name)) << name;
  }
  for (const char* name :
       {"", ".TXT", "ABCDEFGHI", "A.", "A.BCDE", "A.B.C", "a", "A B", "A+B", "A\x80"}) {
    EXPECT_FALSE(platform::is_valid_short_name(name)) << name;
  }
}

// Reads of one changing directory, in order: each host name present, with the DOS name it must
// get. Names stay with their files; an alias is never given to another file, not even to a file
// whose own name it is; a file's own valid name passes on once that file is gone.
TEST(DosNameBook, NamesLastAcrossReads) {
  using Read = std::map<std::string, std::string>;
  const Read reads[] = {
      {{"LongFileName.cpp", "LONGFI~1.CPP"}, {"readme.txt", "README.TXT"}},
      {{"LongFileName.cpp", "LONGFI~1.CPP"},
       {"README.TXT", "README~1.TXT"},
       {"longfi~1.cpp", "LONGFI~2.CPP"},
       {"readme.txt", "README.TXT"}},
      {{"LONGFI~1.CPP", "LONGFI~3.CPP"},
       {"README.TXT", "README~1.TXT"},
       {"longfi~1.cpp", "LONGFI~2.CPP"}},
      {{"LongFileName.cpp", "LONGFI~1.CPP"}, {"Readme.Txt", "README.TXT"}},
      {{"LongFileName.cpp", "LONGFI~1.CPP"},
       {"Readme.Txt", "README.TXT"},
       {"readme.txt", "README~2.TXT"}},
  };
  platform::DosNameBook book;
  for (std::size_t r = 0; r < std::size(reads); ++r) {
    std::vector<std::string> host_names;
    for (const auto& [host, dos] : reads[r]) host_names.push_back(host);
    const std::vector<std::string> dos_names = book.name(host_names);
    ASSERT_EQ(dos_names.size(), host_names.size());
    for (std::size_t i = 0; i < host_names.size(); ++i) {
      EXPECT_EQ(dos_names[i], reads[r].at(host_names[i])) << "read " << r << ": " << host_names[i];
      EXPECT_EQ(*book.host_name_of(dos_names[i]), host_names[i]) << "read " << r;
    }
  }
}

}  // namespace
