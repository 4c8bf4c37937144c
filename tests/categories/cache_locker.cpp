// A helper process for the URL-cache tests: another program that uses a cache entry, as a browser
// does while it shows a page. It locks the entry, signals that it holds it, and unlocks it when
// told to (or when its time runs out).
//
//   cache_locker.exe URL LOCKED-EVENT RELEASE-EVENT
//
// Exit code 0 once the entry was locked and unlocked again; 1 when it could not be locked; 2 for
// wrong arguments. The helper never outlives one minute.
#include <windows.h>
#include <wininet.h>

#include <vector>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc != 4) return 2;
  const char* url = __argv[1];
  HANDLE locked = OpenEventA(EVENT_MODIFY_STATE, FALSE, __argv[2]);
  HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, __argv[3]);
  if (!locked || !release) return 2;
  std::vector<char> buffer(64 * 1024);
  DWORD size = static_cast<DWORD>(buffer.size());
  if (!RetrieveUrlCacheEntryFileA(url, reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer.data()), &size, 0))
    return 1;
  SetEvent(locked);
  WaitForSingleObject(release, 60000);
  UnlockUrlCacheEntryFileA(url, 0);
  return 0;
}
