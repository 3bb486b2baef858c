#pragma once
// The one way a link leaves the program: it is handed to the desktop, which
// opens it in the user's browser or mail program.
#include <array>
#include <string_view>

// A link lives in a buffer of this many bytes, zero-terminated, so it has at
// most 127 characters.
inline constexpr std::size_t kLinkBufferSize = 128;
using LinkBuffer = std::array<char, kLinkBufferSize>;

// Copies link into buffer with its terminator. A link that does not fit is
// refused (false) and the buffer left empty: it is never cut short.
bool CopyLinkToBuffer(std::string_view link, LinkBuffer& buffer);

// Whether a link may be handed to the desktop: "http://", "https://" or
// "mailto:" followed by at least one character, all printable ASCII (space to
// tilde). Anything else, such as a link that could be read as an option, is
// refused.
bool IsOpenableLink(std::string_view link);

// Asks the desktop to open link, owned by the main window. Returns at once;
// a refused link or an opener that fails is ignored, and nothing is shown.
void OpenLink(std::string_view link);
