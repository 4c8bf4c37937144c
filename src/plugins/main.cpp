// Trelmak, the plug-in editor: the program is its editor window and ends when that window closes.
#include <windows.h>
#include <objbase.h>

#include "plugins/plugineditor.h"
#include "runtime/pump.h"
#include "shared/language.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Its plug-ins folder, help and language files lie in its own folder: a folder that cannot be
  // named is said, and the editor does not come up.
  if (!ProgramFolderReachable(EditorLanguage(), "235",
                              "Trelmak cannot run from this folder: Windows cannot spell its name here, so it cannot find "
                              "its plug-ins, help and language files. Move the program to a folder whose name has letters "
                              "Windows can spell here:",
                              PluginEditorWindow::kTitle))
    return 1;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // the common file dialogs need it
  forms::Form::SetQuitWhenLastFormCloses(true);
  PluginEditor()->Show();
  int code = rt::RunMessageLoop();
  CoUninitialize();
  return code;
}
