// The player executable end to end on the test bundle, headless: it runs the test player
// (the player with the pacing script's native calls) in a child process and reads its console
// and its home folder.

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Player/Testing/TestPlayerRun.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Core/Utilities/Version.h"

namespace
{
// An X display number that no server holds on this machine: no lock file, no socket in the
// socket folder and nobody listening on the abstract socket of that name.
std::string FreeDisplayNumber()
{
    // The search starts at 100, well above the low numbers real servers usually take, and stops at
    // the first free one, so the usual answer is "100". Only when all 900 candidates are taken
    // does the loop run out.
    for (int number = 100; number < 1000; ++number)
    {
        const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(number);
        struct stat info;
        // A stat that succeeds means the lock file or the socket file exists, and either is enough
        // to pass the number over, even if its server has gone. This also spares the connection
        // attempt below.
        if (stat(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), &info) == 0 ||
            stat(socketPath.c_str(), &info) == 0)
            continue;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying from index 1 leaves the first byte of the zeroed address at 0, which on Linux
        // marks the name as abstract instead of a path in the file system. The longest name,
        // "/tmp/.X11-unix/X999", has 19 bytes and fits the field easily.
        std::memcpy(address.sun_path + 1, socketPath.data(), socketPath.size());
        const int probe = socket(AF_UNIX, SOCK_STREAM, 0);
        // An abstract name is compared over the whole length given, so the length must cover
        // exactly the leading zero byte and the name. Passing sizeof(address) would ask for a
        // different name, padded with zeros, and a listening server would go unnoticed.
        const bool answers =
            probe >= 0 && connect(probe, reinterpret_cast<const sockaddr*>(&address),
                                  socklen_t(offsetof(sockaddr_un, sun_path) + 1 + socketPath.size())) == 0;
        if (probe >= 0)
            close(probe);
        if (!answers)
            return std::to_string(number);
    }
    // An empty string stands for no free number; the caller must check for it before building a
    // DISPLAY value.
    return "";
}

// Builds the usual command line: headless, on the test bundle, with its own home folder, then the
// flags of the test. The home must outlive the run and the checks after it, since the tests read
// the written files back from it.
std::vector<std::string> Flags(const TemporaryFolder& home, std::vector<std::string> more)
{
    std::vector<std::string> flags{"--headless", "--bundle",  VEXEL_TEST_BUNDLE,
                                   "--home",     home.Path(), "-batchmode"};
    flags.insert(flags.end(), more.begin(), more.end());
    return flags;
}

// The script's "Update <n> refresh <r> dt <seconds>" lines, in order.
struct Update
{
    int frame;
    int refresh;
    // Kept as the printed text, so that tests compare the six decimals exactly and need no
    // tolerance: one refresh at 60 Hz reads "0.016667".
    std::string deltaTime;
};

std::vector<Update> Updates(const std::string& output)
{
    std::vector<Update> updates;
    // The newline is part of the pattern, so a last line cut off in the middle is not counted.
    // "Update 5 refresh 4 dt 0.016667\n" becomes {5, 4, "0.016667"}.
    const std::regex line("Update ([0-9]+) refresh ([0-9]+) dt ([0-9.]+)\n");
    // The iterator refers to both the output and the regex without copying them, so both have to
    // stay alive through the loop; a default-constructed iterator is the end.
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it)
        updates.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), (*it)[3]});
    return updates;
}

// From the frame `last`: that frame, the resign, one frame more, the background, the terminate:
// the road a closed window takes.
void ExpectEndsByTheClosedWindowsRoad(const std::string& output, int last)
{
    // The space after the number keeps a search for frame 6 from stopping at "Update 61 ".
    const std::string from = "Update " + std::to_string(last) + " ";
    // If the frame never came, find gives npos, and substr would throw on it. Clamped to the size
    // it yields an empty ending instead, which fails the match below as an ordinary expectation.
    const std::string ending = output.substr(std::min(output.find(from), output.size()));
    // The match must cover the whole ending, so no other line can slip in between the steps. Only
    // the tail is free: [^]* takes any text after the terminate line, newlines included, which a
    // dot would not.
    EXPECT_TRUE(std::regex_match(
        ending,
        std::regex(
            from + "[^\n]*\n-> applicationWillResignActive\\(\\)\nUpdate " + std::to_string(last + 1) +
            " [^\n]*\n-> applicationDidEnterBackground\\(\\)\n-> applicationWillTerminate\\(\\)\n[^]*")))
        << ending;
}

TEST(PlayerEndToEnd, ExternalDisplaysReachTheScriptsInTheOrderGivenAtTheirSizes)
{
    TemporaryFolder home;
    // The count of 3 expected below is the main screen plus the two external ones. With four ticks
    // after the game view's first frame, "Update 5 " is the frame of the last tick, which proves
    // that the loop kept running with the displays attached.
    const PlayerRun run = RunTestPlayer(
        Flags(home, {"--frames", "4", "--external-display", "200x150", "--external-display", "64x32"}));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Displays 3 200x150 64x32\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Update 5 "), std::string::npos) << "the frames run on" << run.output;
}

TEST(PlayerEndToEnd, SixtyFramesHeadlessThenTheClearColourOnTheScreenshotAndStatusZero)
{
    TemporaryFolder home;
    const PlayerRun run = RunTestPlayer(Flags(home, {"--frames", "60", "--screenshot-at", "60"}));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(
        std::regex_search(run.output, std::regex("^--headless: running headless on a virtual clock for "
                                                 "--frames 60\n-> registered mono modules 0x[0-9a-f]+\n"
                                                 "-> applicationDidFinishLaunching\\(\\)\n")))
        << run.output;
    // The game view's frame, then 60 from the display link, then the last one of the resign.
    const std::vector<Update> updates = Updates(run.output);
    // 1 + 60 + 1 = 62, with frames numbered from 1: the display link's last frame is therefore 61,
    // the number passed on below, and 62 belongs to the resign. The assertion stops the test here
    // if the count is off.
    ASSERT_EQ(updates.size(), 62u) << run.output;
    ExpectEndsByTheClosedWindowsRoad(run.output, 61);

    png_image image{};
    // libpng's simplified reader needs a zeroed structure with the version set before the first
    // call, or it refuses to read.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, home.Child("Documents/screenshot-60.png").c_str()));
    // The format is set after the header is read, because that call fills in the file's own
    // format. Setting it here asks for conversion to four bytes a pixel, and PNG_IMAGE_SIZE below
    // depends on it: 640 x 1136 x 4 = 2908160 bytes.
    image.format = PNG_FORMAT_RGBA;
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 1136u);
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which lets the loop below walk the buffer as
    // one run of pixels. This call also releases what the reader holds.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    // The test bundle's camera clears the whole screen to (0.8, 0.6, 0.2).
    constexpr uint8_t kCameraClearColour[4] = {204, 153, 51, 255};
    // Each step is one pixel, compared with 0.8, 0.6 and 0.2 times 255 and full alpha. The printed
    // index is a byte offset: divided by 4 it gives the pixel, counted row by row. ASSERT stops at
    // the first mismatch, where EXPECT could report 727040 of them.
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(0, std::memcmp(&pixels[i], kCameraClearColour, 4)) << i;
}

TEST(PlayerEndToEnd, AResignWritesThePreferencesRunsOneMoreFrameAndNoneUntilActiveAgain)
{
    TemporaryFolder home;
    // Each event line starts with the refresh it happens at, and a line starting with # is a
    // comment. The temporary stream is closed at the end of this statement, so the file is
    // complete before the child process opens it.
    std::ofstream(home.Child("input.txt")) << "# resign for five refreshes\n10 resign\n15 active\n";
    // A rate of 60 from the start gives each refresh its own frame, so the refresh numbers can be
    // listed one by one below.
    const PlayerRun run = RunTestPlayer(Flags(home, {"--frames", "20", "--input", home.Child("input.txt")}),
                                        {"VEXEL_TEST_FRAME_RATE_IN_0=60"});
    EXPECT_EQ(run.status, 0) << run.output;
    // The resign wrote the preference the script set in each frame before it.
    std::stringstream preferences;
    // If the file is missing nothing is inserted and the text stays empty, so the search for the
    // key fails as a normal expectation.
    preferences << std::ifstream(home.Child("Documents/PlayerPreferences")).rdbuf();
    EXPECT_NE(preferences.str().find("LastFrame"), std::string::npos) << preferences.str();
    std::vector<int> refreshes;
    for (const Update& update : Updates(run.output))
        refreshes.push_back(update.refresh);
    // The game view's frame at refresh 0; ticks at 1-9; the last frame of the resign at 10;
    // no frame until the activation at 15, though the ticks count; then frames up to the
    // twentieth tick, and the termination's last frame.
    EXPECT_EQ(refreshes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17, 18, 19, 20, 20}))
        << run.output;
    // Frame numbers run one ahead of refreshes here, because the game view's frame takes number 1
    // at refresh 0. Checking the three lines as one string proves that the callback comes directly
    // between the last tick's frame and the resign's own.
    EXPECT_NE(run.output.find(
                  "Update 10 refresh 9 dt 0.016667\n-> applicationWillResignActive()\nUpdate 11 refresh 10 "),
              std::string::npos)
        << run.output;
}

TEST(PlayerEndToEnd, TheTargetFrameRatePacesTheDisplayLink)
{
    TemporaryFolder home;
    // 30 from the Awake (before the display link exists), 0 from the fifth Update on.
    const PlayerRun run = RunTestPlayer(Flags(home, {"--frames", "8"}),
                                        {"VEXEL_TEST_FRAME_RATE_IN_0=30", "VEXEL_TEST_FRAME_RATE_IN_5=0"});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::vector<Update> updates = Updates(run.output);
    // The checks below read up to index 8, so a shorter run has to stop here.
    ASSERT_GE(updates.size(), 9u) << run.output;
    std::vector<int> refreshes;
    // Index 0 is left out: it is the game view's frame, which the display link does not pace.
    for (size_t i = 1; i < 9; ++i)
        refreshes.push_back(updates[i].refresh);
    // At 30 a tick takes two refreshes: 2, 4, 6, 8. The frame at refresh 8 is the fifth Update,
    // which sets the rate to 0, and from then on a tick comes at every refresh: 9, 10, 11, 12. The
    // eight ticks of --frames thus span twelve refreshes.
    EXPECT_EQ(refreshes, (std::vector<int>{2, 4, 6, 8, 9, 10, 11, 12})) << run.output;
    // This frame is at refresh 6, two after the one before: 2/60 = 0.033333. Index 7, at refresh
    // 11, comes one refresh after its predecessor: 1/60 = 0.016667.
    EXPECT_EQ(updates[3].deltaTime, "0.033333");
    EXPECT_EQ(updates[7].deltaTime, "0.016667");
}

TEST(PlayerEndToEnd, AQuitInAFrameEndsAsClosingTheWindowDoesWithStatusZero)
{
    // The game's Quit takes the road of a closed window: resign (its last frame), background,
    // terminate, the preferences written; no display-link frame after the one that quit.
    TemporaryFolder home;
    // There is no --frames here, so the script's quit in frame 7 is what has to end the run.
    const PlayerRun run = RunTestPlayer(Flags(home, {}), {"VEXEL_TEST_QUIT_FRAME=7"});
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectEndsByTheClosedWindowsRoad(run.output, 7);
    // The helper above accepts any text after the terminate line, so this check is the one that
    // rules out a further frame there: the last Update must be the resign's, number 8.
    EXPECT_EQ(Updates(run.output).back().frame, 8) << run.output;
    std::stringstream preferences;
    preferences << std::ifstream(home.Child("Documents/PlayerPreferences")).rdbuf();
    EXPECT_NE(preferences.str().find("LastFrame"), std::string::npos) << preferences.str();
}

TEST(PlayerEndToEnd, AScriptFindsTheEnginesBuiltInShaderByName)
{
    // The bundle's shader name map was written with the built-in shaders' names.
    TemporaryFolder home;
    const PlayerRun run = RunTestPlayer(Flags(home, {"--frames", "2"}));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Shader.Find Hidden/BlitCopy found\n"), std::string::npos) << run.output;
}

TEST(PlayerEndToEnd, SigtermAndSighupResignBackgroundAndTerminateWithStatusZero)
{
    // SIGHUP is what a closed terminal sends.
    for (const int signal : {SIGTERM, SIGHUP})
    {
        // A fresh home for each signal, so that the preferences file left by the first run cannot
        // satisfy the check on the second.
        TemporaryFolder home;
        // The flags set no frame count, so the signal is what ends the run. The callback receives
        // the child's process id and sends the signal to the child alone, not to the test process.
        const PlayerRun run =
            RunTestPlayer(Flags(home, {}), {}, [signal](pid_t child) { kill(child, signal); });
        EXPECT_EQ(run.status, 0) << strsignal(signal) << run.output.substr(0, 2000);
        // The signal arrives at no fixed frame, so the pattern accepts any number for the resign's
        // frame, but the order of the lines stays strict. A failure prints just the last 2000
        // characters, with a guard against the unsigned subtraction wrapping on shorter output.
        EXPECT_TRUE(std::regex_search(
            run.output, std::regex("\n-> applicationWillResignActive\\(\\)\nUpdate [0-9]+ [^\n]*\n"
                                   "-> applicationDidEnterBackground\\(\\)\n"
                                   "-> applicationWillTerminate\\(\\)\n")))
            << strsignal(signal)
            << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
        // The resign wrote the preferences the script set before it.
        EXPECT_TRUE(std::ifstream(home.Child("Documents/PlayerPreferences")).good()) << strsignal(signal);
    }
}

// "<width>x<height>" of a PNG file, "unreadable" when it is none.
std::string ScreenshotSize(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Only the header is read, which already holds the width and height; the pixels are never
    // decoded.
    const bool read = png_image_begin_read_from_file(&image, path.c_str()) != 0;
    const std::string size =
        read ? std::to_string(image.width) + "x" + std::to_string(image.height) : "unreadable";
    // Needed because no png_image_finish_read follows to release the reader. After a failed read
    // there is nothing left to free and the call does nothing.
    png_image_free(&image);
    return size;
}

// The parts of the output's lines that match `pattern`, from the match to the line's end, in
// order.
std::vector<std::string> MatchedLines(const std::string& output, const std::string& pattern)
{
    std::vector<std::string> lines;
    // The pattern is a regular expression, not plain text, so alternatives in it must stand in
    // parentheses: otherwise the rest of the line would attach to the last alternative only. Text
    // before the match is dropped from the result.
    const std::regex line(pattern + "[^\n]*");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it)
        lines.push_back(it->str());
    return lines;
}

// The rotation lines of the test player, in order.
std::vector<std::string> Rotations(const std::string& output)
{
    return MatchedLines(output, "kVexelView(WillRotate|DidRotate)");
}

TEST(PlayerEndToEnd, ARequestedLandscapeTurnsTheDrawableAndRebuildsTheSurfaceOnce)
{
    TemporaryFolder home;
    const PlayerRun run = RunTestPlayer(Flags(home, {"--frames", "8", "--screenshot-at", "8"}),
                                        {"VEXEL_TEST_ORIENTATION_IN_3=3"});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> rotations = Rotations(run.output);
    // Two lines are one turn: a WillRotate and its DidRotate. A second turn, or a repeated
    // notification, would make the count larger.
    ASSERT_EQ(rotations.size(), 2u) << run.output;
    // Before: portrait; after: the drawable, the screen manager's sizes and one more build.
    const std::regex will(
        "kVexelViewWillRotate drawable 640x1136 screen 640x1136 system 640x1136 builds ([0-9]+)");
    const std::regex did(
        "kVexelViewDidRotate drawable 1136x640 screen 1136x640 system 1136x640 builds ([0-9]+)");
    std::smatch before;
    std::smatch after;
    // These must be assertions, because the build counts are read from the captured groups below
    // and a failed match has none. The sizes are fixed in the patterns, while the count is
    // captured, since only its difference matters.
    ASSERT_TRUE(std::regex_match(rotations[0], before, will)) << rotations[0];
    ASSERT_TRUE(std::regex_match(rotations[1], after, did)) << rotations[1];
    EXPECT_EQ(std::stoi(after[1]), std::stoi(before[1]) + 1);
    EXPECT_EQ(ScreenshotSize(home.Child("Documents/screenshot-8.png")), "1136x640");
}

TEST(PlayerEndToEnd, UnderAutomaticRotationOnlyTheDeviceTurnsTheView)
{
    TemporaryFolder home;
    // Written before both runs but handed only to the second, so the first shows that the
    // automatic setting alone turns nothing. The 12 is a refresh while --frames counts ticks, so
    // the event can fall inside a run of 10 frames.
    std::ofstream(home.Child("turn.txt")) << "12 orientation 3\n";
    PlayerRun run = RunTestPlayer(Flags(home, {"--frames", "5"}), {"VEXEL_TEST_ORIENTATION_IN_0=5"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Rotations(run.output).empty()) << run.output;

    run = RunTestPlayer(Flags(home, {"--frames", "10", "--input", home.Child("turn.txt")}),
                        {"VEXEL_TEST_ORIENTATION_IN_0=5"});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> rotations = Rotations(run.output);
    ASSERT_EQ(rotations.size(), 2u) << run.output;
    EXPECT_NE(rotations[1].find("kVexelViewDidRotate drawable 1136x640"), std::string::npos) << rotations[1];
}

TEST(PlayerEndToEnd, TheDeviceProfileGivesTheMainSurfacesSize)
{
    TemporaryFolder home;
    std::ofstream(home.Child("small.plist")) << "<plist><dict><key>PixelWidth</key><integer>320</integer>"
                                                "<key>PixelHeight</key><integer>480</integer>"
                                                "<key>Scale</key><integer>1</integer>"
                                                "<key>SystemVersion</key><string>7.1</string></dict></plist>";
    const PlayerRun run = RunTestPlayer(
        Flags(home, {"--device", home.Child("small.plist"), "--frames", "2", "--screenshot-at", "2"}));
    EXPECT_EQ(run.status, 0) << run.output;
    // The size comes from the profile's 320 x 480 pixels, not the 640 x 1136 that a run without a
    // profile produces.
    EXPECT_EQ(ScreenshotSize(home.Child("Documents/screenshot-2.png")), "320x480");
}

TEST(PlayerEndToEnd, AScriptEndingResignedStillEndsAfterItsFrames)
{
    TemporaryFolder home;
    // The script resigns at the first refresh and never becomes active again, so the run can only
    // end if ticks are counted while no frame is drawn.
    std::ofstream(home.Child("resign.txt")) << "1 resign\n";
    const PlayerRun run = RunTestPlayer(Flags(home, {"--frames", "5", "--input", home.Child("resign.txt")}),
                                        {"VEXEL_TEST_FRAME_RATE_IN_0=60"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(
        std::regex_search(run.output, std::regex("\n-> applicationWillResignActive\\(\\)\nUpdate 2 [^\n]*\n"
                                                 "-> applicationDidEnterBackground\\(\\)\n"
                                                 "-> applicationWillTerminate\\(\\)\n")))
        << run.output;
    // The game view's frame at refresh 0 and the resign's last frame are the two. The remaining
    // ticks draw nothing, and ending an already resigned player adds no second last frame.
    EXPECT_EQ(Updates(run.output).size(), 2u) << run.output;
}

TEST(PlayerEndToEnd, BadCommandLinesProfilesAndInputScriptsEndWithStatusOne)
{
    TemporaryFolder home;
    std::ofstream(home.Child("bad.plist")) << "<dict><key>Scale</key><integer>9</integer></dict>";
    const PlayerRun badProfile = RunTestPlayer(Flags(home, {"--device", home.Child("bad.plist")}));
    // Status 1 is for a file that was named properly but has bad contents; a bad flag or value
    // ends with status 2 and the usage line.
    EXPECT_EQ(badProfile.status, 1);
    EXPECT_NE(badProfile.output.find("Device profile: Scale must be an integer from 1 to 4"),
              std::string::npos)
        << badProfile.output;
    std::ofstream(home.Child("bad.txt")) << "3 dance\n";
    const PlayerRun run = RunTestPlayer(Flags(home, {"--input", home.Child("bad.txt")}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Input script line 1: unknown event"), std::string::npos) << run.output;
}

TEST(PlayerEndToEnd, AnInputScriptsTouchReachesTheScriptAsTouchPhasesAndTheEmulatedMouse)
{
    TemporaryFolder home;
    // Points of the 320 x 568 view; the script sees pixels of the 640 x 1136 screen, origin
    // bottom left.
    std::ofstream(home.Child("touch.txt")) << "5 began 1 100 200\n6 moved 1 110 190\n8 ended 1 110 190\n";
    const PlayerRun run = RunTestPlayer(Flags(home, {"--frames", "12", "--input", home.Child("touch.txt")}),
                                        {"VEXEL_TEST_FRAME_RATE_IN_0=60"});
    EXPECT_EQ(run.status, 0) << run.output;
    // Points become pixels at a scale of 2 with y turned over: (100, 200) gives x = 200 and y =
    // (568 - 200) x 2 = 736, and (110, 190) gives 220 and 756. Refresh 7 has no event, yet the
    // finger is still down, so it reports phase 2. The mouse reads down 1 only in the refresh
    // where the touch began.
    EXPECT_EQ(MatchedLines(run.output, "Input refresh "),
              (std::vector<std::string>{
                  "Input refresh 5 touches 1 phase 0 at 200.0 736.0 mouse 200.0 736.0 down 1",
                  "Input refresh 6 touches 1 phase 1 at 220.0 756.0 mouse 220.0 756.0 down 0",
                  "Input refresh 7 touches 1 phase 2 at 220.0 756.0 mouse 220.0 756.0 down 0",
                  "Input refresh 8 touches 1 phase 3 at 220.0 756.0 mouse 220.0 756.0 down 0",
              }))
        << run.output;
}
TEST(PlayerEndToEnd, ScriptedKeysTextAndWheelReachTheScriptsInput)
{
    TemporaryFolder home;
    // Without the C++ escapes the text event reads "A \"b\"", so it also tests quotes inside
    // quoted text. Refreshes 6 and 12 have two events each, which must arrive together in one
    // frame.
    std::ofstream(home.Child("keys.txt")) << "4 key down escape\n5 key up escape\n6 key down left shift\n"
                                             "6 key down a\n7 text \"A \\\"b\\\"\"\n8 key up a\n"
                                             "12 wheel 1\n12 wheel 0.5\n14 wheel -2\n";
    const PlayerRun run = RunTestPlayer(Flags(home, {"--frames", "16", "--input", home.Child("keys.txt")}),
                                        {"VEXEL_TEST_FRAME_RATE_IN_0=60"});
    EXPECT_EQ(run.status, 0) << run.output;
    // Comparing the complete list also proves silence: a held key prints nothing after its first
    // refresh, and refresh 13 has no wheel line.
    EXPECT_EQ(MatchedLines(run.output, "Keys refresh "),
              (std::vector<std::string>{
                  "Keys refresh 4 escape down",
                  "Keys refresh 5 escape up",
                  "Keys refresh 6 left shift down a down",
                  "Keys refresh 7 text A \"b\"",
                  "Keys refresh 8 a up",
                  // The scroll axis at its sensitivity of 0.1: two turns in one refresh
                  // add up, and the frames between read 0.
                  "Keys refresh 12 wheel 0.15",
                  "Keys refresh 14 wheel -0.20",
              }))
        << run.output;
}

// A comma list writes a screenshot after each of its frames, whatever their order, and none
// after the frames between.
TEST(PlayerEndToEnd, AListOfScreenshotFramesWritesOneAfterEach)
{
    TemporaryFolder home;
    // The list is deliberately out of order, and 8 is the last frame allowed, since a number
    // beyond --frames is refused.
    const PlayerRun run = RunTestPlayer(Flags(home, {"--frames", "8", "--screenshot-at", "6,2,8"}));
    EXPECT_EQ(run.status, 0) << run.output;
    for (int frame = 1; frame <= 8; ++frame)
    {
        const bool written = frame == 2 || frame == 6 || frame == 8;
        // Presence is compared with the expected answer for each of the eight frames, so an extra
        // file fails just as a missing one does.
        EXPECT_EQ(
            access(home.Child("Documents/screenshot-" + std::to_string(frame) + ".png").c_str(), F_OK) == 0,
            written)
            << "frame " << frame;
    }
}

// A file of the size with no blocks written.
void MakeSparseFile(const std::string& path, off_t size)
{
    // truncate works only on an existing file, so an empty one is made and closed first. Growing
    // it then leaves a hole that reads as zeros and takes almost no disk space.
    std::ofstream(path).close();
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

// Each bad value, folder, file and display the player is given, with its status and the
// lines it says why with.
TEST(PlayerEndToEnd, TheCommandLineNamesWhatIsWrongWithTheFlagTheValueOrThePath)
{
    TemporaryFolder home;
    const std::string display = FreeDisplayNumber();
    ASSERT_FALSE(display.empty());
    const std::string usage = "usage: VexelPlayer [--bundle D] [--home D] [--device P] [--window-scale F] "
                              "[--headless] [--frames N] "
                              "[--screenshot-at T] [--input FILE] [--seed N] [--external-display WxH]... "
                              "[--help] "
                              "[--version] [engine flags...]\n";
    // A regular file, so that "file/home" cannot be made as a folder below it, whoever runs the
    // test.
    std::ofstream(home.Child("file")) << "x";
    std::ofstream(home.Child("notes.plist")) << "not a property list";
    // This is 2147483649 bytes, two more than a signed 32-bit number can hold, so a size kept in
    // such a number would not print as expected. The off_t in the shift keeps the sum itself from
    // overflowing an int.
    MakeSparseFile(home.Child("huge.txt"), (off_t{1} << 31) + 1);
    ASSERT_EQ(mkdir(home.Child("EmptyBundle").c_str(), 0755), 0);
    // With Data present but empty, the player gets past the check for a folder and has to report
    // the missing contents.
    ASSERT_EQ(mkdir(home.Child("EmptyBundle/Data").c_str(), 0755), 0);
    // The field order is the order of the values in each row. The flags may not be empty, since
    // the first one labels a failure, and the output is a part of the console text that must
    // occur, not the whole of it.
    const struct
    {
        std::vector<std::string> flags;
        std::vector<std::string> environment;
        int status;
        std::string output;
    } kCases[] = {
        {{"--frames", "-1"}, {}, 2, "--frames -1: expected a whole number from 0\n" + usage},
        {{"--frames", "1.5"}, {}, 2, "--frames 1.5: expected a whole number from 0\n" + usage},
        {{"--screenshot-at", "x"},
         {},
         2,
         "--screenshot-at x: expected whole numbers from 0, separated by commas\n" + usage},
        {{"--screenshot-at", "3,x"},
         {},
         2,
         "--screenshot-at 3,x: expected whole numbers from 0, separated by commas\n" + usage},
        {{"--screenshot-at", "3,,4"},
         {},
         2,
         "--screenshot-at 3,,4: expected whole numbers from 0, separated by commas\n" + usage},
        {{"--screenshot-at", "3,"},
         {},
         2,
         "--screenshot-at 3,: expected whole numbers from 0, separated by commas\n" + usage},
        {{"--screenshot-at", "3,-4"},
         {},
         2,
         "--screenshot-at 3,-4: expected whole numbers from 0, separated by commas\n" + usage},
        {{"--frames", "5", "--screenshot-at", "2,6,4"},
         {},
         2,
         "--screenshot-at 6: after the last frame (--frames 5)\n" + usage},
        {{"--window-scale", "0"},
         {},
         2,
         "--window-scale 0: expected a number above 0 and at most 16\n" + usage},
        {{"--window-scale", "17"},
         {},
         2,
         "--window-scale 17: expected a number above 0 and at most 16\n" + usage},
        {{"--frames"}, {}, 2, "--frames: needs a whole number from 0\n" + usage},
        {{"--external-display", "640"},
         {},
         2,
         "--external-display 640: expected a size WxH, each side from 1 to 8192\n" + usage},
        {{"--external-display", "0x480"},
         {},
         2,
         "--external-display 0x480: expected a size WxH, each side from 1 to 8192\n" + usage},
        {{"--external-display", "640x8193"},
         {},
         2,
         "--external-display 640x8193: expected a size WxH, each side from 1 to 8192\n" + usage},
        {{"--external-display", "640x"},
         {},
         2,
         "--external-display 640x: expected a size WxH, each side from 1 to 8192\n" + usage},
        {{"--external-display", "640x480x2"},
         {},
         2,
         "--external-display 640x480x2: expected a size WxH, each side from 1 to 8192\n" + usage},
        {{"--device", ""}, {}, 2, "--device : expected a file\n" + usage},
        {{"--unknown"}, {}, 2, "--unknown: unknown flag\n" + usage},
        {{"--seed", "-1"}, {}, 2, "--seed -1: expected a whole number from 0 to 4294967295\n" + usage},
        {{"--seed", "4294967296"},
         {},
         2,
         "--seed 4294967296: expected a whole number from 0 to 4294967295\n" + usage},
        {{"--frames", "5", "--screenshot-at", "6"},
         {},
         2,
         "--screenshot-at 6: after the last frame (--frames 5)\n" + usage},
        {{"--version"}, {}, 0, std::string(kVexelVersion) + "\n"},
        {{"--home", home.Child("file/home")},
         {},
         1,
         "--home " + home.Child("file/home") + ": the folder " + home.Child("file/home") +
             " cannot be made\n"},
        {{"--device", home.Child("notes.plist")},
         {},
         1,
         home.Child("notes.plist") + ": expected an element at offset 0"},
        {{"--input", "/dev/zero"}, {}, 1, "'/dev/zero' is not a regular file\n"},
        {{"--input", "/dev/zero"}, {}, 1, "--input /dev/zero: not a readable input script\n"},
        {{"--input", home.Child("huge.txt")},
         {},
         1,
         "'" + home.Child("huge.txt") + "' is 2147483649 bytes, more than the 4194304 it may have"},
        {{"--bundle", home.Child("missing"), "--frames", "1"},
         {},
         1,
         "The bundle " + home.Child("missing") +
             " is not a folder\n-> applicationDidFinishLaunching()\n   mono intialization failed\n"},
        {{"--bundle", home.Child("EmptyBundle"), "--frames", "1"},
         {},
         1,
         "The bundle " + home.Child("EmptyBundle") +
             " has no Data/Managed folder and no Data/mainData file\n-> applicationDidFinishLaunching()\n"
             "   mono intialization failed\n"},
        {{"--frames", "1"},
         {"DISPLAY=:" + display},
         0,
         "no display answers at :" + display + ": running headless on a virtual clock for --frames 1\n"},
        {{"--frames", "1"},
         {"DISPLAY="},
         0,
         "DISPLAY is not set: running headless on a virtual clock for --frames 1\n"},
    };
    for (const auto& c : kCases)
    {
        // The list is built here and not by Flags, because --headless would settle the mode before
        // the rows about DISPLAY could have an effect, and some rows give a --home of their own.
        std::vector<std::string> flags{"--bundle", VEXEL_TEST_BUNDLE, "-batchmode"};
        flags.insert(flags.end(), c.flags.begin(), c.flags.end());
        const PlayerRun run = RunTestPlayer(flags, c.environment);
        EXPECT_EQ(run.status, c.status) << c.flags[0] << "\n" << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << c.flags[0] << "\n" << run.output;
    }
}

TEST(PlayerEndToEnd, ErrorsGoToStandardErrorWithTheirStatusAndStandardOutputKeepsTheRest)
{
    TemporaryFolder home;
    std::ofstream(home.Child("file")) << "x";
    // The bundle row expects its two error lines next to each other. In the combined console of
    // the test above, the applicationDidFinishLaunching line stands between them; here it goes to
    // standard output and drops out.
    const struct
    {
        std::vector<std::string> flags;
        int status;
        std::string error;
    } kCases[] = {
        {{"--unknown"}, 2, "--unknown: unknown flag\n"},
        {{"--home", home.Child("file/home")}, 1, "--home " + home.Child("file/home") + ": the folder "},
        {{"--input", home.Child("missing.txt")},
         1,
         "--input " + home.Child("missing.txt") + ": not a readable"},
        {{"--bundle", home.Child("missing"), "--frames", "1"},
         1,
         "The bundle " + home.Child("missing") + " is not a folder\n   mono intialization failed\n"},
    };
    for (const auto& c : kCases)
    {
        std::vector<std::string> flags{"--headless", "-batchmode"};
        flags.insert(flags.end(), c.flags.begin(), c.flags.end());
        // The final true asks for standard error apart from standard output, in run.errors.
        const PlayerRun run = RunTestPlayer(flags, {}, {}, "", true);
        EXPECT_EQ(run.status, c.status) << c.flags[0] << "\n" << run.output << run.errors;
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.flags[0] << "\n" << run.errors;
        // Twelve characters, such as "--unknown: u", are enough to recognise the message and go
        // past the bare flag name, which may rightly appear elsewhere.
        EXPECT_EQ(run.output.find(c.error.substr(0, 12)), std::string::npos) << c.flags[0] << "\n"
                                                                             << run.output;
    }
    // A good run's first line and its life-cycle are on standard output, none on standard error
    // (which may hold the sound library's lines on a machine without a sound device).
    const PlayerRun good = RunTestPlayer(Flags(home, {"--frames", "2"}), {}, {}, "", true);
    EXPECT_EQ(good.status, 0) << good.output << good.errors;
    // rfind with position 0 can match only at the very start, so nothing may be printed before
    // this line.
    EXPECT_EQ(good.output.rfind("--headless: running headless", 0), 0u) << good.output;
    EXPECT_EQ(good.errors.find("running headless"), std::string::npos) << good.errors;
    EXPECT_EQ(good.errors.find("-> application"), std::string::npos) << good.errors;
}

TEST(PlayerEndToEnd, HelpListsEveryFlagAndEndsWithStatusZero)
{
    for (const char* flag : {"--help", "-h"})
    {
        // Neither a bundle nor a home is given, so the help must come before anything that needs
        // them, and it wins over the --frames beside it.
        const PlayerRun run = RunTestPlayer({flag, "--frames", "1"});
        EXPECT_EQ(run.status, 0) << flag;
        EXPECT_EQ(run.output.rfind("usage: VexelPlayer ", 0), 0u) << run.output;
        // The newline and two spaces in front tie each entry to its own line in the list; the
        // flag's mention in the usage line above would not match.
        for (const char* listed :
             {"\n  --bundle D ", "\n  --home D ", "\n  --device P ", "\n  --window-scale F ",
              "\n  --headless ", "\n  --frames N ", "\n  --screenshot-at T ", "\n  --input FILE ",
              "\n  --seed N ", "\n  --help, -h ", "\n  --version "})
            EXPECT_NE(run.output.find(listed), std::string::npos) << listed << "\n" << run.output;
    }
}
} // namespace
