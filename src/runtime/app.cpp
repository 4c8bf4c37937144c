/*
 * Works out the executable's path, its folder and the arguments on the command line, each with an
 * override for tests kept in statics. ProgramFolder checks the folder override first, then the
 * executable override, and otherwise spells the real folder once and caches it. The
 * CommandLineArgs functions drop the program path from the full line.
 */
#include "runtime/app.h"

#include <windows.h>

#include "runtime/files.h"

namespace rt {

namespace {
std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

std::wstring& ExecutableOverride() {
  static std::wstring path;
  return path;
}
}  // namespace

std::wstring ExecutablePathWide() {
  if (!ExecutableOverride().empty()) return ExecutableOverride();
  std::wstring buf(MAX_PATH, L'\0');
  // When the path is cut short, GetModuleFileNameW returns the buffer's full size, so the buffer
  // doubles (260, 520, ...) until the count fits below it.
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return L"";
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.resize(buf.size() * 2);
  }
}

std::string ExecutablePath() { return AnsiPathOf(ExecutablePathWide()); }

void SetExecutablePathForTests(const std::wstring& path) { ExecutableOverride() = path; }

std::wstring ProgramFolderWide() {
  if (!FolderOverride().empty()) return ToWide(FolderOverride());
  return ParentFolder(ExecutablePathWide());
}

std::string ProgramFolder() {
  if (!FolderOverride().empty()) return FolderOverride();
  // This is worked out again on each call, so a changed test path takes effect; the cached static
  // below would keep the first spelling.
  if (!ExecutableOverride().empty()) return AnsiPathOf(ProgramFolderWide());
  // The program's own folder does not move while it runs: it is spelled once.
  static const std::string spelled = AnsiPathOf(ProgramFolderWide());
  return spelled;
}

void SetProgramFolder(const std::string& folder) { FolderOverride() = WithoutTrailingSlash(folder); }

namespace {
// After the program path (quoted, or up to the first blank) and the blanks that follow it.
template <class Text>
Text ArgsOf(const Text& line) {
  using C = typename Text::value_type;
  auto blank = [](C c) { return c == C(' ') || c == C('\t'); };
  size_t i = 0;
  while (i < line.size() && blank(line[i])) ++i;
  // A quoted path ends after its closing quote, and an unclosed quote uses up the whole line. For
  // example, "\"C:\\a b\\x.exe\"  -s" gives "-s", and "\"C:\\x" gives "".
  if (i < line.size() && line[i] == C('"')) {
    size_t close = line.find(C('"'), i + 1);
    i = close == Text::npos ? line.size() : close + 1;
  } else {
    while (i < line.size() && !blank(line[i])) ++i;
  }
  while (i < line.size() && blank(line[i])) ++i;
  return line.substr(i);
}

bool g_argsForTests = false;
std::string g_testArgs;
std::wstring g_testArgsWide;
}  // namespace

std::string CommandLineArgs(const std::string& line) { return ArgsOf(line); }
std::wstring CommandLineArgs(const std::wstring& line) { return ArgsOf(line); }

void SetCommandLineForTests(const std::string& args) {
  g_argsForTests = true;
  g_testArgs = args;
  g_testArgsWide = ToWide(args);
}

void SetCommandLineForTests(const std::wstring& args) {
  g_argsForTests = true;
  g_testArgs = SystemAnsiSpelling(args);
  g_testArgsWide = args;
}

void ClearCommandLineForTests() { g_argsForTests = false; }

std::string CommandLineArgs() {
  // Test arguments are returned as they were set, with no program path taken off.
  if (g_argsForTests) return g_testArgs;
  const char* line = GetCommandLineA();
  return CommandLineArgs(line ? std::string(line) : std::string());
}

std::wstring CommandLineArgsWide() {
  if (g_argsForTests) return g_testArgsWide;
  const wchar_t* line = GetCommandLineW();
  return CommandLineArgs(line ? std::wstring(line) : std::wstring());
}

}  // namespace rt
