// Where the program runs from and what it was started with.
#pragma once

#include <string>

namespace rt {

// The folder of the running executable, without a closing "\" (a drive root keeps its "\"), as
// the ANSI calls take it: by its own spelling, or by the short name that opens that very folder
// (rt::AnsiPathOf); "" where neither serves, and the program then cannot reach its own files.
// Tests point it at a scratch folder with SetProgramFolder.
std::string ProgramFolder();
void SetProgramFolder(const std::string& folder);  // "" goes back to the executable's folder
// The same folder as the system names it, by its letters.
std::wstring ProgramFolderWide();

// The command line after the program path and the blanks that follow it.
std::string CommandLineArgs();
// The same as the system gives it, by its letters: a path on it (a file opened from Explorer)
// with letters the code page lacks is not spelled with "?" or look-alikes.
std::wstring CommandLineArgsWide();
void SetCommandLineForTests(const std::string& args);  // until ClearCommandLineForTests
// A command line of letters the code page may lack: the ANSI one is then what the system's ANSI
// call would give of it.
void SetCommandLineForTests(const std::wstring& args);
void ClearCommandLineForTests();
std::string CommandLineArgs(const std::string& fullCommandLine);
std::wstring CommandLineArgs(const std::wstring& fullCommandLine);

// The executable's own path, as the system names it, and as the ANSI calls take it ("" where
// nothing spells it; see ProgramFolder).
std::wstring ExecutablePathWide();
std::string ExecutablePath();
// Tests run the program as if it were at another path ("" gives the real one back).
void SetExecutablePathForTests(const std::wstring& path);

}  // namespace rt
