/*
 * Plays the part of a WWW download whose whole payload exists from the start, while `arrived`
 * decides how much of it counts as received.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Loading/WWW.h"

// A download whose bytes arrive as the test says; length and progress are set by the test.
class FakeDownload : public WWW
{
public:
    explicit FakeDownload(std::vector<uint8_t> bytes) : WWW(false, 0, 0), m_Bytes(std::move(bytes)) {}
    std::string url = "http://localhost/stream.wav";
    // Keep this within the payload size. The data getters return the full buffer, and the download
    // counts as done only when the two sizes are equal, so a larger value never finishes.
    size_t arrived = 0;
    int64_t reportedLength = 0;
    float progress = 0.0f;
    // Nothing is really locked; the two counters let a test check that locks and unlocks balance.
    int locks = 0;
    int unlocks = 0;

    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() const override { return m_Bytes.data(); }
    size_t GetSize() override { return arrived; }
    size_t GetPartialSize() const override { return arrived; }
    int64_t GetReportedLength() const override { return reportedLength; }
    void LockPartialData() override { ++locks; }
    void UnlockPartialData() override { ++unlocks; }
    void Cancel() override {}
    float GetProgress() const override { return progress; }
    float GetUploadProgress() const override { return 1.0f; }
    const char* GetError() override { return nullptr; }
    void SetError(const core::string&) override {}
    const char* GetUrl() const override { return url.c_str(); }
    const char* GetResponseHeaders() override { return ""; }
    bool IsDataReady() const override { return arrived == m_Bytes.size(); }
    void BlockUntilDone() override {}
    int32_t GetKind() const override { return kPlatformDownload; }
    bool IsDownloadDone() const override { return arrived == m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
};
