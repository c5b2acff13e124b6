// VexelEngine.WWW: the managed download over the engine's WWW (made by WWW::Create, so no
// link to the platform's downloads is needed), and the per-frame check through which a
// coroutine that yields a download resumes once it is done.

#include <cstring>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/URL.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureImageFiles.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Loading/WWW.h"
#include "Runtime/Loading/WWWCached.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/ScriptClasses/Coroutine.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
// Ties each managed WWW object to a native download whose pointer sits in the object's first
// field. InitWWW or CreateCachedWWW fills that field, the members read it through DownloadOrRaise,
// and DestroyWWW empties it, after which those members raise. Members that hand out bytes,
// textures or audio turn away a cached download. For coroutines, WaitForDownload takes a reference
// of its own and queues CheckDownload, which resumes the coroutine and cancels itself once the
// download is done; ReleaseDoneCall then gives the references back.
constexpr const char* kCachedDataMessage =
    "WWWCached data can only be accessed using the assetBundle property!";

WWW*& DownloadField(ScriptingObjectPtr self)
{
    // The pointer is found by position, right behind the object header, so the managed class must
    // keep it as its first instance field. The result is a reference: callers assign through it as
    // well as read it. self is not tested here and must not be null.
    return *reinterpret_cast<WWW**>(reinterpret_cast<char*>(self) + g_ScriptingLayout.objectHeaderSize);
}

// The common entry of the members that need a live download. A null self and an emptied field
// raise the same exception, so a disposed object looks like a missing one to the script.
WWW& DownloadOrRaise(ScriptingObjectPtr self)
{
    // The order matters, since DownloadField reads through self. The return below relies on the
    // raise not coming back.
    if (self == nullptr || DownloadField(self) == nullptr)
        RaiseNullReferenceException("WWW class has already been disposed.");
    return *DownloadField(self);
}

// A cached download serves only its asset bundle.
bool RefusesData(WWW& download)
{
    if (download.GetKind() != WWW::kCachedDownload)
        return false;
    // Logged rather than raised: callers take true as the sign to return null or do nothing, and
    // the script runs on.
    ErrorString(kCachedDataMessage);
    return true;
}

// Keeps null apart from the empty string, so that a script reading the error property can tell "no
// error" by a null test.
ScriptingStringPtr NewStringOrNull(const char* text)
{
    return text != nullptr ? NewScriptingString(text) : nullptr;
}

// Dispose (cancel set, main thread) cancels and releases; the finalizer, on the runtime's
// own thread, only hands the release to the main thread.
void DestroyWWW(ScriptingObjectPtr self, MonoBoolean cancel)
{
    if (self == nullptr)
        return;
    WWW* download = DownloadField(self);
    // Emptied before any release, so the object's reference is given up once. When the finalizer
    // follows a Dispose, it finds null and returns below.
    DownloadField(self) = nullptr;
    if (download == nullptr)
        return;
    if (cancel != 0)
    {
        // Cancel comes before Release because the reference dropped there may be the last. If a
        // waiting coroutine still holds one, the native object lives on after this.
        download->Cancel();
        download->Release();
        return;
    }
    download->ReleaseOnMainThread();
}

// headers is a flat array of alternating names and values, and postData may be null. Both are
// turned into native values before the download is created, and the new pointer is stored last.
void InitWWW(ScriptingObjectPtr self, ScriptingStringPtr url, ScriptingArrayPtr postData,
             ScriptingArrayPtr headers)
{
    const core::string address = ScriptingStringToStd(url);
    WWWHeaders map;
    const size_t count = headers != nullptr ? GetScriptingArrayLength(headers) : 0;
    // The test on i + 1 keeps the value's index in range and skips a last name without a value:
    // with 5 elements, pairs (0,1) and (2,3) are read and element 4 is ignored. A name given twice
    // keeps the later value.
    for (size_t i = 0; i + 1 < count; i += 2)
    {
        const auto name = reinterpret_cast<ScriptingStringPtr>(ScriptingArrayGetObjectElement(headers, i));
        const auto value =
            reinterpret_cast<ScriptingStringPtr>(ScriptingArrayGetObjectElement(headers, i + 1));
        map[ScriptingStringToStd(name)] = ScriptingStringToStd(value);
    }
    const size_t length = postData != nullptr ? GetScriptingArrayLength(postData) : 0;
    // An empty array has no element 0 to point at, so it is passed as a null body of length 0,
    // just like a null array.
    const void* body = length != 0 ? ScriptingArrayElementAddress<uint8_t>(postData, 0) : nullptr;
    DownloadField(self) = WWW::Create(address.c_str(), body, length, map, false, 0, 0);
}

// Registered as the managed constructor, it fills the same field as InitWWW, so the other members
// and DestroyWWW work unchanged on a cached download.
void CreateCachedWWW(ScriptingObjectPtr self, ScriptingStringPtr url, int32_t version, uint32_t crc)
{
    const core::string address = ScriptingStringToStd(url);
    DownloadField(self) = new WWWCached(address.c_str(), version, crc);
}

// Gives null for a cached download, an empty array while the data is not ready, and otherwise a
// managed array of the download's bytes.
ScriptingArrayPtr GetBytes(ScriptingObjectPtr self)
{
    WWW& download = DownloadOrRaise(self);
    if (RefusesData(download))
        return nullptr;
    if (!download.IsDataReady())
        return NewScriptingByteArray(nullptr, 0);
    ScriptingArrayPtr bytes = NewScriptingByteArray(download.GetData(), download.GetSize());
    // With data ready, a null array is taken to mean that it could not be made, and the script
    // gets an exception instead of a null it might read as a refusal.
    if (bytes == nullptr)
        RaiseOutOfMemoryException("The download's %zu bytes do not fit in a byte array.", download.GetSize());
    return bytes;
}

// Reports 0 until the data is ready, whereas get_bytesDownloaded passes on the native size at any
// moment. A cached download is not refused here.
int32_t GetSize(ScriptingObjectPtr self)
{
    WWW& download = DownloadOrRaise(self);
    return download.IsDataReady() ? static_cast<int32_t>(download.GetSize()) : 0;
}

// Makes a new texture on each call, so a script that reads it twice gets two objects. The refusal
// comes first, so that no texture is created for a cached download.
ScriptingObjectPtr GetTexture(ScriptingObjectPtr self, MonoBoolean markNonReadable)
{
    WWW& download = DownloadOrRaise(self);
    if (RefusesData(download))
        return nullptr;
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    // The loader works on a finished texture, so the object gets its defaults, a small ARGB32
    // image and its post-load step before any image data is put in.
    texture->Reset();
    texture->InitTexture(2, 2, kTexFormatARGB32, kTextureInitMipMaps, 1, 0);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    const bool ready = download.IsDataReady();
    // Not ready or not an image: the loader leaves its error picture.
    LoadImageIntoTexture(*texture, ready ? download.GetData() : nullptr, ready ? download.GetSize() : 0,
                         false, markNonReadable != 0);
    return Scripting::GetManagedWrapper(texture);
}

// Replaces the picture in a texture the script already owns. While the data is not ready it
// returns without looking at managedTexture, so a wrong argument raises only once the download has
// data.
void LoadIntoTexture(ScriptingObjectPtr self, ScriptingObjectPtr managedTexture)
{
    WWW& download = DownloadOrRaise(self);
    if (RefusesData(download) || !download.IsDataReady())
        return;
    // Converted as a plain Object first, because the class is only known after the test below;
    // that test is what makes the downcast valid. The exact class is compared first, which spares
    // the hierarchy lookup in the common case.
    Object* object = ScriptingObjectToNative<Object>(managedTexture);
    if (object == nullptr || (object->GetClassIDFromFlags() != ClassID::Texture2D &&
                              !IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::Texture2D)))
        RaiseNullExceptionForObject(managedTexture);
    Texture2D& texture = *static_cast<Texture2D*>(object);
    const int32_t format = texture.GetTextureFormat();
    // Taken from the format the texture has before loading, and passed on as the loader's compress
    // argument: format 10 gives true, format 13 gives false.
    const bool compress = format == 10 || format == 11 || format == 12;
    LoadImageIntoTexture(texture, download.GetData(), download.GetSize(), compress, false);
}

// The audio interface is tested first, so without one the result is null even for a disposed
// download. Readiness is not tested here, unlike in GetOggVorbis; the download itself is handed
// over.
ScriptingObjectPtr GetAudioClip(ScriptingObjectPtr self, MonoBoolean threeD, MonoBoolean stream,
                                int32_t audioType)
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    WWW& download = DownloadOrRaise(self);
    if (RefusesData(download))
        return nullptr;
    // The cast is not adjusted by the compiler, so it holds only while the clip's Object part lies
    // at the start of the clip.
    return Scripting::GetManagedWrapper(reinterpret_cast<Object*>(
        audio->CreateAudioClipFromWWW(download, threeD != 0, stream != 0, audioType)));
}

// Tests run from the platform to the object: no audio interface gives null, an unsupported format
// logs an error, and only then does a disposed download raise.
ScriptingObjectPtr GetOggVorbis(ScriptingObjectPtr self)
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    if (!audio->IsSupportedStreamFormat("ogg"))
    {
        ErrorString("Streaming of 'ogg' on this platform is not supported");
        return nullptr;
    }
    WWW& download = DownloadOrRaise(self);
    if (RefusesData(download) || !download.IsDataReady())
        return nullptr;
    return Scripting::GetManagedWrapper(
        reinterpret_cast<Object*>(audio->CreateOggAudioClipFromWWW(download)));
}

// Works without a managed WWW: it owns the download it creates and must release it itself. A
// missing download or one without ready data gives an empty string, not null.
ScriptingStringPtr GetURL(ScriptingStringPtr url)
{
    const core::string address = ScriptingStringToStd(url);
    WWW* download = WWW::Create(address.c_str(), nullptr, 0, WWWHeaders(), false, 0, 0);
    core::string text;
    if (download != nullptr)
    {
        // The bytes are copied by length before the release, as they belong to the download; no
        // terminating zero is needed.
        if (download->IsDataReady() && download->GetData() != nullptr)
            text.assign(reinterpret_cast<const char*>(download->GetData()), download->GetSize());
        download->Release();
    }
    return NewScriptingStringFromStd(text);
}

// Loads nothing: once the data is ready it logs a message with the address as URLForLog gives it,
// and before that it is silent.
void LoadVexelWeb(ScriptingObjectPtr self)
{
    WWW& download = DownloadOrRaise(self);
    if (download.IsDataReady())
        LogString(Format("Requested loading vexel web file %s. This will only be loaded in the web player.",
                         URLForLog(download.GetUrl()).c_str())
                      .c_str());
}

// Has no RefusesData test, since the bundle is the one content a cached download serves.
ScriptingObjectPtr GetAssetBundle(ScriptingObjectPtr self)
{
    WWW& download = DownloadOrRaise(self);
    return Scripting::GetManagedWrapper(reinterpret_cast<Object*>(GetAssetBundleFromWWW(download)));
}

const ScriptingClassCalls kWWW("VexelEngine.WWW");

// Each name must match the managed declaration, and each function's parameters its signature. The
// short lambdas also go through DownloadOrRaise, apart from enforceWebSecurityRestrictions, which
// takes no object and answers false.
const ScriptingInternalCall kWWWCalls[] = {
    kWWW.Call("DestroyWWW", &DestroyWWW),
    kWWW.Call("InitWWW", &InitWWW),
    kWWW.Call("enforceWebSecurityRestrictions", [] { return false; }),
    kWWW.Call("get_responseHeadersString", [](ScriptingObjectPtr self)
              { return NewScriptingString(DownloadOrRaise(self).GetResponseHeaders()); }),
    kWWW.Call("get_bytes", &GetBytes),
    kWWW.Call("get_size", &GetSize),
    kWWW.Call("get_error",
              [](ScriptingObjectPtr self) { return NewStringOrNull(DownloadOrRaise(self).GetError()); }),
    kWWW.Call("GetTexture", &GetTexture),
    kWWW.Call("GetAudioClip", &GetAudioClip),
    kWWW.Call("LoadImageIntoTexture", &LoadIntoTexture),
    kWWW.Call("get_isDone", [](ScriptingObjectPtr self) { return DownloadOrRaise(self).IsDone(); }),
    kWWW.Call("GetURL", &GetURL),
    kWWW.Call("get_progress", [](ScriptingObjectPtr self) { return DownloadOrRaise(self).GetProgress(); }),
    kWWW.Call("get_uploadProgress",
              [](ScriptingObjectPtr self) { return DownloadOrRaise(self).GetUploadProgress(); }),
    kWWW.Call("get_bytesDownloaded",
              [](ScriptingObjectPtr self) { return static_cast<int32_t>(DownloadOrRaise(self).GetSize()); }),
    kWWW.Call("LoadVexelWeb", &LoadVexelWeb),
    kWWW.Call("get_oggVorbis", &GetOggVorbis),
    kWWW.Call("get_url",
              [](ScriptingObjectPtr self) { return NewScriptingString(DownloadOrRaise(self).GetUrl()); }),
    kWWW.Call("get_assetBundle", &GetAssetBundle),
    kWWW.Call("get_threadPriority",
              [](ScriptingObjectPtr self) { return DownloadOrRaise(self).GetThreadPriority(); }),
    kWWW.Call("set_threadPriority", [](ScriptingObjectPtr self, int32_t priority)
              { DownloadOrRaise(self).SetThreadPriority(priority); }),
    kWWW.Call(".ctor", &CreateCachedWWW),
};

// A coroutine waiting for a download: the download's reference and the record's.
struct WWWDoneCall
{
    // Takes over both references without adding any, so the creator must hold them already.
    WWWDoneCall(WWW* waitedFor, Coroutine* waiting) : download(waitedFor), record(waiting) {}

    WWW* download;
    Coroutine* record;
};

void CheckDownload(Object* object, void* userData);

// Compares by address, so a cancel hits exactly one queued check even when several coroutines of
// the same object wait for downloads.
bool MatchesCall(void* queued, void* wanted)
{
    return queued == wanted;
}

// The cleanup given to the delayed call, and the one place where both references are dropped and
// the record is freed. After it has run, userData must not be used.
void ReleaseDoneCall(void* userData)
{
    WWWDoneCall* call = static_cast<WWWDoneCall*>(userData);
    if (call->download != nullptr)
        call->download->Release();
    Coroutine::Release(call->record);
    VEXEL_DELETE(call, kMemNetwork);
}

// Runs again each time the queued call comes up and returns at once while the download is
// unfinished, which leaves the call in the queue.
void CheckDownload(Object* object, void* userData)
{
    WWWDoneCall* call = static_cast<WWWDoneCall*>(userData);
    if (call->download != nullptr && !call->download->IsDone())
        return;
    // Read before the step runs, because the resumed script may destroy the object, and the ID is
    // still needed for the cancel.
    const int32_t instanceID = object != nullptr ? object->GetInstanceID() : 0;
    // The step may yield again and queue a check of its own; only this one ends here.
    Coroutine::ResumeFromDelayedCall(object, call->record);
    // The manager is looked up after the step rather than before it. Treat call as gone after the
    // cancel, since the cleanup frees it.
    if (DelayedCallManager* manager = FindDelayedCallManager())
        manager->CancelCallDelayed(instanceID, &CheckDownload, &MatchesCall, call);
}

// False means that nothing was queued and the record's reference was not touched. True means that
// this reference has been passed on.
bool WaitForDownload(ScriptingObjectPtr managed, Coroutine* record)
{
    WWW* download = managed != nullptr ? DownloadField(managed) : nullptr;
    DelayedCallManager* manager = FindDelayedCallManager();
    if (download == nullptr || manager == nullptr || record->owner == nullptr)
        return false;
    // Keeps the native download alive while the check is queued, even if the script disposes the
    // managed object meanwhile.
    download->Retain();
    WWWDoneCall* call = VEXEL_NEW(WWWDoneCall, kMemNetwork, download, record);
    // A refused call has already run its cleanup, which let go of the record's reference.
    manager->CallDelayed(&CheckDownload, record->owner->GetInstanceID(), 0.0f, call, -1.0f, &ReleaseDoneCall,
                         DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame);
    // Also true for a refused call, because the record's reference has been given up in that case
    // too.
    return true;
}

// CheckDownload is published beside the wait hook, so code that holds the hooks can name the
// callback under which the waits are queued.
constexpr CoroutineDownloadHooks kCoroutineDownloadHooks{
    .waitForDownload = &WaitForDownload,
    .downloadCheckCallback = &CheckDownload,
};
} // namespace

void InstallWWWScriptHooks()
{
    HookSlot<CoroutineDownloadHooks>::Install(kCoroutineDownloadHooks);
}

void AddWWWInternalCalls()
{
    AddScriptingInternalCalls(kWWWCalls);
}
