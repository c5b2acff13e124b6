/*
 * Clones an object, or a game object with its components and children, in separate passes over one
 * table of source and clone instance IDs. The first pass creates blank clones and records the
 * pairs; the second copies each source's serialized data into its clone and redirects references
 * between sources to their clones. The clone of the requested object is then renamed and, for an
 * instantiation, placed. Waking the clones comes last, so they wake with their data, references
 * and position in place.
 */
#include "Runtime/Core/Objects/Cloning/CloneObject.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Cloning/BlockMemoryCacheWriter.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace
{
// The remap table's first reservation, and the writer's block-list capacity.
constexpr size_t kReservedPairs = 64;
// Room for 256 blocks of 256 bytes, so a stream of up to about 64 KB does not make the block list
// grow.
constexpr size_t kWriterBlockCapacity = 256;

// Redirects a reference to a source of the table to its clone; any other stays.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}

    // Find gives 0 for an ID that is not a source, so references to objects outside the clone keep
    // their target, and a null reference stays 0.
    int32_t RemapID(int32_t instanceID, TransferMetaFlags) override
    {
        const int32_t clone = m_Table.Find(instanceID);
        return clone != 0 ? clone : instanceID;
    }

private:
    const TempRemapTable& m_Table;
};

bool PairSourceLess(const TempRemapTable::Pair& pair, int32_t sourceInstanceID)
{
    return pair.first < sourceInstanceID;
}

void InsertPair(TempRemapTable& table, const Object& source, const Object& clone)
{
    table.Insert(source.GetInstanceID(), clone.GetInstanceID());
}

// The game object a game object or a component belongs to, or null.
GameObject* GameObjectOf(Object& object)
{
    // The class is checked before each cast. Because a component leads to its game object, cloning
    // a component clones the whole game object.
    const int32_t classID = object.GetClassID();
    if (IsDerivedFromClassID(classID, ClassID::GameObject))
        return static_cast<GameObject*>(&object);
    if (IsDerivedFromClassID(classID, ClassID::Component))
        return static_cast<Component&>(object).GetGameObjectOrNull();
    return nullptr;
}

// Writes the source into the writer's blocks and reads the stream back into the clone.
void CopySerializedData(Object& source, Object& clone, BlockMemoryCacheWriter& writer)
{
    BinaryWriteTransfer write(kTransferMemoryCopy);
    write.GetCachedWriter().InitWrite(writer);
    // The stream carries the source's references unchanged; the caller redirects them in the clone
    // afterwards.
    source.VirtualTransferWrite(write);
    write.GetCachedWriter().CompleteWriting();

    // The length is valid only once writing is complete, because the writer records it in
    // FinishWriting.
    const size_t length = writer.GetSourceLength();
    MemoryCacherReadBlocks blocks(writer.GetBlocks(), length, BlockMemoryCacheWriter::kBlockSize);
    BinaryReadTransfer read(kTransferMemoryCopy);
    read.GetCachedReader().InitRead(blocks, 0, length);
    clone.VirtualTransferRead(read);
}

void RenameClone(Object& clone)
{
    // Starts from the clone's own name, so the data has to be copied before this. Children and
    // other clones keep the names of their sources.
    core::string name(clone.GetName());
    name += "(Clone)";
    clone.SetName(name.c_str());
}

Transform* RootTransformOf(Object& clone)
{
    const int32_t classID = clone.GetClassID();
    if (IsDerivedFromClassID(classID, ClassID::GameObject))
        return static_cast<GameObject&>(clone).GetTransform();
    if (IsDerivedFromClassID(classID, ClassID::Component))
    {
        GameObject* gameObject = static_cast<Component&>(clone).GetGameObjectOrNull();
        return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    }
    return nullptr;
}
} // namespace

TempRemapTable::TempRemapTable() : m_Pairs(kMemTempAlloc) {}

void TempRemapTable::Insert(int32_t sourceInstanceID, int32_t cloneInstanceID)
{
    // The pairs stay sorted by source ID, which both binary searches rely on. With sources 10 and
    // 30 present, 20 goes in before 30. A source that is already there keeps its first clone.
    auto position = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), sourceInstanceID, &PairSourceLess);
    if (position != m_Pairs.end() && position->first == sourceInstanceID)
        return;
    m_Pairs.insert(position, Pair(sourceInstanceID, cloneInstanceID));
}

int32_t TempRemapTable::Find(int32_t sourceInstanceID) const
{
    // The search stops at the first source ID not below the one wanted, so it still has to be
    // compared: looking for 20 among 10 and 30 stops at 30 and gives 0.
    auto position = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), sourceInstanceID, &PairSourceLess);
    return position != m_Pairs.end() && position->first == sourceInstanceID ? position->second : 0;
}

Object* ProduceClone(Object& source)
{
    const int32_t classID = source.GetClassID();
    // Passing 0 gives the clone a new run-time ID, and the default mode enters it in the
    // instance-ID map, where the later passes look it up. The clone holds no source data yet.
    Object* clone = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (clone == nullptr)
    {
        ErrorStringObject(Format("Can't clone the object \"%s\": its class %s (%d) cannot be created.",
                                 source.GetName(), ClassIDToString(classID), classID),
                          source.GetInstanceID());
        return nullptr;
    }
    const CloneScriptHooks& hooks = HookSlot<CloneScriptHooks>::Get();
    // Runs while the clone is still blank, ahead of the serialized copy in CloneObjectImpl.
    if (IsDerivedFromClassID(classID, ClassID::MonoBehaviour) && hooks.assignCloneScript != nullptr)
        hooks.assignCloneScript(source, *clone);
    return clone;
}

// Creates the clones depth first and returns the clone's transform for the caller to attach. Null
// means either that the game object could not be created or that there is no transform. In the
// second case the clone and its components are in the table all the same.
Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    Object* produced = ProduceClone(gameObject);
    if (produced == nullptr)
        return nullptr;
    GameObject& clone = static_cast<GameObject&>(*produced);
    InsertPair(table, gameObject, clone);

    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        Object* componentClone = ProduceClone(*component);
        if (componentClone == nullptr)
            continue;
        // Attached in source order; a component whose clone fails is skipped, and the rest move
        // up.
        clone.AddComponentInternalNoNotify(static_cast<Component&>(*componentClone));
        InsertPair(table, *component, *componentClone);
    }

    if (transform == nullptr)
        return nullptr;
    // Asked for only after the loop, because the clone receives its components there.
    Transform* cloneTransform = clone.GetTransform();
    for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        GameObject* childObject = child != nullptr ? child->GetGameObjectOrNull() : nullptr;
        if (childObject == nullptr)
            continue;
        Transform* childClone = CloneGameObjectHierarchy(*childObject, child, table);
        // A child without a usable transform stays unparented, but it remains in the table and is
        // filled and woken with the others.
        if (childClone != nullptr && cloneTransform != nullptr)
            childClone->SetParent(cloneTransform, kDisableTransformChangedNotification);
    }
    return cloneTransform;
}

void CollectObjectsToClone(Object& object, TempRemapTable& table)
{
    table.Reserve(kReservedPairs);
    if (GameObject* gameObject = GameObjectOf(object))
    {
        CloneGameObjectHierarchy(*gameObject, gameObject->GetTransform(), table);
        return;
    }
    // An object that belongs to no game object yields a single pair, or none when its class cannot
    // be created.
    if (Object* clone = ProduceClone(object))
        InsertPair(table, object, *clone);
}

Object* CloneObjectImpl(Object& object, TempRemapTable& table)
{
    // All clones have to exist before any data is copied, since a reference may point to an object
    // that comes later in the table. With pairs 10 to -4 and 12 to -6, a source 10 that refers to
    // 12 and 99 gives a clone that refers to -6 and 99.
    CollectObjectsToClone(object, table);

    // One writer serves all pairs, so its blocks are reused from object to object.
    BlockMemoryCacheWriter writer(kMemTempAlloc, kWriterBlockCapacity);
    RemapFunctorTempRemapTable functor(table);
    PPtrRemapTransfer remap(kTransferMemoryCopy, true);
    remap.SetGenerateIDFunctor(&functor);
    // The table is no longer changed here, so iterating is sound. The order is that of the source
    // IDs, not of the hierarchy.
    for (const TempRemapTable::Pair& pair : table.GetPairs())
    {
        Object* source = InstanceIDToObject(pair.first);
        Object* clone = InstanceIDToObject(pair.second);
        if (source == nullptr || clone == nullptr)
            continue;
        CopySerializedData(*source, *clone, writer);
        // Has to follow the copy, which would otherwise bring the source's references back.
        clone->VirtualTransferRemapPPtrs(remap);
    }
    // Looks up the object that was passed in, so cloning a component returns that component's
    // clone, not its game object.
    return InstanceIDToObject(table.Find(object.GetInstanceID()));
}

// Leaves the clones asleep; whoever calls this has to pass the table to AwakeClonedObjects
// afterwards.
Object* InstantiateObjectImpl(Object& object, const Vector3f& position, const Quaternionf& rotation,
                              TempRemapTable& table)
{
    Object* clone = CloneObjectImpl(object, table);
    if (clone == nullptr)
        return nullptr;
    // For a component this is the transform of its game object, so the whole clone is placed. It
    // is null for an object without one, and position and rotation are then ignored.
    Transform* root = RootTransformOf(*clone);
    RenameClone(*clone);
    if (root != nullptr)
    {
        root->SetPosition(position);
        root->SetRotation(rotation);
    }
    return clone;
}

Object* CloneObject(Object& object)
{
    TempRemapTable table;
    Object* clone = CloneObjectImpl(object, table);
    if (clone != nullptr)
        RenameClone(*clone);
    // Runs even when the result is null, because other objects of the hierarchy may have been
    // cloned.
    AwakeClonedObjects(table);
    return clone;
}

Object* InstantiateObject(Object& object, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* clone = InstantiateObjectImpl(object, position, rotation, table);
    AwakeClonedObjects(table);
    return clone;
}

void AwakeClonedObjects(const TempRemapTable& table)
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Reserve(static_cast<uint32_t>(table.size()));
    for (const TempRemapTable::Pair& pair : table.GetPairs())
    {
        // Looked up by ID again, so a clone that no longer exists is passed over.
        Object* clone = InstanceIDToObject(pair.second);
        if (clone == nullptr)
            continue;
        // Clears the flags before the clone wakes, so it does not keep hide flags copied from its
        // source.
        clone->SetHideFlags(0);
        queue.Add(*clone);
    }
    queue.AwakeFromLoad(kPostLoadCreatedAtRunTime);
}
