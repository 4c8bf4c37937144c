// The language, home page and boss key pages of the options window.
#include "mainwindow/form1.h"
#include "options/form3.h"
#include "options/form6.h"
#include "options/langfiles.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/seams.h"
#include "runtime/text.h"
#include "shared/documents.h"
#include "shared/language.h"
#include "shared/msgform.h"
#include "shared/registry.h"
#include "shared/settings.h"

// --- language ----------------------------------------------------------------------------------------

void Form3::chameleonButton11_Click() {
  std::optional<std::string> chosen = ChooseLanguageFile(dialog1, hWnd(), Lang);
  if (!chosen) return;
  // Only the name: the program looks for its language files in the "lang" folder.
  Text6.SetText(rt::FileNameOf(*chosen));  // by the code page's characters
}

void Form3::chameleonButton10_Click() { Store(LanguageValues(), Which::Page); }

// The box opens on the own name of the language in use, which is in effect (the one chosen meanwhile
// waits for the next start); a name the user put there is in effect when it names the language
// file chosen. An empty box has nothing to store.
std::vector<Form3::StoredValue> Form3::LanguageValues() {
  return {{Label5.Caption(),
           {&Text6},
           [this] {
             std::string name = rt::Trim(Text6.Text());
             if (name.empty() || !stored_.Changed({&Text6})) return true;
             if (!rt::EndsWithNoCase(name, ".ini")) name += ".ini";
             return rt::EqualsNoCase(name, LanguageFileName());
           },
           [this] { return StoreLanguage(); },
           [this] { Text6.SetText(Lang("146")); },
           true}};
}

Form3::Outcome Form3::StoreLanguage() {
  std::string name = rt::Trim(Text6.Text());
  if (name.empty()) return Outcome::Stored;  // nothing chosen: nothing to store
  if (!rt::EndsWithNoCase(name, ".ini")) name += ".ini";
  // The program reads its texts from the "lang" folder only: a name without a file there would
  // leave it without any caption at its next start, and a name with a folder in it ("..\") would
  // name a file somewhere else, which the program never reads.
  if (!IsLanguageFileName(name) || !rt::FileExists(LanguageFilePath(name))) {
    // The box still holds the current language's own name, which need not be its file's: the
    // language in use stays, unless the user asked for another one.
    if (!stored_.Changed({&Text6})) return Outcome::Stored;
    std::string text = Lang("292");
    if (rt::Trim(text).empty()) text = "There is no language file of this name in the program's \"lang\" folder:";
    rt::MsgBox(hWnd(), text + "\r\n" + LanguageFilePath(name), "Velk Rezeza Pro", MB_OK | MB_ICONEXCLAMATION);
    return Outcome::Refused;
  }
  std::string notice = Lang("087");  // in the language still in use
  // The notice tells of a new language only: the one chosen already is not news.
  const bool another = !rt::EqualsNoCase(name, LanguageFileName());
  if (!settings::Write(settings::kLanguage, name)) return Outcome::Failed;
  Text6.SetText(name);
  if (another) ShowMessageForm("Velk Rezeza Pro", notice, Label5.Caption());
  return Outcome::Stored;
}

void Form3::chameleonButton12_Click() { LanguageEditor().Get().Show(); }

void Form3::Label4_Click() {
  OpenLink(hWnd(), kLanguagePage, std::string(" ") + kLanguagePage, "113", "101", MainForm().txtlang.Text());
}

// --- home page ---------------------------------------------------------------------------------------

void Form3::chameleonButton1_Click() {
  Text10.SetText("about:blank");
  Text20.SetText("");
}

void Form3::chameleonButton2_Click() { Store(HomePageValues(), Which::Page); }

// Each box stands for one setting kept in two values, stored whole or not at all: the browser's
// own, which keeps its kind (REG_EXPAND_SZ stays one), and the protected copy, which is stored as
// the kind the browser holds the page as, and which the running guard follows too (it would
// otherwise take the user's own change for a website's and offer to undo it). Both are carried by
// their letters, whatever the code page spells. The box shows the browser's value, which a website
// may have changed: only a box the user edited (typed, pasted, "Use Blank") is stored, each value
// where it does not hold the box's text already, blanks at the ends aside; a box left as it was
// changes no protected copy, but gives the page shown its first one where none is stored yet. So an
// empty box creates no missing value.
std::vector<Form3::StoredValue> Form3::HomePageValues() {
  std::vector<StoredValue> values;
  auto add = [this, &values](forms::TextBox& box, const forms::Label& caption, const char* explorerName,
                             const char* protectedName, forms::TextBox Form1::*guardCopy) {
    auto edited = [this, &box] { return stored_.Changed({&box}); };
    auto browserHolds = [explorerName](const std::wstring& text) {
      return rt::Trim(settings::ExplorerWideValue(explorerName)) == text;
    };
    auto protectedHolds = [protectedName, guardCopy](const std::wstring& text) {
      return rt::Trim(settings::ReadWide("", protectedName)) == text &&
             (!MainFormInstance().IsLoaded() || rt::Trim((MainForm().*guardCopy).WideText()) == text);
    };
    // The page shown, to be protected the first time: none is stored (one that cannot be read is
    // left alone), and the browser holds one.
    auto firstCopy = [explorerName, protectedName] {
      reg::Held copy;
      return reg::ReadHeld(HKEY_LOCAL_MACHINE, settings::KeyPath(), protectedName, copy) == ERROR_SUCCESS &&
             !copy.present && !rt::Trim(settings::ExplorerWideValue(explorerName)).empty();
    };
    values.push_back(
        {caption.Caption(),
         {&box},
         [&box, edited, browserHolds, protectedHolds, firstCopy] {
           if (!edited()) return !firstCopy();
           const std::wstring text = rt::Trim(box.WideText());
           return browserHolds(text) && protectedHolds(text);
         },
         [&box, explorerName, protectedName, edited, browserHolds, protectedHolds] {
           // The text once, for both values: the user's, or the browser's as it is.
           const bool byUser = edited();
           const std::wstring text = rt::Trim(byUser ? box.WideText() : settings::ExplorerWideValue(explorerName));
           // The browser's value keeps its kind, and the protected copy takes it.
           const DWORD kind = TextKindOf(HKEY_CURRENT_USER, settings::kExplorerMain, explorerName);
           reg::Batch batch;
           if (byUser && !browserHolds(text) &&
               !batch.Write(HKEY_CURRENT_USER, settings::kExplorerMain, explorerName, text, kind))
             return Outcome::Failed;
           if (!protectedHolds(text)) {
             if (!batch.Write(HKEY_LOCAL_MACHINE, settings::KeyPath(), protectedName, text, kind))
               return batch.PutBack() ? Outcome::Failed : Outcome::Partial;
             if (MainFormInstance().IsLoaded()) MainForm().ProtectedValueStored(protectedName, text, kind);
           }
           return Outcome::Stored;
         },
         [&box, explorerName] { box.SetWideText(settings::ExplorerWideValue(explorerName)); }});
  };
  add(Text10, Label2[0], settings::kStartPage, settings::kHomePage, &Form1::Text12);
  add(Text20, Label2[1], settings::kWindowTitle, settings::kTitlePage, &Form1::Text13);
  return values;
}

void Form3::ExplorerValuesChanged() {
  struct Box {
    forms::TextBox& box;
    const char* name;
  };
  for (const Box& b : {Box{Text10, settings::kStartPage}, Box{Text20, settings::kWindowTitle}}) {
    if (stored_.Changed({&b.box})) continue;  // the user's edit stays
    b.box.SetWideText(settings::ExplorerWideValue(b.name));
    stored_.Take({&b.box});
  }
}

// --- boss key -----------------------------------------------------------------------------------------

void Form3::chameleonButton15_Click() { Store(BossKeyValues(), Which::Page); }

// The action counts from the next press; the letter's key is registered at once, and the one
// before released.
std::vector<Form3::StoredValue> Form3::BossKeyValues() {
  auto shownAction = [this] { return Option7.Value() ? 1 : Option8.Value() ? 2 : Option9.Value() ? 3 : 0; };
  return {
      {Label2[17].Caption(),
       {&Option7, &Option8, &Option9},
       [shownAction] { return BossAction() == shownAction(); },
       [this, shownAction] {
         int action = shownAction();
         bool stored = settings::Write(settings::kOptionBoss, settings::kBossAction, action ? rt::NumberText(action) : "");
         if (MainFormInstance().IsLoaded()) MainForm().BossActionChanged();
         return stored ? Outcome::Stored : Outcome::Failed;
       },
       [this] {
         forms::OptionButton* options[] = {&Option7, &Option8, &Option9};
         int action = BossAction();
         for (int i = 0; i < 3; ++i) options[i]->SetValue(action == i + 1);
       }},
      {Label2[21].Caption(),
       {&Combo3},
       [this] {
         return Combo3.Text() == ShownLetter(settings::Read(settings::kBossKey), BossKeyCode) &&
                (!MainFormInstance().IsLoaded() || MainForm().BossKeyTaken());
       },
       [this] {
         return StoreKeyLetter(settings::kBossKey, Combo3, BossKeyCode, &Form1::BossKeyChanged, [this] {
           SayKeyRefused("260",
                         "The boss key could not be set: another program uses it. Until it is free, or another "
                         "letter is chosen, the boss key does nothing.",
                         "Ctrl+Alt+" + rt::Trim(Combo3.Text()));
         });
       },
       [this] { ShowKey(Combo3, settings::Read(settings::kBossKey), BossKeyCode); }},
  };
}
