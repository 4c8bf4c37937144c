#include "mainwindow/startup.h"

#include "mainwindow/form1.h"
#include "shared/language.h"

void Form3000::Form_Load() {
  // A program whose own folder cannot be named would run without its keep lists, plug-ins and
  // language files: it says so and ends, and erases nothing.
  if (!ProgramFolderReachable(LanguageFileName(), "234",
                              "Velk Rezeza Pro cannot run from this folder: Windows cannot spell its name here, so the "
                              "program cannot find its keep lists, plug-ins and language files. Nothing was erased. Move "
                              "the program to a folder whose name has letters Windows can spell here:",
                              "Velk Rezeza Pro")) {
    Unload();
    return;
  }
  Form1& main = MainForm();
  main.Load();
  main.Text1.SetText("1");
  main.Show();
  Unload();
}
