// The kit's example scenes: the inventory (ids, stats, slots, storage, tooltips) and the
// small behaviours, driven on the virtual clock.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedEnvironment.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/Web/iPhoneWWW.h"
#include "Runtime/Scripting/CoreBindings/ApplicationPlayerHooks.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

namespace
{
// Whether a logged message holds the fragment.
bool Logged(const LogCapture& log, const std::string& fragment)
{
    // The fragment has to lie within one message; texts are searched one by one and not joined, so
    // a match cannot span two of them.
    for (const std::string& text : log.Texts())
        if (text.find(fragment) != std::string::npos)
            return true;
    return false;
}
} // namespace

TEST(InventorySample, IdsAcrossDatabasesAndTheSearchAfterEnableOrDisable)
{
    StartUIKitRuntime();
    // An id holds the database in its upper part and the id16 in the lower 16 bits: 2 x 65536 + 5
    // = 131077. A negative database gives -3 x 65536 + 7 = -196601. Splitting that needs a
    // rounding towards minus infinity, since a truncating division by 65536 would give -2 instead
    // of -3.
    const FixtureCase kCases[] = {
        {"FindByID(2 x 65536 + 5): id16 5 of database 2", 1},
        {"FindItemID of that item", 131077},
        {"an item in no database", -1},
        {"an id16 the database lacks", 1},
        {"FindByName", 1},
        {"a negative database id: FindItemID", -3 * 65536 + 7},
        {"FindByID keeps the sign", 1},
        {"database deactivated: searched again, gone", 1},
        {"reactivated: found", 1},
        {"a game item looks its base item up", 1},
        {"defaults: Quality4, level 1", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("InventorySampleCases", "Ids"));
}

TEST(InventorySample, StatsScaleByQualityAndLevelMergeAndSortForDisplay)
{
    StartUIKitRuntime();
    // Amounts are base x multiplier, rounded with halves to even: 10 x 0.375 = 3.75 gives 4, and
    // 10 x 0.25 = 2.5 gives 2. Stats merge when kind and mode both match, so +5 and +1 become 6
    // while Mode1 stays apart. The display sorts by ascending key: the kind, plus 100 for Mode1,
    // plus 1000 for a negative amount, less 10000 for Kind4 or 5000 for Kind6. Kind4 with -3 gives
    // 4 + 1000 - 10000 = -8996 and comes first.
    const FixtureCase kCases[] = {
        {"level 50 Quality4: multiplier", 1},
        {"base 10", 10},
        {"level 25: t 0.5, level factor 0.375", 0.375},
        {"3.75 rounds to", 4},
        {"level 50 Quality2: multiplier", 0.25},
        {"2.5 halves to even", 2},
        {"Quality1: multiplier", -1},
        {"sign turned", -10},
        {"Quality0: multiplier", 0},
        {"no stats (-999 + count)", -999},
        {"merged: count", 4},
        {"Kind4 -3: kind", 4},
        {"mode", 0},
        {"amount", -3},
        {"key", -8996},
        {"Kind6 +2: kind", 6},
        {"mode", 0},
        {"amount", 2},
        {"key", -4994},
        {"Kind2 +5 +1: kind", 2},
        {"mode", 0},
        {"amount", 6},
        {"key", 2},
        {"Kind2 -1 Mode1: kind", 2},
        {"mode", 1},
        {"amount", -1},
        {"key", 1102},
        {"level 1: the stat rounding to 0 is gone: count", 1},
        {"kind", 5},
        {"mode", 0},
        {"amount", 1},
        {"key", 5},
        {"Quality5 colour: r", 224},
        {"g", 255},
        {"b", 190},
        {"a", 255},
        {"Quality11 colour: r", 255},
        {"g", 144},
        {"b", 0},
        {"a", 255},
        {"a quality outside the list: no stats", 0},
        {"and white", 1},
        {"no base item: no stats", 0},
        {"and no name", 1},
        {"description of a kind outside the list", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("InventorySampleCases", "Stats"));
}

TEST(InventorySample, SlotsPickUpPutDownAndSwapWithTheirSounds)
{
    StartUIKitRuntime();
    LogCapture log;
    // Sounds: 1 grab, 2 place, 3 error, 0 none.
    const FixtureCase kCases[] = {
        {"Slot2 item on Slot3: sound", 3},
        {"stays in hand", 1},
        {"slot stays empty", 1},
        {"on an empty Slot2: sound", 2},
        {"hand empty", 1},
        {"equipped", 1},
        {"on an occupied Slot2: sound", 1},
        {"the old item to the hand", 1},
        {"the new one in the slot", 1},
        {"HasEquipped(Slot2)", 1},
        {"HasEquipped(Slot5) with empty entries", 0},
        {"HasEquipped(the item in the slot)", 1},
        {"HasEquipped(an item taken out)", 0},
        {"slot None: the item comes back", 1},
        {"slot above 8: refused", 1},
        {"GetItem above 8 or negative: none", 1},
        {"visuals built for the item", 1},
        {"not rebuilt while the item stays", 1},
        {"rebuilt when it changes", 1},
        {"click: grab sound", 1},
        {"in hand, slot empty", 1},
        {"click again: place sound", 2},
        {"back in the slot", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("InventorySampleCases", "Slots"));
    // The fragment ends at the opening quote, which ties it to the message that quotes an item and
    // keeps the item's name out of the test.
    EXPECT_TRUE(Logged(log, "Cannot equip \""));
}

TEST(InventorySample, StorageGridAndRefusedIndices)
{
    StartUIKitRuntime();
    // The maximum cuts 4 x 4 = 16 cells to 8, which is two rows of four. Cells are 128 apart with
    // a margin of 10, so slot 0 is centred at 10 + 64 = 74, slot 3 at 74 + 3 x 128 = 458, and slot
    // 7 one row down at -74 - 128 = -202. The background covers 4 x 128 + 20 = 532 by 2 x 128 + 20
    // = 276. Replace pads the list with empty entries up to the slot count; -1 and 8 fall just
    // outside it.
    const FixtureCase kCases[] = {
        {"4 x 4 with maximum 8: slots", 8},
        {"slot 0 at: x", 74},
        {"y", -74},
        {"z", 0},
        {"index", 0},
        {"storage set", 1},
        {"slot 3 at: x", 458},
        {"y", -74},
        {"z", 0},
        {"index", 3},
        {"storage set", 1},
        {"slot 7 at: x", 458},
        {"y", -202},
        {"z", 0},
        {"index", 7},
        {"storage set", 1},
        {"background scale: x", 532},
        {"y", 276},
        {"z", 0},
        {"Replace(5) on an empty list: previous none", 1},
        {"padded", 8},
        {"stored", 1},
        {"Replace(-1): refused", 1},
        {"Replace(8): refused", 1},
        {"GetItem(-1), GetItem(8): none", 1},
        {"GetItems count", 8},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("InventorySampleCases", "Storage"));
}

TEST(InventorySample, TooltipHoldsColourLevelSlotStatsAndDescription)
{
    StartUIKitRuntime();
    // Each row is a yes or no from the fixture, which checks the text itself, so a change to the
    // wording or order of the tooltip has to be made there and not here.
    const FixtureCase kCases[] = {
        {"colour code and name first", 1}, {"level and slot name", 1}, {"positive stat", 1},
        {"negative Mode1 stat", 1},        {"description last", 1},    {"no base item: no text", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("InventorySampleCases", "Tooltip"));
}

TEST(SampleBehaviours, MouseTiltLeansTowardsTheMouse)
{
    StartUIKitRuntime();
    // At the middle of the right edge the mouse deflects fully in x and not at all in y, so the
    // yaw is the full 5. A pointer range below 0.1 is raised to 0.1, which also keeps a division
    // by the range away from 0.
    const FixtureCase kCases[] = {
        {"mouse at the middle of the right edge: deflection x", 1},
        {"y", 0},
        {"yaw", 5},
        {"pointer range 0.05 raised to", 0.1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SampleBehaviourCases", "MouseTilt"));
}

TEST(SampleBehaviours, ColorByValueKeepsAlpha)
{
    StartUIKitRuntime();
    // The colour runs through red at 0, yellow at 0.5 and green at 1, blending between neighbours.
    // At 0.25 the green channel is half of yellow's 0.922, 0.461, and blue half of 0.016, 0.008. A
    // value of 1.5 stops at green. Alpha starts at 0.5 and is not part of the blend.
    const FixtureCase kCases[] = {
        {"0: red", 1},
        {"", 0},
        {"", 0},
        {"alpha kept", 0.5},
        {"0.25: half way to yellow", 1},
        {"", 0.461},
        {"", 0.008},
        {"alpha kept", 0.5},
        {"0.5: yellow", 1},
        {"", 0.922},
        {"", 0.016},
        {"alpha kept", 0.5},
        {"1: green", 0},
        {"", 1},
        {"", 0},
        {"alpha kept", 0.5},
        {"1.5: green", 0},
        {"", 1},
        {"", 0},
        {"alpha kept", 0.5},
        {"sprite fill 0.5: yellow", 1},
        {"", 0.922},
        {"", 0.016},
        {"neither bar nor sprite: unchanged", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SampleBehaviourCases", "ColorByValue"));
}

TEST(SampleBehaviours, ValueDrivenTweenSpeedYawAndColourChoice)
{
    StartUIKitRuntime();
    // The bar's value sets the duration of the object's own tween and of the tween below it alike,
    // so both read 1.25.
    const FixtureCase kTween[] = {{"bar 0.5: own tween seconds", 1.25}, {"tween below", 1.25}};
    ExpectFixtureCases(kTween, CallKitFixtureArray("SampleBehaviourCases", "TweenSpeed"));
    // The yaw follows the object's place in the view; disabling puts the rotation back to
    // identity, so no lean is left behind.
    const FixtureCase kYaw[] = {{"viewport x", 0.75}, {"yaw", 10}, {"disabled: identity", 0}};
    ExpectFixtureCases(kYaw, CallKitFixtureArray("SampleBehaviourCases", "YawByView"));
    // Four channels for each choice, red, green, blue and alpha. An unknown value keeps the colour
    // before it, so its row group repeats magenta. The last row is a single yes or no.
    const FixtureCase kChoice[] = {
        {"white", 1},
        {"", 1},
        {"", 1},
        {"", 1},
        {"red", 1},
        {"", 0},
        {"", 0},
        {"", 1},
        {"green", 0},
        {"", 1},
        {"", 0},
        {"", 1},
        {"blue", 0},
        {"", 0},
        {"", 1},
        {"", 1},
        {"yellow", 1},
        {"", 0.922},
        {"", 0.016},
        {"", 1},
        {"cyan", 0},
        {"", 1},
        {"", 1},
        {"", 1},
        {"magenta", 1},
        {"", 0},
        {"", 1},
        {"", 1},
        {"another value: unchanged", 1},
        {"", 0},
        {"", 1},
        {"", 1},
        {"no current list: unchanged", 1},
    };
    ExpectFixtureCases(kChoice, CallKitFixtureArray("SampleBehaviourCases", "ColorFromDropDown"));
}

TEST(SampleBehaviours, FitToContentFramesAChildAndRefusesTargetsHoldingTheFrame)
{
    StartUIKitRuntime();
    LogCapture log;
    // The frame is the content plus the margins on both sides, 20 + 10 + 10 = 40. Enabling it
    // again gives 40 once more, so a new fit does not build on the old one. A target that is the
    // frame or holds it would count the frame's own size as content and grow with each run, which
    // is why running twice must leave 40.
    const FixtureCase kCases[] = {
        {"content 20 x 20, 10 out on every side: width", 40},
        {"height", 40},
        {"centred: x", 0},
        {"y", 0},
        {"z", 0},
        {"re-enabled: width", 40},
        {"height", 40},
        {"target is the frame: unchanged", 40},
        {"", 40},
        {"target holds the frame, run twice: unchanged", 40},
        {"", 40},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SampleBehaviourCases", "FitToContent"));
    // The two refusals have separate texts, so both are looked for: one for the frame as its own
    // target, one for a target above the frame.
    EXPECT_TRUE(Logged(log, "must be another object than the frame"));
    EXPECT_TRUE(Logged(log, "must not hold the frame"));
}

TEST(SampleBehaviours, ChatInputAddsStrippedLinesOnly)
{
    StartUIKitRuntime();
    // Text made of markup alone is empty once stripped, so the count stays at 30 and the input
    // stays selected. A real text makes 31, empties the input and gives up the selection.
    const FixtureCase kCases[] = {
        {"test lines", 30},    {"one line label", 1}, {"markup only: nothing added", 30},
        {"stays selected", 1}, {"text: added", 31},   {"markup stripped", 1},
        {"input emptied", 1},  {"deselected", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SampleBehaviourCases", "ChatInput"));
}

TEST(SampleBehaviours, IdleAnimatorBreaksNeverRepeatWithSeveralClips)
{
    StartUIKitRuntime();
    LogCapture log;
    // With one break clip a repeat cannot be avoided, and with two the rule forces them to
    // alternate. Steps of 10 s outlast the waits often enough for a cross-fade on each of 100
    // frames with two or three clips. The layers read as digits, idle first: 0 and 1 give 1, then
    // 11 for two breaks and 111 for three, the leading 0 not showing.
    const FixtureCase kCases[] = {
        {"one break clip: a cross-fade on most of 100 frames of 10 s", 1},
        {"always the same", 1},
        {"idle clip found", 1},
        {"idle playing", 1},
        {"layers: idle 0, break 1", 1},
        {"two: cross-fades", 100},
        {"alternate", 1},
        {"idle clip found", 1},
        {"idle playing", 1},
        {"layers", 11},
        {"three: cross-fades", 100},
        {"never the same twice running", 1},
        {"idle clip found", 1},
        {"idle playing", 1},
        {"layers", 111},
        {"no animation: removed", 1},
        {"no break clip: removed", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SampleBehaviourCases", "IdleAnimator"));
    EXPECT_TRUE(Logged(log, "No animation has no animation to play idle clips with"));
}

TEST(SampleBehaviours, DragItemLeavesACopyOnADropSurface)
{
    StartUIKitRuntime();
    // The surface's scale differs on each axis, 2, 3 and 4, so a swapped or uniform scale would
    // show. The hit point 5, 6, 7 does the same for the position. The item is destroyed once its
    // copy exists; off a drop surface it is kept.
    const FixtureCase kCases[] = {
        {"a copy under the surface", 1},
        {"at the last hit: x", 5},
        {"y", 6},
        {"z", 7},
        {"scaled like the surface: x", 2},
        {"y", 3},
        {"z", 4},
        {"the item destroyed", 1},
        {"aligned to a normal along +x: up x", 1},
        {"y", 0},
        {"z", 0},
        {"not a drop surface: the item stays", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SampleBehaviourCases", "DragOnSurface"));
}

TEST(SampleBehaviours, FollowersSpinnerSpringTiltRotatorAndSmoothLookOnSteppedFrames)
{
    StartUIKitRuntime();
    // Half way from x 1 to 10 is 5.5, and from z 0 to -1 it is -0.5. The paused rows tell the
    // clocks apart: the scaled spinner stands still while the real-clock one turns 0.6 x 36 = 21.6
    // degrees. A spinner with a body turns the body and leaves the transform at 0, so the two do
    // not work against each other.
    const FixtureCase kCases[] = {
        {"placed on its target at start: x", 1},
        {"y", 0},
        {"z", 0},
        {"parent moved and turned: half way x", 5.5f},
        {"z", -0.5f},
        {"turned with it", 90},
        {"re-enabled: no jump back to the target", 1},
        {"paused: scaled spinner", 0},
        {"real-clock spinner: 0.6 s x 36 degrees", 21.6},
        {"with a body: its rotation moves", 1},
        {"by 36 degrees", 36},
        {"transform left alone", 0},
        {"spring tilt leans on a move right", 1},
        {"and springs back", 1},
        {"rotator: drag right turns left", -10},
        {"smooth look faces +x", 90},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SampleBehaviourCases", "Followers"));
}

namespace
{
struct LevelLoad
{
    // The name is copied into an owned string, because the view handed to the hook need not
    // outlive the call.
    std::string name;
    // The test expects -1 here, the value that comes with a scene asked for by name.
    int32_t index;
};
// The hook is a plain function pointer without a context argument, so its calls are gathered at
// namespace scope. The test counts on the list being empty before its one click.
std::vector<LevelLoad> g_LevelLoads;

// Stands in for the player's loader: it notes what was asked for and loads nothing, so the test
// does not need a scene called Arena. The two flags are left unnamed because they are not checked.
AsyncOperation* RecordLevelLoad(core::string_view name, int32_t index, bool, bool)
{
    g_LevelLoads.push_back({std::string(name), index});
    // No load was started, so there is no operation to hand back.
    return nullptr;
}
} // namespace

TEST(SampleBehaviours, ClicksLoadASceneAndOpenTheLinkUnderThePointer)
{
    StartUIKitRuntime();
    // The override is a local object of the test, tied to its scope, and has to be in place before
    // the fixture clicks.
    ScopedHookOverride<ApplicationPlayerHooks> player(
        ApplicationPlayerHooks{.loadLevelAsync = &RecordLevelLoad});
    // A recording opener on PATH, as the platform's own tests use.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("UISampleTests." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path record = folder / "received";
    {
        // The inner block closes the stream before the script is run. Until then its text may
        // still sit in the buffer, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(folder / "xdg-open");
        // The script writes each argument on a line of its own, appending to the record. The
        // record's path is quoted so that a space in the temporary folder's name does not split
        // it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" << record.string() << "\"\n";
    }
    // A file written through a stream has no execute permission, and without it a search of PATH
    // passes over the script.
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
    // PATH is replaced and not extended, so a desktop opener installed on the machine cannot be
    // found instead. The script still runs, since its shell is given by an absolute path and
    // printf is built into it.
    ScopedEnvironment path("PATH", folder.c_str());
    ScopedEnvironment display("DISPLAY", ":99");
    LogCapture log;

    const FixtureCase kCases[] = {{"a point over the https link", 1}, {"a point over the file link", 1}};
    ExpectFixtureCases(kCases, CallKitFixtureArray("SampleBehaviourCases", "ClickActions"));
    // An assertion that ends the test, because the next two lines index the first element and must
    // not run on an empty list.
    ASSERT_EQ(g_LevelLoads.size(), 1u);
    EXPECT_EQ(g_LevelLoads[0].name, "Arena");
    EXPECT_EQ(g_LevelLoads[0].index, -1);
    // The file link gets as far as the scheme check and is refused there; the log is the sign that
    // the second click did reach a link.
    EXPECT_TRUE(
        Logged(log, "OpenURL: only http, https and mailto URLs are opened, not 'file:///etc/passwd'"));

    // The opener runs as its own process: wait (bounded) for its record.
    std::string received;
    // At most 200 waits of 10 ms, about 2 s, and it stops as soon as a line has been read.
    for (int i = 0; i < 200 && received.empty(); ++i)
    {
        // The record is opened anew on each pass, since it may not exist yet; reading a failed
        // stream just leaves the text empty.
        std::ifstream in(record);
        std::getline(in, received);
        if (received.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One read covers the first argument of the first run, the link itself, so it also shows that
    // the address was passed on unchanged.
    EXPECT_EQ(received, "https://example.com/a");
    std::filesystem::remove_all(folder);
}

namespace
{
// A one-request HTTP server on 127.0.0.1: answers its first request with the file's bytes
// (read when the request arrives) as a PNG, then closes.
class OneFileServer
{
public:
    // By the time the constructor returns the socket is listening, so a client that connects
    // before the thread reaches accept waits in the backlog and is not refused.
    explicit OneFileServer(std::filesystem::path file) : m_File(std::move(file))
    {
        m_Socket = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves port 0, which asks the system for a free port; runs side by
        // side then do not collide over a fixed one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The calls depend on each other, and the chain stops at the first that fails. The port
        // then stays 0 and no thread starts, so the failure shows up as a download that brings
        // nothing. The last call reads back the port the system chose.
        if (m_Socket < 0 || bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_Socket, 1) != 0 ||
            getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_Port = ntohs(address.sin_port);
        // The thread starts last, when the socket is ready. It holds a pointer to this object,
        // which therefore has to stay in place until the destructor has joined it.
        m_Thread = std::thread([this] { Serve(); });
    }
    ~OneFileServer()
    {
        // On Linux, shutting down a listening socket wakes a thread blocked in accept. Without it
        // the join below could wait for ever when no request came.
        shutdown(m_Socket, SHUT_RDWR);
        close(m_Socket);
        // No thread exists when listening failed, and joining would then throw. A running one must
        // be joined, since destroying a joinable thread ends the process.
        if (m_Thread.joinable())
            m_Thread.join();
    }
    // The path is for the client alone; Serve does not look at it and would answer any other the
    // same way.
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/picture.png"; }

private:
    void Serve()
    {
        // Fails when the destructor shuts the socket down before a client has come, and the thread
        // then ends without serving.
        const int client = accept(m_Socket, nullptr, nullptr);
        if (client < 0)
            return;
        std::string request;
        char buffer[1024];
        // A request may arrive in several pieces, so the blank line that ends the headers is
        // looked for in all the text so far. That finds it even when it is split between two
        // reads. No body is expected after it.
        while (request.find("\r\n\r\n") == std::string::npos)
        {
            const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
            // Zero means that the client closed its side, a negative value an error; either way no
            // more headers will come.
            if (got <= 0)
                break;
            request.append(buffer, static_cast<size_t>(got));
        }
        // The server is built while the folder is still empty, so the file cannot be read in the
        // constructor. If it is missing here, the body is empty and the length 0.
        std::ifstream in(m_File, std::ios::binary);
        // The extra parentheses round the first iterator keep this from being parsed as a function
        // declaration.
        const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The length is that of the bytes read, and the string keeps zero bytes, so the picture
        // passes through whole.
        const std::string response =
            "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body;
        // A send may take fewer bytes than offered, so the loop goes on from the count already
        // sent.
        for (size_t sent = 0; sent < response.size();)
        {
            // Without MSG_NOSIGNAL, a client that hangs up early would raise SIGPIPE and end the
            // whole test process; with it the call returns an error and the loop stops.
            const ssize_t wrote = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0)
                break;
            sent += static_cast<size_t>(wrote);
        }
        close(client);
    }

    std::filesystem::path m_File;
    // Stays -1 when the socket could not be made.
    int m_Socket = -1;
    // In host byte order, and 0 as long as nothing is listening.
    int m_Port = 0;
    // Uses the file and the socket above, so it has to finish before they are destroyed; the join
    // in the destructor sees to that.
    std::thread m_Thread;
};
} // namespace

TEST(SampleBehaviours, TextureDownloadShowsThePictureAndLeavesTheWidgetOnFailure)
{
    StartUIKitRuntime();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("UISampleDownload." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Built before the arguments, which need its address with the chosen port. It stays alive
    // until the test ends, past the fixture's download.
    OneFileServer server(folder / "picture.png");
    // The order is the fixture method's parameter order, folder and then address. The temporary
    // behind server.Url() lives until the whole initializer is done, so its characters are still
    // valid while the string is made.
    void* arguments[] = {NewScriptingStringFromStd(core::string(folder.c_str())),
                         NewScriptingStringFromStd(core::string(server.Url().c_str()))};
    // The missing file is tried after a successful download, so the widget already has a texture
    // that the failure must leave in place. The sizes of 64 are checked for the file and for the
    // server alike.
    const FixtureCase kCases[] = {
        {"the picture came from the file", 1},
        {"width", 64},
        {"height", 64},
        {"on the widget", 1},
        {"missing file: none", 1},
        {"the widget's texture kept", 1},
        {"from the loopback server: width", 64},
        {"height", 64},
        {"on the widget", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SampleBehaviourCases", "TextureDownload", arguments));
    std::filesystem::remove_all(folder);
}

TEST(InventorySample, GiversAttachmentsCursorAndALostStorage)
{
    StartUIKitRuntime();
    LogCapture log;
    // Random results are checked by range, level and quality, and not by value. Attachments keep
    // one copy: the randomizer's new item replaces the earlier copy, and unequipping brings the
    // count to 0. A slot whose storage has been destroyed shows no item.
    const FixtureCase kCases[] = {
        {"initial item equipped from its id", 1},
        {"level within the base item's range", 1},
        {"quality 0 to 11", 1},
        {"the giver removed itself", 1},
        {"attachment: one copy", 1},
        {"placed at the point", 1},
        {"randomizer: a new item of the first database", 1},
        {"one copy still", 1},
        {"unequip gives the item", 1},
        {"copy removed", 0},
        {"an unknown base item comes back", 1},
        {"cursor without camera: x", 20},
        {"y", 80},
        {"z", 0},
        {"icon depth raised", 100},
        {"Set shows the item's sprite", 1},
        {"Clear the initial one", 1},
        {"slot shows its item", 1},
        {"storage destroyed: shows none", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("InventorySampleCases", "Givers"));
    // 65635 is 65536 + 99, so id16 99 of database 1.
    EXPECT_TRUE(Logged(log, "No item database holds the id 65635"));
    // 65578 is 65536 + 42, again in database 1. The table shows the other half of the rule: the
    // item that cannot be equipped is handed back to the caller.
    EXPECT_TRUE(Logged(log, "Cannot equip an item whose base item is unknown: 65578"));
}
