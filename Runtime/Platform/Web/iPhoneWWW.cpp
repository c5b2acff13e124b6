/*
 * Runs one web transfer over the platform's connection layer and answers the engine's download
 * queries from its state. The constructor starts the request at once; from then on the static
 * callbacks record the response, errors and progress in the object, and those for arriving data,
 * failure and normal completion also feed the web stream. m_Finished links the two sides:
 * callbacks that end the transfer set it, and progress, reported length and cancelling depend on
 * it. The received bytes stay with the connection, so data, size and URL queries go through
 * m_Connection until the destructor destroys it.
 */
#include "Runtime/Platform/Web/iPhoneWWW.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/URL.h"
#include "Runtime/Core/Utilities/Version.h"
#include "Runtime/Platform/SystemServices.h"
#include "Runtime/Platform/Web/WWWConnection.h"
#include "Runtime/Serialize/WebArchiveHeader.h"
#include "Runtime/Serialize/WebStream.h"

namespace
{
WWW* CreatePlatformDownload(const char* url, const void* postData, size_t postLength,
                            const WWWHeaders& headers, bool cachingRequested, int32_t cacheVersion,
                            uint32_t expectedCRC)
{
    return new iPhoneWWW(url, postData, postLength, headers, cachingRequested, cacheVersion, expectedCRC);
}
} // namespace

void InstallWebDownloads()
{
    WWW::SetCreateFunction(&CreatePlatformDownload);
    WWW::SetDeferredReleaseFunction(&QueueWWWReleaseOnMainThread);
}

iPhoneWWW::iPhoneWWW(const char* url, const void* postData, size_t postLength, const WWWHeaders& headers,
                     bool cachingRequested, int32_t cacheVersion, uint32_t expectedCRC)
    : WWW(cachingRequested, cacheVersion, expectedCRC)
{
    // The prefix test and the log line read the string, so a null URL becomes an empty one first.
    if (url == nullptr)
        url = "";
    // Case-sensitive: "HTTP://" gets no version header; "https" matches too.
    WWWHeaders sent = headers;
    if (std::strncmp(url, "http", 4) == 0)
        sent[kEngineVersionHeader] = kVexelVersion;
    // Taken before the connection starts, because OnDataReceived measures the elapsed time from
    // it.
    m_StartTime = GetTimeSinceStartup();
    LogPrintf("starting www download: %s\n", URLForLog(url).c_str());
    const HeaderDictionary dictionary = HeaderMapToDictionary(sent);
    if (postData != nullptr && postLength >= 1)
        m_Connection = StartWWWConnectionPost(this, dictionary, url, postData, postLength);
    else
        m_Connection = StartWWWConnectionGet(this, dictionary, url);
}

iPhoneWWW::~iPhoneWWW()
{
    // The connection was given this object as the target of its callbacks, so it must not outlive
    // the download.
    DestroyWWWConnection(m_Connection);
    m_Connection = nullptr;
}

const uint8_t* iPhoneWWW::GetData()
{
    // Makes the same call as GetPartialData without testing m_Finished; a caller that needs the
    // whole body checks IsDataReady first.
    return GetWWWConnectionData(m_Connection);
}

const uint8_t* iPhoneWWW::GetPartialData() const
{
    return GetWWWConnectionData(m_Connection);
}

size_t iPhoneWWW::GetSize()
{
    return GetWWWConnectionDataLength(m_Connection);
}

size_t iPhoneWWW::GetPartialSize() const
{
    return GetWWWConnectionDataLength(m_Connection);
}

int64_t iPhoneWWW::GetReportedLength() const
{
    return m_Finished ? 0 : m_ExpectedLength;
}

void iPhoneWWW::Cancel()
{
    if (!m_Finished)
        AbortWWWConnection(m_Connection);
}

float iPhoneWWW::GetProgress() const
{
    if (m_Finished)
        return 1.0f;
    // Without an announced length there is no divisor, so progress stays 0 until the finish makes
    // it 1. With 250 of 1000 bytes the result is 0.25.
    if (m_ExpectedLength == 0)
        return 0.0f;
    return static_cast<float>(GetPartialSize()) / static_cast<float>(m_ExpectedLength);
}

float iPhoneWWW::GetUploadProgress() const
{
    // The response counts as the end of the upload, so a request that never reported upload
    // progress also reaches 1.
    if (m_ResponseReceived)
        return 1.0f;
    return static_cast<float>(m_UploadProgress);
}

const char* iPhoneWWW::GetError()
{
    return m_PlatformError.empty() ? nullptr : m_PlatformError.c_str();
}

void iPhoneWWW::SetError(const core::string& error)
{
    m_Error = error;
}

const char* iPhoneWWW::GetUrl() const
{
    return GetWWWConnectionURL(m_Connection);
}

const char* iPhoneWWW::GetResponseHeaders()
{
    return m_ResponseHeaders.c_str();
}

void iPhoneWWW::BlockUntilDone()
{
    if (m_WebStream != nullptr)
        m_WebStream->StopAndFinish();
}

uint32_t iPhoneWWW::GetExpectedLength() const
{
    if (m_ExpectedLength != 0)
        return m_ExpectedLength;
    // The declared size is read only after the stream has parsed its header; 0 means that neither
    // source has a length yet.
    if (m_WebStream != nullptr && m_WebStream->IsHeaderParsed())
        return static_cast<uint32_t>(m_WebStream->GetHeader().completeSize);
    return 0;
}

void iPhoneWWW::Feed(bool complete)
{
    FeedWebStream(GetPartialData(), GetPartialSize(), complete);
}

void iPhoneWWW::OnResponse(iPhoneWWW* download, int32_t, int64_t expectedLength, const char* headerText)
{
    download->m_ResponseReceived = true;
    // Zero and negative lengths both become 0, which GetProgress and GetExpectedLength take as
    // "not announced".
    download->m_ExpectedLength = expectedLength > 0 ? static_cast<uint32_t>(expectedLength) : 0;
    if (headerText != nullptr)
        download->m_ResponseHeaders = headerText;
}

void iPhoneWWW::OnHttpError(iPhoneWWW* download, int32_t status, const char* statusText)
{
    download->m_Finished = true;
    // Status 404 with "Not Found" gives "404: Not Found". The number keeps the text from being
    // empty, so GetError reports the failure even without a status text.
    download->m_PlatformError = std::to_string(status).c_str();
    download->m_PlatformError += ": ";
    download->m_PlatformError += statusText != nullptr ? statusText : "";
}

void iPhoneWWW::OnDataReceived(iPhoneWWW* download, size_t received, int64_t expectedLength)
{
    download->m_RemainingTime =
        EstimateRemainingTime(received, expectedLength, download->m_StartTime, GetTimeSinceStartup());
    download->Feed(false);
}

void iPhoneWWW::OnFailed(iPhoneWWW* download, const char* errorText)
{
    download->m_Finished = true;
    // GetError answers null for an empty string, so a failure without a text needs this substitute
    // to be noticed.
    download->m_PlatformError = errorText != nullptr && errorText[0] != '\0' ? errorText : "Unknown error";
    download->Feed(true);
}

void iPhoneWWW::OnFinished(iPhoneWWW* download)
{
    // Set before the feed, so code reached through it already sees the download as done.
    download->m_Finished = true;
    download->Feed(true);
}

void iPhoneWWW::OnUploadProgress(iPhoneWWW* download, int64_t written, int64_t expected)
{
    // Without a positive total there is no ratio, and the last known progress stays.
    if (expected <= 0)
        return;
    download->m_UploadProgress = static_cast<float>(static_cast<uint32_t>(written)) /
                                 static_cast<float>(static_cast<uint32_t>(expected));
}

double iPhoneWWW::EstimateRemainingTime(size_t received, int64_t expected, double startTime, double now)
{
    double elapsed = now - startTime;
    // The floor keeps the division finite when data arrives at once: 1000 bytes after 0 s count as
    // 10000 bytes per second.
    if (elapsed < 0.1)
        elapsed = 0.1;
    const double rate = static_cast<double>(received) / elapsed;
    int64_t remaining = expected - static_cast<int64_t>(received);
    // Covers an unknown length passed as a negative number and a body longer than announced.
    if (remaining < 0)
        remaining = 0;
    // -1 means unknown: bytes are outstanding, but none has arrived to give a rate.
    if (rate <= 0.0)
        return remaining > 0 ? -1.0 : 0.0;
    // With 500 of 2000 bytes after 2 s the rate is 250 bytes per second, so the remaining 1500
    // take 6 s.
    return static_cast<double>(remaining) / rate;
}

constinit const EngineSubsystem kWebDownloadsSubsystem = {.name = "Web downloads",
                                                          .install = &InstallWebDownloads};
