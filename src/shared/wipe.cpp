#include "shared/wipe.h"

#include <algorithm>
#include <vector>

#include "runtime/files.h"
#include "runtime/overwrite.h"
#include "runtime/pump.h"
#include "runtime/testhook.h"
#include "runtime/text.h"
#include "shared/settings.h"

namespace {

// Fast random "0"/"1" characters: 64 of them from every draw of a xorshift generator.
class ZeroOneSource {
 public:
  ZeroOneSource() {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    // Any thread may wipe: the seed is the clock and the thread, not a shared generator.
    state_ = static_cast<uint64_t>(c.QuadPart) ^ (static_cast<uint64_t>(GetCurrentThreadId()) << 40) ^
             0x9E3779B97F4A7C15ULL;
    if (!state_) state_ = 1;
  }
  void Fill(char* out, size_t n) {
    for (size_t i = 0; i < n;) {
      uint64_t bits = Next();
      for (int b = 0; b < 64 && i < n; ++b, ++i) out[i] = static_cast<char>('0' + ((bits >> b) & 1));
    }
  }
  uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

 private:
  uint64_t state_;
};

}  // namespace

int WipePasses() {
  const std::string stored = settings::Read(settings::kSecureValue);
  if (rt::Trim(stored).empty()) return kDefaultWipePasses;
  double n = rt::Val(stored);
  return n < 1 ? 1 : n > 10 ? 10 : static_cast<int>(n);
}

bool WipeOpenFile(HANDLE file, int passes) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return false;
  const uint64_t length = static_cast<uint64_t>(size.QuadPart);
  if (length == 0) return true;  // nothing to overwrite; the file keeps its length
  // A random block a little larger than the parts written, made anew each pass: every write takes
  // its part from a random place in it, so no two parts of the file receive the same bytes in the
  // same order. It grows with a file that another program extends meanwhile.
  ZeroOneSource source;
  std::vector<char> buffer;
  auto fit = [&](size_t part) {
    buffer.resize(part + part / 4 + 1);
    source.Fill(buffer.data(), buffer.size());
  };
  fit(static_cast<size_t>(std::min<uint64_t>(length, rt::kOverwriteBlock)));
  for (int pass = 0; pass < passes; ++pass) {
    rt::YieldIfDue();
    if (pass > 0) source.Fill(buffer.data(), buffer.size());
    // To the file's end as it is when this pass gets there.
    const bool written = rt::OverwriteToEnd(file, 0, [&](uint64_t, size_t n) {
      rt::YieldIfDue();
      if (buffer.size() < n + n / 4 + 1) fit(n);
      return buffer.data() + static_cast<size_t>(source.Next() % (buffer.size() - n + 1));
    });
    if (!written) return false;
  }
  return true;
}

bool WipeFile(const std::string& path) {
  if (path.empty()) return false;
  DWORD attributes = rt::GetAttr(path);
  if (attributes == rt::kNoAttributes || (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  HANDLE h = rt::OpenForOverwrite(path);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = WipeOpenFile(h, WipePasses());
  CloseHandle(h);
  return ok;
}

int SecureErasePasses() {
  return settings::IsOn(settings::kOptionOption, settings::kOptSecureErase) ? WipePasses() : 0;
}

Overwrite WipeWith(int passes) {
  if (passes <= 0) return nullptr;
  return [passes](HANDLE h) { return WipeOpenFile(h, passes); };
}

namespace {
rt::TestHook<void(const std::string&)> g_eraseHook;

void RunEraseHook(const std::string& path) {
  if (auto hook = g_eraseHook.Get()) hook(path);
}

// The attributes of the opened file itself (its times left as they are).
bool SetAttributesThrough(HANDLE h, DWORD attributes) {
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY);
  if (!basic.FileAttributes) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic) != 0;
}

}  // namespace

void SetBeforeEraseHookForTests(std::function<void(const std::string& path)> hook) {
  g_eraseHook.Set(std::move(hook));
}

DWORD EraseOneFile(const rt::FoundFile& file, bool clearAttributes, int wipePasses, const rt::WalkRoot* root) {
  return EraseOneFileWith(file, clearAttributes, WipeWith(wipePasses), root);
}

DWORD EraseOneFile(const std::string& path, DWORD attributes, bool clearAttributes, int wipePasses) {
  return EraseOneFileWith(rt::FoundFile{path, attributes}, clearAttributes, WipeWith(wipePasses), nullptr);
}

DWORD EraseOneFileWith(const std::string& path, DWORD attributes, bool clearAttributes, const Overwrite& overwrite) {
  return EraseOneFileWith(rt::FoundFile{path, attributes}, clearAttributes, overwrite, nullptr);
}

// The platform calls one file costs: the open (with the question of its path that the link and root
// checks share), the deletion and the close. Only a file to overwrite, or one the listing showed
// read-only, is asked for its attributes and number of links (one call); only a read-only one has
// its attributes changed (and given back where other names share them). Hidden and system files
// are deleted as they are: those attributes do not stand in the way of a deletion.
DWORD EraseOneFileWith(const rt::FoundFile& file, bool clearAttributes, const Overwrite& overwrite,
                       const rt::WalkRoot* root, const std::function<DWORD()>& first, uint64_t* size) {
  RunEraseHook(file.path);
  const bool secure = static_cast<bool>(overwrite);
  const bool listedReadOnly = file.attributes != rt::kNoAttributes && (file.attributes & FILE_ATTRIBUTE_READONLY);
  // The right to change attributes only where they are to change (a read-only file; the overwrite's
  // own access covers them).
  const DWORD access = DELETE | (clearAttributes && listedReadOnly ? FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES : 0);
  DWORD err = 0;
  HANDLE h = rt::OpenFileNoFollow(file, access | (secure ? GENERIC_READ | GENERIC_WRITE : 0), &err, root);
  // Windows opens no read-only file for writing: it is opened to have its attribute changed, and
  // opened for the overwrite again once the attribute allows it.
  bool writeLater = false;
  if (h == INVALID_HANDLE_VALUE && secure && clearAttributes && err == ERROR_ACCESS_DENIED) {
    h = rt::OpenFileNoFollow(file, access | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, &err, root);
    writeLater = h != INVALID_HANDLE_VALUE;
  }
  if (h == INVALID_HANDLE_VALUE) return err == ERROR_PATH_NOT_FOUND ? ERROR_FILE_NOT_FOUND : err;

  BY_HANDLE_FILE_INFORMATION info{};
  bool known = false;
  auto ask = [&] { return known || (known = GetFileInformationByHandle(h, &info) != 0); };
  DWORD result = 0;
  bool changed = false;  // the read-only attribute was taken off
  auto takeReadOnlyOff = [&]() -> bool {
    if (!SetAttributesThrough(h, info.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY))) return false;
    changed = true;
    return true;
  };
  if ((secure || writeLater || (clearAttributes && listedReadOnly)) && !ask()) result = GetLastError();
  const bool readOnly = known && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
  const bool otherLinks = known && info.nNumberOfLinks > 1;

  // Everything that could keep the file from going, or from being overwritten, is settled before
  // anything happens to it: the overwrite comes only once its deletion is sure to go ahead.
  HANDLE writer = INVALID_HANDLE_VALUE;
  if (!result && secure) {
    if (readOnly && !clearAttributes) {
      result = ERROR_ACCESS_DENIED;  // it could not be deleted: it is not overwritten either
    } else if (otherLinks || GetFileType(h) != FILE_TYPE_DISK) {
      result = kNotOverwritten;  // the other names would keep the content: nothing of it changes
    } else if (writeLater) {
      if (!readOnly) {
        result = ERROR_ACCESS_DENIED;  // not the attribute that stood in the way
      } else if (!takeReadOnlyOff()) {
        result = GetLastError();
      } else {
        writer = ReOpenFile(h, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
        if (writer == INVALID_HANDLE_VALUE) result = GetLastError();
      }
    }
  }
  // The caller's own step that must succeed for the file to go (a cache entry that names it), while
  // the file is held and still whole: a step that fails leaves its content as it was.
  if (!result && first) result = first();
  if (!result && secure && !overwrite(writer != INVALID_HANDLE_VALUE ? writer : h)) result = kNotOverwritten;
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  // What `first` did to the file, in one question: its size, and whether its deletion is under way
  // already (the URL cache deletes an entry's file by its name, which this handle lets it do).
  bool pending = false;
  if (!result && size) {
    FILE_STANDARD_INFO standard{};
    if (GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard)) {
      *size = static_cast<uint64_t>(standard.EndOfFile.QuadPart);
      pending = standard.DeletePending != FALSE;
    }
  }
  if (!result && clearAttributes && readOnly && !changed && !takeReadOnlyOff()) result = GetLastError();
  if (!result && !pending && !rt::MarkForDeletion(h, true)) {
    result = GetLastError();
    // Read-only since it was listed: its attribute is looked at now, through a handle of the same
    // file that may change it.
    if (result == ERROR_ACCESS_DENIED && clearAttributes && !changed) {
      HANDLE again = ReOpenFile(h, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
      if (again != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        h = again;
        known = false;
        if (ask() && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) && takeReadOnlyOff())
          result = rt::MarkForDeletion(h, true) ? 0 : GetLastError();
      }
    }
  }
  // The attributes come back where the file stays, and where other names share them (the name
  // erased goes when the handle closes, whatever its attributes are then).
  if (changed && (result || info.nNumberOfLinks > 1) && !SetAttributesThrough(h, info.dwFileAttributes) && !result) {
    result = GetLastError();
    rt::MarkForDeletion(h, false);  // the erase fails and the name stays: no other name is changed unsaid
  }
  CloseHandle(h);
  return result;
}
