/*
 * Loads the script assemblies into the Mono runtime and answers lookups of managed classes,
 * methods and objects from them. PostLoad drives it in two passes: ReloadAssembly lets go of the
 * old managed state and loads the engine assembly alone, then EndReloadAssembly loads the game's
 * assemblies and builds the tables on top of them. Both passes go through LoadAssemblies, and they
 * share the image list, whose indexes match the assembly names and whose null entries mean not
 * loaded. Lookups and object creation read that list and the class-ID tables, so they find script
 * classes only after the passes have run. The free functions at the end reach the same manager
 * through the manager context, and several of them accept that none exists yet.
 */
#include "Runtime/Mono/MonoManager.h"

#include <algorithm>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/CheckedAssemblyImage.h"
#include "Runtime/Mono/MonoManagerTransfer.h"
#include "Runtime/Mono/ScriptLogStackTrace.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingMethodFactory.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Serialize/PreloadManager.h"

IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

namespace
{
// The label is used twice: for the allocation itself and as the constructor's own argument.
Object* CreateMonoManager(MemoryLabel label, ObjectCreationMode mode)
{
    return VEXEL_NEW(MonoManager, label, label, mode);
}

// The engine's managed namespaces, searched in this order by name-only lookups.
const char* const kEngineNamespaces[] = {"VexelEngine", "VexelEditor", "VexelEditorInternal"};

// Adapts the engine's check to the signature the runtime expects, which returns mono_bool and not
// bool.
mono_bool IsPlatformAssemblyCallback(const char* imageName)
{
    return IsPlatformAssembly(imageName);
}

// The runtime's security checks stay off: it is built without the core security mode, so
// only the platform callback is installed.
void InstallAssemblySecurityHooks()
{
    mono_security_set_core_clr_platform_callback(&IsPlatformAssemblyCallback);
}

// The engine reads the two wrapper fields at fixed offsets after the object header.
void CheckWrapperLayout(MonoImage* engineImage)
{
    MonoClass* objectClass = mono_class_from_name(engineImage, "VexelEngine", "Object");
    // Without the class there is nothing to compare, so the check ends without a message.
    if (objectClass == nullptr)
        return;
    MonoClassField* instanceID = mono_class_get_field_from_name(objectClass, "m_InstanceID");
    MonoClassField* cachedPtr = mono_class_get_field_from_name(objectClass, "m_CachedPtr");
    // The runtime counts a field's offset from the start of the object, header included, while
    // offsetof counts from the start of the native struct. With a 16-byte header, a field at
    // native offset 0 has to be at managed offset 16. A mismatch is reported, but the load goes
    // on.
    const size_t header = g_ScriptingLayout.objectHeaderSize;
    if (instanceID == nullptr || cachedPtr == nullptr ||
        mono_field_get_offset(instanceID) != header + offsetof(ScriptingWrapperFields, instanceID) ||
        mono_field_get_offset(cachedPtr) != header + offsetof(ScriptingWrapperFields, cachedPtr))
        ErrorString("VexelEngine.Object must start with m_InstanceID and m_CachedPtr in a sequential layout");
}

MonoClass* FindClassInImage(MonoImage* image, const char* nameSpace, const char* name)
{
    // Accepts a null image, so callers can pass list entries of assemblies that are not loaded.
    return image != nullptr ? mono_class_from_name(image, nameSpace, name) : nullptr;
}

MonoImage* FindLoadedAssemblyImage(const char* assemblyName)
{
    core::string name(assemblyName);
    // The runtime knows assemblies by name without the extension: "GameScripts.dll" is asked for
    // as "GameScripts".
    const size_t extension = name.rfind(".dll");
    if (extension != core::string::npos)
        name.erase(extension, 4);
    MonoAssemblyName* parsed = mono_assembly_name_new(name.c_str());
    if (parsed == nullptr)
        return nullptr;
    // Only asks for an assembly that is already loaded; it does not load one from disk.
    MonoAssembly* assembly = mono_assembly_loaded(parsed);
    mono_assembly_name_free(parsed);
    // The call before frees the strings inside the name but not the structure, which is released
    // separately here.
    mono_free(parsed);
    return assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
}
} // namespace

void InstallMonoManagerClass()
{
    InstallClassImplementation(
        ClassID::MonoManager,
        ClassImplementation{&CreateMonoManager, static_cast<int32_t>(sizeof(MonoManager))});
}

// The base receives *this before the members of this class exist, so its constructor may keep the
// reference but must not look anything up through it.
MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode)
    : ScriptingManager(label, *this, VEXEL_NEW(ScriptingMethodFactory_Mono, kMemMono))
{
    ClearCommonScriptingClasses(GetCommonClasses());
}

MonoManager::~MonoManager()
{
    // SetupCommonClasses may have turned the hook on, and it must not stay on once the manager and
    // its tables are gone.
    SetScriptLogStackTraceHook(false);
}

void MonoManager::PostLoad(int32_t)
{
    // With no engine assembly the game's assemblies have nothing to build on, so the second pass
    // is skipped and the tables stay empty.
    if (ReloadAssembly() == 2)
        return;
    EndReloadAssembly(GetAvailableAssemblyMask());
}

// With four names and only the file of index 2 on disk, the result is true, false, true, false.
MonoManager::AssemblyMask MonoManager::GetAvailableAssemblyMask() const
{
    AssemblyMask mask(m_AssemblyNames.size(), false);
    for (size_t i = 0; i < mask.size(); ++i)
    {
        // Set without a look at the disk. By the second pass the engine image is already loaded,
        // and a false bit would make LoadAssemblies drop it.
        if (i == 0)
            mask[i] = true;
        else if (i >= 2)
            mask[i] = IsFileCreated(MakeAbsolutePath(GetAssemblyPath(static_cast<int>(i))));
    }
    return mask;
}

int MonoManager::ReloadAssembly()
{
    LogPrintf("Begin MonoManager ReloadAssembly\n");
    // No threaded load may be integrated, nor a script read on the loading thread, while
    // the classes change: the queued loads finish first and the thread stops; the next
    // queued load starts it again.
    GetPreloadManager().WaitForAllOperations();
    StopPreloadManager();
    m_ReloadStartTime = GetTimeSinceStartup();
    // Tests the length of the list and not its entries, so a call after a failed load is reported
    // as well. The reload still continues.
    if (!m_Images.empty())
        ErrorString("Reload Assembly may not be called multiple times in the player");
    // Behaviours let go of their script instances first, while the wrappers are still attached;
    // the wrappers follow.
    ReleaseScriptInstances();
    ReleaseManagedWrappers();

    // The common classes and both registries hold classes and methods of the old images, so they
    // are emptied before the images are dropped.
    ClearCommonScriptingClasses(GetCommonClasses());
    GetMethodRegistry().Clear();
    GetTypeRegistry().Clear();
    // Entries are set to null and the list keeps its length. LoadAssemblies keeps a non-null image
    // at index 0 or 1, so without this the old engine image would be taken for the new one.
    for (ScriptingImagePtr& image : m_Images)
        image = nullptr;

    InstallAssemblySecurityHooks();
    const AssemblyMask engineOnly = {true, false};
    const bool failed = LoadAssemblies(engineOnly);
    // Runs whether or not the load worked, after the instances and wrappers were released above,
    // so that the objects they held can be collected.
    CollectManagedHeap();
    if (!failed)
        return 0;

    // The later entries were already set to null above, and this pass covers indexes 0 and 1 only.
    for (size_t i = 0; i < m_Images.size() && i < 2; ++i)
        m_Images[i] = nullptr;
    ClearAssemblyTables();
    ClearCommonScriptingClasses(GetCommonClasses());
    return 2;
}

bool MonoManager::EndReloadAssembly(const AssemblyMask& mask)
{
    // A failed game assembly does not end the method: the tables are still built from what did
    // load, and the failure is only returned. The class table comes before the common classes, and
    // both need the images in place.
    const bool failed = LoadAssemblies(mask);
    RebuildClassIDToScriptingClass();
    SetupCommonClasses();
    // Script objects are all released before a reload and none exists before the first load.
    if (FindAllDerivedObjectIDs(ClassID::MonoBehaviour, nullptr, false) != 0)
        AssertString("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
    if (FindAllDerivedObjectIDs(ClassID::MonoScript, nullptr, false) != 0)
        AssertString("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");
    LogPrintf("- Completed reload, in %6.3f seconds\n", GetTimeSinceStartup() - m_ReloadStartTime);
    return failed;
}

bool MonoManager::LoadAssemblies(const AssemblyMask& mask)
{
    bool failed = false;
    bool engineAssemblyProcessed = false;
    // A bit beyond the name list is ignored, and an index beyond the mask is left as it is.
    for (size_t i = 0; i < mask.size() && i < m_AssemblyNames.size(); ++i)
    {
        if (!mask[i])
        {
            // A cleared bit unloads: an image from an earlier pass is dropped from the list. The
            // list is not extended for a skipped index.
            if (i < m_Images.size())
                m_Images[i] = nullptr;
            continue;
        }
        // Fills the gap left by skipped indexes with null. After the first pass the list has one
        // entry; loading index 2 makes it three long, with index 1 null.
        if (m_Images.size() <= i)
            m_Images.resize_initialized(static_cast<uint32_t>(i + 1), nullptr);
        // The second pass also has bit 0 set, and this keeps the engine image of the first pass.
        // Game assemblies, from index 2 on, are loaded on each call.
        if (i < 2 && m_Images[i] != nullptr)
            continue;

        m_Images[i] = LoadAssemblyImage(static_cast<int>(i));
        if (m_Images[i] == nullptr)
        {
            const core::string message =
                "Loading script assembly \"" + GetAssemblyPath(static_cast<int>(i)) + "\" failed!";
            DebugStringToFile(message, 0, __FILE__, __LINE__, kLogError, 0, GetInstanceID());
            // The loop goes on, so one failed assembly does not keep the others from loading.
            failed = true;
        }
        else if (i == 0)
        {
            CheckWrapperLayout(m_Images[i]);
            // Engine code reads the value types as raw memory: a managed layout that differs
            // from the native one would corrupt them, so such an assembly is refused.
            if (!CheckScriptingValueLayouts(m_Images[i]))
            {
                m_Images[i] = nullptr;
                failed = true;
            }
        }
        engineAssemblyProcessed = engineAssemblyProcessed || i < 2;
    }
    // Set only when index 0 or 1 was attempted in this call. The first pass sets it; in the
    // second, index 0 is skipped before reaching the flag, so the handler is registered once per
    // reload.
    if (engineAssemblyProcessed)
    {
        // Receives an exception from the registration; it has no effect on the result.
        ScriptingExceptionPtr exception = nullptr;
        CallScriptingMethodByClassName("UnhandledExceptionHandler", "RegisterUECatcher", nullptr, &exception);
    }
    return failed;
}

ScriptingImagePtr MonoManager::LoadAssemblyImage(int assemblyIndex)
{
    const core::string relativePath = GetAssemblyPath(assemblyIndex);
    const core::string absolutePath = MakeAbsolutePath(relativePath);
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoImage* image = OpenCheckedAssemblyImage(absolutePath, relativePath, status);
    // A file that could not be read ends here without a line of its own, since LoadAssemblies
    // reports each null result.
    if (status == MONO_IMAGE_ERROR_ERRNO)
        return nullptr;
    if (image == nullptr)
    {
        LogPrintf("Failed loading assembly %s\n", relativePath.c_str());
        return nullptr;
    }
    // There is one domain: the assembly goes into the current one.
    LogPrintf("Loading %s into Vexel Child Domain\n", absolutePath.c_str());
    MonoAssembly* assembly = mono_assembly_load_from_full(image, absolutePath.c_str(), &status, 0);
    // Gives back this method's own reference, on success and on failure alike; a loaded assembly
    // holds its own. The result is therefore taken from the assembly and not from this pointer.
    mono_image_close(image);
    if (status != MONO_IMAGE_OK || assembly == nullptr)
    {
        LogPrintf("Failed loading assembly '%s'\n", relativePath.c_str());
        return nullptr;
    }
    return mono_assembly_get_image(assembly);
}

void MonoManager::ReleaseScriptInstances()
{
    const ScriptBehaviourHooks& hooks = HookSlot<ScriptBehaviourHooks>::Get();
    // Without the script classes' hook there is no way to release an instance, so nothing is
    // collected or sorted.
    if (hooks.releaseScriptInstance == nullptr)
        return;
    struct OrderedBehaviour
    {
        int32_t order;
        int32_t instanceID;
    };
    // The list keeps instance IDs and not pointers, because releasing one behaviour may run code
    // that destroys another.
    dynamic_array<int32_t> ids(kMemTempAlloc);
    FindAllDerivedObjectIDs(ClassID::MonoBehaviour, &ids, false);
    dynamic_array<OrderedBehaviour> ordered(kMemTempAlloc);
    for (int32_t id : ids)
    {
        Object* behaviour = InstanceIDToObject(id);
        const int32_t order = behaviour != nullptr && hooks.getScriptExecutionOrder != nullptr
                                  ? hooks.getScriptExecutionOrder(behaviour)
                                  : 0;
        ordered.push_back({order, id});
    }
    // Instance IDs are unique, so no two entries compare equal and the result is the same on each
    // run even though std::sort is not stable. Entries (5, 10), (0, 30) and (0, 12), as order and
    // ID, come out as IDs 12, 30, 10.
    std::sort(ordered.begin(), ordered.end(),
              [](const OrderedBehaviour& a, const OrderedBehaviour& b)
              { return a.order != b.order ? a.order < b.order : a.instanceID < b.instanceID; });
    for (const OrderedBehaviour& entry : ordered)
    {
        // Looked up again because the object may be gone since the list was made.
        if (Object* behaviour = InstanceIDToObject(entry.instanceID))
            hooks.releaseScriptInstance(behaviour);
    }
}

void MonoManager::ReleaseManagedWrappers()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::Object, &objects, false);
    for (Object* object : objects)
    {
        if (object->GetCachedScriptingObject() != nullptr)
            object->SetCachedScriptingObject(nullptr);
    }
}

void MonoManager::ClearAssemblyTables()
{
    // Both tables are indexed by class ID and are emptied together. CreateObjectForClassID then
    // fails its range test and returns null.
    m_ClassIDToScriptingClass.clear();
    m_ClassIDToVTable.clear();
}

void MonoManager::RebuildClassIDToScriptingClass()
{
    // The base fills the class table first; its size and entries drive the loop below.
    ScriptingManager::RebuildClassIDToScriptingClass();
    m_ClassIDToVTable.resize_initialized(m_ClassIDToScriptingClass.size(), nullptr);
    for (size_t classID = 0; classID < m_ClassIDToScriptingClass.size(); ++classID)
    {
        // The vtable belongs to one domain and is fetched here once, so that creating an object
        // later is a plain allocation. A class ID with no managed class is skipped.
        if (ScriptingClassPtr klass = m_ClassIDToScriptingClass[classID])
            m_ClassIDToVTable[classID] = mono_class_vtable(mono_domain_get(), klass);
    }
}

void MonoManager::SetupCommonClasses()
{
    FillCommonScriptingClasses(GetCommonClasses(), *this);
    SetScriptLogStackTraceHook(GetCommonClasses().extractStackTrace != nullptr);
    ScriptingMethodPtr setProjectFolder = GetCommonClasses().setProjectFolder;
    if (setProjectFolder == nullptr)
        return;
    core::string folder = GetBasePath();
    // The managed side gets a folder that ends in a slash: "/data/game" becomes "/data/game/". An
    // empty path stays empty, since a lone slash would name the root.
    if (!folder.empty())
        folder += '/';
    ScriptingInvocation invocation(setProjectFolder);
    invocation.AddString(folder.c_str());
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

// The assembly name is ignored: the search covers the core library and the loaded images, and the
// first class with this namespace and name wins.
ScriptingClassPtr MonoManager::FindType(const char*, const char* nameSpace, const char* name)
{
    return FindClass(nameSpace, name);
}

ScriptingClassPtr MonoManager::FindClass(const char* nameSpace, const char* name) const
{
    if (MonoClass* klass = FindClassInImage(mono_get_corlib(), nameSpace, name))
        return klass;
    for (ScriptingImagePtr image : m_Images)
    {
        if (MonoClass* klass = FindClassInImage(image, nameSpace, name))
            return klass;
    }
    return nullptr;
}

ScriptingClassPtr MonoManager::FindScriptClass(const char* className, const char* nameSpace,
                                               const char* assemblyName) const
{
    const int index = GetAssemblyIndex(assemblyName);
    // A listed assembly that is not loaded gives a null image and so a null class; the runtime's
    // own assemblies are searched only for names not in the list.
    MonoImage* image = index >= 0 ? GetImage(index) : FindLoadedAssemblyImage(assemblyName);
    return FindClassInImage(image, nameSpace, className);
}

ScriptingClassPtr MonoManager::GetEngineScriptingClass(const char* className, bool optional) const
{
    // With no engine image loaded the class counts as missing too, and is reported unless
    // optional.
    MonoClass* klass = FindClassInImage(GetEngineImage(), "VexelEngine", className);
    if (klass == nullptr && !optional)
        ErrorString(Format("Mono Class %s couldn't be found! This might lead to random crashes later on!",
                           className));
    return klass;
}

int MonoManager::GetAssemblyIndex(const char* assemblyName) const
{
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        // The match is exact and includes the extension: "GameScripts" does not find
        // "GameScripts.dll".
        if (m_AssemblyNames[i] == assemblyName)
            return static_cast<int>(i);
    }
    return -1;
}

// Expects a loaded image, since null compares equal to the entry of an assembly that is not
// loaded.
int MonoManager::GetAssemblyIndexFromImage(ScriptingImagePtr image) const
{
    for (size_t i = 0; i < m_Images.size(); ++i)
    {
        if (m_Images[i] == image)
            return static_cast<int>(i);
    }
    return -1;
}

ScriptingImagePtr MonoManager::GetImage(int assemblyIndex) const
{
    // Accepts the -1 that a failed index search returns. The list can also be shorter than the
    // name list, so a valid name index may still give null.
    if (assemblyIndex < 0 || static_cast<size_t>(assemblyIndex) >= m_Images.size())
        return nullptr;
    return m_Images[static_cast<size_t>(assemblyIndex)];
}

core::string MonoManager::GetAssemblyPath(int assemblyIndex) const
{
    // The index is not checked here and has to be within the name list.
    return AppendPathName(kManagedFolderName, m_AssemblyNames[static_cast<size_t>(assemblyIndex)]);
}

ScriptingObjectPtr MonoManager::CreateObjectForClassID(int32_t classID) const
{
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToVTable.size())
        return nullptr;
    MonoVTable* vtable = m_ClassIDToVTable[static_cast<size_t>(classID)];
    return vtable != nullptr ? mono_object_new_specific(vtable) : nullptr;
}

MonoManager* FindMonoManager()
{
    return static_cast<MonoManager*>(GetManagerPtrFromContext(kMonoManagerIndex));
}

MonoManager& GetMonoManager()
{
    // Only for code that runs while the manager exists; before that, FindMonoManager is the one to
    // ask.
    return *FindMonoManager();
}

ScriptingManager& GetScriptingManager()
{
    return GetMonoManager();
}

ScriptingClassPtr ScriptingClassFromSystemType(ScriptingSystemTypeObjectPtr type)
{
    return type != nullptr ? ScriptingTypeFromSystemType(type, GetScriptingManager().GetTypeRegistry())
                           : nullptr;
}

MonoMethod* FindMethodByClassName(const char* className, const char* methodName)
{
    MonoManager* manager = FindMonoManager();
    if (manager == nullptr)
        return nullptr;
    for (const char* nameSpace : kEngineNamespaces)
    {
        // The first namespace that has the class decides. If the method is missing there, the
        // result is null and later namespaces are not tried. The -1 accepts a method with any
        // number of parameters.
        if (MonoClass* klass = manager->FindClass(nameSpace, className))
            return mono_class_get_method_from_name(klass, methodName, -1);
    }
    return nullptr;
}

ScriptingObjectPtr CreateObjectForClassID(int32_t classID)
{
    MonoManager* manager = FindMonoManager();
    return manager != nullptr ? manager->CreateObjectForClassID(classID) : nullptr;
}

ScriptingClassPtr GetEngineScriptingClass(const char* className, bool optional)
{
    MonoManager* manager = FindMonoManager();
    return manager != nullptr ? manager->GetEngineScriptingClass(className, optional) : nullptr;
}

void PostprocessStackTrace(const char* stackTrace, core::string& output)
{
    MonoManager* manager = FindMonoManager();
    ScriptingMethodPtr method =
        manager != nullptr ? manager->GetCommonClasses().postprocessStacktrace : nullptr;
    if (method == nullptr)
    {
        output.clear();
        return;
    }
    ScriptingInvocation invocation(method);
    // A failure in here is noted by the short log line below and not by the invocation's own
    // exception logging.
    invocation.logException = false;
    invocation.AddString(stackTrace);
    invocation.AddBool(true);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        LogPrintf("Failed to postprocess stacktrace\n");
        return;
    }
    output = ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(result));
}

// Initialized at compile time, so the row can be read before any constructor of a global object
// has run.
constinit const EngineSubsystem kScriptingRuntimeSubsystem = {.name = "Scripting runtime",
                                                              .install = &InstallMonoManagerClass};
