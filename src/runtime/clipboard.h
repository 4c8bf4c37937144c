// The clipboard's text, read and cleared. Tests stand in for the clipboard through the handlers
// below, so no test depends on what another program put there.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace rt {

// The clipboard's text: what it holds as text ("" when it holds no text), cut at its first NUL.
// False, with text "", when the clipboard cannot be opened (another program holds it open).
// ClipboardText gives it as the code page spells it (the system's spelling: a near letter or "?"
// for a letter the code page lacks); ClipboardWideText gives its letters.
bool ClipboardText(std::string& text);
bool ClipboardWideText(std::wstring& text);

// Empties the clipboard; false when it cannot be opened or emptied.
bool ClearClipboard();

// Tests answer the calls themselves: `read` gives the text by its letters (std::nullopt: the
// clipboard cannot be opened), which ClipboardText spells as the system does; `clear` sees every
// emptying and gives its result. Null handlers give the real clipboard back.
void SetClipboardHandlers(std::function<std::optional<std::wstring>()> read, std::function<bool()> clear);

}  // namespace rt
