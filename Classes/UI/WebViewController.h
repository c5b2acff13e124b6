#pragma once

// An overlay that shows one web page over the game with a close button below it, for
// native shell code (the engine never makes one). There is no web view here: loading hands
// the URL to the desktop's opener, and the overlay keeps the page it would show (an error
// page when the URL could not be opened). Frames are in points for a 320 x 480 screen.
// Main thread.

#include "Classes/Vexel/EngineFacade.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Utilities/CoreString.h"

class WebViewController
{
public:
    static constexpr const char* kCloseTitle = "Close";

    explicit WebViewController(EngineFacade& engine = GetEngineFacade());
    ~WebViewController();
    WebViewController(const WebViewController&) = delete;
    WebViewController& operator=(const WebViewController&) = delete;

    // Shows the overlay and the status bar and opens the URL. Text that is not a URL (no
    // scheme, or characters a URL cannot hold) does nothing else: false.
    bool Load(const char* url);
    // The close button: hides the overlay and the status bar and lets the engine run.
    void Close();
    // The page for a load that failed: the description, HTML-escaped, in large red text.
    void DidFailLoad(core::string_view errorDescription);

    bool IsShown() const { return m_Shown; }
    const core::string& GetURL() const { return m_URL; }
    // The error page's HTML; empty unless a load failed.
    const core::string& GetPageHTML() const { return m_PageHTML; }
    const Rectf& GetWebViewFrame() const { return m_WebViewFrame; }
    const Rectf& GetCloseButtonFrame() const { return m_CloseButtonFrame; }

private:
    EngineFacade& m_Engine;
    Rectf m_WebViewFrame{0.0f, 16.0f, 320.0f, 432.0f};
    Rectf m_CloseButtonFrame{0.0f, 448.0f, 320.0f, 32.0f};
    core::string m_URL;
    core::string m_PageHTML;
    bool m_Shown = false;
};

// Whether a URL parses: a scheme (a letter, then letters, digits, '+', '-' or '.') and ':',
// then only characters a URL may hold, every '%' followed by two hex digits.
bool IsParsableURL(core::string_view text);
// & < > " ' as character references.
core::string EscapeHTML(core::string_view text);

// The status bar's state (none is drawn here); shown only while an overlay is.
bool IsStatusBarHidden();
