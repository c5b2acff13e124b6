#pragma once

// Collects what the log sink and the console writers produce while it is alive, so tests
// can check messages by their exact text. It installs a print hook (every console text,
// formatted) and an output hook for every thread (each message with its log type).
// One capture at a time; the previous hooks are cleared when it ends.

#include <mutex>
#include <string>
#include <vector>

struct CapturedMessage
{
    std::string message;
    int logType;
};

struct CapturedConsoleText
{
    std::string text;
    int printType;
};

class LogCapture
{
public:
    // echo: let the console print everything as well.
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedMessage> Messages() const;
    std::vector<CapturedConsoleText> ConsoleTexts() const;

    // How many messages had exactly this text.
    int Count(const std::string& message) const;
    bool Has(const std::string& message) const { return Count(message) > 0; }
    // The texts of all messages, in order.
    std::vector<std::string> Texts() const;
    // Console texts joined, in order.
    std::string Console() const;
    bool Empty() const;
    void Clear();

private:
    static int PrintHook(int printType, const char* format, va_list args);
    static void OutputHook(const char* message, const char* stackTrace, int logType);

    mutable std::mutex m_Mutex;
    std::vector<CapturedMessage> m_Messages;
    std::vector<CapturedConsoleText> m_Console;
    bool m_Echo;
};
