// The Open/Save dialog history and the Internet history walk registry keys and values by their
// letters. One whose name the code page cannot spell cannot be named to the registry's ANSI calls,
// whose spelling of it ("?" for each letter the code page lacks, or a look-alike letter) may be the
// name of another key or value: it stays, both runs say "<FAILED>" for it and do not count it, and
// what its spellings name is never taken for it. Two programs hold this file and run it under their
// own code page: categories_tests under 1252 (no "\u0141", spelled "L" by the system's ANSI calls;
// no Cyrillic, no "\u8868") and codepage_tests under 932 (no "\u0141", no "\u00e9").
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

#include "iefixture.h"
#include "runtime/files.h"

namespace {

using Rows = std::vector<std::string>;

// Letters of Windows-1252 and of the Japanese code page 932 (where "\u8868" ends in the byte of
// "\\"), and one of neither.
const std::wstring kNames[] = {L"plain", L"caf\x00e9", L"\x0416\x0435\x043d\x044f", L"\x8868", L"\x0141ukasz"};

bool Spelled(const std::wstring& name) {
  bool lossy = false;
  rt::ToAnsi(name, &lossy);
  return !lossy;
}

int SpelledCount(const std::vector<std::wstring>& names) {
  return static_cast<int>(std::count_if(names.begin(), names.end(), Spelled));
}

// The names of other keys and values that the code page's spellings of the names it cannot spell
// give: the program's ("?" for a missing letter) and the system's ANSI calls' (a look-alike letter
// where the code page has one).
std::vector<std::wstring> LookAlikes() {
  std::vector<std::wstring> twins;
  for (const std::wstring& name : kNames) {
    if (Spelled(name)) continue;
    for (const std::string& spelling : {rt::ToAnsi(name), rt::SystemAnsiSpelling(name)}) {
      const std::wstring twin = rt::ToWide(spelling);
      if (std::find(twins.begin(), twins.end(), twin) == twins.end()) twins.push_back(twin);
    }
  }
  if (GetACP() == 1252) {
    EXPECT_NE(std::find(twins.begin(), twins.end(), L"Lukasz"), twins.end());
  }
  return twins;
}

std::vector<std::wstring> Joined(std::vector<std::wstring> a, const std::vector<std::wstring>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The registry of the current user by the letters of its keys' and values' names.
void Put(const std::wstring& key, const std::wstring& name, const std::wstring& text) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  if (!name.empty())
    RegSetValueExW(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(k);
}
bool KeyThere(const std::wstring& key) {
  HKEY k = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}
bool ValueThere(const std::wstring& key, const std::wstring& name) {
  HKEY k = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return false;
  bool there = RegQueryValueExW(k, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(k);
  return there;
}

std::string End(const std::wstring& name, const char* blanks) { return RunContext::RowEnd(Spelled(name), blanks); }

Rows Sorted(Rows rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

// One way the category's traces lie: what it plants (and what it holds while both runs walk), the
// rows both runs give for it (in any order: the registry lists names in an order of its own) and
// their count, whether each entry is there after the test run (all) and after the erase, and what
// the category's status row says in both: "Failed" beside a row that failed, else "Done".
struct Arrangement {
  const char* what;
  std::function<std::shared_ptr<void>()> plant;
  Rows rows;
  int count;
  std::function<void(bool erased)> check;
  const char* status = "Failed";
};

class HistorySpellings : public ie::IeTest {
 protected:
  // The names, the look-alikes of those the code page cannot spell, and both.
  const std::vector<std::wstring> names{std::begin(kNames), std::end(kNames)}, twins = LookAlikes(),
      all = Joined(names, twins);

  void RunBoth(const char* code, const std::vector<Arrangement>& arrangements) {
    mw::Enable({code});
    Form1& f = Main();
    f.Load();
    for (const Arrangement& a : arrangements) {
      SCOPED_TRACE(a.what);
      mw::ClearTraces();
      ie::ClearIeTraces();
      const std::shared_ptr<void> held = a.plant();
      for (bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "erase run" : "test run");
        erase ? f.chameleonButton5_Click() : f.chameleonButton6_Click();
        EXPECT_EQ(Sorted(mw::DetailRows(f)), Sorted(a.rows));
        EXPECT_EQ(f.txtregcount.Text(), std::to_string(a.count));
        EXPECT_EQ(f.View100.SubItem(1, 1), a.status);
        a.check(erase);
      }
    }
  }
};

TEST_F(HistorySpellings, OpenSaveHistoryErasesWhatItCanNameAndNeverALookAlike) {
  const std::wstring main = rt::ToWide(mw::kOpenSave), nt = rt::ToWide(mw::kOpenSaveNt);
  std::vector<std::wstring> spelled;  // the names the code page spells
  std::copy_if(names.begin(), names.end(), std::back_inserter(spelled), Spelled);
  // Each value's text tells its key and its name apart (as far as the code page spells them).
  auto text = [](const std::wstring& sub, const std::wstring& name) { return L"C:\\" + sub + L"\\" + name + L".txt"; };
  auto valueRow = [](const std::wstring& name) {
    return "Windows Open / Save Dialog History " + rt::ToAnsi(name) + End(name, " ");
  };
  auto subRow = [&](const std::wstring& sub, const std::wstring& name) {
    return "Cleaning Registry key value: " + rt::ToAnsi(text(sub, name)) +
           RunContext::RowEnd(Spelled(sub) && Spelled(name), "  ");
  };
  std::vector<Arrangement> arrangements;

  // Every name beside its look-alikes: in the key's own values, as values of a sub-key, and as
  // sub-keys.
  {
    Arrangement a{"side by side", nullptr, {}, 0, nullptr};
    a.plant = [&] {
      for (const std::wstring& n : all) {
        Put(main, n, L"x");
        Put(main + L"\\plain", n, text(L"plain", n));
        if (n != L"plain") Put(main + L"\\" + n, L"a", text(n, L"a"));
      }
      return nullptr;
    };
    for (const std::wstring& n : all) {
      a.rows.push_back(valueRow(n));
      a.rows.push_back(subRow(L"plain", n));
      if (n != L"plain") a.rows.push_back(subRow(n, L"a"));
    }
    a.count = 3 * SpelledCount(all) - 1;
    a.check = [&](bool erased) {
      for (const std::wstring& n : all) {
        SCOPED_TRACE(rt::ToAnsi(n));
        const bool stays = !erased || !Spelled(n);
        EXPECT_EQ(ValueThere(main, n), stays);
        EXPECT_EQ(ValueThere(main + L"\\plain", n), stays);
        if (n != L"plain") {
          EXPECT_EQ(ValueThere(main + L"\\" + n, L"a"), stays);
        }
      }
    };
    arrangements.push_back(a);
  }

  // The sub-keys named by the second key (the first refuses their listing while the runs walk),
  // their values under the first: the look-alikes of the names there, which no listing gives, stay
  // whole.
  {
    Arrangement a{"listed elsewhere", nullptr, {}, 0, nullptr};
    a.plant = [&] {
      for (const std::wstring& n : names) Put(nt + L"\\" + n, L"", L"");
      for (const std::wstring& n : all) Put(main + L"\\" + n, L"a", text(n, L"a"));
      return std::make_shared<ts::KeyAccess>(HKEY_CURRENT_USER, mw::kOpenSave, "D:P");
    };
    for (const std::wstring& n : names) a.rows.push_back(subRow(n, L"a"));
    a.count = SpelledCount(names);
    a.check = [&](bool erased) {
      for (const std::wstring& n : names) {
        SCOPED_TRACE(rt::ToAnsi(n));
        EXPECT_EQ(ValueThere(main + L"\\" + n, L"a"), !erased || !Spelled(n));
      }
      for (const std::wstring& twin : twins) EXPECT_TRUE(ValueThere(main + L"\\" + twin, L"a")) << rt::ToAnsi(twin);
    };
    arrangements.push_back(a);
  }
  // Only names the code page spells: no row fails, and the step is done.
  {
    Arrangement a{"names the code page spells", nullptr, {}, 0, nullptr, "Done"};
    a.plant = [&] {
      for (const std::wstring& n : spelled) Put(main, n, L"x"), Put(main + L"\\plain", n, text(L"plain", n));
      return nullptr;
    };
    for (const std::wstring& n : spelled) a.rows.push_back(valueRow(n)), a.rows.push_back(subRow(L"plain", n));
    a.count = 2 * SpelledCount(spelled);
    a.check = [&](bool erased) {
      for (const std::wstring& n : spelled) EXPECT_EQ(ValueThere(main, n), !erased) << rt::ToAnsi(n);
    };
    arrangements.push_back(a);
  }
  RunBoth("9", arrangements);
}

TEST_F(HistorySpellings, InternetHistoryErasesWhatItCanNameAndNeverALookAlike) {
  const std::wstring k60 = rt::ToWide(ie::kExtensibleCache[0]), k40 = rt::ToWide(ie::kExtensibleCache[1]),
                     k50 = rt::ToWide(ie::kExtensibleCache[2]);
  auto row = [](const std::wstring& name) { return "Cleaning Internet History value: " + rt::ToAnsi(name) + End(name, "  "); };
  std::vector<std::wstring> spelled;  // the names the code page spells
  std::copy_if(names.begin(), names.end(), std::back_inserter(spelled), Spelled);
  auto rows = [&](const std::vector<std::wstring>& listed) {
    Rows r;
    for (const std::wstring& n : listed) r.push_back(row(n));
    return r;
  };
  const std::vector<Arrangement> arrangements = {
      // Every name beside its look-alikes, each with a key of its own below it.
      {"side by side",
       [&] {
         for (const std::wstring& n : all) Put(k60 + L"\\" + n + L"\\inner", L"v", L"1");
         return nullptr;
       },
       rows(all), SpelledCount(all),
       [&](bool erased) {
         for (const std::wstring& n : all) EXPECT_EQ(KeyThere(k60 + L"\\" + n), !erased || !Spelled(n)) << rt::ToAnsi(n);
       }},
      // The names listed from the 6.0 key; their look-alikes only under the 4.0 and 5.0 keys, where
      // the erase deletes each listed name too.
      {"look-alikes under the other keys",
       [&] {
         for (const std::wstring& n : names) Put(k60 + L"\\" + n, L"", L"");
         for (const std::wstring& twin : twins) Put(k40 + L"\\" + twin, L"", L""), Put(k50 + L"\\" + twin, L"", L"");
         return nullptr;
       },
       rows(names), SpelledCount(names),
       [&](bool erased) {
         for (const std::wstring& n : names) EXPECT_EQ(KeyThere(k60 + L"\\" + n), !erased || !Spelled(n)) << rt::ToAnsi(n);
         for (const std::wstring& twin : twins) {
           EXPECT_TRUE(KeyThere(k40 + L"\\" + twin)) << rt::ToAnsi(twin);
           EXPECT_TRUE(KeyThere(k50 + L"\\" + twin)) << rt::ToAnsi(twin);
         }
       }},
      // Only names the code page spells: no row fails, and the step is done.
      {"names the code page spells",
       [&] {
         for (const std::wstring& n : spelled) Put(k60 + L"\\" + n, L"", L"");
         return nullptr;
       },
       rows(spelled), SpelledCount(spelled),
       [&](bool erased) {
         for (const std::wstring& n : spelled) EXPECT_EQ(KeyThere(k60 + L"\\" + n), !erased) << rt::ToAnsi(n);
       },
       "Done"},
  };
  RunBoth("3", arrangements);
}

}  // namespace
