// Where the program runs from and what it was started with.
#pragma once

#include <string>

namespace rt {

// The folder of the running executable, without a closing "\" (a drive root keeps its "\").
// Tests point it at a scratch folder with SetProgramFolder.
std::string ProgramFolder();
void SetProgramFolder(const std::string& folder);  // "" goes back to the executable's folder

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

// The executable's own path.
std::string ExecutablePath();

}  // namespace rt
