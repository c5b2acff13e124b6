// Starts the object model with the scene classes and stand-ins for the component classes
// the dependency table names: plain test components for the classes derived from
// Component directly, test behaviours for those derived from Behaviour.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Core/Objects/Scene/Tests/Components/ComponentTestSupport.h"

// The linker's --wrap option binds this name to the real LockInstanceIDMap() and sends callers of
// the plain symbol to the __wrap_ function below. Both names contain the mangled symbol, so a
// changed signature or namespace of the function changes them too.
extern "C" void __real__Z17LockInstanceIDMapv();

namespace
{
int g_LockCount = 0;

// Handed to StartSceneRuntime as a callback. A class that a test adds by name or creates by ID
// needs an entry here unless the runtime already supplies it.
void InstallStandIns()
{
    InstallTestComponentClass<ClassID::Rigidbody>(false);
    InstallTestComponentClass<ClassID::Rigidbody2D>(false);
    InstallTestComponentClass<ClassID::BoxCollider>(false);
    InstallTestComponentClass<ClassID::HingeJoint>(false);
    InstallTestComponentClass<ClassID::MeshRenderer>(false);
    InstallTestComponentClass<ClassID::MeshFilter>(false);
    InstallTestComponentClass<ClassID::SpriteRenderer>(false);
    InstallTestComponentClass<ClassID::TextMesh>(false);
    InstallTestComponentClass<ClassID::ClothRenderer>(false);
    InstallTestComponentClass<ClassID::AssetBundle>(false);
    // These have to be behaviours, not plain components: the camera tests cast the added Camera to
    // Behaviour and call SetEnabled on it.
    InstallTestBehaviourClass<ClassID::Camera>();
    InstallTestBehaviourClass<ClassID::FlareLayer>();
    InstallTestBehaviourClass<ClassID::ConstantForce>();
    InstallTestBehaviourClass<ClassID::AudioSource>();
    InstallTestBehaviourClass<ClassID::AudioListener>();
    InstallTestBehaviourClass<ClassID::AudioEchoFilter>();
    InstallTestBehaviourClass<ClassID::CircleCollider2D>();
    InstallTestBehaviourClass<ClassID::HingeJoint2D>();
    InstallTestBehaviourClass<ClassID::MonoBehaviour>();
}

class ComponentTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(&InstallStandIns); }
    void TearDown() override { StopSceneRuntime(); }
};

// The initializer runs during static initialization, and so registers the environment before the
// tests run. Googletest takes ownership of the pointer, so nothing here deletes it.
const testing::Environment* const g_ComponentTestEnvironment =
    testing::AddGlobalTestEnvironment(new ComponentTestEnvironment);
} // namespace

extern "C" void __wrap__Z17LockInstanceIDMapv()
{
    // Counts first, then forwards, so the lock is still taken exactly as without the wrapper.
    ++g_LockCount;
    __real__Z17LockInstanceIDMapv();
}

int GetInstanceIDMapLockCount()
{
    return g_LockCount;
}

ComponentTest::~ComponentTest()
{
    // Goes from the newest to the oldest and looks each ID up again, because the test itself, or
    // the destruction of a parent, may already have removed the object.
    for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
    {
        if (auto* gameObject = static_cast<GameObject*>(FindObjectInInstanceIDMap(*it)))
            DestroyGameObjectHierarchy(*gameObject);
    }
}

GameObject& ComponentTest::CreateGameObject(const char* name, GameObject* parent, bool active)
{
    GameObject& gameObject =
        scene.CreateGameObject(name, parent != nullptr ? parent->GetTransform() : nullptr, active);
    // The ID is kept instead of the address, since the address would dangle once a test destroys
    // the object.
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

GameObject& ComponentTest::CreateBareGameObject(const char* name)
{
    auto& gameObject = *static_cast<GameObject*>(
        CreateObjectOfClass(ClassID::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    m_GameObjects.push_back(gameObject.GetInstanceID());
    // The object comes straight from the class factory, so the steps that the scene builder
    // otherwise covers are done by hand: defaults first, then the name, then the post-load step,
    // and activation last.
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.PostLoad(kPostLoadCreatedAtRunTime);
    gameObject.Activate();
    return gameObject;
}

Strings ComponentTest::ComponentNames(const GameObject& gameObject)
{
    Strings names;
    // Duplicates stay in the result, so tests can see how many components of a class there are and
    // which one was removed.
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        names.push_back(ClassIDToString(gameObject.GetComponentClassIDAtIndex(i)));
    return names;
}
