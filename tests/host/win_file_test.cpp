// File handles: opening for reading, reading the first bytes and the rest,
// and the handles and modes that are refused.
#include "brimlo/win_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "db_fixture.h"

namespace {

// The defaults are the combination that is accepted; the refusal test replaces one of them at a
// time.
HANDLE open_for_reading(const std::wstring& path, DWORD access = GENERIC_READ, DWORD creation = OPEN_EXISTING) {
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, creation,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

TEST(WinFile, ReadsTheFirstBytesThenTheRestThenNothing) {
  fixture::TempDir dir;
  // The name is written as UTF-8 bytes and opened below as a wide string, so the open succeeds
  // only if the path is converted to UTF-8.
  dir.write("dr\xC3\xA4wing.dxf", "AC1032 and the rest");  // a name beyond ASCII
  HANDLE file = open_for_reading(dir.file("") + L"dr\u00E4wing.dxf");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // One byte more than is read, zeroed, so that the six characters end in a null for the string
  // comparison.
  char head[7] = {};
  // Starts at a value no read here returns, so the 6 below must have been written by the call.
  DWORD read = 99;
  ASSERT_TRUE(ReadFile(file, head, 6, &read, nullptr));
  EXPECT_EQ(read, 6u);
  EXPECT_STREQ(head, "AC1032");
  char rest[64] = {};
  ASSERT_TRUE(ReadFile(file, rest, sizeof rest, &read, nullptr));
  EXPECT_EQ(std::string(rest, read), " and the rest");
  // At the end of the file a read succeeds with a count of 0; callers must look at the count, not
  // the result, to see the end.
  ASSERT_TRUE(ReadFile(file, rest, sizeof rest, &read, nullptr));
  EXPECT_EQ(read, 0u);
  EXPECT_TRUE(CloseHandle(file));
  // Closed: the handle is refused now.
  EXPECT_FALSE(ReadFile(file, rest, 1, &read, nullptr));
  EXPECT_EQ(read, 0u);
  EXPECT_FALSE(CloseHandle(file));
}

TEST(WinFile, RefusesWhatItCannotOpen) {
  fixture::TempDir dir;
  dir.write("here.dxf", "x");
  std::filesystem::create_directory(dir.file("folder"));
  struct Case {
    const char* what;
    std::wstring path;
    DWORD access, creation;
  };
  // The last two rows name a file that exists, so only the access or the creation mode can be the
  // reason for the refusal.
  const Case cases[] = {
      {"a missing file", dir.file("missing.dxf"), GENERIC_READ, OPEN_EXISTING},
      {"a folder", dir.file("folder"), GENERIC_READ, OPEN_EXISTING},
      {"an empty path", L"", GENERIC_READ, OPEN_EXISTING},
      {"writing", dir.file("here.dxf"), 0x40000000u, OPEN_EXISTING},
      {"creating", dir.file("here.dxf"), GENERIC_READ, 2u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(open_for_reading(c.path, c.access, c.creation), INVALID_HANDLE_VALUE);
  }
  char byte;
  DWORD read = 0;
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &byte, 1, &read, nullptr));
  EXPECT_FALSE(ReadFile(nullptr, &byte, 1, &read, nullptr));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

}  // namespace
