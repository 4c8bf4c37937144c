#include "shared/settings.h"

#include <gtest/gtest.h>

#include "regfixture.h"
#include "shared/registry.h"
#include "support/scratch.h"

namespace {

using namespace std::string_literals;

class Settings : public ts::RegistryTest {};

std::string RawValue(HKEY root, const std::string& path, const std::string& name, DWORD* type = nullptr) {
  HKEY k;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
  char buf[4096];
  DWORD size = sizeof buf, t = 0;
  LONG r = RegQueryValueExA(k, name.c_str(), nullptr, &t, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(k);
  if (type) *type = t;
  return r == ERROR_SUCCESS ? std::string(buf, size) : "<no value>";
}

TEST_F(Settings, WritesTextWithItsNulCreatingTheWholePath) {
  EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, Path("a\\b\\c"), "v", "text"));
  DWORD type = 0;
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, Path("a\\b\\c"), "v", &type), "text\0"s);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, Path("a"), "empty", ""));
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, Path("a"), "empty"), "\0"s);
}

TEST_F(Settings, ReadsWhatWasWritten) {
  std::string text = "stale";
  WriteRegString(HKEY_CURRENT_USER, Path(), "empty", "");
  EXPECT_TRUE(ReadRegString(HKEY_CURRENT_USER, Path(), "empty", text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(ReadRegString(HKEY_CURRENT_USER, Path(), "missing", text = "stale"));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(ReadRegString(HKEY_CURRENT_USER, Path("nokey"), "v", text = "stale"));
  EXPECT_EQ(text, "");
}

TEST_F(Settings, ReadsValuesOfAnyLengthAndKind) {
  Set("", "k1024", REG_SZ, std::string(1023, 'a') + '\0');
  Set("", "long", REG_SZ, std::string(5000, 'b') + '\0');
  Set("", "nonul", REG_BINARY, "abc");
  Set("", "expand", REG_EXPAND_SZ, "%TEMP%\0"s);
  Set("", "dword", REG_DWORD, "\x2a\0\0\0"s);
  std::string t;
  EXPECT_TRUE(ReadRegString(HKEY_CURRENT_USER, Path(), "k1024", t));
  EXPECT_EQ(t.size(), 1023u);
  EXPECT_TRUE(ReadRegString(HKEY_CURRENT_USER, Path(), "long", t));
  EXPECT_EQ(t, std::string(5000, 'b'));
  t = "caller's";
  EXPECT_TRUE(ReadRegString(HKEY_CURRENT_USER, Path(), "expand", t));  // as stored, its variable unexpanded
  EXPECT_EQ(t, "%TEMP%");
  t = "caller's";
  EXPECT_TRUE(ReadRegString(HKEY_CURRENT_USER, Path(), "nonul", t));  // no text: the caller's stays
  EXPECT_EQ(t, "caller's");
  EXPECT_TRUE(ReadRegString(HKEY_CURRENT_USER, Path(), "dword", t));
  EXPECT_EQ(t, "42");
}

// A value that holds a text the program reading it expands stays one when it is written again;
// every other is written as text.
TEST_F(Settings, WritingKeepsAnExpandableTextExpandable) {
  Set("", "expand", REG_EXPAND_SZ, "%TEMP%\\a\0"s);
  Set("", "text", REG_SZ, "a\0"s);
  Set("", "binary", REG_BINARY, "\x01\x02"s);
  struct Case {
    const char* name;
    DWORD kind;
  } cases[] = {{"expand", REG_EXPAND_SZ}, {"text", REG_SZ}, {"binary", REG_SZ}, {"missing", REG_SZ}};
  for (const Case& c : cases) {
    EXPECT_TRUE(WriteRegStringKeepingKind(HKEY_CURRENT_USER, Path(), c.name, "%WINDIR%\\b")) << c.name;
    DWORD type = 0;
    EXPECT_EQ(RawValue(HKEY_CURRENT_USER, Path(), c.name, &type), "%WINDIR%\\b\0"s) << c.name;
    EXPECT_EQ(type, c.kind) << c.name;
  }
  EXPECT_TRUE(WriteRegStringKeepingKind(HKEY_CURRENT_USER, Path("new\\key"), "v", "x"));
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, Path("new\\key"), "v"), "x\0"s);
}

// DeleteRegKey deletes a key with its sub-keys, as fDeleteKey does (storage_test.cpp), and
// CheckRegKey says what it would come to without changing anything.
TEST_F(Settings, DeleteRegKeyDeletesAKeyWithItsSubKeys) {
  MakeKey("x\\leaf");
  MakeKey("x\\branch\\twig\\deeper");
  MakeKey("x\\locked\\inside");
  EXPECT_EQ(DeleteRegKey(HKEY_CURRENT_USER, Path("x\\leaf")), 0);
  EXPECT_FALSE(KeyExists("x\\leaf"));
  EXPECT_EQ(CheckRegKey(HKEY_CURRENT_USER, Path("x\\branch")), 0);
  EXPECT_TRUE(KeyExists("x\\branch\\twig\\deeper"));
  EXPECT_EQ(DeleteRegKey(HKEY_CURRENT_USER, Path("x\\branch")), 0);
  EXPECT_FALSE(KeyExists("x\\branch"));
  {
    ts::KeyAccess locked(HKEY_CURRENT_USER, Path("x\\locked\\inside"), "D:P");
    EXPECT_EQ(CheckRegKey(HKEY_CURRENT_USER, Path("x\\locked")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DeleteRegKey(HKEY_CURRENT_USER, Path("x\\locked")), ERROR_ACCESS_DENIED);
  }
  EXPECT_TRUE(KeyExists("x\\locked\\inside"));
  for (auto op : {DeleteRegKey, CheckRegKey}) {
    EXPECT_EQ(op(HKEY_CURRENT_USER, Path("x\\leaf")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(op(HKEY_CURRENT_USER, ""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(op(HKEY_CURRENT_USER, "  "), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(op(HKEY_CURRENT_USER, Path("x") + "\\"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(op(HKEY_CURRENT_USER, "Software"), ERROR_ACCESS_DENIED);
  }
  EXPECT_TRUE(KeyExists("x"));
}

TEST_F(Settings, EveryReaderAndWriterMeetsUnderOneRoot) {
  EXPECT_EQ(settings::KeyPath(), "software\\Morvane\\velk eraser");
  EXPECT_EQ(settings::KeyPath(settings::kOptionWin), "software\\Morvane\\velk eraser\\option\\win");
  EXPECT_EQ(settings::Read(settings::kLanguage), "");  // a fresh system writes no defaults
  EXPECT_TRUE(settings::Write(settings::kOptionWin, "11", "1"));
  std::string t;
  EXPECT_TRUE(ReadRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvane\\velk eraser\\Option\\Win", "11", t));
  EXPECT_EQ(t, "1");
  EXPECT_TRUE(settings::IsOn(settings::kOptionWin, "11"));
  settings::Write(settings::kOptionWin, "12", " 1.0 ");
  EXPECT_TRUE(settings::IsOn(settings::kOptionWin, "12"));
  settings::Write(settings::kOptionWin, "13", "1 0");
  EXPECT_FALSE(settings::IsOn(settings::kOptionWin, "13"));
  EXPECT_FALSE(settings::IsOn(settings::kOptionWin, "14"));
}

// The values of one setting are written as one: when one of them cannot be written, those written
// before it are made again what they were, kind and bytes (a text letter for letter, whatever the
// code page spells), and a missing one missing, and the keys the writes made are removed again; a
// put back that cannot be done is told.
TEST_F(Settings, ABatchPutsBackWhatItWroteAsItWas) {
  const std::wstring lettered = L"http://\u043f\u043e\u0447\u0442\u0430.example/\u0416 \u2192";
  Set("a", "expand", REG_EXPAND_SZ, "%TEMP%\0"s);
  Set("a", "binary", REG_BINARY, "\x01\x02"s);
  Set("a", "gone", REG_SZ, "old\0"s);
  ASSERT_TRUE(reg::PutHeld(HKEY_CURRENT_USER, Path("a"), "lettered", reg::TextValue(lettered)));
  std::wstring read;
  ASSERT_TRUE(ReadRegStringWide(HKEY_CURRENT_USER, Path("a"), "lettered", read));
  ASSERT_EQ(read, lettered);
  MakeKey("locked");
  ts::SetKeyAccess(HKEY_CURRENT_USER, Path("locked"), "D:P(A;;KR;;;WD)");
  reg::Batch batch;
  EXPECT_TRUE(batch.Write(HKEY_CURRENT_USER, Path("a"), "expand", "new"));
  EXPECT_TRUE(batch.Write(HKEY_CURRENT_USER, Path("a"), "binary", "new", REG_EXPAND_SZ));
  EXPECT_TRUE(batch.Write(HKEY_CURRENT_USER, Path("a"), "missing", "new"));
  EXPECT_TRUE(batch.Write(HKEY_CURRENT_USER, Path("b"), "missing", "new"));  // and its key
  EXPECT_TRUE(batch.Write(HKEY_CURRENT_USER, Path("c\\d"), "missing", L"new \u2192"));  // and both its keys
  EXPECT_TRUE(batch.Write(HKEY_CURRENT_USER, Path("a"), "lettered", "new"));
  EXPECT_TRUE(ReadRegStringWide(HKEY_CURRENT_USER, Path("c\\d"), "missing", read));
  EXPECT_EQ(read, L"new \u2192");
  EXPECT_TRUE(batch.Delete(HKEY_CURRENT_USER, Path("a"), "gone"));
  EXPECT_TRUE(batch.Delete(HKEY_CURRENT_USER, Path("a"), "never there"));
  DWORD type = 0;
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, Path("a"), "binary", &type), "new\0"s);
  EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
  EXPECT_TRUE(batch.Delete(HKEY_CURRENT_USER, Path("locked"), "never there")) << "missing, whatever the key's access";
  EXPECT_FALSE(batch.Write(HKEY_CURRENT_USER, Path("locked"), "v", "new"));
  EXPECT_TRUE(batch.PutBack());
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, Path("a"), "expand", &type), "%TEMP%\0"s);
  EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, Path("a"), "binary", &type), "\x01\x02"s);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, Path("a"), "gone"), "old\0"s);
  EXPECT_FALSE(ValueExists("a", "missing"));
  EXPECT_FALSE(ValueExists("a", "never there"));
  EXPECT_FALSE(ValueExists("b", "missing"));
  EXPECT_FALSE(ValueExists("locked", "v"));
  EXPECT_TRUE(ReadRegStringWide(HKEY_CURRENT_USER, Path("a"), "lettered", read));
  EXPECT_EQ(read, lettered);
  EXPECT_EQ(TextKindOf(HKEY_CURRENT_USER, Path("a"), "lettered"), static_cast<DWORD>(REG_SZ));
  EXPECT_FALSE(KeyExists("b"));
  EXPECT_FALSE(KeyExists("c"));
  EXPECT_TRUE(KeyExists("a")) << "a key that was there stays";

  // A key that can no longer be written keeps what was written: the put back says so.
  reg::Batch stuck;
  ts::SetKeyAccess(HKEY_CURRENT_USER, Path("locked"), "D:P(A;;KA;;;WD)");
  EXPECT_TRUE(stuck.Write(HKEY_CURRENT_USER, Path("locked"), "v", "new"));
  ts::SetKeyAccess(HKEY_CURRENT_USER, Path("locked"), "D:P(A;;KR;;;WD)");
  EXPECT_FALSE(stuck.PutBack());
  EXPECT_EQ(RawValue(HKEY_CURRENT_USER, Path("locked"), "v"), "new\0"s);
  ts::SetKeyAccess(HKEY_CURRENT_USER, Path("locked"), "D:P(A;;KA;;;WD)");
}

}  // namespace
