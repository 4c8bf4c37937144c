// What the main window's runs ask of it: the status list rebuilt through its trigger, the plug-in
// steps over its hidden plug-in list and work lists, and the end of a run.
#include "categories/categories.h"
#include "mainwindow/form1.h"
#include "pluginengine/engine.h"
#include "runtime/text.h"

void Form1::Text4_Change() {
  if (rt::Val(Text4.Text()) != 1) return;
  if (runInProgress_ && !runRebuilding_) {
    rebuildPending_ = true;  // rebuilt when the run has ended
    return;
  }
  run_.BuildStatusList();
}

void Form1::RebuildStatusList() {
  runRebuilding_ = true;
  Text4.SetText("");
  Text4.SetText("1");
  runRebuilding_ = false;
}

void Form1::RunFinished() { Text10.SetText("0"); }

void Form1::PluginSteps(bool erase) {
  Command400_Click();
  erase ? Command4_Click() : Command2_Click();
}

void Form1::Command400_Click() {
  categories::CookiesFolder(run_, true);
  // Only the run at the end of a Windows session starts while a rewrite of the selection (a save
  // of the erasing-settings window) yields: the session end leaves that rewrite unfinished, and the
  // work-list files may still be those of an earlier selection. The run then takes the plug-ins
  // the selection names as it reads now, read from their files now, and writes nothing.
  if (plugins::BuildInProgress()) return PreparePlugins(false);
  // The fill, its ticks, the rewrite and the load are one rewrite of the selection: a tick the
  // erasing-settings window saves while they yield waits for them and is saved after them, never
  // undone by them.
  plugins::RunBuild(this, 0, [this] { PreparePlugins(true); });
}

void Form1::PreparePlugins(bool rewrite) {
  plugins::PluginListFill fill = plugins::FillPluginList(View1, "", [this] { run_.PluginTicked(); });
  // No selection: no plug-in is chosen, so the passes find nothing to do. One that could not be
  // read (or a plugins folder that could not be listed) keeps its files as they are, but its
  // plug-ins are not known: the work lists there may be those of another selection, so nothing is
  // erased by them, and the plug-in rows say that they failed. So they do when the files cannot
  // all be written, or not all be read back (a line longer than they can hold): the passes would
  // walk part of the entries, or none, of plug-ins whose rows said they ran.
  plugins::PluginsRead read;
  bool ready = fill == plugins::PluginListFill::Ticked;
  if (ready && rewrite) {
    plugins::BuildResult built = Command1_Click();
    ready = built.written && Command3_Click();
    read = std::move(built.read);
  } else if (ready) {
    read = plugins::ReadTickedPlugins(View1, List4, List5, List6);
    plugins::LoadScratchLists(List4, List5, List6, List7, List8, List9, List10, List11);
  }
  if (!ready) {
    for (forms::ListBox* l : {&List7, &List8, &List9, &List10, &List11}) l->Clear();
    refusedEntries.clear();
    return;
  }
  refusedEntries = std::move(read.refused);
  run_.PluginsReady(std::move(read.ready), std::move(read.holders));
}

plugins::BuildResult Form1::Command1_Click() { return plugins::BuildWorkLists(View1, List4, List5, List6); }

bool Form1::Command3_Click() { return plugins::LoadWorkLists(List7, List8, List9, List10, List11); }

void Form1::Command2_Click() {
  plugins::PluginPass(run_, {List7, List8, List9, List10, List11, List12, refusedEntries}, false);
}

void Form1::Command4_Click() {
  plugins::PluginPass(run_, {List7, List8, List9, List10, List11, List12, refusedEntries}, true);
}
