/*
 * Checks a URL, hands it to the platform to open and keeps an HTML error page for when that fails.
 * Load shows the status bar and Close hides it again, through one flag shared by all controllers.
 */
#include "Classes/UI/WebViewController.h"

#include <cstring>

#include "Runtime/Platform/OpenURL.h"

namespace
{
bool g_StatusBarHidden = true;

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Unreserved and reserved characters of a URL.
bool IsURLCharacter(char c)
{
    // strchr also matches the terminating zero, so a zero character has to be ruled out first.
    return IsLetter(c) || IsDigit(c) || (c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr);
}
} // namespace

bool IsParsableURL(core::string_view text)
{
    const size_t colon = text.find(':');
    if (colon == core::string_view::npos || colon == 0 || !IsLetter(text[0]))
        return false;
    // Starts at 1 because the first character was already required to be a letter.
    for (size_t i = 1; i < colon; ++i)
    {
        const char c = text[i];
        if (!IsLetter(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    for (size_t i = colon + 1; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '%')
        {
            // An escape needs two hex digits after it: "a:%20" passes, while "a:%2" ends too early
            // and is refused.
            if (i + 2 >= text.size() || !IsHexDigit(text[i + 1]) || !IsHexDigit(text[i + 2]))
                return false;
            i += 2;
        }
        else if (!IsURLCharacter(c))
            return false;
    }
    return true;
}

core::string EscapeHTML(core::string_view text)
{
    core::string escaped;
    escaped.reserve(text.size());
    // A single pass over the input, so the ampersands it writes are not escaped again: "a<b"
    // becomes "a&lt;b".
    for (const char c : text)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

bool IsStatusBarHidden()
{
    return g_StatusBarHidden;
}

WebViewController::WebViewController(EngineFacade& engine) : m_Engine(engine) {}

WebViewController::~WebViewController()
{
    if (m_Shown)
        g_StatusBarHidden = true;
}

bool WebViewController::Load(const char* url)
{
    // A refused URL leaves the current page and the status bar as they were. The null test comes
    // first because a string view cannot be made from null.
    if (url == nullptr || !IsParsableURL(url))
        return false;
    m_URL = url;
    // Emptied before the opening attempt, so that an error page written by DidFailLoad remains.
    m_PageHTML.clear();
    m_Shown = true;
    g_StatusBarHidden = false;
    if (!OpenURLWithPlatform(url))
        DidFailLoad("The page could not be opened.");
    // True even if the platform could not open the URL; that failure is told through the error
    // page.
    return true;
}

void WebViewController::Close()
{
    m_Shown = false;
    g_StatusBarHidden = true;
    // The player is resumed on every close, whether or not a page was shown.
    m_Engine.SetPlayerPaused(false);
}

void WebViewController::DidFailLoad(core::string_view errorDescription)
{
    m_PageHTML = "<html><center><font size=+5 color='red'>An error occurred:<br>";
    // Escaped so that markup characters in the description appear as text and do not alter the
    // page.
    m_PageHTML += EscapeHTML(errorDescription);
    m_PageHTML += "</font></center></html>";
}
