// Overwriting a file in place before it is deleted.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/files.h"

namespace rt {

// Opens an existing file for overwriting it in place. Refused (INVALID_HANDLE_VALUE, the reason in
// *error): a missing file (nothing is created), a folder, a device, a read-only file, a link (a
// reparse point, or a path the system resolves to another file), and a file with other hard links,
// whose other names would keep the new content; and, with a root, a file the root does not hold.
HANDLE OpenForOverwrite(const std::string& path, DWORD* error = nullptr, const WalkRoot* root = nullptr);
HANDLE OpenForOverwrite(const FoundFile& file, DWORD* error = nullptr, const WalkRoot* root = nullptr);

// The largest part of a file written at once.
constexpr size_t kOverwriteBlock = 1 << 20;

// Writes over the file from its first byte to its end as the file is when the writing gets there,
// in parts of at most kOverwriteBlock bytes: its length is read again after every write and once
// more after the flush that ends the writing, so a file that another program extends meanwhile has
// its new tail overwritten as well (and one it cuts short is not made longer again). A shorter file
// grows to `minLength`. `bytes(offset, n)` gives the n bytes to write at `offset` (counted from 0).
// False when a write, the flush or a look at the length fails, and when the file grows faster than
// it is overwritten (past twice its length at the start and 16 parts more): then it is not all
// overwritten, and the caller must not take it for overwritten.
using OverwriteBytes = std::function<const char*(uint64_t offset, size_t n)>;
bool OverwriteToEnd(HANDLE file, uint64_t minLength, const OverwriteBytes& bytes);

// Writes the pattern over the file from its first byte to its end (see OverwriteToEnd), and flushes
// once: the pattern begins at byte `start` (counted from 0) and repeats from there, the bytes
// before `start` holding its tail. The file keeps its length, or grows to at least `minLength`.
bool OverwriteWithPattern(HANDLE file, std::string_view pattern, uint64_t start, uint64_t minLength);

// Tests change a file as another program could, while it is overwritten: the hook runs after every
// write of OverwriteToEnd, with the number of bytes written so far. Null: none.
void SetOverwriteHookForTests(std::function<void(uint64_t written)> hook);

}  // namespace rt
