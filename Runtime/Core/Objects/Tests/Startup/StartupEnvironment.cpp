// Runs the engine's start-up order on the object model before the first test: runtime
// start-up callbacks, class registration with test implementations installed in place,
// the class tables, message numbering, the manager context, the class callbacks and the
// message tables; and the shutdown order after the last test.

#include "Runtime/Core/Objects/Tests/Startup/StartupEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
// Leaves the new object without an ID or map entry and ignores the mode, because
// CreateObjectOfClass handles both afterwards.
Object* CreateCreatable(MemoryLabel label, ObjectCreationMode)
{
    return TestObject::MakeUnregistered(kCreatableClassID, label);
}

// Class callbacks take no arguments, so the class ID is baked in as a template parameter and each
// instantiation records its own number.
template <int ClassIDValue> void RecordInit()
{
    GetStartupRecord().initOrder.push_back(ClassIDValue);
}

template <int ClassIDValue> void RecordPostInit()
{
    GetStartupRecord().postInitOrder.push_back(ClassIDValue);
}

void RecordMessage(Object*, int32_t messageID, MessageData&)
{
    GetStartupRecord().messageCalls.push_back("handler " + std::to_string(messageID));
}

// Writes a different prefix from RecordMessage so that tests can tell which of the two handlers
// was reached.
void RecordDefaultMessage(Object*, int32_t messageID, MessageData&)
{
    GetStartupRecord().messageCalls.push_back("default " + std::to_string(messageID));
}

// Accepts a single message, which lets tests separate what the tables support from what an object
// agrees to handle.
bool AnswerCanHandle(Object*, int32_t messageID, MessageData&)
{
    GetStartupRecord().messageCalls.push_back("query " + std::to_string(messageID));
    return messageID == kOnBecameVisible.messageID;
}

// Classes register their message handlers in their init callbacks.
void InitCamera()
{
    RecordInit<ClassID::Camera>();
    // Type 53 differs from the type 56 the message carries. This yields the single start-up log
    // entry the tests expect and keeps the handler out of the tables.
    RegisterMessageCallback(ClassID::Camera, kOnTriggerEnter, &RecordMessage, ClassID::Collider2D);
    RegisterMessageCallback(ClassID::Camera, kOnBecameVisible, &RecordMessage, 0);
}

void InitBehaviour()
{
    RecordInit<ClassID::Behaviour>();
    // Registered on the base class only, so that support in Camera or WheelJoint2D can come from
    // inheritance alone.
    RegisterMessageCallback(ClassID::Behaviour, kOnLayersChanged, &RecordMessage, 0);
}

void InitLight()
{
    RecordInit<ClassID::Light>();
    // Type 0 means no parameter check, so the same message that fails for Camera is accepted here.
    RegisterMessageCallback(ClassID::Light, kOnTriggerEnter, &RecordMessage, 0);
}

void InitMonoBehaviour()
{
    RecordInit<ClassID::MonoBehaviour>();
    // Sets a fallback for messages without a handler of their own or an inherited one, together
    // with the function that is asked per object.
    RegisterAllMessagesCallback(ClassID::MonoBehaviour, &RecordDefaultMessage, &AnswerCanHandle);
}

template <EngineModule Module> void RecordModuleClasses(void*)
{
    GetStartupRecord().moduleEvents.push_back("classes " + std::to_string(Module));
    // Recording replaces nothing: the module's real class descriptions still have to be
    // registered, or the registry totals would fall short.
    RegisterDescribedModuleClasses(Module);
}

template <EngineModule Module> void RecordModuleStartup()
{
    GetStartupRecord().moduleEvents.push_back("start-up " + std::to_string(Module));
    // Only queues the class registration, which runs once the start-up functions of the other
    // modules have been through.
    AddModuleRecord(ModuleRecord{&RecordModuleClasses<Module>, nullptr});
}

template <EngineModule Module> void InstallRecordingModule()
{
    InstallEngineModuleStartup(Module, &RecordModuleStartup<Module>);
}

// Has to run before RegisterCoreClasses, since registration picks up the creators and callbacks
// installed here.
void InstallTestImplementations()
{
    InstallClassImplementation(kCreatableClassID, ClassImplementation{&CreateCreatable, sizeof(TestObject)});
    // Sets just the init callback and leaves the other fields at their defaults, so these classes
    // gain no creator.
    auto installInit = [](int32_t classID, ClassCallback init)
    {
        ClassImplementation implementation;
        implementation.init = init;
        InstallClassImplementation(classID, implementation);
    };
    installInit(ClassID::Camera, &InitCamera);
    installInit(ClassID::Behaviour, &InitBehaviour);
    installInit(ClassID::Light, &InitLight);
    installInit(ClassID::MonoBehaviour, &InitMonoBehaviour);
    installInit(ClassID::Font, &RecordInit<ClassID::Font>);
    installInit(ClassID::Animator, &RecordInit<ClassID::Animator>);
    ClassImplementation renderer;
    renderer.postInit = &RecordPostInit<ClassID::Renderer>;
    InstallClassImplementation(ClassID::Renderer, renderer);
    ClassImplementation renderSettings;
    renderSettings.postInit = &RecordPostInit<ClassID::RenderSettings>;
    InstallClassImplementation(ClassID::RenderSettings, renderSettings);

    // Seven modules, matching the numbers 0 to 6 and the record count the tests expect.
    InstallRecordingModule<kEngineModuleUI>();
    InstallRecordingModule<kEngineModuleAudio>();
    InstallRecordingModule<kEngineModulePhysics2D>();
    InstallRecordingModule<kEngineModuleTerrain>();
    InstallRecordingModule<kEngineModulePhysics>();
    InstallRecordingModule<kEngineModuleAnimation>();
    InstallRecordingModule<kEngineModuleNavigation>();
}

class StartupEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunInitCallbacks();
        InstallTestImplementations();
        // Starts right before registration, so the saved log spans the steps from class
        // registration to the message tables.
        LogCapture capture;
        RegisterCoreClasses();
        InitializeClassTables();
        // Must precede the init callbacks, which register their message handlers with it.
        CreateMessageHandler();
        // Looks up manager classes by name, so the classes have to be registered by now.
        InitializeManagerContextClassIDs();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        // Comes after the callbacks because it builds inherited entries from the handlers they
        // registered; one registered later would be missing.
        BuildMessageHandlerTables();
        // Copied out because the capture ends with this function while the tests read the log
        // later.
        GetStartupRecord().log = capture.Texts();
    }

    void TearDown() override
    {
        DestroyMessageIdentifierList();
        CallClassCleanupCallbacks();
        // The game-object class, whose cleanup frees the handler in the engine, lives in
        // the scene layer above this library.
        DestroyMessageHandler();
        // Comes last, mirroring RunInitCallbacks as the first step of SetUp.
        RunCleanupCallbacks();
    }
};

// The initializer runs before main, so the environment is in place when the tests start. Gtest
// takes ownership of the object, so it must not be deleted here.
const testing::Environment* const g_StartupEnvironment =
    testing::AddGlobalTestEnvironment(new StartupEnvironment);
} // namespace

StartupRecord& GetStartupRecord()
{
    // Built on first use and kept for the whole run, so callbacks and tests share one instance
    // whatever order they reach it in.
    static StartupRecord record;
    return record;
}
