/*
 * Text helpers for narrow and wide strings: blank trimming, case changes in the system ANSI code
 * page, numbers read leniently from text and written without an exponent, decimal counters,
 * file-name wildcard matching, and byte searches that step over double-byte characters. Val first
 * reduces the text with NumberPrefix, then hands it to strtod; ValInt and both AddToCounter
 * overloads build on Val. Pattern matching upper-cases both texts and moves any non-ASCII text to
 * wide characters before matching. The code-page searches share one lead-byte table, built once
 * for the ANSI page and cached per thread for the last other page.
 */
#include "runtime/text.h"

#include "runtime/files.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <string>

namespace rt {

std::string LTrim(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return std::string(s.substr(0, e));
}

std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

std::wstring Trim(std::wstring_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == L' ') ++b;
  while (e > b && s[e - 1] == L' ') --e;
  return std::wstring(s.substr(b, e - b));
}

std::string UCase(std::string_view s) {
  std::string r(s);
  if (!r.empty()) CharUpperBuffA(r.data(), static_cast<DWORD>(r.size()));
  return r;
}

std::string LCase(std::string_view s) {
  std::string r(s);
  if (!r.empty()) CharLowerBuffA(r.data(), static_cast<DWORD>(r.size()));
  return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Comparing sizes first avoids two upper-case copies whenever the lengths differ.
  return a.size() == b.size() && UCase(a) == UCase(b);
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number a text begins with, blanks removed, as "[-]digits[.digits]"; "" when there is none.
std::string NumberPrefix(std::string_view s) {
  std::string out;
  size_t i = 0;
  auto skip = [&] { while (i < s.size() && IsBlank(s[i])) ++i; };
  skip();
  // Only a minus sign is kept, since strtod reads unsigned digits as positive anyway.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    if (s[i] == '-') out += '-';
    ++i;
  }
  bool digits = false, point = false;
  for (;;) {
    // Blanks are skipped between every character, so "1 0" reads as "10".
    skip();
    if (i >= s.size()) break;
    char c = s[i];
    if (IsDigit(c)) {
      out += c;
      digits = true;
    } else if (c == '.' && !point) {
      out += c;
      point = true;
    } else {
      break;
    }
    ++i;
  }
  // A sign or point with no digit is no number: "-." gives "" and so 0.
  return digits ? out : std::string();
}
}  // namespace

double Val(std::string_view s) {
  std::string n = NumberPrefix(s);
  if (n.empty()) return 0.0;
  return std::strtod(n.c_str(), nullptr);
}

// An exact comparison: "1.0" and " 1" are on, but "1.5" and "2" are not.
bool IsOn(std::string_view s) { return Val(s) == 1.0; }

int64_t ValInt(std::string_view s) {
  double v = Val(s);
  if (std::isnan(v)) return 0;
  // This constant is 2^63; a double at or beyond it cannot be cast to int64_t, so the result is
  // clamped instead. Smaller values are truncated toward zero, so -2.7 gives -2.
  if (v >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

std::string NumberText(int64_t v) { return std::to_string(v); }
std::string NumberText(uint64_t v) { return std::to_string(v); }

std::string NumberText(double v) {
  // NaN and infinity both give "0".
  if (std::isnan(v) || std::isinf(v)) return "0";
  double r = std::round(v);
  // Below 9.0e18 the rounded value fits int64_t. Larger values go through %.0f, and 400 bytes hold
  // even the longest double written that way.
  if (std::fabs(r) < 9.0e18) return std::to_string(static_cast<int64_t>(r));
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", r);
  return buf;
}

std::string AddToCounter(std::string_view counter, int64_t add) {
  double v = Val(counter);
  // The counter is rounded before adding: "2.6" plus 1 gives "4".
  double r = std::round(v);
  // Exact 64-bit arithmetic while the sum fits; beyond that the sum is only as exact as a double.
  if (std::fabs(r) < 4.0e18 && add > -4000000000000000000LL && add < 4000000000000000000LL)
    return NumberText(static_cast<int64_t>(r) + add);
  return NumberText(r + static_cast<double>(add));
}

std::string AddToCounter(std::string_view counter, uint64_t add) {
  // Adds up to half the int64_t maximum take the exact signed path; larger ones are only as exact
  // as a double.
  if (add <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max() / 2))
    return AddToCounter(counter, static_cast<int64_t>(add));
  return NumberText(std::round(Val(counter)) + static_cast<double>(add));
}

namespace {
// Plain glob over upper-cased texts: '*' any run, '?' one character.
template <class C>
bool Glob(std::basic_string_view<C> n, std::basic_string_view<C> p) {
  size_t ni = 0, pi = 0, starP = std::basic_string_view<C>::npos, starN = 0;
  while (ni < n.size()) {
    // A '?' or an equal character advances both texts.
    if (pi < p.size() && (p[pi] == C('?') || p[pi] == n[ni])) {
      ++ni;
      ++pi;
    } else if (pi < p.size() && p[pi] == C('*')) {
      // Records the star's position and the point in the name where its run begins, starting out
      // empty.
      starP = pi++;
      starN = ni;
    } else if (starP != std::basic_string_view<C>::npos) {
      // A mismatch after a star lets the star take one more character. For "A*C" against "ABC",
      // the star first takes nothing, then "B".
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == C('*')) ++pi;
  return pi == p.size();
}

// The match itself, over upper-cased texts of one kind, with the rules for a closing ".*" and ".".
template <class C>
bool MatchUpper(std::basic_string_view<C> n, std::basic_string_view<C> p) {
  // An empty pattern matches nothing.
  if (p.empty()) return false;
  bool hasDot = n.find(C('.')) != std::basic_string_view<C>::npos;
  // "A.*" matches "A.B" through the plain glob, and "A" (no dot) through "A".
  if (p.size() >= 2 && p[p.size() - 2] == C('.') && p.back() == C('*')) {
    if (Glob(n, p)) return true;
    return !hasDot && Glob(n, p.substr(0, p.size() - 2));
  }
  // "A." matches only "A" and other names without a dot; a pattern made only of dots, such as
  // "..", falls through to the plain glob.
  if (p.back() == C('.') && p.find_first_not_of(C('.')) != std::basic_string_view<C>::npos)
    return !hasDot && Glob(n, p.substr(0, p.size() - 1));
  return Glob(n, p);
}

std::wstring UpperWide(std::wstring_view s) {
  std::wstring r(s);
  if (!r.empty()) CharUpperBuffW(r.data(), static_cast<DWORD>(r.size()));
  return r;
}
}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // "*" and "*.*" take every name: no need to compare it (listings ask this of every file).
  if (pattern == "*" || pattern == "*.*") return true;
  // In a double-byte code page "?" is one character of one or two bytes, and a letter's byte may
  // be the second half of another character: anything but ASCII is matched as wide text.
  if (!IsAscii(name) || !IsAscii(pattern)) return MatchesPattern(ToWide(name), ToWide(pattern));
  // Upper-casing byte by byte is exact for ASCII.
  std::string n = UCase(name), p = UCase(pattern);
  return MatchUpper(std::string_view(n), std::string_view(p));
}

bool MatchesPattern(std::wstring_view name, std::wstring_view pattern) {
  if (pattern == L"*" || pattern == L"*.*") return true;
  std::wstring n = UpperWide(name), p = UpperWide(pattern);
  return MatchUpper(std::wstring_view(n), std::wstring_view(p));
}

namespace {
template <class C>
std::basic_string_view<C> TrimEnd(std::basic_string_view<C> s) {
  while (!s.empty() && (s.back() == C(' ') || s.back() == C('\t'))) s.remove_suffix(1);
  return s;
}
template <class C>
bool HasControl(std::basic_string_view<C> s) {
  for (C c : s) {
    // Taken as unsigned so that bytes of 0x80 and above are not negative and so do not count as
    // controls.
    const auto u = static_cast<std::make_unsigned_t<C>>(c);
    if (u < 32 || u == 127) return true;
  }
  return false;
}
}  // namespace

std::string_view TrimEndBlanksAndTabs(std::string_view s) { return TrimEnd(s); }
std::wstring_view TrimEndBlanksAndTabs(std::wstring_view s) { return TrimEnd(s); }
bool HasControlCharacter(std::string_view s) { return HasControl(s); }
bool HasControlCharacter(std::wstring_view s) { return HasControl(s); }

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// An empty text gives one empty part, and "a,,b" gives three parts.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t b = 0;
  for (;;) {
    size_t e = s.find(sep, b);
    if (e == std::string_view::npos) {
      out.emplace_back(s.substr(b));
      return out;
    }
    out.emplace_back(s.substr(b, e - b));
    b = e + 1;
  }
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string r;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) r += sep;
    r += parts[i];
  }
  return r;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  // An empty `from` would match at every position, so the text is returned unchanged.
  if (from.empty()) return s;
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    // Moving past the replacement keeps "a" replaced by "aa" from matching its own output again.
    pos += to.size();
  }
  return s;
}

namespace {
struct LeadBytes {
  bool lead[256] = {};
  bool any = false;
};

LeadBytes LeadBytesFromSystem(unsigned codePage) {
  LeadBytes t;
  CPINFO info{};
  // A failed lookup, or a page without two-byte characters, leaves every entry and `any` false, so
  // callers fall back to plain byte searches.
  if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 2) return t;
  // LeadByte holds pairs of range bounds, and the list ends at a zero byte.
  for (int r = 0; r + 1 < MAX_LEADBYTES && info.LeadByte[r]; r += 2)
    for (unsigned c = info.LeadByte[r]; c <= info.LeadByte[r + 1] && c < 256; ++c) t.lead[c] = t.any = true;
  return t;
}

// The system's code page stays the same for the life of the process: its table is made once.
const LeadBytes& LeadBytesOf(unsigned codePage) {
  static const LeadBytes ansi = LeadBytesFromSystem(CP_ACP);
  if (codePage == CP_ACP) return ansi;
  // One cached page per thread: a thread that alternates between two non-ANSI pages rebuilds the
  // table each time.
  thread_local unsigned lastPage = CP_ACP;
  thread_local LeadBytes last;
  if (lastPage != codePage) {
    last = LeadBytesFromSystem(codePage);
    lastPage = codePage;
  }
  return last;
}

// Calls `at(position)` with the first byte of each character at or after `from`, in order, until
// it returns true; the position it stopped at, or npos.
template <class F>
size_t EachChar(std::string_view s, size_t from, const LeadBytes& t, F at) {
  // The walk always starts at byte 0, so a `from` inside a two-byte character is never taken as a
  // start; the first start at or after it is.
  for (size_t i = 0; i < s.size();) {
    if (i >= from && at(i)) return i;
    // A lead byte in the final position is stepped over as a single byte.
    i += t.lead[static_cast<unsigned char>(s[i])] && i + 1 < s.size() ? 2 : 1;
  }
  return std::string_view::npos;
}
}  // namespace

bool IsLeadByte(unsigned char c, unsigned codePage) { return LeadBytesOf(codePage).lead[c]; }

size_t FindCharOf(std::string_view s, std::string_view chars, size_t from, unsigned codePage) {
  const LeadBytes& t = LeadBytesOf(codePage);
  if (!t.any) return s.find_first_of(chars, from);
  return EachChar(s, from, t, [&](size_t i) { return chars.find(s[i]) != std::string_view::npos; });
}

size_t FindLastCharOf(std::string_view s, std::string_view chars, unsigned codePage) {
  const LeadBytes& t = LeadBytesOf(codePage);
  if (!t.any) return s.find_last_of(chars);
  size_t found = std::string_view::npos;
  // The whole text is walked, keeping the last match, because a backward scan cannot tell where
  // characters start.
  EachChar(s, 0, t, [&](size_t i) {
    if (chars.find(s[i]) != std::string_view::npos) found = i;
    return false;
  });
  return found;
}

bool EndsWithCharOf(std::string_view s, std::string_view chars, unsigned codePage) {
  if (s.empty()) return false;
  const LeadBytes& t = LeadBytesOf(codePage);
  if (!t.any) return chars.find(s.back()) != std::string_view::npos;
  size_t lastStart = 0;
  EachChar(s, 0, t, [&](size_t i) {
    lastStart = i;
    return false;
  });
  // True only when the last character starts at the final byte; the trailing byte of a two-byte
  // character never counts.
  return lastStart + 1 == s.size() && chars.find(s[lastStart]) != std::string_view::npos;
}

std::vector<std::string> SplitAtChar(std::string_view s, char sep, unsigned codePage) {
  std::vector<std::string> out;
  size_t b = 0;
  for (;;) {
    size_t e = FindCharOf(s, std::string_view(&sep, 1), b, codePage);
    if (e == std::string_view::npos) {
      out.emplace_back(s.substr(b));
      return out;
    }
    out.emplace_back(s.substr(b, e - b));
    // Adding one is enough to pass `sep`, since an ASCII character takes one byte.
    b = e + 1;
  }
}

}  // namespace rt
