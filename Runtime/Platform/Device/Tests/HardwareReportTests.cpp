// The hardware report: when a launch sends it, what its form says and how it is encoded,
// and the post reaching an HTTPS endpoint.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Loading/WWW.h"
#include "Runtime/Platform/Device/HardwareReport.h"
#include "Runtime/Platform/PreferenceStore.h"
#include "Runtime/Platform/PreferenceValues.h"
#include "Runtime/Platform/Web/Testing/LoopbackHttpServer.h"
#include "Runtime/Platform/Web/WWWConnection.h"
#include "Runtime/Platform/Web/iPhoneWWW.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
// One recorded post, copied out of the call's arguments so that it can be checked after the send
// returns.
struct Post
{
    std::string url;
    std::string body;
    std::string contentType;
    // The done flag as it stood at the moment of the post, which shows whether the mark came
    // first.
    bool doneBeforeSend;
};
std::vector<Post> g_Posts;

// Stands in for the creation of downloads, so no network is used. It returns null, which
// SendHardwareReport passes on as having no download.
WWW* RecordPost(const char* url, const void* data, size_t length, const WWWHeaders& headers, bool, int32_t,
                uint32_t)
{
    const auto type = headers.find("Content-Type");
    g_Posts.push_back({url, std::string(static_cast<const char*>(data), length),
                       type != headers.end() ? std::string(type->second) : std::string(),
                       GetPreferenceBool(kHardwareReportDoneKey, false)});
    return nullptr;
}

// At namespace scope, so the arguments stay valid however long the command line refers to them.
const char* const kInteractive[] = {"player"};
const char* const kBatchmode[] = {"player", "-batchmode"};
const char* const kAutomated[] = {"player", "-automated"};

// Preferences in a folder of their own, player settings with statistics on, an interactive
// command line and a configured endpoint; posts recorded.
class HardwareReportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Store = std::make_unique<FilePreferenceStore>(m_Folder.Path());
        // The store has to be in place before a test sends, since the done flag is read from it
        // and written to it. A fresh folder means that the flag starts unset.
        SetPreferenceStore(m_Store.get());
        // One settings object for the process, statistics on for each test.
        if (TryGetPlayerSettings() == nullptr)
            SetManagerPtrInContext(
                kPlayerSettingsIndex,
                CreateObjectOfClass(ClassID::PlayerSettings, 0, kMemBaseObject, kCreateObjectDefault));
        // Set again for each test because the settings object is shared and one test switches this
        // off.
        GetPlayerSettings().enableHWStatistics = true;
        SetupArgv(1, kInteractive);
        SetHardwareReportConfiguration({"https://127.0.0.1:1/report", "0123456789012345678901234567"});
        WWW::SetCreateFunction(&RecordPost);
        g_Posts.clear();
    }
    void TearDown() override
    {
        WWW::SetCreateFunction(nullptr);
        // Detached before the fixture's members go away, so no preference call can reach a deleted
        // store.
        SetPreferenceStore(nullptr);
        SetupArgv(1, kInteractive);
    }

    // Declared before the store, so it is destroyed after it and the files' folder outlives their
    // user.
    TemporaryFolder m_Folder;
    std::unique_ptr<FilePreferenceStore> m_Store;
};

std::string Std(const core::string& text)
{
    // Copies by length and gives the assertions a type they can compare and print.
    return std::string(text.data(), text.size());
}

// A full set of facts for the body test. The vendor contains an ampersand and the version ends
// with the driver text, so escaping and shortening both show up in the form.
HardwareReportFacts SampleFacts()
{
    HardwareReportFacts facts;
    facts.operatingSystem = "iPhone OS 8.0";
    facts.processorType = "x86_64";
    facts.graphicsName = "Mesa Intel(R) UHD";
    facts.graphicsVendor = "Intel & Co";
    facts.graphicsVersion = "OpenGL ES 3.2 Mesa 23.2.1";
    facts.graphicsDriver = "Mesa 23.2.1";
    facts.processorCount = 8;
    facts.memoryMB = 15890;
    facts.graphicsMemoryMB = 1536;
    facts.screenWidth = 640;
    facts.screenHeight = 1136;
    facts.hasBuildSettings = true;
    facts.nativeDepthTextures = true;
    facts.applicationIdentifier = "com.vexel.monsters";
    facts.deviceIdentifier = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
    facts.deviceModel = "iPhone5,1";
    facts.engineVersion = "1.0.0f1";
    facts.buildVersion = "1.0.0f1";
    return facts;
}
} // namespace

TEST(HardwareReportEncoding, ValuesAreFormEncoded)
{
    struct Case
    {
        std::string text;
        const char* encoded;
    };
    // A space becomes a plus sign, and escapes use lower-case hex. Bytes from 0x7f up are escaped
    // one by one, so the two bytes of an accented letter give two escapes. Parentheses,
    // underscore, comma, tilde and asterisk pass unchanged.
    const Case cases[] = {
        {"a b", "a+b"},
        {"&", "%26"},
        {"Az09.-", "Az09.-"},
        {"@;:<>=?'/\\!#%+\"", "%40%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%22"},
        {"tab\there\n", "tab%09here%0a"},
        {"\x7f\xc3\xa9", "%7f%c3%a9"},
        {"(x)_,~*", "(x)_,~*"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Std(URLEncodeReportValue(c.text)), c.encoded) << c.text;
}

TEST(HardwareReportEncoding, TheDriverTextLeavesTheVersion)
{
    struct Case
    {
        const char* version;
        const char* driver;
        const char* reported;
    };
    // The driver text is removed together with the one character before it, whatever that is: "3.0
    // (Mesa) build" also loses its opening bracket. A match at position 0 or 1 changes nothing, as
    // "xMesa" shows, while "x Mesa" matches at position 2 and leaves "x". An empty or absent
    // driver text leaves the version whole.
    const Case cases[] = {
        {"OpenGL ES 3.2 Mesa 23.2.1", "Mesa 23.2.1", "OpenGL ES 3.2"},
        {"Mesa 23.2.1 OpenGL ES", "Mesa 23.2.1", "Mesa 23.2.1 OpenGL ES"},
        {"xMesa", "Mesa", "xMesa"},
        {"x Mesa", "Mesa", "x"},
        {"3.0 (Mesa) build", "Mesa", "3.0 ) build"},
        {"OpenGL ES 2.0", "Mesa", "OpenGL ES 2.0"},
        {"OpenGL ES 2.0", "", "OpenGL ES 2.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Std(ReportedGraphicsVersion(c.version, c.driver)), c.reported) << c.version;
}

TEST(HardwareReportEncoding, TheDigestIsLowerCaseMD5OfTheDocumentedText)
{
    HardwareReportFacts facts;
    // "message dig" + "" + "" + "" + "" + "" + "est" (the version without " GL") is the
    // RFC 1321 sample "message digest".
    facts.graphicsVersion = "est GL";
    // The driver shortens the version but is not digested itself: an extra "GL" in the text would
    // give another digest.
    facts.graphicsDriver = "GL";
    EXPECT_EQ(Std(HardwareReportDigest(facts, "message dig")), "f96b697d7cb7938d525a2f31aaf161d0");
    // Each part in its place: "a" + "b" + "c".
    HardwareReportFacts abc;
    // The key comes first, then the device identifier, then the operating system. Swapping any two
    // would no longer spell "abc".
    abc.deviceIdentifier = "b";
    abc.operatingSystem = "c";
    EXPECT_EQ(Std(HardwareReportDigest(abc, "a")), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(HardwareReportEncoding, FlagsFollowTheDevice)
{
    HardwareReportFacts facts;
    // The value for a device without any of the three facts. Build settings add 2, depth textures
    // set bit 24 and shadow maps bit 25, so both together give 3 << 24.
    EXPECT_EQ(HardwareReportFlags(facts), 2240u);
    facts.hasBuildSettings = true;
    EXPECT_EQ(HardwareReportFlags(facts), 2242u);
    facts.nativeDepthTextures = true;
    EXPECT_EQ(HardwareReportFlags(facts), 2242u + (1u << 24));
    facts.nativeShadowMaps = true;
    EXPECT_EQ(HardwareReportFlags(facts), 2242u + (3u << 24));
}

TEST(HardwareReportEncoding, TheBodyHasEveryFieldInOrder)
{
    const HardwareReportFacts facts = SampleFacts();
    // Taken from the function under test, so this case checks where the digest stands in the form;
    // its value is checked by the digest test.
    const std::string digest = Std(HardwareReportDigest(facts, "key"));
    // The flags are 2242 + 16777216 = 16779458, for build settings and depth textures without
    // shadow maps. The version has lost " Mesa 23.2.1", which is sent in the driver field.
    EXPECT_EQ(Std(BuildHardwareReportBody(facts, "key")),
              "os=iPhone+OS+8.0&cpu=x86_64&gfxname=Mesa+Intel(R)+UHD&gfxvendor=Intel+%26+Co"
              "&gfxversion=OpenGL+ES+3.2&gfxdriver=Mesa+23.2.1&cpucount=8&ram=15890&vram=1536"
              "&screen=640+x+1136&platform=8&flags=16779458&hash=" +
                  digest +
                  "&appId=com.vexel.monsters&uuid=0a1b2c3d4e5f60718293a4b5c6d7e8f9&model=iPhone5,1"
                  "&vexel=1.0.0f1&build=1.0.0f1");
    // An odd model cannot add a field to the form.
    HardwareReportFacts odd = facts;
    // Unescaped, the ampersand would end the model field and start a new one; escaped, the whole
    // text stays one value.
    odd.deviceModel = "x&admin=1";
    EXPECT_NE(Std(BuildHardwareReportBody(odd, "key")).find("&model=x%26admin%3d1&"), std::string::npos);
}

TEST_F(HardwareReportTest, LaunchesThatMustNotReportSendNothingAndLeaveTheFlagUnset)
{
    struct Case
    {
        const char* name;
        const char* const* argv;
        int argc;
        bool statistics;
        HardwareReportConfiguration configuration;
        const char* logged;
    };
    // Each case below departs from a launch that would report in one respect, so the named
    // condition alone must stop it.
    const HardwareReportConfiguration configured{"https://127.0.0.1:1/report", "key"};
    // A null last column means that the launch stays silent. The two wrong configurations that
    // name an endpoint log a reason, whereas an empty endpoint counts as not configured and logs
    // nothing.
    const Case cases[] = {
        {"batchmode", kBatchmode, 2, true, configured, nullptr},
        {"automated", kAutomated, 2, true, configured, nullptr},
        {"statistics off", kInteractive, 1, false, configured, nullptr},
        {"no endpoint", kInteractive, 1, true, {"", "key"}, nullptr},
        {"plain http",
         kInteractive,
         1,
         true,
         {"http://127.0.0.1:1/report", "key"},
         "Hardware report not sent: its endpoint must be an https:// address\n"},
        {"no key",
         kInteractive,
         1,
         true,
         {"https://127.0.0.1:1/report", ""},
         "Hardware report not sent: no digest key is configured\n"},
    };
    for (const Case& c : cases)
    {
        SetupArgv(c.argc, c.argv);
        GetPlayerSettings().enableHWStatistics = c.statistics;
        SetHardwareReportConfiguration(c.configuration);
        // Made anew for each case, so the console text compared below belongs to this launch
        // alone.
        LogCapture capture;
        EXPECT_EQ(SendHardwareReport(), nullptr) << c.name;
        EXPECT_TRUE(g_Posts.empty()) << c.name;
        // The key must be absent, not merely false. A later launch with the condition lifted can
        // then still send its report.
        EXPECT_FALSE(GetPreferenceStore().HasKey(kHardwareReportDoneKey)) << c.name;
        EXPECT_EQ(capture.Console(), c.logged != nullptr ? c.logged : "") << c.name;
    }
}

TEST_F(HardwareReportTest, OneReportPerInstallationMarkedBeforeTheSend)
{
    LogCapture capture;
    SendHardwareReport();
    ASSERT_EQ(g_Posts.size(), 1u);
    EXPECT_EQ(g_Posts[0].url, "https://127.0.0.1:1/report");
    EXPECT_EQ(g_Posts[0].contentType, "application/x-www-form-urlencoded");
    // Marking first means that a post which fails or is cut short is not repeated at the next
    // launch.
    EXPECT_TRUE(g_Posts[0].doneBeforeSend);
    EXPECT_EQ(g_Posts[0].body.rfind("os=", 0), 0u);
    EXPECT_NE(g_Posts[0].body.find("&platform=8&"), std::string::npos);
    // The key goes into the digest only: neither the form nor the log shows it.
    EXPECT_EQ(g_Posts[0].body.find("0123456789012345678901234567"), std::string::npos);
    EXPECT_EQ(capture.Console().find("0123456789012345678901234567"), std::string::npos);
    // The next launch finds the flag and sends nothing.
    SendHardwareReport();
    EXPECT_EQ(g_Posts.size(), 1u);
    // The flag is stored as the text "yes", so a change of that format would make existing
    // installations report again.
    EXPECT_EQ(Std(GetPreferenceString(kHardwareReportDoneKey)), "yes");
}

TEST_F(HardwareReportTest, ThePostReachesAnHttpsEndpoint)
{
    LoopbackHttpServer server(true);
    // The platform's downloads behind WWW, as the player's row installs them.
    static constexpr const EngineSubsystem* kDownloadRows[] = {&kWebDownloadsSubsystem};
    // Must follow SetUp, because it replaces the recording create function; with that still in
    // place no download would come back.
    RunEngineSubsystemStep(ResolveEngineSubsystems(kDownloadRows), &EngineSubsystem::install);
    // The test server's certificate is its own: only the anchoring delegate trusts it.
    SetWWWTrustedAnchors(server.GetCertificatePem().c_str());
    SetWWWConnectionDelegateClassName(kSelfSignedWWWConnectionDelegateClass);
    // The endpoint has to be the server's own https address, since a plain http one is refused
    // before any post.
    SetHardwareReportConfiguration({server.Url("/echo").c_str(), "key"});
    WWW* download = SendHardwareReport();
    ASSERT_NE(download, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The transfer advances while this thread pumps the connections. The ten-second deadline turns
    // a stuck transfer into a failed check instead of a hang.
    while (!download->IsDone() && std::chrono::steady_clock::now() < deadline)
        PumpWWWConnections(20);
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(download->GetError(), nullptr) << download->GetError();
    ReleaseHardwareReport(download);
    // Null has to be accepted, as it is what a launch that sent nothing gets back.
    ReleaseHardwareReport(nullptr);
    const std::vector<LoopbackRequest> requests = server.GetRequests();
    // Exactly one request: neither a retry nor a second post may reach the server.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    // The expected body is built from facts collected a second time, so the collected facts must
    // not change between two calls in one process.
    EXPECT_EQ(requests[0].body, Std(BuildHardwareReportBody(CollectHardwareReportFacts(), "key")));
    WWW::SetCreateFunction(nullptr);
}
