/*
 * Brings the engine up and down in a fixed sequence and keeps the process-wide state that goes
 * with it: the start flags, the pause value, the data folder and the hardware report. Start goes
 * through RuntimeInitialize, PlayerInitEngineNoGraphics and PlayerInitEngineGraphics, the last of
 * which loads the global managers once the graphics side is up. Quit goes through PlayerCleanup,
 * which asks the game by way of NotifyPlayerQuit and only then tears down with CleanupEngine and
 * DestroyAllObjects. The subsystems join in through the columns of one table, each column run at a
 * set point of the sequence.
 */
#include "Runtime/Player/Engine/PlayerStartup.h"

#include <cstdlib>

#include "Runtime/Audio/AudioModuleCalls.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Core/Utilities/Version.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Platform/Device/HardwareReport.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/Engine/EngineSubsystems.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ManagerContextLoading.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
// All main thread.
bool g_RuntimeInitialized = false;
// Makes InitializeEngineGraphics a no-op while the graphics side is up; CleanupEngine clears it so
// that a later start runs in full.
bool g_GraphicsInitialized = false;
int32_t g_PlayerPause = kPlayerRunning;
core::string g_DataFolder;
// Set by PlayerInitEngineGraphics and held until PlayerCleanup releases it.
WWW* g_HardwareReport = nullptr;

// The main thread's temporary allocator is larger than the other threads'.
constexpr size_t kMainThreadTempStackSize = 128 * 1024;

constexpr const char* kBuiltinResourcesPath = "library/vexel default resources";
constexpr const char* kBuiltinResourcesFile = "Data/vexel default resources";
constexpr const char* kDefaultFontName = "Arial.ttf";
constexpr const char* kBuiltinExtraResources = "Resources/vexel_builtin_extra";

// Valid only after PlayerInitEngineNoGraphics has stored the data folder.
core::string MainDataPath()
{
    return AppendPathName(g_DataFolder, "mainData");
}

// The instance IDs of the live objects of the class; the caller looks each one up again,
// because destroying one object may destroy others.
void CollectInstanceIDs(int32_t classID, dynamic_array<int32_t>& instanceIDs)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    FindAllDerivedObjects(classID, &objects, false);
    instanceIDs.clear();
    for (Object* object : objects)
        instanceIDs.push_back(object->GetInstanceID());
}

constexpr uint32_t kHideFlagDontSave = 4;

bool HasHideFlagDontSave(const Object& object)
{
    // Tests one bit and ignores the others: flags of 6 contain the 4 and match, flags of 3 do not.
    return (object.GetHideFlags() & kHideFlagDontSave) != 0;
}

void DestroyGameObjects(bool includeDontSave)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    CollectInstanceIDs(ClassID::GameObject, ids);
    for (const int32_t id : ids)
    {
        Object* object = FindObjectInInstanceIDMap(id);
        // The object may have gone together with one destroyed earlier in this loop, hence the
        // null check. Persistent objects are left to the DeleteObjectsUnlocked passes.
        if (object == nullptr || object->IsPersistent())
            continue;
        if (!includeDontSave && HasHideFlagDontSave(*object))
            continue;
        DestroyObjectChecked(object);
    }
}

// Under the instance-ID map's mutex.
void DeleteObjectsUnlocked(bool includeDontSave, bool includeManagers)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    CollectInstanceIDs(ClassID::Object, ids);
    for (const int32_t id : ids)
    {
        Object* object = FindObjectInInstanceIDMap(id);
        if (object == nullptr)
            continue;
        // Managers are held back until the pass that asks for them, so that other objects can
        // still reach their managers while they are being deleted.
        if (!includeManagers && IsDerivedFromClassID(object->GetClassID(), ClassID::GameManager))
            continue;
        if (!includeDontSave && HasHideFlagDontSave(*object))
            continue;
        DeleteObjectUnlocked(object);
    }
}
} // namespace

void RuntimeInitialize()
{
    if (g_RuntimeInitialized)
        return;
    Thread::RecordMainThread();
    g_RuntimeInitialized = true;
    MemoryManagerThreadInitialize(kMainThreadTempStackSize);
    RunInitCallbacks();
    // Covers a process that exits without calling RuntimeCleanup itself; if it did call it, the
    // cleared flag turns this later call into a no-op.
    std::atexit(&RuntimeCleanup);
}

void RuntimeCleanup()
{
    if (!g_RuntimeInitialized)
        return;
    g_RuntimeInitialized = false;
    RunCleanupCallbacks();
    g_DataFolder.clear();
    // clear() alone may keep the capacity; the buffer is given up here, before the memory
    // manager's thread cleanup below.
    g_DataFolder.shrink_to_fit();
    MemoryManagerFrameEnd();
    MemoryManagerThreadCleanup();
}

bool PlayerInitEngineNoGraphics(core::string_view dataFolder, core::string_view applicationFolder)
{
    // Checked before anything is created, so a wrong folder leaves no engine state behind.
    if (!IsFileCreated(AppendPathName(dataFolder, "mainData")))
    {
        LogPrintf("No mainData file was found, quitting player!\n");
        return false;
    }
    // Has to come before RegisterBuiltinResourceFiles, which adds its remaps to this manager.
    CreatePathNamePersistentManager();
    g_DataFolder.assign(dataFolder.data(), dataFolder.size());
    // Relative paths, the script assemblies' "Managed/<name>" among them, are found in the
    // data folder.
    SetBasePath(dataFolder);
    RegisterBuiltinResourceFiles(applicationFolder);
    if (!InitializeEngineNoGraphics())
    {
        LogPrintf("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    core::string error;
    // Reads the path through g_DataFolder, so the assignment above must already have happened.
    // Failure is reported through the error text, not a return value.
    PlayerPreloadGlobalManagers(MainDataPath(), error);
    if (!error.empty())
    {
        LogPrintf("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

void RegisterBuiltinResourceFiles(core::string_view applicationFolder)
{
    PersistentManager& persistent = GetPersistentManager();
    persistent.SetPathRemap(kBuiltinResourcesPath, AppendPathName(applicationFolder, kBuiltinResourcesFile));
    // The key is lower-cased while the target keeps its spelling: "resources/vexel_builtin_extra"
    // maps to "Resources/vexel_builtin_extra". The target is relative and so lies in the data
    // folder, whereas the default resources come from the application folder.
    persistent.SetPathRemap(ToLower(kBuiltinExtraResources), kBuiltinExtraResources);
}

void InstallEngineModuleStartups()
{
    RunEngineSubsystemStep(GetEngineSubsystems(), &EngineSubsystem::startModule);
}

bool InitializeEngineNoGraphics()
{
    Thread::RecordMainThread();
    const EngineSubsystems subsystems = GetEngineSubsystems();
    // The member pointer selects one column of the subsystem table. The install and script-binding
    // columns run before the core classes are registered, and startEngine only after the class
    // tables, the message handler and the managers' class IDs are set up.
    RunEngineSubsystemStep(subsystems, &EngineSubsystem::install);
    RunEngineSubsystemStep(subsystems, &EngineSubsystem::addScriptBindings);
    RegisterCoreClasses();
    InitializeClassTables();
    CreateMessageHandler();
    InitializeManagerContextClassIDs();
    RunEngineSubsystemStep(subsystems, &EngineSubsystem::startEngine);
    CallClassInitCallbacks();
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        LogPrintf("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    // CheckGPUSupported returns the reason for a refusal; an empty text means the GPU will do.
    const core::string unsupported = GetGraphicsCaps().CheckGPUSupported();
    if (!unsupported.empty())
    {
        LogPrintf("PlayerInitEngineGraphics: GPU not supported; %s\n", unsupported.c_str());
        return false;
    }
    g_HardwareReport = SendHardwareReport();
    core::string error;
    PlayerLoadGlobalManagers(MainDataPath(), error);
    if (!error.empty())
    {
        LogPrintf("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    // Needs both earlier steps: the resource table that knows the font is filled in
    // InitializeEngineGraphics, and the GUI manager is used without a null check, so it must exist
    // once the global managers are loaded.
    GetIMGUIManager()->SetDefaultFont(
        GetBuiltinResourceTable().GetResourceInstanceID(ClassID::Font, kDefaultFontName));
    return true;
}

bool InitializeEngineGraphics()
{
    if (g_GraphicsInitialized)
        return true;
    LogPrintf("Initialize engine version: %s\n", GetEngineVersion());
    // The scheduler exists before any subsystem starts its graphics part; CleanupEngine destroys
    // it only after the subsystems' cleanupEngine step.
    CreateJobScheduler();
    RunEngineSubsystemStep(GetEngineSubsystems(), &EngineSubsystem::startGraphics);
    CallClassPostInitCallbacks();
    BuildMessageHandlerTables();
    CreateBuiltinResourceTables();
    // The table knows its resources by path and local ID; the callback has the persistent manager
    // turn each pair into an instance ID, which relies on the remaps registered earlier.
    GetBuiltinResourceTable().RegisterResources(
        [](const core::string& path, int32_t localID)
        { return GetPersistentManager().PathAndLocalIDToInstanceID(path, localID); });
    // Set before the callbacks run, so a callback that calls InitializeEngineGraphics again
    // returns at once.
    g_GraphicsInitialized = true;
    GetGlobalCallbacks().events[kGlobalCallbackGraphicsInitialized].Invoke();
    return true;
}

int32_t GetPlayerPause()
{
    return g_PlayerPause;
}

void SetPlayerPause(int32_t pause)
{
    if (pause == g_PlayerPause)
        return;
    // Without build settings the request is dropped and the stored state stays as it was, so the
    // same call can be made again later and take effect.
    if (TryGetBuildSettings() == nullptr)
        return;
    AudioSetPause(pause != kPlayerRunning);
    // Between launch and the first activation the time manager may not exist yet; its
    // next frame then has nothing to mark.
    if (Object* time = GetManagerPtrFromContext(kTimeManagerIndex))
        static_cast<TimeManager*>(time)->SetPauseMark();
    if (pause == kPlayerPaused)
    {
        if (ScreenManager* screen = GetScreenManager())
        {
            screen->SetCursorInsideWindow(false);
            screen->SetAllowCursorLock(false);
        }
    }
    // Stored before the message goes out: a script that asks for the pause state in its handler
    // sees the new value, and one that sets the same value again returns at the first check
    // instead of recursing.
    g_PlayerPause = pause;
    MessageData data;
    data.type = kMessageParameterBool;
    data.value.boolValue = pause == kPlayerPaused;
    SendMessageToEveryActiveGameObject(kOnApplicationPause, data);
}

bool NotifyPlayerQuit(bool forceQuit)
{
    // Without player settings there is no running game to ask, so the quit goes ahead.
    if (TryGetPlayerSettings() == nullptr)
        return true;
    InputManager* input = static_cast<InputManager*>(GetManagerPtrFromContext(kInputManagerIndex));
    // The flag is raised before the message and read after it; a script cancels the quit by
    // lowering it in its handler. Without an input manager there is nothing to lower, so the quit
    // cannot be cancelled.
    if (input != nullptr)
        input->SetShouldQuit(true);
    MessageData data;
    SendMessageToEveryActiveGameObject(kOnApplicationQuit, data);
    if (!forceQuit && input != nullptr && !input->GetShouldQuit())
        return false;
    // Everything from here on shuts parts down, which is why it follows the last point where the
    // quit can be refused.
    AudioShutdownVideoTextures();
    for (const int32_t index : {kNetworkManagerIndex, kMasterServerInterfaceIndex})
    {
        if (Object* manager = GetManagerPtrFromContext(index))
            static_cast<GameManager*>(manager)->PlayerShutdownHook();
    }
    if (ScreenManager* screen = GetScreenManager())
    {
        screen->SetShowCursor(true);
        screen->SetCursorInsideWindow(false);
        screen->SetLockCursor(false);
        screen->SetAllowCursorLock(false);
    }
    StopPreloadManager();
    return true;
}

bool PlayerCleanup(bool cleanUpEngine, bool forceQuit)
{
    // Written directly, not through SetPlayerPause, so the scripts get no pause message on top of
    // the quit message. A cancelled quit sets the state to running.
    g_PlayerPause = kPlayerPaused;
    if (!NotifyPlayerQuit(forceQuit))
    {
        g_PlayerPause = kPlayerRunning;
        return false;
    }
    DestroyPreloadManager();
    PlayerPrefs::Sync();
    if (cleanUpEngine)
    {
        CleanupEngine();
        // Last: the managed runtime outlives every engine object and is never restarted.
        if (IsScriptingRuntimeRunning())
            CleanupScriptingRuntime();
    }
    // Comes after CleanupEngine, because DestroyAllObjects still uses the persistent manager to
    // detach the managers from their files.
    DestroyPersistentManager();
    ReleaseHardwareReport(g_HardwareReport);
    g_HardwareReport = nullptr;
    return true;
}

void CleanupEngine()
{
    // Rendering is finished before the objects it may draw from are destroyed.
    if (GfxDevice* device = GetGfxDevice())
        device->FinishRendering();
    ClearTextMeshGenerators();
    DestroyAllObjects();
    // The message list and the class cleanup come after the objects, whose destruction may still
    // send messages or use class data.
    DestroyMessageIdentifierList();
    CallClassCleanupCallbacks();
    const EngineSubsystems subsystems = GetEngineSubsystems();
    RunEngineSubsystemStep(subsystems, &EngineSubsystem::cleanupEngine);
    DestroyBuiltinResourceTables();
    DestroyJobScheduler();
    RunEngineSubsystemStep(subsystems, &EngineSubsystem::finalCleanup);
    g_GraphicsInitialized = false;
}

void DestroyAllObjects()
{
    // The first pass spares objects flagged as not saved and the second takes them too, so
    // ordinary scene objects are gone before the flagged ones.
    DestroyGameObjects(false);
    DestroyGameObjects(true);

    // The persistent manager is never called under the map's mutex, so the managers are
    // detached from their files first.
    if (PersistentManager* persistent = GetPersistentManagerPtr())
    {
        // Counts down, so managers with higher indices go first, and stops at 1; neither manager
        // loop touches index 0.
        for (int32_t index = kManagerCount - 1; index >= 1; --index)
        {
            if (Object* manager = GetManagerPtrFromContext(index))
                persistent->DetachObjectFromFile(manager->GetInstanceID(), false);
        }
    }

    LockInstanceIDMap();
    RunEngineSubsystemStep(GetEngineSubsystems(), &EngineSubsystem::releaseObjects);
    DeleteObjectsUnlocked(false, false);
    DeleteObjectsUnlocked(true, false);
    for (int32_t index = kManagerCount - 1; index >= 1; --index)
    {
        Object* manager = GetManagerPtrFromContext(index);
        if (manager == nullptr)
            continue;
        // The slot is emptied before the delete, so no lookup from a destructor can return a
        // manager that is half destroyed.
        SetManagerPtrInContext(index, nullptr);
        DeleteObjectUnlocked(manager);
    }
    // Takes whatever is left, including game managers that were in no slot of the context.
    DeleteObjectsUnlocked(true, true);
    UnlockInstanceIDMap();
}

const core::string& GetPlayerDataFolder()
{
    return g_DataFolder;
}

bool GetPlayerRunInBackground()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    return settings != nullptr && settings->runInBackground;
}

void SetPlayerRunInBackground(bool runInBackground)
{
    PlayerSettings* settings = TryGetPlayerSettings();
    if (settings == nullptr || settings->runInBackground == runInBackground)
        return;
    settings->runInBackground = runInBackground;
    // Turning the setting on also resumes a paused player; turning it off leaves the pause state
    // alone.
    if (runInBackground)
        SetPlayerPause(kPlayerRunning);
}

const char* GetEngineVersion()
{
    return kVexelVersion;
}
