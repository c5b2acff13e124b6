// Opening URLs: the schemes that are handed on, the refusal without a display, and the
// opener started with the URL as its one argument (a stand-in "xdg-open" on PATH records
// what it received).

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedEnvironment.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Platform/OpenURL.h"

namespace
{
// Waits for the ".done" marker rather than the record itself, because the script creates the
// marker only after the record is complete. The wait is bounded at 500 steps of 10 ms, about five
// seconds; if no record was written, the result is an empty string and the caller's comparison
// fails.
std::string ReadWhenWritten(const std::filesystem::path& path)
{
    for (int i = 0; i < 500 && !std::filesystem::exists(path.string() + ".done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(OpenURL, OnlyWebAndMailURLsAreOpenable)
{
    EXPECT_TRUE(IsOpenableURL("http://example.com"));
    // The scheme is matched whatever its case.
    EXPECT_TRUE(IsOpenableURL("HTTPS://example.com/x?y=1"));
    EXPECT_TRUE(IsOpenableURL("mailto:someone@example.com"));
    EXPECT_FALSE(IsOpenableURL("file:///etc/passwd"));
    EXPECT_FALSE(IsOpenableURL("javascript:alert(1)"));
    EXPECT_FALSE(IsOpenableURL("--help"));
    // A scheme with nothing after it is not enough.
    EXPECT_FALSE(IsOpenableURL("http:"));
    EXPECT_FALSE(IsOpenableURL(""));
}

TEST(OpenURL, RefusedSchemesAndMissingDisplaysAreLogged)
{
    ScopedEnvironment display("DISPLAY", nullptr);
    ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    LogCapture capture;
    // Both reasons to refuse hold here, yet the log names the scheme, so the scheme is checked
    // before the display.
    EXPECT_FALSE(OpenURLWithPlatform("file:///etc/passwd"));
    EXPECT_FALSE(OpenURLWithPlatform("https://example.com"));
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                  "OpenURL: only http, https and mailto URLs are opened, not 'file:///etc/passwd'",
                  "OpenURL: no display to open 'https://example.com' on",
              }));
}

TEST(OpenURL, TheURLReachesTheOpenerAsOneArgument)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("OpenURLTests." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path record = folder / "received";
    {
        // The inner block closes the stream, so the script is fully written before it is made
        // executable and started.
        std::ofstream script(folder / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << record.string() << "\"\n: > \""
               << record.string() << ".done\"\n";
    }
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
    // PATH holds nothing but this folder, so no installed opener can be found; the script itself
    // needs only /bin/sh and its built-in commands.
    ScopedEnvironment path("PATH", folder.c_str());
    ScopedEnvironment display("DISPLAY", ":99");

    EXPECT_TRUE(OpenURLWithPlatform("https://example.com/a b;touch $HOME/x`id`"));
    // The script prints its argument count, then each argument followed by a bar. A URL split at
    // the space would begin with "2|", and a shell would have expanded $HOME and the backquotes.
    EXPECT_EQ(ReadWhenWritten(record), "1|https://example.com/a b;touch $HOME/x`id`|");
}
