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
#include "shared/settings.h"

// --- language ----------------------------------------------------------------------------------------

void Form3::chameleonButton11_Click() {
  std::optional<std::string> chosen = ChooseLanguageFile(dialog1, hWnd());
  if (!chosen) return;
  // Only the name: the program looks for its language files in the "lang" folder.
  Text6.SetText(rt::FileNameOf(*chosen));  // by the code page's characters
}

void Form3::chameleonButton10_Click() { Store(LanguageValues(), Which::All); }

std::vector<Form3::StoredValue> Form3::LanguageValues() { return {{{&Text6}, [this] { return StoreLanguage(); }}}; }

bool Form3::StoreLanguage() {
  std::string name = rt::Trim(Text6.Text());
  if (name.empty()) return false;
  if (!rt::EndsWithNoCase(name, ".ini")) name += ".ini";
  // The program reads its texts from the "lang" folder only: a name without a file there would
  // leave it without any caption at its next start, and a name with a folder in it ("..\") would
  // name a file somewhere else, which the program never reads.
  if (!IsLanguageFileName(name) || !rt::FileExists(LanguageFilePath(name))) {
    // The box still holds the current language's own name, which need not be its file's: the
    // language in use stays, unless the user asked for another one.
    if (!stored_.Changed({&Text6})) return false;
    std::string text = Lang("292");
    if (rt::Trim(text).empty()) text = "There is no language file of this name in the program's \"lang\" folder:";
    rt::MsgBox(hWnd(), text + "\r\n" + LanguageFilePath(name), "Velk Rezeza Pro", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  Text6.SetText(name);
  std::string notice = Lang("087");  // in the language still in use
  // The notice tells of a new language only: the one chosen already is not news.
  const bool another = !rt::EqualsNoCase(name, LanguageFileName());
  if (!settings::Write(settings::kLanguage, name)) return false;
  if (another) ShowMessageForm("Velk Rezeza Pro", notice, Label5.Caption());
  return true;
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

void Form3::chameleonButton2_Click() { Store(HomePageValues(), Which::All); }

// The browser's value keeps its kind (REG_EXPAND_SZ stays one); the protected copy follows it, and
// so does the running guard, which would otherwise take the user's own change for a website's and
// offer to undo it.
std::vector<Form3::StoredValue> Form3::HomePageValues() {
  auto value = [](forms::TextBox& box, const char* explorerName, const char* protectedName,
                      forms::TextBox Form1::*guardCopy) {
    return StoredValue{{&box}, [&box, explorerName, protectedName, guardCopy] {
                         std::string text = rt::Trim(box.Text());
                         bool stored =
                             WriteRegStringKeepingKind(HKEY_CURRENT_USER, settings::kExplorerMain, explorerName, text);
                         stored = settings::Write(protectedName, text) && stored;
                         if (MainFormInstance().IsLoaded()) (MainForm().*guardCopy).SetText(text);
                         return stored;
                       }};
  };
  return {value(Text10, settings::kStartPage, settings::kHomePage, &Form1::Text12),
          value(Text20, settings::kWindowTitle, settings::kTitlePage, &Form1::Text13)};
}

// --- boss key -----------------------------------------------------------------------------------------

void Form3::chameleonButton15_Click() { Store(BossKeyValues(), Which::All); }

// The action counts from the next press; the letter's key is registered at once, and the one
// before released.
std::vector<Form3::StoredValue> Form3::BossKeyValues() {
  return {
      {{&Option7, &Option8, &Option9},
       [this] {
         std::string action = Option7.Value() ? "1" : Option8.Value() ? "2" : Option9.Value() ? "3" : "";
         bool stored = settings::Write(settings::kOptionBoss, settings::kBossAction, action);
         if (MainFormInstance().IsLoaded()) MainForm().BossActionChanged();
         return stored;
       }},
      {{&Combo3},
       [this] {
         return StoreKeyLetter(settings::kBossKey, Combo3, &Form1::BossKeyChanged, "Ctrl+Alt+", "260",
                               "The boss key could not be set: another program uses it. Until it is free, or "
                               "another letter is chosen, the boss key does nothing.");
       }},
  };
}
