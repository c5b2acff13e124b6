#pragma once

// The asynchronous creation of a bundle from a buffer in memory: the buffer is copied into
// a web stream, the loading thread waits for its decoding, and the main-thread step loads
// the bundle. Refused buffers ("Error parsing asset bundle", "Asset bundle is incomplete")
// give a request that is finished at once and answers no bundle. The creator holds the
// first reference.

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/AsyncOperation.h"

class AssetBundle;
class WebStream;

class AssetBundleCreateRequest : public PreloadManagerOperation
{
public:
    // Queued unless the buffer was refused.
    AssetBundleCreateRequest(const uint8_t* bytes, size_t length);
    // Releases the web stream.
    ~AssetBundleCreateRequest() override;

    // 1 without a web stream; else the stream's streaming progress, after an update.
    float GetProgress() const override;
    // Loading thread: waits for the stream's decoding.
    void Perform() override;
    // Loads the bundle from the stream and finishes.
    void IntegrateMainThread() override;
    bool NeedsMainThreadIntegration() const override { return true; }

    // Main thread, before the request is integrated.
    void DisableCompatibilityChecks() { m_CheckCompatibility = false; }
    // The loaded bundle, or null (before integration and on failure). Main thread.
    AssetBundle* GetAssetBundle() const;

private:
    WebStream* m_WebStream = nullptr;
    int32_t m_BundleInstanceID = 0;
    bool m_CheckCompatibility = true;
};
