/*
 * Fills the class-table slots of four classes and hooks tag-name lookup into the scene graph's
 * queries. InstallNamedClasses is the subsystem's install step: it builds a small record of size
 * and factory per class, then installs the hook. The subsystem row names the scene graph as a
 * need.
 */
#include "Runtime/Core/Objects/Named/NamedClasses.h"

#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include <new>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Objects/Named/TagManager.h"
#include "Runtime/Core/Objects/Named/TagsAndLayers.h"
#include "Runtime/Core/Objects/Named/TextAsset.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"

namespace
{
// With withFactory false the factory stays null and the registry can create no object of the
// class, as for NamedObject; the size is stored either way.
template <class T> ClassImplementation Implementation(bool withFactory = true)
{
    ClassImplementation implementation;
    implementation.factory = withFactory ? &CreateObjectWithLabel<T> : nullptr;
    implementation.size = static_cast<int32_t>(sizeof(T));
    return implementation;
}

// A null name is looked up as the empty name, which finds a tag when an empty user tag is
// registered.
int32_t LookUpTagName(const char* name)
{
    return TagNameToTag(name != nullptr ? core::string_view(name) : core::string_view());
}

// Installed for the whole process: the named classes stay installed.
constexpr TagNameHooks kTagNameHooks{.tagNameToTag = &LookUpTagName};
} // namespace

void InstallNamedClasses()
{
    InstallClassImplementation(ClassID::EditorExtension, Implementation<EditorExtension>());
    InstallClassImplementation(ClassID::NamedObject, Implementation<NamedObject>(false));
    InstallClassImplementation(ClassID::TagManager, Implementation<TagManager>());
    InstallClassImplementation(ClassID::TextAsset, Implementation<TextAsset>());
    // The scene graph's tag queries from scripts resolve names through the tag tables.
    HookSlot<TagNameHooks>::Install(kTagNameHooks);
}

namespace
{
constexpr const EngineSubsystem* kNamedObjectsSubsystemNeeds[] = {&kSceneGraphSubsystem};
} // namespace

constinit const EngineSubsystem kNamedObjectsSubsystem = {
    .name = "Named objects", .needs = kNamedObjectsSubsystemNeeds, .install = &InstallNamedClasses};
