#include "app/OpenLink.h"

#include <cstring>

#include "toolkit/Forms.h"
#include "toolkit/Shell.h"

bool CopyLinkToBuffer(std::string_view link, LinkBuffer& buffer)
{
    buffer[0] = '\0';
    if (link.size() >= buffer.size())
        return false;
    std::memcpy(buffer.data(), link.data(), link.size());
    buffer[link.size()] = '\0';
    return true;
}

bool IsOpenableLink(std::string_view link)
{
    static constexpr std::string_view kSchemes[] = {"http://", "https://", "mailto:"};
    bool known = false;
    for (std::string_view scheme : kSchemes)
        known = known || (link.size() > scheme.size() && link.substr(0, scheme.size()) == scheme);
    if (!known)
        return false;
    for (char c : link) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F)
            return false;
    }
    return true;
}

void OpenLink(std::string_view link)
{
    // The whole link is checked, not what a C string of it would show: a zero
    // byte inside must not cut it short.
    LinkBuffer buffer{};
    if (!IsOpenableLink(link) || !CopyLinkToBuffer(link, buffer))
        return;
    // The request is the main window's, whichever window issued it.
    TForm* main = Application != nullptr ? Application->MainForm() : nullptr;
    const TWindowHandle owner = main != nullptr ? main->Handle() : 0;
    ShellExecuteA(owner, "open", buffer.data(), "", "", SW_SHOW);
}
