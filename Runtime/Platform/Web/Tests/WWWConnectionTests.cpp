// The downloads against the loopback server: requests as sent, responses as reported, the
// transfer's end (abort, release mid-transfer, errors), credentials, redirects and TLS.

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "Classes/Host/RunLoop.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Core/Utilities/Version.h"
#include "Runtime/Platform/SystemServices.h"
#include "Runtime/Platform/Web/Testing/LoopbackHttpServer.h"
#include "Runtime/Platform/Web/WWWConnection.h"
#include "Runtime/Platform/Web/iPhoneWWW.h"

namespace
{
using Clock = std::chrono::steady_clock;

class WWWConnectionTest : public testing::Test
{
protected:
    void SetUp() override { InstallWebDownloads(); }
    void TearDown() override
    {
        SetWWWConnectionDelegateClassName(kDefaultWWWConnectionDelegateClass);
        SetWWWRequestProviderClassName(kDefaultWWWRequestProviderClass);
        SetWWWMaxDownloadSize(kDefaultWWWMaxDownloadSize);
        SetWWWTransferTimeLimit(kDefaultWWWTransferTimeLimitSeconds);
    }

    static iPhoneWWW* Start(const std::string& url, const WWWHeaders& headers = {},
                            const std::string& body = "", bool withBodyPointer = false)
    {
        const void* data = body.empty() && !withBodyPointer ? nullptr : body.data();
        return static_cast<iPhoneWWW*>(WWW::Create(url.c_str(), data, body.size(), headers, false, 0, 0));
    }

    // Pumps until the condition holds or 10 s pass.
    template <typename Condition> static bool PumpUntil(Condition condition)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!condition())
        {
            if (Clock::now() > deadline)
                return false;
            PumpWWWConnections(20);
        }
        return true;
    }

    static void PumpFor(int milliseconds)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end)
            PumpWWWConnections(10);
    }

    static std::string Body(WWW* download)
    {
        return download->GetData() == nullptr
                   ? std::string()
                   : std::string(reinterpret_cast<const char*>(download->GetData()), download->GetSize());
    }

    static std::string Fetch(const std::string& url, std::string* error = nullptr)
    {
        iPhoneWWW* download = Start(url);
        EXPECT_TRUE(PumpUntil([&] { return download->IsDone(); })) << url;
        std::string body = Body(download);
        if (error != nullptr)
            *error = download->GetError() != nullptr ? download->GetError() : "";
        download->Release();
        return body;
    }

    LoopbackHttpServer server;
};

TEST_F(WWWConnectionTest, GetReceivesBodyAndFinalHeaders)
{
    iPhoneWWW* download = Start(server.Url("/ok"));
    ASSERT_TRUE(PumpUntil([&] { return download->IsDone(); }));
    EXPECT_EQ(Body(download), "hello");
    EXPECT_EQ(download->GetError(), nullptr);
    EXPECT_FLOAT_EQ(download->GetProgress(), 1.0f);
    const std::string headers = download->GetResponseHeaders();
    EXPECT_NE(headers.find("X-First: 1\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("X-Second: two\n"), std::string::npos);
    EXPECT_EQ(headers.find("HTTP/1.1"), std::string::npos);
    EXPECT_EQ(download->GetWebStream(), nullptr);
    download->Release();
    EXPECT_EQ(GetRunningWWWConnectionCount(), 0u);
}

TEST_F(WWWConnectionTest, PostCarriesItsOwnContentLengthAndEmptyBodyIsGet)
{
    iPhoneWWW* post = Start(server.Url("/echo"), {{"Content-Length", "99"}, {"X-Mine", "m"}}, "0123456789");
    iPhoneWWW* empty = Start(server.Url("/echo"), {}, "", true);
    ASSERT_TRUE(PumpUntil([&] { return post->IsDone() && empty->IsDone(); }));
    post->Release();
    empty->Release();
    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    for (const LoopbackRequest& request : requests)
    {
        if (request.method == "POST")
        {
            EXPECT_EQ(request.Header("Content-Length"), "10");
            EXPECT_EQ(request.body, "0123456789");
            EXPECT_EQ(request.Header("X-Mine"), "m");
        }
        else
        {
            EXPECT_EQ(request.method, "GET");
            EXPECT_FALSE(request.HasHeader("Content-Length"));
        }
    }
}

TEST_F(WWWConnectionTest, EngineVersionHeaderOnlyForLowerCaseHttpAndOverwritesCallers)
{
    struct Case
    {
        std::string url;
        bool sent;
    } cases[] = {
        {server.Url("/echo"), true},
        {"HTTP://127.0.0.1:" + std::to_string(server.GetPort()) + "/echo", false},
    };
    for (const Case& c : cases)
    {
        std::string error;
        iPhoneWWW* download = Start(c.url, {{kEngineVersionHeader, "caller's"}});
        ASSERT_TRUE(PumpUntil([&] { return download->IsDone(); }));
        download->Release();
        const LoopbackRequest request = server.GetRequests().back();
        EXPECT_EQ(request.HasHeader(kEngineVersionHeader), true) << c.url;
        EXPECT_EQ(request.Header(kEngineVersionHeader) != "caller's", c.sent) << c.url;
    }
}

TEST_F(WWWConnectionTest, CredentialsAnswerTheFirstChallengeOnlyAndLeaveTheUrl)
{
    const std::string authority = "127.0.0.1:" + std::to_string(server.GetPort());
    struct Case
    {
        std::string userInfo;
        std::string path;
        bool succeeds;
        size_t requests;
    } cases[] = {
        {"user:secret@", "/auth/user/secret?q=1", true, 2},
        // A wrong password is tried once; the second challenge ends the transfer.
        {"user:wrong@", "/auth/user/secret", false, 2},
        // An empty password never answers.
        {"user:@", "/auth/user/secret", false, 1},
        {"user@", "/auth/user/secret", false, 1},
    };
    for (const Case& c : cases)
    {
        const size_t before = server.GetRequestCount();
        LogCapture log;
        iPhoneWWW* download = Start("http://" + c.userInfo + authority + c.path);
        EXPECT_EQ(std::string(download->GetUrl()), "http://" + authority + c.path) << c.userInfo;
        ASSERT_TRUE(PumpUntil([&] { return download->IsDone(); }));
        EXPECT_EQ(download->GetError() == nullptr, c.succeeds) << c.userInfo;
        if (!c.succeeds)
            EXPECT_STREQ(download->GetError(), "401: Unauthorized");
        else
            EXPECT_EQ(download->GetError(), nullptr) << download->GetError();
        download->Release();
        const auto requests = server.GetRequests();
        ASSERT_EQ(requests.size() - before, c.requests) << c.userInfo;
        EXPECT_FALSE(requests[before].HasHeader("Authorization")) << "credentials only after a challenge";
        EXPECT_EQ(requests[before].target, c.path);
        for (const std::string& text : log.Texts())
            EXPECT_EQ(text.find("secret"), std::string::npos) << text;
        for (const auto& console : log.ConsoleTexts())
            EXPECT_EQ(console.text.find("wrong"), std::string::npos) << console.text;
    }
}

TEST_F(WWWConnectionTest, RedirectsFollowHttpButNeverIntoLocalFiles)
{
    EXPECT_EQ(Fetch(server.Url("/redirect/ok")), "hello");
    std::string error;
    const std::string body = Fetch(server.Url("/redirect-file"), &error);
    EXPECT_EQ(body, "");
    EXPECT_FALSE(error.empty());
}

TEST_F(WWWConnectionTest, ErrorStatusesFinishWithStatusTextHeadersAndNoBody)
{
    struct Case
    {
        int status;
        const char* error;
    } cases[] = {
        {404, "404: Not Found"}, {500, "500: Internal Server Error"}, {503, "503: Service Unavailable"}};
    for (const Case& c : cases)
    {
        iPhoneWWW* download = Start(server.Url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(PumpUntil([&] { return download->IsDone(); }));
        EXPECT_TRUE(download->IsDownloadDone());
        EXPECT_STREQ(download->GetError(), c.error);
        EXPECT_NE(std::string(download->GetResponseHeaders()).find("X-Error-Header: kept\n"),
                  std::string::npos);
        EXPECT_EQ(download->GetSize(), 0u);
        download->Release();
    }
}

TEST_F(WWWConnectionTest, UnknownLengthKeepsProgressAtZeroUntilTheEnd)
{
    for (const char* path : {"/noheaders-length", "/chunked"})
    {
        iPhoneWWW* download = Start(server.Url(path));
        bool sawOther = false;
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                if (!download->IsDone() && download->GetProgress() != 0.0f)
                    sawOther = true;
                return download->IsDone();
            }));
        EXPECT_FALSE(sawOther) << path;
        EXPECT_FLOAT_EQ(download->GetProgress(), 1.0f);
        EXPECT_EQ(Body(download), std::string(path) == "/chunked" ? "chunk-one chunk-two" : "unknown length");
        download->Release();
    }
}

TEST_F(WWWConnectionTest, UploadProgressReadsOneOnceTheHeadArrives)
{
    const std::string body(2 << 20, 'u');
    iPhoneWWW* download = Start(server.Url("/echo"), {}, body);
    EXPECT_FLOAT_EQ(download->GetUploadProgress(), 0.0f);
    ASSERT_TRUE(PumpUntil([&] { return download->IsDone(); }));
    EXPECT_FLOAT_EQ(download->GetUploadProgress(), 1.0f);
    EXPECT_EQ(server.GetRequests().back().body.size(), body.size());
    download->Release();
}

TEST_F(WWWConnectionTest, AbortStopsAtTheNextBlockWithoutFinishing)
{
    iPhoneWWW* download = Start(server.Url("/slow"));
    ASSERT_TRUE(PumpUntil([&] { return download->GetSize() > 0; }));
    download->Cancel();
    PumpFor(300);
    const size_t size = download->GetSize();
    PumpFor(200);
    EXPECT_EQ(download->GetSize(), size);
    EXPECT_FALSE(download->IsDone());
    EXPECT_EQ(download->GetError(), nullptr);
    EXPECT_EQ(GetRunningWWWConnectionCount(), 0u);
    download->Release();
}

TEST_F(WWWConnectionTest, ReleasingTheLastReferenceMidTransferStopsIt)
{
    iPhoneWWW* download = Start(server.Url("/slow"));
    ASSERT_TRUE(PumpUntil([&] { return download->GetSize() > 0; }));
    download->Release();
    EXPECT_EQ(GetRunningWWWConnectionCount(), 0u);
    // Nothing may reach the freed download (the sanitizer configuration checks).
    PumpFor(200);
}

TEST_F(WWWConnectionTest, ReleaseFromAnotherThreadHappensOnTheMainPass)
{
    iPhoneWWW* download = Start(server.Url("/slow"));
    ASSERT_TRUE(PumpUntil([&] { return download->GetSize() > 0; }));
    std::thread([download] { QueueWWWReleaseOnMainThread(download); }).join();
    EXPECT_EQ(GetRunningWWWConnectionCount(), 1u);
    ASSERT_TRUE(PumpUntil([] { return GetRunningWWWConnectionCount() == 0; }));
}

TEST_F(WWWConnectionTest, FileUrlAnswersTwoHundredWithoutHeaderText)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/local.txt";
    std::ofstream(path) << "local bytes";
    iPhoneWWW* download = Start("file://" + path);
    ASSERT_TRUE(PumpUntil([&] { return download->IsDone(); }));
    EXPECT_EQ(download->GetError(), nullptr);
    EXPECT_EQ(Body(download), "local bytes");
    EXPECT_STREQ(download->GetResponseHeaders(), "");
    download->Release();
}

// A device, a FIFO or a folder as a local file would be read without end (or never open).
TEST_F(WWWConnectionTest, FileUrlsOfFilesThatAreNotRegularFail)
{
    TemporaryFolder folder;
    for (const std::string& url : {std::string("file:///dev/zero"), "file://" + folder.Path()})
    {
        LogCapture log;
        std::string error;
        EXPECT_EQ(Fetch(url, &error), "") << url;
        EXPECT_EQ(error, "Not a regular file") << url;
        const std::string path = url.substr(7);
        EXPECT_TRUE(log.Has("WWW refused a local file that is not a regular file: " + path)) << url;
    }
}

TEST_F(WWWConnectionTest, BodiesPastTheSizeLimitEndWithAnError)
{
    SetWWWMaxDownloadSize(3000);
    std::string error;
    EXPECT_EQ(Fetch(server.Url("/zeros/3000"), &error).size(), 3000u);
    EXPECT_EQ(error, "");
    Fetch(server.Url("/zeros/3001"), &error);
    EXPECT_EQ(error, "Download is larger than the size limit of 3000 bytes");
    Fetch(server.Url("/bytes/3000000"), &error);
    EXPECT_EQ(error, "Download is larger than the size limit of 3000 bytes");
}

// A gzip body of that many zero bytes: a few kilobytes that decode to the size.
std::string GzipOfZeros(size_t size)
{
    z_stream stream = {};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const std::string zeros(size, '\0');
    std::string out(deflateBound(&stream, zeros.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST_F(WWWConnectionTest, TheSizeLimitCountsTheDecodedBytes)
{
    SetWWWMaxDownloadSize(size_t(1) << 20);
    server.SetFile("small", GzipOfZeros(size_t(1) << 20));
    server.SetFile("large", GzipOfZeros(size_t(8) << 20));
    ASSERT_LT(GzipOfZeros(size_t(8) << 20).size(), size_t(64) << 10);
    std::string error;
    EXPECT_EQ(Fetch(server.Url("/gzip/small"), &error), std::string(size_t(1) << 20, '\0'));
    EXPECT_EQ(error, "");
    Fetch(server.Url("/gzip/large"), &error);
    EXPECT_EQ(error, "Download is larger than the size limit of 1048576 bytes");
}

TEST_F(WWWConnectionTest, TransfersEndAtTheTimeLimitWhateverTheirSpeed)
{
    SetWWWTransferTimeLimit(1);
    iPhoneWWW* download = Start(server.Url("/drip"));
    ASSERT_TRUE(PumpUntil([&] { return download->IsDone(); }));
    ASSERT_NE(download->GetError(), nullptr);
    EXPECT_NE(std::string(download->GetError()).find("timed out"), std::string::npos) << download->GetError();
    EXPECT_LT(download->GetSize(), 300u);
    download->Release();
}

TEST_F(WWWConnectionTest, UnsupportedSchemesFail)
{
    std::string error;
    Fetch("ftp://127.0.0.1:" + std::to_string(server.GetPort()) + "/x", &error);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(server.GetRequestCount(), 0u);
}

TEST_F(WWWConnectionTest, BadHeaderFieldsRefuseTheRequest)
{
    const WWWHeaders cases[] = {
        {{"Bad Name", "v"}},
        {{"X-Injected\r\nEvil", "v"}},
        {{"X-Value", "a\r\nEvil: yes"}},
        {{"X-Value", core::string("a\0b", 3)}},
        {{"X-Lf", "a\nb"}},
        {{"", "empty name"}},
    };
    for (const WWWHeaders& headers : cases)
    {
        LogCapture log;
        std::string error;
        iPhoneWWW* download = Start(server.Url("/ok"), headers);
        ASSERT_TRUE(PumpUntil([&] { return download->IsDone(); }));
        EXPECT_STREQ(download->GetError(), "Invalid request header") << headers.begin()->first;
        download->Release();
    }
    EXPECT_EQ(server.GetRequestCount(), 0u);
}

TEST_F(WWWConnectionTest, AnnouncedLengthReservesAtMostOneMebibyte)
{
    iPhoneWWW* download = Start(server.Url("/announce-huge"));
    ASSERT_TRUE(PumpUntil([&] { return download->GetSize() > 0 || download->IsDone(); }));
    EXPECT_LE(download->GetConnection()->GetDataCapacity(), size_t(1) << 20);
    ASSERT_TRUE(PumpUntil([&] { return download->IsDone(); }));
    download->Release();
}

TEST_F(WWWConnectionTest, LargeBodiesArriveWhole)
{
    const std::string body = Fetch(server.Url("/bytes/3000000"));
    ASSERT_EQ(body.size(), 3000000u);
    for (size_t i = 0; i < body.size(); i += 4999)
        ASSERT_EQ(static_cast<uint8_t>(body[i]), i % 251) << i;
}

TEST_F(WWWConnectionTest, CookiesAreSharedBetweenTransfers)
{
    Fetch(server.Url("/cookie/set"));
    EXPECT_EQ(Fetch(server.Url("/cookie/get")), "flavour=oat");
}

TEST_F(WWWConnectionTest, ManyConcurrentTransfersAllFinish)
{
    std::vector<iPhoneWWW*> downloads;
    for (int i = 0; i < 40; ++i)
        downloads.push_back(Start(server.Url("/bytes/" + std::to_string(1000 + i))));
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            for (iPhoneWWW* download : downloads)
                if (!download->IsDone())
                    return false;
            return true;
        }));
    for (size_t i = 0; i < downloads.size(); ++i)
    {
        EXPECT_EQ(downloads[i]->GetSize(), 1000 + i);
        downloads[i]->Release();
    }
}

TEST_F(WWWConnectionTest, HttpErrorTextHasNoLengthLimit)
{
    iPhoneWWW* download = Start(server.Url("/slow"));
    const std::string reason(300, 'r');
    iPhoneWWW::OnHttpError(download, 1234567890, reason.c_str());
    EXPECT_EQ(std::string(download->GetError()), "1234567890: " + reason);
    download->Release();
}

TEST_F(WWWConnectionTest, TheLogNamesTheUrlWithoutCredentialsOrQuery)
{
    LogCapture log;
    iPhoneWWW* download = Start("http://me:pw@127.0.0.1:" + std::to_string(server.GetPort()) + "/ok?token=t");
    download->Release();
    bool found = false;
    for (const auto& console : log.ConsoleTexts())
        if (console.text ==
            "starting www download: http://127.0.0.1:" + std::to_string(server.GetPort()) + "/ok\n")
            found = true;
    EXPECT_TRUE(found);
}

// The host's run loop drives the transfers through the one descriptor the layer hands it.
TEST_F(WWWConnectionTest, TheHostRunLoopDrivesTransfers)
{
    struct Adapter : WWWConnectionLoop
    {
        RunLoop& loop;
        explicit Adapter(RunLoop& runLoop) : loop(runLoop) {}
        void AddFdSource(int fd, std::function<void()> onReadable) override
        {
            loop.AddFdSource(fd, std::move(onReadable));
        }
        void RemoveFdSource(int fd) override { loop.RemoveFdSource(fd); }
    };
    RefreshClock clock(RefreshClock::Mode::kReal);
    RunLoop loop(clock);
    Adapter adapter(loop);
    SetWWWConnectionLoop(&adapter);
    iPhoneWWW* first = Start(server.Url("/ok"));
    iPhoneWWW* second = Start(server.Url("/redirect/bytes/70000"));
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!(first->IsDone() && second->IsDone()) && Clock::now() < deadline)
        loop.RunOnePass();
    SetWWWConnectionLoop(nullptr);
    EXPECT_EQ(Body(first), "hello");
    EXPECT_EQ(second->GetSize(), 70000u);
    first->Release();
    second->Release();
}

TEST(HeaderMapToDictionaryTest, KeepsEveryPairInOrder)
{
    const core::map<core::string, core::string> map = {{"b", "2"}, {"a", "1"}, {"c", ""}};
    const HeaderDictionary dictionary = HeaderMapToDictionary(map);
    ASSERT_EQ(dictionary.size(), 3u);
    EXPECT_EQ(dictionary[0], (std::pair<core::string, core::string>("a", "1")));
    EXPECT_EQ(dictionary[1], (std::pair<core::string, core::string>("b", "2")));
    EXPECT_EQ(dictionary[2], (std::pair<core::string, core::string>("c", "")));
}

TEST(RemainingTimeTest, EstimatesFromTheRateSoFar)
{
    struct Case
    {
        size_t received;
        int64_t expected;
        double elapsed;
        double remaining;
    } cases[] = {
        {100, 300, 1.0, 2.0},
        // Less than 0.1 s counts as 0.1 s.
        {10, 20, 0.0, 0.1},
        // More than announced: nothing remains.
        {500, 300, 1.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(iPhoneWWW::EstimateRemainingTime(c.received, c.expected, 10.0, 10.0 + c.elapsed),
                         c.remaining);
}

using WWWConnectionDeathTest = WWWConnectionTest;

TEST_F(WWWConnectionDeathTest, UnsuitableClassSettingsStopTheProcess)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            SetWWWConnectionDelegateClassName(kDefaultWWWRequestProviderClass);
            WWW::Create(server.Url("/ok").c_str(), nullptr, 0, {}, false, 0, 0);
        },
        "You MUST subclass VexelWWWConnectionDelegate");
    EXPECT_DEATH(
        {
            SetWWWRequestProviderClassName("NoSuchProvider");
            WWW::Create(server.Url("/ok").c_str(), nullptr, 0, {}, false, 0, 0);
        },
        "You MUST implement VexelWWWRequestProvider protocol");
}

TEST_F(WWWConnectionTest, RegisteredClassesAreUsedByName)
{
    struct TaggingProvider : VexelWWWRequestProvider
    {
        VexelWWWRequest* AllocRequest(const char* method, const char* url,
                                      const HeaderDictionary& headers) override
        {
            VexelWWWRequest* request = VexelWWWRequestDefaultProvider().AllocRequest(method, url, headers);
            request->headers.emplace_back("X-Provider", "tagging");
            return request;
        }
    };
    static TaggingProvider provider;
    RegisterWWWRequestProviderClass("TaggingProvider", &provider);
    SetWWWRequestProviderClassName("TaggingProvider");
    Fetch(server.Url("/echo"));
    EXPECT_EQ(server.GetRequests().back().Header("X-Provider"), "tagging");
}

class WWWTlsTest : public WWWConnectionTest
{
protected:
    LoopbackHttpServer tlsServer{true};
};

TEST_F(WWWTlsTest, SelfSignedServersNeedTheTrustingDelegateAndItsAnchors)
{
    std::string error;
    EXPECT_EQ(Fetch(tlsServer.Url("/ok"), &error), "");
    EXPECT_FALSE(error.empty()) << "the system's anchors do not know the test's certificate";

    SetWWWTrustedAnchors(tlsServer.GetCertificatePem().c_str());
    SetWWWConnectionDelegateClassName(kSelfSignedWWWConnectionDelegateClass);
    EXPECT_EQ(Fetch(tlsServer.Url("/ok"), &error), "hello");
    EXPECT_EQ(error, "");
    const LoopbackRequest request = tlsServer.GetRequests().back();
    EXPECT_EQ(request.Header(kEngineVersionHeader), kVexelVersion);
}
} // namespace
