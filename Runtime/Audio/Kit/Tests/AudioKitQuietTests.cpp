// The sound libraries' own diagnostics stay off the terminal: an ALSA device that does not
// open (as on a machine without a sound card) makes OpenAL Soft and ALSA print on standard
// error unless the kit quiets them. Its own process: OpenAL Soft reads its environment and
// configuration once, at its first call.

#include "Runtime/Audio/Kit/Outputs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vexel::kit;

namespace
{
// Runs `call` with standard error sent to a file; answers what was written.
template <class Call> std::string StandardErrorOf(Call call)
{
    FILE* capture = std::tmpfile();
    if (capture == nullptr)
    {
        return "no temporary file";
    }
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    call();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    std::rewind(capture);
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture))
    {
        text += char(c);
    }
    std::fclose(capture);
    return text;
}
} // namespace

TEST(AudioKitQuiet, ADeviceThatDoesNotOpenPrintsNothing)
{
    EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "0");
    // OpenAL Soft's ALSA back end alone, its default device an ALSA name that no machine has.
    char config[] = "/tmp/vexel-alsoft-XXXXXX";
    const int file = mkstemp(config);
    ASSERT_GE(file, 0);
    const std::string text = "[alsa]\ndevice = vexel-no-such-device\n";
    ASSERT_EQ(write(file, text.data(), text.size()), ssize_t(text.size()));
    close(file);
    setenv("ALSOFT_CONF", config, 1);
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    const std::string printed = StandardErrorOf(
        []
        {
            OpenALOutput output;
            EXPECT_EQ(output.Open("ALSA Default", 44100, 2), kErrOutputInit);
        });
    unlink(config);
    EXPECT_EQ(printed, "");
}
