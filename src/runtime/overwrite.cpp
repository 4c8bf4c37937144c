/*
 * Opens a file only when it is a plain disk file with a single name, then writes caller-chosen
 * bytes over it in blocks up to wherever its end lies when the writing reaches it. The path
 * overload wraps the path in a FoundFile, and the FoundFile overload opens without following links
 * and checks the handle before returning it. OverwriteToEnd reads the length again after each
 * write and after each flush, and ends only when a flush finds nothing beyond the bytes written.
 * OverwriteWithPattern supplies those bytes from one buffer of the repeated pattern, and a test
 * hook sees each running total.
 */
#include "runtime/overwrite.h"

#include <algorithm>
#include <vector>

#include "runtime/files.h"
#include "runtime/testhook.h"

namespace rt {

HANDLE OpenForOverwrite(const std::string& path, DWORD* error, const WalkRoot* root) {
  return OpenForOverwrite(FoundFile{path}, error, root);
}

HANDLE OpenForOverwrite(const FoundFile& file, DWORD* error, const WalkRoot* root) {
  DWORD dummy;
  // Every branch can then set the error without a null test; with no pointer given, the code lands
  // in a local.
  DWORD& err = error ? *error : dummy;
  HANDLE h = OpenNoFollow(file, GENERIC_READ | GENERIC_WRITE, &err, root);
  if (h == INVALID_HANDLE_VALUE) return h;
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  // A handle that is not a disk file, or whose information cannot be read, counts as an invalid
  // handle, and it is closed below.
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) ||
      !GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard)) {
    err = ERROR_INVALID_HANDLE;
  } else if (standard.Directory ||
             (basic.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY))) {
    err = ERROR_ACCESS_DENIED;
  } else if (standard.NumberOfLinks > 1) {
    err = ERROR_ACCESS_DENIED;
  } else {
    return h;
  }
  CloseHandle(h);
  return INVALID_HANDLE_VALUE;
}

namespace {
TestHook<void(uint64_t)> g_hook;

void RunHook(uint64_t written) {
  if (auto hook = g_hook.Get()) hook(written);
}

bool LengthOf(HANDLE file, uint64_t minLength, uint64_t& length) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return false;
  // The file's size, raised to minLength: a 10-byte file with minLength 4096 is written out to
  // 4096 bytes.
  length = std::max<uint64_t>(static_cast<uint64_t>(size.QuadPart), minLength);
  return true;
}
}  // namespace

void SetOverwriteHookForTests(std::function<void(uint64_t written)> hook) { g_hook.Set(std::move(hook)); }

bool OverwriteToEnd(HANDLE file, uint64_t minLength, const OverwriteBytes& bytes) {
  uint64_t length = 0;
  if (file == INVALID_HANDLE_VALUE || !LengthOf(file, minLength, length)) return false;
  // For a 3 MiB file this is 6 MiB plus 16 MiB, 22 MiB in all; growth past it returns false.
  const uint64_t limit = 2 * length + 16 * uint64_t{kOverwriteBlock};
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(file, zero, nullptr, FILE_BEGIN)) return false;
  uint64_t done = 0;
  for (;;) {
    while (done < length) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(kOverwriteBlock, length - done));
      DWORD wrote = 0;
      if (!WriteFile(file, bytes(done, n), static_cast<DWORD>(n), &wrote, nullptr) || wrote != n) return false;
      done += n;
      RunHook(done);
      if (!LengthOf(file, minLength, length) || length > limit) return false;
    }
    // The flush can reveal bytes added after the last write; the outer loop then writes them.
    if (!FlushFileBuffers(file) || !LengthOf(file, minLength, length) || length > limit) return false;
    if (done >= length) return true;  // nothing was added since the last write
  }
}

bool OverwriteWithPattern(HANDLE file, std::string_view pattern, uint64_t start, uint64_t minLength) {
  if (file == INVALID_HANDLE_VALUE || pattern.empty()) return false;
  const uint64_t n = pattern.size();
  // One block holds the pattern repeated; each write takes it from the phase of its offset. It is
  // made for the first part the file asks for, and again for a larger one.
  std::vector<char> block;
  return OverwriteToEnd(file, minLength, [&](uint64_t offset, size_t count) {
    if (block.size() < count + n) {
      block.resize(count + n);
      for (size_t i = 0; i < block.size(); ++i) block[i] = pattern[i % n];
    }
    // The block holds count + n bytes, so count bytes follow every phase from 0 to n-1. With "ABC"
    // and start 4, offset 4 gives phase (1+3-1)%3 = 0, "A", and offset 0 gives phase 2, "C".
    return block.data() + ((offset % n) + n - (start % n)) % n;
  });
}

}  // namespace rt
