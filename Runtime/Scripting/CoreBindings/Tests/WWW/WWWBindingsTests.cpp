// VexelEngine.WWW, PostForm, TextEscaper and Caching through fixture scripts: the escaping
// and form rules, downloads from the loopback server read back by script, the messages of
// disposed and cached downloads, the finalizer's release, and the cache's answers over a
// Library folder of the test's own.

#include <sys/xattr.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"
#include "Runtime/Loading/Testing/TestBundles.h"
#include "Runtime/Loading/WWW.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Platform/SystemServices.h"
#include "Runtime/Platform/Web/Testing/LoopbackHttpServer.h"
#include "Runtime/Platform/Web/WWWConnection.h"
#include "Runtime/Platform/Web/iPhoneWWW.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"

using Texts = std::vector<std::string>;

namespace
{
// Passes one text to a static fixture method and returns its answer as a list of texts, so the
// tests compare strings and never touch managed objects.
Texts Call(const char* className, const char* method, const std::string& argument)
{
    // The text goes over as a C string, so it would end at an embedded zero byte.
    void* arguments[] = {NewScriptingString(argument.c_str())};
    return FixtureTexts(CallCoreBindingFixture(className, method, arguments));
}

Texts Call(const char* className, const char* method)
{
    return FixtureTexts(CallCoreBindingFixture(className, method));
}

// Alternates between asking the script and driving the transfers. The only answer taken as done is
// the single text "True"; any other keeps the loop going until the ten seconds are up and the
// result is false.
bool PumpUntilDone()
{
    // A steady clock keeps the limit at ten seconds even when the system time is changed during
    // the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Call("DownloadCases", "Done") != Texts{"True"})
    {
        // Tested after the question, so a download that is already done succeeds without a single
        // pump.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        PumpWWWConnections(20);
    }
    return true;
}

constexpr const EngineSubsystem* kDownloadRows[] = {&kWebDownloadsSubsystem};

void StartWithDownloads()
{
    StartCoreBindingRuntime(kDownloadRows);
}
} // namespace

TEST(WWWBindings, EscapingRules)
{
    StartCoreBindingRuntime();
    // The first text is "a b&c" URL-encoded: the space becomes a plus sign, and the ampersand
    // becomes %26, its byte value in hex.
    EXPECT_EQ(Call("EscapeCases", "Run"), (Texts{"a+b%26c", "=C8", "%c8", "???", "ab%4|ab%", "True", "a b&c",
                                                 "null", "empty", "null", "4"}));
}

TEST(WWWBindings, FormBodiesAndHeaders)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(Call("FormCases", "Run"), (Texts{"x=1", "application/x-www-form-urlencoded", "True True",
                                               "True True", "True True", "True", "True", "refused", "True"}));
}

TEST(WWWBindings, ScriptsReadTheResultInTheResponsesCharset)
{
    StartWithDownloads();
    LoopbackHttpServer server;
    // Start only begins the transfer; the result may be read once PumpUntilDone has seen it
    // finish.
    Call("DownloadCases", "Start", server.Url("/latin1"));
    ASSERT_TRUE(PumpUntilDone());
    // The expected text is UTF-8, where the accented letter takes two bytes and the word five. The
    // two fours fit the Latin-1 body, which has one byte for each of its four letters.
    EXPECT_EQ(Call("DownloadCases", "Read"),
              (Texts{"caf\xc3\xa9", "no error", "1", "4", "4", server.Url("/latin1")}));
}

// An HTTP error still counts as a finished download: the wait succeeds and the failure shows in
// what is read.
TEST(WWWBindings, ErrorStatusReachesScripts)
{
    StartWithDownloads();
    LoopbackHttpServer server;
    Call("DownloadCases", "Start", server.Url("/status/404"));
    ASSERT_TRUE(PumpUntilDone());
    const Texts read = Call("DownloadCases", "Read");
    // Stops the test here if the list has another length, since the lines below index into it.
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(read[1], "404: Not Found");
    // The same position reads "4" for the four-byte answer in the charset test, so the body of the
    // error page does not count.
    EXPECT_EQ(read[3], "0");
}

// Runs two downloads against a path whose requests the server records, then checks what arrived
// instead of what the script reads back.
TEST(WWWBindings, FormsGoOutUrlEncodedAndOddHeaderArraysDropTheirLastElement)
{
    StartWithDownloads();
    LoopbackHttpServer server;
    Call("DownloadCases", "StartPost", server.Url("/echo"));
    // The first download has to finish before the second starts; that fixes which request is at
    // index 0 and which at index 1.
    ASSERT_TRUE(PumpUntilDone());
    Call("DownloadCases", "StartWithOddHeaders", server.Url("/echo"));
    ASSERT_TRUE(PumpUntilDone());
    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    // The same escaping as in EscapingRules, here seen in the body that went over the wire.
    EXPECT_EQ(requests[0].body, "who=a+b%26c");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].Header("X-Pair"), "1");
    // A name at the end of the array without a value is dropped, while the complete pair before it
    // is still sent.
    EXPECT_FALSE(requests[1].HasHeader("X-Odd"));
}

TEST(WWWBindings, UnfinishedAndDisposedDownloadsRaise)
{
    StartWithDownloads();
    LoopbackHttpServer server;
    Call("DownloadCases", "Start", server.Url("/slow"));
    // The first message comes from reading an unfinished download, so the test needs an answer
    // slow enough to be still under way here.
    EXPECT_EQ(Call("DownloadCases", "Messages"), (Texts{"not done", "WWW class has already been disposed."}));
    // Nothing is pumped between the dispose and this count: an explicit dispose ends the transfer
    // at once, unlike the finalizer's release tested further down.
    EXPECT_EQ(GetRunningWWWConnectionCount(), 0u);
}

namespace
{
// Stands for the cached download: only its kind matters here.
class CachedStandIn : public WWW
{
public:
    // The base gets fixed values, whatever the create function was called with.
    CachedStandIn() : WWW(true, 1, 0) {}
    const uint8_t* GetData() override { return nullptr; }
    const uint8_t* GetPartialData() const override { return nullptr; }
    size_t GetSize() override { return 0; }
    size_t GetPartialSize() const override { return 0; }
    int64_t GetReportedLength() const override { return 0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() const override { return 0.0f; }
    float GetUploadProgress() const override { return 0.0f; }
    const char* GetError() override { return nullptr; }
    void SetError(const core::string&) override {}
    const char* GetUrl() const override { return "http://host/cached.vex"; }
    const char* GetResponseHeaders() override { return ""; }
    bool IsDataReady() const override { return true; }
    void BlockUntilDone() override {}
    // Read by the bindings to tell a cached download from a platform one; HugeStandIn overrides it
    // to get past that check.
    int32_t GetKind() const override { return kCachedDownload; }
    bool IsDownloadDone() const override { return true; }
};
} // namespace

TEST(WWWBindings, CachedDownloadsRefuseTheirData)
{
    StartCoreBindingRuntime();
    WWW::SetCreateFunction([](const char*, const void*, size_t, const WWWHeaders&, bool, int32_t,
                              uint32_t) -> WWW* { return new CachedStandIn(); });
    // Created before the download, so that messages logged from Start onwards are counted as well.
    LogCapture log;
    Call("DownloadCases", "Start", "http://host/cached.vex");
    EXPECT_EQ(Call("DownloadCases", "ReadCached"), (Texts{"null", "null", "0"}));
    // The count is exact: a missing message fails the test just as a repeated one does.
    EXPECT_EQ(log.Count("WWWCached data can only be accessed using the assetBundle property!"), 2);
}

namespace
{
// A finished download of more bytes than a managed array holds; its bytes are never read.
class HugeStandIn : public CachedStandIn
{
public:
    // Points at one real byte while GetSize claims over two billion. The size must therefore be
    // refused before anything is copied, or the copy would run far past the member.
    const uint8_t* GetData() override { return &m_Byte; }
    // 2^31 + 1 is 2147483649, two more than the largest 32-bit signed length, 2147483647. The cast
    // comes before the shift because shifting a 32-bit int by 31 would not give this value.
    size_t GetSize() override { return (size_t(1) << 31) + 1; }
    // Puts the platform kind back; with the inherited kind the read would stop at the cached
    // refusal and never reach the size check.
    int32_t GetKind() const override { return kPlatformDownload; }

private:
    uint8_t m_Byte = 0;
};
} // namespace

TEST(WWWBindings, BytesTooManyForAnArrayRaise)
{
    StartCoreBindingRuntime();
    WWW::SetCreateFunction([](const char*, const void*, size_t, const WWWHeaders&, bool, int32_t,
                              uint32_t) -> WWW* { return new HugeStandIn(); });
    Call("DownloadCases", "Start", "http://host/huge");
    // The fixture returns the exception's type and then its message, which must carry the full
    // size without wrapping to a negative number.
    EXPECT_EQ(Call("DownloadCases", "ReadBytes"),
              (Texts{"System.OutOfMemoryException",
                     "The download's 2147483649 bytes do not fit in a byte array."}));
}

// The finalizer runs on a thread of its own, so it may only hand the download over; the transfer
// itself ends in a later pump on the main thread.
TEST(WWWBindings, TheFinalizersReleaseWaitsForTheMainThread)
{
    StartWithDownloads();
    LoopbackHttpServer server;
    Call("DownloadCases", "Start", server.Url("/slow"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the server has seen the request, so that a transfer is really running when the
    // script lets go of it. This loop and the one below share one deadline.
    while (server.GetRequestCount() == 0 && std::chrono::steady_clock::now() < deadline)
        PumpWWWConnections(20);
    // Drops the script's download without disposing it, which leaves the release to the finalizer.
    Call("DownloadCases", "Forget");
    // Released on the finalizer's thread: the transfer is still there until the main pass.
    EXPECT_EQ(GetRunningWWWConnectionCount(), 1u);
    while (GetRunningWWWConnectionCount() != 0 && std::chrono::steady_clock::now() < deadline)
        PumpWWWConnections(20);
    // The loop above also ends on the deadline, so the count is checked once more to tell a
    // release from a timeout.
    EXPECT_EQ(GetRunningWWWConnectionCount(), 0u);
}

namespace
{
// Creates the parent folders first, since an output stream does not. The stream is a temporary
// that closes at the end of its statement, so the text is in the file when the function returns.
void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// True only for a value of exactly one byte. A missing attribute or a longer value makes getxattr
// return -1, which reads as not set; the byte itself is not looked at.
bool HasNoBackupAttribute(const std::filesystem::path& path)
{
    char value = 0;
    return getxattr(path.c_str(), kNoBackupAttribute, &value, 1) == 1;
}
} // namespace

TEST(WWWBindings, CachingAnswersOverTheCacheFolders)
{
    TemporaryFolder home("vexel-www-caching");
    // Has to come before the runtime starts, so that the cache is looked for under the temporary
    // home.
    SetPlatformHomeFolder(home.Path());
    StartCoreBindingRuntime();
    const std::filesystem::path root = std::filesystem::path(home.Path()) / "Library" / "VexelCache";
    const std::string url = "http://host/path/bundle.vex?token=1";
    // The folder is named by a key made from the URL and the version, here 3, so the fixture finds
    // the bundle only if it asks for the same pair.
    const std::filesystem::path bundle = root / "Shared" / ComputeBundleCacheKey(url, 3).c_str();
    // Four bytes here and two in the next file make the 6 in the sums below.
    WriteText(bundle / "a.bin", "aaaa");
    WriteText(bundle / "b.bin", "bb");
    // Used just now: the start-up scan keeps it (and counts it).
    const std::string info = "-1\n" + std::to_string(std::time(nullptr)) + "\n2\na.bin\nb.bin\n";
    // The third line counts the files and the names follow, one on each line; the other two __info
    // files below give 0 and list none.
    WriteText(bundle / "__info", info);
    // The lock file exists but nobody holds a lock on it, so its presence alone does not save the
    // folder from the scan.
    WriteText(root / "Temp" / "0123" / "__lock", "");
    // Differs from the next file only in its first line, and that decides the outcome: this folder
    // is deleted, the other stays.
    WriteText(root / "Expired" / "__info", "1\n1\n0\n");
    WriteText(root / "Other" / "__info", "2000000000\n1\n0\n");

    // The runtime started before these folders were written. Dropping the manager makes the next
    // call build a new one, which scans them.
    DestroyCachingManager();
    // The scan has to be over before the folders are checked and the script asks its questions.
    GetCachingManager().GetCurrentCache().WaitUntilReady();
    EXPECT_FALSE(std::filesystem::exists(root / "Temp" / "0123")) << "an unlocked item of Temp";
    const Texts results = Call("CachingCases", "Run", url);
    ASSERT_EQ(results.size(), 8u);
    EXPECT_EQ(results[0], "True");
    EXPECT_EQ(results[1], "-1") << "asked by URL alone, even for a cached one";
    EXPECT_EQ(results[2], "False");
    EXPECT_EQ(results[3], "True True");
    // What is left of 1000 bytes after the bundle. With a ten-digit time the info text is 3 + 11 +
    // 2 + 6 + 6 = 28 bytes, so 1000 - 6 - 28 gives 966.
    EXPECT_EQ(results[4], std::to_string(1000 - 6 - info.size()) + " True");
    EXPECT_EQ(results[5], "12960000");
    // "Temp" is left out; the expired cache is deleted and left out.
    EXPECT_EQ(results[6],
              "Other:" + std::to_string(std::filesystem::file_size(root / "Other" / "__info")) + " Shared:" +
                  std::to_string(6 + info.size() + std::filesystem::file_size(root / "Shared" / "__info")));
    EXPECT_FALSE(std::filesystem::exists(root / "Expired"));
    EXPECT_EQ(results[7], "True False");

    // Some file systems refuse user attributes; the attribute is then never there.
    SetNoBackupAttribute((root / "Other" / "__info").c_str());
    if (HasNoBackupAttribute(root / "Other" / "__info"))
    {
        // The script's run above has already marked the data files, while the bundle's own __info
        // stays unmarked.
        EXPECT_TRUE(HasNoBackupAttribute(bundle / "a.bin"));
        EXPECT_TRUE(HasNoBackupAttribute(bundle / "b.bin"));
        EXPECT_FALSE(HasNoBackupAttribute(bundle / "__info"));
        Call("CachingCases", "ResetFlag", url);
        EXPECT_FALSE(HasNoBackupAttribute(bundle / "a.bin"));
        EXPECT_FALSE(HasNoBackupAttribute(bundle / "b.bin"));
    }

    EXPECT_EQ(Call("CachingCases", "Clean"), (Texts{"True", "0 0", "False", "True True"}));
    EXPECT_FALSE(std::filesystem::exists(root / "Shared"));
    // Cleaning empties the current cache only; its neighbour under the same root stays.
    EXPECT_TRUE(std::filesystem::exists(root / "Other"));
}

namespace
{
// A coroutine needs far more than a transfer: game objects, script classes and the hooks that let
// a script wait on a download.
constexpr const EngineSubsystem* kFrameRows[] = {&kNamedObjectsSubsystem, &kPlayerManagersSubsystem,
                                                 &kScriptClassesSubsystem, &kWebDownloadsSubsystem,
                                                 &kWWWScriptHooksSubsystem};
} // namespace

TEST(WWWBindings, ACoroutineYieldingADownloadResumesOnceItIsDone)
{
    StartCoreBindingRuntime(kFrameRows);
    // Without these managers the script frames pumped below could not run, so a failure ends the
    // test here.
    ASSERT_TRUE(CreateScriptFrameManagers(false));
    LoopbackHttpServer server;
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("Waiter");
    MonoScript* script =
        CreateMonoScriptForClass(GetMonoManager().FindClass("CoreBindingTests", "DownloadWaiter"));
    ASSERT_NE(script, nullptr);
    auto& behaviour = static_cast<MonoBehaviour&>(
        *CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    // Hands the behaviour to the scene builder before it is set up and attached.
    scene.Adopt(behaviour);
    behaviour.Reset();
    // The script is linked by instance ID, and before the component joins the game object, so it
    // is never attached without its class.
    behaviour.SetScript(script->GetInstanceID());
    gameObject.AddComponentInternal(behaviour);

    // The URL is set ahead of Begin, since the coroutine starts its download there.
    Call("DownloadWaiter", "SetUrl", server.Url("/trickle"));
    ASSERT_TRUE(behaviour.CallMethodByName("Begin"));
    // The slow answer takes frames: the coroutine waits through them.
    for (int frame = 0; frame < 3; ++frame)
    {
        // Transfers move before the script frame, so a download that finishes in this pump can be
        // noticed by the coroutine in the same frame.
        PumpWWWConnections(20);
        PumpScriptFrame();
        EXPECT_EQ(Call("DownloadWaiter", "Result"), Texts{"waiting"});
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Ends on the first answer other than "waiting" or at the deadline; in the second case the
    // text checks below fail.
    while (Call("DownloadWaiter", "Result") == Texts{"waiting"} &&
           std::chrono::steady_clock::now() < deadline)
    {
        PumpWWWConnections(20);
        PumpScriptFrame();
    }
    const Texts result = Call("DownloadWaiter", "Result");
    ASSERT_EQ(result.size(), 1u);
    // Checked apart from the body, so a wrong flag is reported without 4096 letters around it.
    EXPECT_EQ(result[0].substr(0, 5), "True ");
    EXPECT_EQ(result[0], "True " + std::string(4096, 't'));
}

namespace
{
// Leaves out the script frame rows: this test polls the download from outside and runs no
// coroutine.
constexpr const EngineSubsystem* kBundleRows[] = {&kNamedObjectsSubsystem, &kLoadingTestSubsystem,
                                                  &kWebDownloadsSubsystem};

// Frames until the script's download is done; false after a bound only a hang reaches.
bool PumpUntilCachedDownloadDone()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (Call("CachedDownloadCases", "IsDone") == Texts{"True"})
            return true;
        // Both steps are needed in each round: the connections bring the bytes in, and the preload
        // manager carries the loading of the bundle forward.
        PumpWWWConnections(10);
        GetPreloadManager().UpdatePreloading();
    }
    return false;
}
} // namespace

TEST(WWWBindings, DownloadsByVersionAreCachedAndThenServedFromTheCache)
{
    TemporaryFolder home("vexel-www-cached");
    SetPlatformHomeFolder(home.Path());
    StartCoreBindingRuntime(kBundleRows);
    CreatePathNamePersistentManager();
    LoopbackHttpServer server;
    // Serialized to bytes and put on the server as a file, so the download gets a real bundle
    // archive.
    const dynamic_array<uint8_t> archive = TestBundleArchive("CAB-served", true).Write();
    server.SetFile("served.vex", std::string(archive.begin(), archive.end()));
    const std::string url = server.Url("/files/served.vex?session=1");

    // First: over the network, written into the cache, then loaded from it.
    Call("CachedDownloadCases", "Start", url);
    ASSERT_TRUE(PumpUntilCachedDownloadDone());
    EXPECT_EQ(Call("CachedDownloadCases", "Read"), (Texts{"1", "no error", "bundle"}));
    EXPECT_EQ(server.GetRequestCount(), 1u);
    // Asks with version 4, the one under which the fixture's download was stored.
    EXPECT_TRUE(GetCachingManager().IsVersionCached(url, 4));

    // Again: from the cache alone.
    Call("CachedDownloadCases", "Start", url);
    ASSERT_TRUE(PumpUntilCachedDownloadDone());
    EXPECT_EQ(Call("CachedDownloadCases", "Read"), (Texts{"1", "no error", "bundle"}));
    // Still one request after two downloads, which proves that the second never reached the
    // server.
    EXPECT_EQ(server.GetRequestCount(), 1u);
    // Goes before the temporary home, which is removed only when the test's locals are destroyed.
    DestroyCachingManager();
    SetPlatformHomeFolder("");
}
