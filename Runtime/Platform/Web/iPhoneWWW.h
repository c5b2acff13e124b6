#pragma once

// The platform's download: one transfer of the connection layer, its callbacks, and the
// answers of the engine's WWW over what it received. Made by the factory installed with
// InstallWebDownloads (WWW::Create then answers one). Main thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Loading/WWW.h"

class VexelWWWConnectionDelegate;

class iPhoneWWW : public WWW
{
public:
    // Starts a POST when there is a body (data and a length of at least 1), else a GET.
    iPhoneWWW(const char* url, const void* postData, size_t postLength, const WWWHeaders& headers,
              bool cachingRequested, int32_t cacheVersion, uint32_t expectedCRC);
    ~iPhoneWWW() override;

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() const override;
    size_t GetSize() override;
    size_t GetPartialSize() const override;
    int64_t GetReportedLength() const override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() const override;
    float GetUploadProgress() const override;
    const char* GetError() override;
    void SetError(const core::string& error) override;
    const char* GetUrl() const override;
    const char* GetResponseHeaders() override;
    bool IsDataReady() const override { return m_Finished; }
    void BlockUntilDone() override;
    int32_t GetKind() const override { return kPlatformDownload; }
    bool IsDownloadDone() const override { return m_Finished; }

    double GetRemainingTime() const { return m_Finished ? 0.0 : m_RemainingTime; }
    // The announced length, else the web stream's declared size.
    uint32_t GetExpectedLength() const;
    const VexelWWWConnectionDelegate* GetConnection() const { return m_Connection; }

    // The connection layer's callbacks.
    static void OnResponse(iPhoneWWW* download, int32_t status, int64_t expectedLength,
                           const char* headerText);
    static void OnHttpError(iPhoneWWW* download, int32_t status, const char* statusText);
    static void OnDataReceived(iPhoneWWW* download, size_t received, int64_t expectedLength);
    static void OnFailed(iPhoneWWW* download, const char* errorText);
    static void OnFinished(iPhoneWWW* download);
    static void OnUploadProgress(iPhoneWWW* download, int64_t written, int64_t expected);

    // Remaining seconds at the rate seen since the start (at least 0.1 s counted).
    static double EstimateRemainingTime(size_t received, int64_t expected, double startTime, double now);

private:
    void Feed(bool complete);

    VexelWWWConnectionDelegate* m_Connection = nullptr;
    core::string m_ResponseHeaders;
    core::string m_PlatformError;
    double m_StartTime = 0.0;
    double m_RemainingTime = 0.0;
    double m_UploadProgress = 0.0;
    uint32_t m_ExpectedLength = 0;
    bool m_Finished = false;
    bool m_ResponseReceived = false;
};

// Installs the factory behind WWW::Create (the engine's subsystem row).
void InstallWebDownloads();
extern const EngineSubsystem kWebDownloadsSubsystem;
// The request header the engine adds to http and https requests.
constexpr const char* kEngineVersionHeader = "X-Vexel-Version";
