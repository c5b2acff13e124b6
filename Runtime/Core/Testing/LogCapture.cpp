/*
 * Records log output through two static hooks, which find their capture through one global
 * pointer. The constructor sets that pointer before it installs the hooks, and the destructor
 * clears it after removing them, so an installed hook has a capture to write to. Console texts and
 * messages go to separate lists under one mutex, and the readers return copies or results made
 * under the same lock.
 */
#include "Runtime/Core/Testing/LogCapture.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
LogCapture* g_Active = nullptr;
}

LogCapture::LogCapture(bool echo) : m_Echo(echo)
{
    g_Active = this;
    SetLogPrintHook(&LogCapture::PrintHook);
    SetLogOutputHook(&LogCapture::OutputHook, true);
}

LogCapture::~LogCapture()
{
    SetLogPrintHook(nullptr);
    SetLogOutputHook(nullptr, false);
    g_Active = nullptr;
}

int LogCapture::PrintHook(int printType, const char* format, va_list args)
{
    LogCapture* self = g_Active;
    if (self == nullptr)
        return 1;
    // Measuring uses up an argument list, so it works on a copy and leaves the original for the
    // writing pass. "%d items" with 12 measures 8, and the second call gets size 9 to cover the
    // terminator.
    va_list copy;
    va_copy(copy, args);
    const int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        vsnprintf(text.data(), text.size() + 1, format, args);
    std::lock_guard<std::mutex> lock(self->m_Mutex);
    self->m_Console.push_back({std::move(text), printType});
    // 1 lets the console print the text as well, 0 keeps it quiet.
    return self->m_Echo ? 1 : 0;
}

void LogCapture::OutputHook(const char* message, const char*, int logType)
{
    LogCapture* self = g_Active;
    if (self == nullptr)
        return;
    std::lock_guard<std::mutex> lock(self->m_Mutex);
    // A null message is recorded as an empty text.
    self->m_Messages.push_back({message ? message : "", logType});
}

std::vector<CapturedMessage> LogCapture::Messages() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Messages;
}

std::vector<CapturedConsoleText> LogCapture::ConsoleTexts() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Console;
}

int LogCapture::Count(const std::string& message) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    int count = 0;
    for (const CapturedMessage& m : m_Messages)
        count += m.message == message ? 1 : 0;
    return count;
}

std::vector<std::string> LogCapture::Texts() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<std::string> texts;
    for (const CapturedMessage& m : m_Messages)
        texts.push_back(m.message);
    return texts;
}

// Adds no separators, so line breaks appear only where the texts hold them.
std::string LogCapture::Console() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::string joined;
    for (const CapturedConsoleText& c : m_Console)
        joined += c.text;
    return joined;
}

bool LogCapture::Empty() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Messages.empty() && m_Console.empty();
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Messages.clear();
    m_Console.clear();
}
