// Finding transforms by path and name, and building paths.

#include <cstring>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

namespace
{
// Searches nested deeper than this give null, whatever the path ("../a/../a/..." included).
constexpr int32_t kMaxPathSearchDepth = 2000;
// Main thread: the depth of the path searches under way.
int32_t g_PathSearchDepth = 0;

// Counts nested calls of FindChildByPath, and the destructor takes the count back on every return
// path. Copying is deleted because a copy would decrement without having incremented.
class PathSearchDepthGuard
{
public:
    PathSearchDepthGuard() { ++g_PathSearchDepth; }
    ~PathSearchDepthGuard() { --g_PathSearchDepth; }
    PathSearchDepthGuard(const PathSearchDepthGuard&) = delete;
    PathSearchDepthGuard& operator=(const PathSearchDepthGuard&) = delete;
    bool TooDeep() const { return g_PathSearchDepth > kMaxPathSearchDepth; }
};

// The first segment of a path: its length, and the rest after its '/' (null at the end).
struct PathSegment
{
    // "Arm/Hand" gives length 3 and rest "Hand". "Arm/" gives an empty rest, not null, so the
    // search goes on into Arm and returns Arm itself.
    explicit PathSegment(const char* path)
    {
        const char* slash = std::strchr(path, '/');
        length = slash != nullptr ? static_cast<size_t>(slash - path) : std::strlen(path);
        rest = slash != nullptr ? slash + 1 : nullptr;
    }

    // The path must be the one the segment was built from. Comparing lengths first keeps "Arm"
    // from matching "Arms" and keeps memcmp inside both strings.
    bool Names(const char* name, const char* path) const
    {
        return std::strlen(name) == length && std::memcmp(name, path, length) == 0;
    }

    size_t length;
    const char* rest;
};

bool IsGameObjectActive(const Transform* transform)
{
    return transform != nullptr && transform->IsGameObjectActive();
}

// The first full match in list order wins; an object whose name fits but whose remaining path does
// not is passed over.
Transform* MatchInList(const IntrusiveList<GameObject>& list, const char* path, bool absolute)
{
    for (const ListNode<GameObject>* node = list.begin(); node != list.end(); node = node->GetNext())
    {
        if (Transform* found = MatchGameObjectPath(*node->GetOwner(), path, absolute))
            return found;
    }
    return nullptr;
}
} // namespace

// Children are matched whether active or not; only a path starting with '/' goes through the
// search that requires an active result.
Transform* Transform::FindChildByPath(const char* path)
{
    PathSearchDepthGuard guard;
    if (guard.TooDeep())
        return nullptr;
    if (*path == '\0')
        return this;
    if (*path == '/')
        return FindActiveTransformByPath(path);

    const PathSegment segment(path);
    // ".." on a root gives null, with or without further segments.
    if (segment.length == 2 && path[0] == '.' && path[1] == '.')
    {
        Transform* parent = GetParent();
        if (segment.rest == nullptr || parent == nullptr)
            return parent;
        return parent->FindChildByPath(segment.rest);
    }
    for (int32_t i = 0; i < GetChildrenCount(); ++i)
    {
        Transform* child = GetChild(i);
        if (child == nullptr || !segment.Names(child->GetName(), path))
            continue;
        if (segment.rest == nullptr)
            return child;
        // A failed branch does not end the search: if the first of two children named Arm has no
        // Hand, "Arm/Hand" is still looked for under the second.
        if (Transform* found = child->FindChildByPath(segment.rest))
            return found;
    }
    return nullptr;
}

// A leading '/' admits only roots as the first segment; without it the path may start at an object
// of any depth. Tagged objects are tried before untagged ones.
Transform* FindActiveTransformByPath(const char* path)
{
    const bool absolute = *path == '/';
    if (absolute)
        ++path;
    const GameObjectLists* lists = GetGameObjectLists();
    if (*path == '\0' || lists == nullptr)
        return nullptr;
    if (Transform* found = MatchInList(lists->tagged, path, absolute))
        return found;
    return MatchInList(lists->untagged, path, absolute);
}

Transform* MatchGameObjectPath(GameObject& gameObject, const char* path, bool absolute)
{
    const PathSegment segment(path);
    if (!segment.Names(gameObject.GetName(), path))
        return nullptr;
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr || (absolute && transform->GetParent() != nullptr))
        return nullptr;
    // Only the transform at the end of the path has to be active, so the first object is not
    // tested unless it is also the last.
    Transform* found = segment.rest == nullptr ? transform : transform->FindChildByPath(segment.rest);
    return IsGameObjectActive(found) ? found : nullptr;
}

// Depth first, with the starting transform itself tested before its children, so a match deep
// under the first child comes before the second child.
Transform* FindDescendantByName(Transform& transform, const char* name)
{
    if (std::strcmp(transform.GetName(), name) == 0)
        return &transform;
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        if (child == nullptr)
            continue;
        if (Transform* found = FindDescendantByName(*child, name))
            return found;
    }
    return nullptr;
}

// The root's own name is left out: for C under B under A, root A gives "B/C". A null root, or one
// that is not an ancestor, gives the path from the top of the hierarchy.
core::string GetTransformPath(const Transform* transform, const Transform* root)
{
    if (transform == nullptr || transform == root)
        return core::string();
    core::string path = GetTransformPath(transform->GetParent(), root);
    AppendPathComponent(path, transform->GetName());
    return path;
}

// The first component gets no separator, so paths built here never gain a leading '/', which the
// path searches would read as absolute.
void AppendPathComponent(core::string& path, const char* name)
{
    if (path.empty())
        path = name;
    else
        path.append("/").append(name);
}
