/*
 * These tests cover the storage functions that read, list and delete values under a root given as
 * a string. The root can be a registry hive abbreviation or the path of an existing INI file. The
 * Storage fixture prepares keys through the helpers it inherits from ts::RegistryTest. Ini writes
 * an INI file into the scratch folder, ReadS reads a text, and the hidden controls of Host receive
 * what the listing functions produce. The statuses checked are 0 for success, 2 for a missing
 * registry key or value, 99 for a root that does not resolve, 6 for an INI root where a key is
 * needed, and ERROR_ACCESS_DENIED for the system's own keys.
 */
#include "shared/storage.h"

#include <gtest/gtest.h>

#include "forms/forms.h"
#include "regfixture.h"
#include "support/scratch.h"

namespace {

using namespace std::string_literals;

// The window that owns the lists and the text box the operations fill.
class Host : public forms::Form {
 public:
  // Both controls are registered with the form under their names and hidden at once, so the tests
  // can fill and read them without ever showing a window.
  Host() : Form("Host"), List12(*this, "List12"), Text2(*this, "Text2") {
    List12.SetVisible(false);
    Text2.SetVisible(false);
  }
  forms::ListBox List12;
  forms::TextBox Text2;
};

class Storage : public ts::RegistryTest {
 protected:
  // Every call writes the same english.ini in the scratch folder, so a second call in one test
  // replaces the first file's content and returns the same path.
  std::string Ini(const std::string& content) {
    std::string p = ts::Scratch() + "\\english.ini";
    ts::WriteFile(p, content);
    return p;
  }
  // The default "<default>" is never a real stored text, so a result equal to it shows that the
  // default was used. An empty string instead means a value was found and is empty. Status is
  // optional and receives fReadValue's return code.
  std::string ReadS(const std::string& root, const std::string& sub, const std::string& name, long* status = nullptr) {
    StoredValue v;
    long s = fReadValue(root, sub, name, "s", "<default>"s, v);
    if (status) *status = s;
    return StoredText(v);
  }
  Host host;
};

// Hive abbreviations match in any case ("hklm", "Hku"). Only HKCU, HKLM, HKU and HKCR resolve,
// while HKCC, full hive names and the empty string give None. A path gives Ini only when it names
// an existing file, so a folder, a missing file and a wildcard all give None.
TEST_F(Storage, RootNamesAndFiles) {
  std::string ini = Ini("[001]\r\n");
  // With a.ini present, the pattern "*.ini" would match a real file, so the wildcard case below
  // checks that patterns are not expanded.
  ts::WriteFile(ts::Scratch() + "\\a.ini", "");
  struct Case {
    std::string root;
    RootKind kind;
    HKEY key;
  } cases[] = {
      {"HKCU", RootKind::Registry, HKEY_CURRENT_USER},  {"hklm", RootKind::Registry, HKEY_LOCAL_MACHINE},
      {"Hku", RootKind::Registry, HKEY_USERS},          {"HKCR", RootKind::Registry, HKEY_CLASSES_ROOT},
      {"HKCC", RootKind::None, nullptr},                {"hkdd", RootKind::None, nullptr},
      {ini, RootKind::Ini, nullptr},                    {ts::Scratch(), RootKind::None, nullptr},
      {ts::Scratch() + "\\missing.ini", RootKind::None, nullptr},
      {ts::Scratch() + "\\*.ini", RootKind::None, nullptr},  // a pattern is never a file
      {"", RootKind::None, nullptr},                    {"HKEY_CURRENT_USER", RootKind::None, nullptr},
  };
  for (const auto& c : cases) {
    ResolvedRoot r = fResolveRoot(c.root);
    EXPECT_EQ(r.kind, c.kind) << c.root;
    EXPECT_EQ(r.key, c.key) << c.root;
  }
  // Only the Ini case carries a path, and it comes back exactly as it was passed.
  EXPECT_EQ(fResolveRoot(ini).iniPath, ini);
}

TEST_F(Storage, ReadsRegistryTextsWholeAndDropsOnlyATerminatingNul) {
  SetText("k", "plain", "hello");
  // Set stores the raw bytes, so the data ends in 'c' with no NUL after it. The read must keep
  // that last character instead of dropping it as a terminator.
  Set("k", "nonul", REG_BINARY, "abc");  // data stored without a NUL keeps its last character
  // A text of 5000 characters must come back whole, not cut at some fixed buffer size.
  std::string big(5000, 'x');
  SetText("k", "long", big);
  SetText("k", "empty", "");
  long status = -1;
  EXPECT_EQ(ReadS("HKCU", Path("k"), "plain", &status), "hello");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadS("HKCU", Path("k"), "nonul"), "abc");
  EXPECT_EQ(ReadS("HKCU", Path("k"), "long"), big);
  // An empty stored text is treated like a missing one for the result, but the status stays 0
  // because the value exists.
  EXPECT_EQ(ReadS("HKCU", Path("k"), "empty", &status), "<default>");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadS("HKCU", Path("k"), "missing", &status), "<default>");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(ReadS("HKCU", Path("nokey"), "plain", &status), "<default>");
  EXPECT_EQ(status, 2);
  // Neither an unknown abbreviation nor HKCC, which resolves to None above, reaches the registry,
  // and both give 99.
  EXPECT_EQ(ReadS("HKXX", Path("k"), "plain", &status), "<default>");
  EXPECT_EQ(status, 99);
  EXPECT_EQ(ReadS("hkcc", Path("k"), "plain", &status), "<default>");
  EXPECT_EQ(status, 99);
}

TEST_F(Storage, ReadsNumbersAndBooleans) {
  // The s suffix keeps the embedded NULs. The four bytes 2a 00 00 00 read little-endian give 0x2a,
  // which is 42.
  Set("k", "dw", REG_DWORD, "\x2a\0\0\0"s);
  Set("k", "flag", REG_BINARY, "\x01"s);
  Set("k", "off", REG_BINARY, "\0\0"s);
  StoredValue v;
  EXPECT_EQ(fReadValue("HKCU", Path("k"), "dw", "D", 0L, v), 0);
  EXPECT_EQ(std::get<long>(v), 42);
  // Both "b" and "B" read a boolean. A nonzero first byte gives true, and two zero bytes give
  // false.
  EXPECT_EQ(fReadValue("HKCU", Path("k"), "flag", "b", false, v), 0);
  EXPECT_EQ(std::get<bool>(v), true);
  EXPECT_EQ(fReadValue("HKCU", Path("k"), "off", "B", true, v), 0);
  EXPECT_EQ(std::get<bool>(v), false);
  // The 4-byte DWORD does not fit a boolean read, and v is left at false, which is the default
  // passed in.
  EXPECT_EQ(fReadValue("HKCU", Path("k"), "dw", "B", false, v), ERROR_MORE_DATA);  // 4 bytes are too many
  EXPECT_EQ(std::get<bool>(v), false);
}

TEST_F(Storage, ReadsIniTexts) {
  // Section [002] also has an entry 002, so a read of section 001 shows that only the requested
  // section is searched.
  std::string ini = Ini(
      "; comment\r\n[001]\r\n002=\"Start Erasing\"\r\n003=Test Now\r\n004=\r\n010=\"" + std::string(300, 'z') +
      "\"\r\n020=7\r\n[002]\r\n002=other\r\n");
  long status = -1;
  // The surrounding quotes are stripped from "Start Erasing", while the unquoted 003 keeps its
  // inner space.
  EXPECT_EQ(ReadS(ini, "001", "002", &status), "Start Erasing");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadS(ini, "001", "003"), "Test Now");
  // An empty INI entry gives "" and not the default, unlike an empty registry text.
  EXPECT_EQ(ReadS(ini, "001", "004"), "");
  // The 300-character value is cut to 254 characters on reading.
  EXPECT_EQ(ReadS(ini, "001", "010").size(), 254u);
  EXPECT_EQ(ReadS(ini, "001", "999", &status), "<default>");  // missing: the default, status 0
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadS(ini, "003", "002", &status), "<default>");
  EXPECT_EQ(status, 0);
  // A missing INI file does not resolve as a root, so it gives 99 like an unknown hive.
  EXPECT_EQ(ReadS(ts::Scratch() + "\\none.ini", "001", "002", &status), "<default>");
  EXPECT_EQ(status, 99);
  StoredValue v;
  // Type "D" parses the INI text "7" as the number 7.
  EXPECT_EQ(fReadValue(ini, "001", "020", "D", 0L, v), 0);
  EXPECT_EQ(std::get<long>(v), 7);
}

// The buffer holds one "name=data" entry per value, each ending in a NUL, with one extra NUL after
// the last entry. The unnamed value gives "=unnamed".
TEST_F(Storage, EnumeratesValuesAsNameEqualsDataEntries) {
  // Created in name order, so the registry's order is the same everywhere.
  SetText("v", "", "unnamed");
  SetText("v", "a", "1");
  Set("v", "b", REG_BINARY, "\x05\x01"s);
  Set("v", "c", REG_BINARY, "\x01\x02\x03"s);  // longer binaries give no entry
  Set("v", "d", REG_DWORD, "\x10\0\0\0"s);
  Set("v", "e", REG_MULTI_SZ, "x\0y\0\0"s);      // nor do other types
  SetText("v", "f", "url");
  std::string values;
  host.List12.AddItem("stale");
  EXPECT_EQ(fEnumValuec("HKCU", Path("v"), values, host.List12), 0);
  // The two bytes 05 01 read little-endian give 0x0105, which is 261. The DWORD 0x10 gives 16.
  // Entries c and e are missing from the buffer.
  EXPECT_EQ(values, "=unnamed\0a=1\0b=261\0d=16\0f=url\0\0"s);
  // The list holds every named value, including c and e that the buffer left out, but not the
  // unnamed one. The "stale" item is gone, so the list is cleared before it is filled.
  EXPECT_EQ(host.List12.Items(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(Storage, ALongValueNameDoesNotEndTheWalk) {
  // A 3000-character name must neither be cut nor stop the walk, so z, which comes after it, still
  // appears.
  std::string longName(3000, 'n');
  SetText("v", "a", "1");
  SetText("v", longName, "2");
  SetText("v", "z", "3");
  std::string values;
  EXPECT_EQ(fEnumValueb("HKCU", Path("v"), values, host.List12), 0);
  EXPECT_EQ(host.List12.ListCount(), 3);
  EXPECT_EQ(host.List12.List(2), "z");
  EXPECT_EQ(values, "a=1\0"s + longName + "=2\0z=3\0\0"s);
}

TEST_F(Storage, EmptyAndMissingKeys) {
  MakeKey("empty");
  std::string values;
  EXPECT_EQ(fEnumValueb("HKCU", Path("empty"), values, host.List12), 0);
  // An empty key still gets the closing NULs, so the buffer is never empty on success.
  EXPECT_EQ(values, "\0\0"s);
  EXPECT_EQ(host.List12.ListCount(), 0);
  values.clear();
  host.List12.AddItem("stale");
  EXPECT_EQ(fEnumValueb("HKCU", Path("missing"), values, host.List12), 2);
  EXPECT_EQ(host.List12.ListCount(), 0);  // cleared, not filled
  // A root that does not resolve gives 99 before any key is opened.
  EXPECT_EQ(fEnumValueb("nothing", Path("missing"), values, host.List12), 99);
}

TEST_F(Storage, EnumeratesAnIniSectionIntoItsBuffer) {
  std::string ini = Ini("[001]\r\n002=a\r\n003=\"b\"\r\n");
  std::string values;
  host.List12.AddItem("stale");
  EXPECT_EQ(fEnumValueb(ini, "001", values, host.List12), 0);
  ASSERT_EQ(values.size(), 8192u);
  // The 15 characters are "002=a" plus a NUL (6) and "003=\"b\"" plus two NULs (9). Unlike ReadS,
  // the listing keeps the quotes around b.
  EXPECT_EQ(values.substr(0, 15), "002=a\0"s + "003=\"b\"\0\0"s);
  EXPECT_EQ(values.find_first_not_of(' ', 15), std::string::npos);
  // An INI listing clears the list and adds no names to it.
  EXPECT_EQ(host.List12.ListCount(), 0);
}

TEST_F(Storage, EnumValueJoinsTheNamesInTheTextBox) {
  SetText("typedurls", "url1", "http://a.invalid/");
  SetText("typedurls", "url2", "http://b.invalid/");
  std::string values;
  EXPECT_EQ(fEnumValue("HKCU", Path("typedurls"), values, host.Text2), 0);
  // Each name is followed by a comma, and 2048 spaces come after the last one. Only names appear
  // in the text box, never the URL data.
  EXPECT_EQ(host.Text2.Text(), "url1,url2," + std::string(2048, ' '));
  MakeKey("none");
  host.Text2.SetText("");
  EXPECT_EQ(fEnumValue("HKCU", Path("none"), values, host.Text2), 0);
  // A key with no values still leaves the 2048 spaces in the text box.
  EXPECT_EQ(host.Text2.Text(), std::string(2048, ' '));
  host.Text2.SetText("kept");
  EXPECT_EQ(fEnumValue("HKCU", Path("missing"), values, host.Text2), 2);
  // A missing key returns 2 before the text box is touched, so its earlier text stays.
  EXPECT_EQ(host.Text2.Text(), "kept");
}

TEST_F(Storage, EnumeratesSubKeys) {
  MakeKey("keys\\b");
  MakeKey("keys\\a");
  MakeKey("keys\\a\\deeper");
  MakeKey("keys\\" + std::string(200, 'k'));
  std::string values;
  EXPECT_EQ(fEnumKey("HKCU", Path("keys"), values, host.List12), 0);
  // Only the direct children are listed: a\deeper is not, so the count is 3.
  EXPECT_EQ(host.List12.ListCount(), 3);
  // Although "b" was created first, "a" is listed first, because the order is the registry's and
  // not the order of creation.
  EXPECT_EQ(host.List12.List(0), "a");
  EXPECT_EQ(values, "a\0b\0"s + std::string(200, 'k') + "\0\0"s);
  std::string ini = Ini("[001]\r\n");
  // An INI root has no sub-keys to list and gives 6.
  EXPECT_EQ(fEnumKey(ini, "001", values, host.List12), 6);
  EXPECT_EQ(fEnumKey("HKZZ", Path("keys"), values, host.List12), 99);
  EXPECT_EQ(fEnumKey("HKCU", Path("missing"), values, host.List12), 2);
}

// A key goes with every key below it, and a look at it first (CheckDeleteKey) changes nothing and
// tells what the deletion comes to.
TEST_F(Storage, DeletesAKeyWithEverythingBelowItButNeverTheOpenedKeyItself) {
  MakeKey("run\\leaf");
  SetText("run\\branch\\twig\\deeper", "v", "1");
  MakeKey("run\\branch\\other");
  // The check returns 0 and leaves everything in place, so the deepest value still exists.
  EXPECT_EQ(CheckDeleteKey("HKCU", Path("run"), "branch"), 0);
  EXPECT_TRUE(ValueExists("run\\branch\\twig\\deeper", "v"));
  EXPECT_EQ(fDeleteKey("HKCU", Path("run"), "branch"), 0);
  EXPECT_FALSE(KeyExists("run\\branch"));
  EXPECT_EQ(fDeleteKey("HKCU", Path("run"), "leaf"), 0);
  EXPECT_FALSE(KeyExists("run\\leaf"));
  // Each case runs against both functions, so the check always predicts the deletion's result.
  for (auto op : {fDeleteKey, CheckDeleteKey}) {
    // A key that is already gone, or whose parent is missing, counts as deleted.
    EXPECT_EQ(op("HKCU", Path("run"), "leaf"), 0);  // already gone
    EXPECT_EQ(op("HKCU", Path("nokey"), "leaf"), 0);
    EXPECT_EQ(op("HKCU", Path("run"), ""), ERROR_INVALID_PARAMETER);  // an empty name deletes nothing
    // The trailing backslash leaves an empty last part in the path, which is refused like an empty
    // name.
    EXPECT_EQ(op("HKCU", Path("run") + "\\", "leaf"), ERROR_INVALID_PARAMETER);  // nor does an empty part
    EXPECT_EQ(op("HKCC", Path("run"), "branch"), 99);
    EXPECT_EQ(op(Ini("[001]\r\n"), "001", "x"), 6);
    // An empty path with "Software" names HKCU\Software itself. System keys are compared without
    // regard to case, so the lowercase spelling is refused as well.
    EXPECT_EQ(op("HKCU", "", "Software"), ERROR_ACCESS_DENIED);  // one of the system's own keys
    EXPECT_EQ(op("hkcu", "software", "MICROSOFT"), ERROR_ACCESS_DENIED);
  }
  // The opened key run is never removed by these calls, even after all its children are gone.
  EXPECT_TRUE(KeyExists("run"));
}

// A key below that cannot be erased stays, and with it every key above it; what can go goes. The
// look before finds it without changing anything.
TEST_F(Storage, AKeyBelowThatCannotBeErasedKeepsTheKeysAboveIt) {
  MakeKey("run\\tool\\a\\b");
  SetText("run\\tool\\z", "v", "1");
  SetText("run\\tool\\locked", "v", "1");
  {
    // "D:P" is an SDDL protected DACL with no entries, which grants no access to anyone while
    // locked is in scope.
    ts::KeyAccess locked(HKEY_CURRENT_USER, Path("run\\tool\\locked"), "D:P");  // no one may list or delete it
    EXPECT_EQ(CheckDeleteKey("HKCU", Path("run"), "tool"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(KeyExists("run\\tool\\a\\b"));
    // The deletion removes what it can (a, a\b and z), yet reports the denial. The key tool stays
    // because locked stays under it.
    EXPECT_EQ(fDeleteKey("HKCU", Path("run"), "tool"), ERROR_ACCESS_DENIED);
  }
  EXPECT_TRUE(ValueExists("run\\tool\\locked", "v"));
  EXPECT_FALSE(KeyExists("run\\tool\\a"));
  EXPECT_FALSE(KeyExists("run\\tool\\z"));
  EXPECT_EQ(fDeleteKey("HKCU", Path("run"), "tool"), 0);  // its rights back, it goes
  EXPECT_FALSE(KeyExists("run\\tool"));
}

// A registry link goes as the link, below the key or as the key named: what it leads to stays whole.
// A key reached through a link on the way is judged by what it is: a key of the system's stays.
TEST_F(Storage, ALinkGoesAsTheLinkAndWhatItLeadsToStays) {
  SetText("target", "v", "kept");
  SetText("target\\inside", "w", "kept");
  SetText("tree\\own", "x", "1");
  {
    // The link makes tree\link lead to target, so a walk that followed it would erase target's
    // contents.
    ts::RegistryLink inner(HKEY_CURRENT_USER, Path("tree\\link"), HKEY_CURRENT_USER, Path("target"));
    ASSERT_TRUE(KeyExists("tree\\link\\inside")) << "the registry follows it";
    EXPECT_EQ(CheckDeleteKey("HKCU", Path(), "tree"), 0);
    EXPECT_EQ(fDeleteKey("HKCU", Path(), "tree"), 0);
    EXPECT_FALSE(inner.Exists());
    EXPECT_FALSE(KeyExists("tree"));
  }
  {
    ts::RegistryLink named(HKEY_CURRENT_USER, Path("named"), HKEY_CURRENT_USER, Path("target"));
    EXPECT_EQ(fDeleteKey("HKCU", Path(), "named"), 0);
    EXPECT_FALSE(named.Exists());
  }
  {
    ts::RegistryLink dangling(HKEY_CURRENT_USER, Path("dangling"), HKEY_CURRENT_USER, Path("nowhere"));
    // A link whose target does not exist is deleted like any other link.
    EXPECT_EQ(fDeleteKey("HKCU", Path(), "dangling"), 0);
    EXPECT_FALSE(dangling.Exists());
  }
  EXPECT_TRUE(ValueExists("target", "v"));
  EXPECT_TRUE(ValueExists("target\\inside", "w"));
  {
    // The key reached through this link is HKLM\Software\Microsoft, and it is judged as that
    // system key rather than as a child of HKCU.
    ts::RegistryLink machine(HKEY_CURRENT_USER, Path("machine"), HKEY_LOCAL_MACHINE, "Software");
    ASSERT_EQ(CheckDeleteKey("HKCU", Path("machine"), "Microsoft"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(fDeleteKey("HKCU", Path("machine"), "Microsoft"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(machine.Exists());
  }
  HKEY k;
  // HKLM's CurrentVersion must still open, which shows that nothing below the system key was
  // touched.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ, &k), 0);
  RegCloseKey(k);
}

TEST_F(Storage, DeletesValuesAndBlanksIniEntries) {
  SetText("v", "", "unnamed");
  SetText("v", "a", "1");
  EXPECT_EQ(fDeleteValue("HKCU", Path("v"), "a"), 0);
  EXPECT_FALSE(ValueExists("v", "a"));
  // Deleting a value that is already gone, or one under a missing key, returns 0.
  EXPECT_EQ(fDeleteValue("HKCU", Path("v"), "a"), 0);
  EXPECT_EQ(fDeleteValue("HKCU", Path("nokey"), "a"), 0);
  // The empty name, meaning the unnamed value, is refused and the value stays.
  EXPECT_NE(fDeleteValue("HKCU", Path("v"), ""), 0);
  EXPECT_TRUE(ValueExists("v", ""));
  EXPECT_EQ(fDeleteValue("HKXX", Path("v"), "a"), 99);

  std::string ini = Ini("[001]\r\n002=\"Start Erasing\"\r\n003=x\r\n");
  // In an INI file the entry is blanked, not removed. Entry 003 after it is untouched.
  EXPECT_EQ(fDeleteValue(ini, "001", "002"), 0);
  EXPECT_EQ(ReadS(ini, "001", "002"), "");  // blank, not the default: the line stays
  EXPECT_NE(ts::ReadFile(ini).find("002="), std::string::npos);
  EXPECT_EQ(ReadS(ini, "001", "003"), "x");
}

}  // namespace
