#include "runtime/filewalk.h"

#include <algorithm>
#include <iterator>

#include "runtime/pump.h"
#include "runtime/testhook.h"
#include "runtime/text.h"

namespace rt {

namespace {
class Locked {
 public:
  explicit Locked(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  ~Locked() { ReleaseSRWLockExclusive(&lock_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  SRWLOCK& lock_;
};

TestHook<void(const std::string&)> g_listedHook;

void RunListedHook(const std::string& folder) {
  if (auto hook = g_listedHook.Get()) hook(folder);
}

bool FitsAnsiPath(const std::string& folder, const std::string& name) {
  bool slash = EndsWithSlash(folder);
  return folder.size() + (slash ? 0 : 1) + name.size() <= kMaxPath;
}
}  // namespace

void SetWalkListedHookForTests(std::function<void(const std::string& folder)> hook) {
  g_listedHook.Set(std::move(hook));
}

FileWalk::FileWalk(const std::string& folder, std::string_view mask, bool includeStartFolder, size_t lookahead)
    : FileWalk(WalkRoot(folder), folder, mask, includeStartFolder, lookahead) {}

FileWalk::FileWalk(const WalkRoot& root, const std::string& folder, std::string_view mask, bool includeStartFolder,
                   size_t lookahead)
    : root_(root), start_(WithoutTrailingSlash(folder)), mask_(mask), lookahead_(std::max<size_t>(lookahead, 1)),
      filesReady_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
  if (IsAbsolutePath(start_) && !HasWildcard(start_)) pending_.push_back({start_, {}, includeStartFolder});
  // A walk whose threads the pool cannot give still ends: the taker then lists or prepares itself.
  lister_ = Work([this] { List(); });
  if (!lister_.Started()) return;
  preparer_ = Work([this] { PrepareListed(); });
  Locked hold(lock_);
  prepareHere_ = !preparer_.Started();
}

FileWalk::~FileWalk() {
  {
    Locked hold(lock_);
    stop_ = true;
  }
  WakeAllConditionVariable(&room_);
  WakeAllConditionVariable(&listedReady_);
  lister_.Wait();
  preparer_.Wait();
  CloseHandle(filesReady_);
}

void FileWalk::List() {
  NoYieldHere quiet;
  while (ListNext(true)) {
  }
  EndListing();
}

// Depth first, each folder's names sorted: the folder's own files, then each of its folders in
// turn. Linked folders are never entered; paths too long for the ANSI functions are skipped. A
// folder whose name the ANSI code page cannot spell is listed by its wide path.
bool FileWalk::ListNext(bool wait) {
  std::vector<FileEntry>& entries = entries_;
  std::vector<FileEntry>& subfolders = subfolders_;
  while (!pending_.empty()) {
    {
      Locked hold(lock_);
      if (stop_) return false;
    }
    Pending dir = std::move(pending_.back());
    pending_.pop_back();
    if (!(dir.wide.empty() ? ReadFolder(dir.path, entries) : ReadFolder(dir.wide, entries))) continue;
    Folder found{dir.path, dir.wide, {}};
    subfolders.clear();
    for (auto& e : entries) {
      if (!FitsAnsiPath(dir.path, e.name)) continue;
      if (e.IsFolder()) {
        if (!IsLink(e.attributes)) subfolders.push_back(std::move(e));
      } else if (dir.takeFiles) {
        found.files.push_back(std::move(e));
      }
    }
    SortByName(subfolders);
    for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
      Pending sub{JoinPath(dir.path, it->name), {}, true};
      if (!dir.wide.empty() || !it->wide.empty())
        sub.wide = JoinPath(dir.wide.empty() ? ToWide(dir.path) : dir.wide, it->wide.empty() ? ToWide(it->name) : it->wide);
      pending_.push_back(std::move(sub));
    }
    if (!found.files.empty()) return Publish(found, wait);
  }
  return false;
}

void FileWalk::EndListing() {
  bool stopped;
  {
    Locked hold(lock_);
    stopped = stop_;
  }
  if (!stopped) RunListedHook(start_);
  Locked hold(lock_);
  listingEnded_ = true;
  WakeConditionVariable(&listedReady_);
  if (prepareHere_) SetEvent(filesReady_);
}

bool FileWalk::Publish(Folder& folder, bool wait) {
  Locked hold(lock_);
  while (wait && queued_ >= lookahead_ && !stop_) SleepConditionVariableSRW(&room_, &lock_, INFINITE, 0);
  if (stop_) return false;
  queued_ += folder.files.size();
  listed_.push_back(std::move(folder));
  WakeConditionVariable(&listedReady_);
  if (prepareHere_) SetEvent(filesReady_);  // the taker prepares: it has work
  return true;
}

// The second stage, beside the listing: each listed folder's files matched against the mask,
// sorted and given their paths, one folder after another in the order they were listed.
void FileWalk::PrepareListed() {
  NoYieldHere quiet;
  for (;;) {
    Folder folder;
    {
      Locked hold(lock_);
      while (listed_.empty() && !listingEnded_ && !stop_) SleepConditionVariableSRW(&listedReady_, &lock_, INFINITE, 0);
      if (stop_) return;
      if (listed_.empty()) {  // the listing has ended and everything it listed is prepared
        ended_ = true;
        SetEvent(filesReady_);
        return;
      }
      folder = std::move(listed_.front());
      listed_.pop_front();
    }
    const size_t listed = folder.files.size();
    Deliver(listed, Prepared(folder));
  }
}

std::vector<FoundFile> FileWalk::Prepared(Folder& folder) const {
  std::erase_if(folder.files, [&](const FileEntry& e) { return !NameMatches(e, mask_); });
  SortByName(folder.files);
  std::vector<FoundFile> files;
  files.reserve(folder.files.size());
  for (auto& e : folder.files) {
    files.push_back(FoundFile{JoinPath(folder.path, e.name), e.attributes, e.size});
    if (!folder.wide.empty() || !e.wide.empty())
      files.back().wide = JoinPath(folder.wide.empty() ? ToWide(folder.path) : folder.wide, e.wide.empty() ? ToWide(e.name) : e.wide);
  }
  return files;
}

void FileWalk::Deliver(size_t listed, std::vector<FoundFile> files) {
  Locked hold(lock_);
  queued_ -= listed - files.size();  // those the mask left out take no room
  prepared_ += files.size();
  ready_.push_back(std::move(files));
  // The taker is woken once it has what it waits for, not for every folder.
  if (wanted_ && prepared_ >= wanted_) {
    wanted_ = 0;
    SetEvent(filesReady_);
  }
  if (queued_ < lookahead_) WakeConditionVariable(&room_);
}

bool FileWalk::WorkHere() {
  Folder folder;
  {
    Locked hold(lock_);
    if (prepareHere_ && !listed_.empty()) {
      folder = std::move(listed_.front());
      listed_.pop_front();
    } else if (prepareHere_ && listingEnded_ && !ended_) {
      ended_ = true;  // everything listed is prepared
      return true;
    } else if (lister_.Started() || listingEnded_) {
      return false;  // a thread of the walk has the next move
    }
  }
  if (!folder.files.empty()) {
    const size_t listed = folder.files.size();
    Deliver(listed, Prepared(folder));
  } else if (!ListNext(false)) {
    EndListing();
  }
  return true;
}

bool FileWalk::Take(std::vector<FoundFile>& out, size_t atLeast, size_t atMost) {
  out.clear();
  atMost = std::max<size_t>(atMost, 1);
  atLeast = std::clamp<size_t>(atLeast, 1, atMost);
  for (;;) {
    while (!taken_.empty() && out.size() < atMost) {
      out.push_back(std::move(taken_.front()));
      taken_.pop_front();
    }
    if (out.size() >= atMost) break;
    bool ended, grabbed = false;
    {
      Locked hold(lock_);
      // The folders prepared so far, as many as the files still missing ask for.
      for (size_t files = 0; !ready_.empty() && files < atMost - out.size();) {
        std::vector<FoundFile>& f = ready_.front();
        files += f.size();
        queued_ -= f.size();
        prepared_ -= f.size();
        std::move(f.begin(), f.end(), std::back_inserter(taken_));
        ready_.pop_front();
        grabbed = true;
      }
      ended = ended_ && ready_.empty();
      if (!grabbed && !ended && out.size() < atLeast) wanted_ = std::min(atLeast - out.size(), lookahead_);
    }
    if (grabbed) {
      WakeConditionVariable(&room_);
      continue;
    }
    if (ended || out.size() >= atLeast) break;
    // Wait for the listing, handling the window messages meanwhile; or, where its work is this
    // thread's own, do it, keeping the windows alive between the folders.
    if (WorkHere())
      YieldIfDue();
    else
      WaitHandlingMessages(filesReady_, 50);
  }
  return !out.empty();
}

}  // namespace rt
