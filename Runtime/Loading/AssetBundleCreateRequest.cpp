/*
 * Carries one in-memory bundle load through the preload queue. The constructor queues the request
 * or, for a refused buffer, marks it done; Perform then finishes the stream that
 * IntegrateMainThread loads from. The result is kept as an instance ID and looked up again on each
 * request for it.
 */
#include "Runtime/Loading/AssetBundleCreateRequest.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Serialize/WebStream.h"

AssetBundleCreateRequest::AssetBundleCreateRequest(const uint8_t* bytes, size_t length)
{
    m_WebStream = CreateBundleWebStream(bytes, length);
    if (m_WebStream == nullptr)
    {
        MarkDone();
        return;
    }
    GetPreloadManager().AddToQueue(this);
}

AssetBundleCreateRequest::~AssetBundleCreateRequest()
{
    // A loaded bundle retains the stream itself, so this gives up just the request's reference.
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

float AssetBundleCreateRequest::GetProgress() const
{
    if (m_WebStream == nullptr)
        return 1.0f;
    m_WebStream->Update();
    const float progress = m_WebStream->GetStreamingProgress();
    const_cast<AssetBundleCreateRequest*>(this)->SetProgress(progress);
    return progress;
}

void AssetBundleCreateRequest::Perform()
{
    if (m_WebStream != nullptr)
        m_WebStream->StopAndFinish();
}

void AssetBundleCreateRequest::IntegrateMainThread()
{
    AssetBundle* bundle = LoadAssetBundleFromWebStream(m_WebStream, kUnknownBundleName, m_CheckCompatibility);
    m_BundleInstanceID = bundle != nullptr ? bundle->GetInstanceID() : 0;
    MarkDone();
}

AssetBundle* AssetBundleCreateRequest::GetAssetBundle() const
{
    // Looking the ID up again avoids keeping a pointer that would dangle once the bundle is
    // destroyed.
    Object* object = FindObjectInInstanceIDMap(m_BundleInstanceID);
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::AssetBundle)
               ? static_cast<AssetBundle*>(object)
               : nullptr;
}
