// The transform hierarchy: parent links (and the cut of a cycle in loaded data),
// re-parenting, sibling order, roots and depths, and cache invalidation down the tree.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/RectTransformHooks.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

namespace
{
// The source line the refusal is reported with; tools that match engine messages by their
// location rely on it.
constexpr int32_t kHierarchyRefusalLine = 569;

// A null game object counts as not being destroyed, so SetParent can pass a missing parent
// straight in.
bool IsDestroying(const GameObject* gameObject)
{
    return gameObject != nullptr && gameObject->IsDestroying();
}

bool IsActivating(const GameObject* gameObject)
{
    return gameObject != nullptr && gameObject->IsActivating();
}

// Passes null through, which lets SetParent ask about the old and the new parent without first
// testing whether either exists.
GameObject* GameObjectOf(const Transform* transform)
{
    return transform != nullptr ? transform->GetGameObjectOrNull() : nullptr;
}
} // namespace

// The return value is read from m_Father again because the cut may have removed this transform's
// own link. A transform that is its own father meets itself at once, loses the link and gets null.
Transform* Transform::ResolveParentChecked() const
{
    Transform* parent = m_Father.Get();
    if (parent == nullptr)
        return nullptr;
    // Only loaded links arrive here unresolved (re-parenting refuses cycles), so this is
    // where a cycle in loaded data is met. Brent's walk up the chain: the hare reaches the
    // root, or meets the tortoise, which then lies on the cycle. Every link the walk
    // resolves lies on the chain it proves acyclic.
    const Transform* tortoise = this;
    const Transform* hare = parent;
    int32_t power = 1;
    int32_t length = 1;
    while (hare != nullptr && hare != tortoise)
    {
        // The tortoise jumps to the hare after 1, 2, 4, ... steps, so it ends up on a cycle even
        // when this transform only leads into one. With A under B and B under A, starting at A,
        // the tortoise moves to B, the hare goes A, B, and B's link is cut; A keeps B as its
        // parent.
        if (power == length)
        {
            tortoise = hare;
            power *= 2;
            length = 0;
        }
        hare = hare->m_Father.Get();
        ++length;
    }
    if (hare != nullptr)
        const_cast<Transform*>(tortoise)->CutParentLink();
    return m_Father.Get();
}

// Both sides of the link go: the entry in the father's child list, if there is one, and then
// m_Father. The father has to be read before the link is cleared.
void Transform::CutParentLink()
{
    ErrorStringObject("Transform is its own ancestor. Removing the link to its parent.", GetInstanceID());
    if (Transform* father = m_Father.Get())
    {
        TransformList::iterator slot = FindChildSlot(*father, *this);
        if (slot != father->m_Children.end())
            father->m_Children.erase(slot);
    }
    m_Father.Set(nullptr);
    m_CacheValid = 0;
}

// All refusals come before the first change, so a false return leaves the hierarchy as it was.
// Passing the current parent again is not refused: it moves the transform to the end of the child
// list.
bool Transform::SetParent(Transform* newParent, int32_t options)
{
    GameObject* gameObject = GetGameObjectOrNull();
    GameObject* newParentObject = GameObjectOf(newParent);
    if (IsDestroying(gameObject) || IsDestroying(newParentObject))
        return false;
    if (IsActivating(GameObjectOf(GetParent())) || IsActivating(newParentObject))
    {
        DebugStringToFile("Cannot change GameObject hierarchy while activating or deactivating the parent.",
                          0, __FILE__, kHierarchyRefusalLine, kLogError, GetInstanceID(), 0);
        return false;
    }
    // Walks up from the new parent looking for this transform, which refuses both itself and any
    // of its descendants. This keeps the hierarchy acyclic.
    if (newParent != nullptr && IsChildOrSameTransform(*newParent, *this))
        return false;

    // The world pose depends on the old parent chain, so it must be captured before the links
    // change.
    Vector3f worldPosition;
    Quaternionf worldRotation;
    GetPositionAndRotation(worldPosition, worldRotation);
    const Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();
    const RectTransformHooks& hooks = HookSlot<RectTransformHooks>::Get();
    Component* rectTransform = nullptr;
    RectTransformWorldState rectState;
    Vector3f rectPosition;
    if (gameObject != nullptr && hooks.saveWorldState != nullptr)
    {
        rectTransform = gameObject->QueryComponentDerivedFrom(ClassID::RectTransform);
        if (rectTransform != nullptr)
            hooks.saveWorldState(*rectTransform, rectPosition, rectState);
    }

    // RemoveFromParent finds the old parent through m_Father, so it has to run before m_Father is
    // set to the new one.
    RemoveFromParent();
    if (newParent != nullptr)
        newParent->m_Children.push_back(CachedPtr<Transform>(this));
    m_Father.Set(newParent);

    // With kDisableTransformChangedNotification the world pose is not restored either, even if
    // kWorldPositionStays is set; the local values then simply apply under the new parent.
    if ((options & kDisableTransformChangedNotification) == 0)
    {
        if ((options & kWorldPositionStays) != 0)
        {
            SetRotationSafe(worldRotation);
            SetPosition(worldPosition);
            SetWorldRotationAndScale(worldRotationAndScale);
            if (rectTransform != nullptr && hooks.restoreWorldState != nullptr)
                hooks.restoreWorldState(*rectTransform, rectPosition, rectState);
            SendTransformChanged(kParentChanged);
        }
        else
        {
            SendTransformChanged(kParentAndTRSChanged);
        }
    }
    InvalidateCacheRecursive();
    return true;
}

// Removes the entry only and leaves m_Father pointing at the parent, so the caller must set the
// link afterwards. The signed index lets the backward loop end at -1, also for an empty list.
void Transform::RemoveFromParent()
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    TransformList& siblings = parent->m_Children;
    for (int32_t i = static_cast<int32_t>(siblings.size()) - 1; i >= 0; --i)
    {
        if (siblings[i].Get() == this)
        {
            siblings.erase(siblings.begin() + i);
            return;
        }
    }
}

void Transform::RemoveFromDestroyedParent()
{
    RemoveFromParent();
    m_Father.Set(nullptr);
    m_CacheValid = 0;
}

// Returns end() when the child is not listed. Callers that erase the result without a test need
// the child to be in the list; CheckConsistency adds a missing entry.
Transform::TransformList::iterator Transform::FindChildSlot(Transform& parent, const Transform& child)
{
    TransformList::iterator slot = parent.m_Children.begin();
    for (; slot != parent.m_Children.end(); ++slot)
    {
        if (slot->Get() == &child)
            break;
    }
    return slot;
}

int32_t Transform::GetSiblingIndex() const
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return 0;
    return static_cast<int32_t>(FindChildSlot(*parent, *this) - parent->m_Children.begin());
}

// A lone child, or one that is already first, returns early and sends no change message.
void Transform::SetAsFirstSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() < 2 || parent->m_Children[0].Get() == this)
        return;
    TransformList& siblings = parent->m_Children;
    siblings.erase(FindChildSlot(*parent, *this));
    siblings.insert(siblings.begin(), CachedPtr<Transform>(this));
    SendTransformChanged(kParentChanged);
}

void Transform::SetAsLastSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() < 2 || parent->m_Children.back().Get() == this)
        return;
    TransformList& siblings = parent->m_Children;
    siblings.erase(FindChildSlot(*parent, *this));
    siblings.push_back(CachedPtr<Transform>(this));
    SendTransformChanged(kParentChanged);
}

void Transform::SetSiblingIndex(int32_t index)
{
    if (index <= 0)
    {
        SetAsFirstSibling();
        return;
    }
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    TransformList& siblings = parent->m_Children;
    if (index >= static_cast<int32_t>(siblings.size()) - 1)
    {
        SetAsLastSibling();
        return;
    }
    // Erasing first makes index the final position. In [A, B, C, D], moving A to 2 gives [B, C, D]
    // and then [B, C, A, D].
    siblings.erase(FindChildSlot(*parent, *this));
    siblings.insert(siblings.begin() + index, CachedPtr<Transform>(this));
    SendTransformChanged(kParentChanged);
}

Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* parent = root->GetParent())
        root = parent;
    return *root;
}

// A root has depth 0 and its direct children depth 1.
int32_t Transform::GetDepth() const
{
    int32_t depth = 0;
    for (const Transform* level = GetParent(); level != nullptr; level = level->GetParent())
        ++depth;
    return depth;
}

// Visits the whole subtree without stopping at transforms that are already invalid, since
// m_HasChanged must be set on them too. The matrix code takes a valid ancestor's matrix as it
// stands, so no descendant may stay valid after a change above it.
void Transform::InvalidateCacheRecursive()
{
    m_CacheValid = 0;
    m_HasChanged = 1;
    for (int32_t i = 0; i < GetChildrenCount(); ++i)
    {
        if (Transform* child = GetChild(i))
            child->InvalidateCacheRecursive();
    }
}

bool IsChildOrSameTransform(const Transform& transform, const Transform& candidate)
{
    for (const Transform* level = &transform; level != nullptr; level = level->GetParent())
    {
        if (level == &candidate)
            return true;
    }
    return false;
}
