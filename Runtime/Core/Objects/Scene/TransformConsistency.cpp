// The transform's serialized layout and its repairs after loading.

#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Serialize/QuaternionTransfer.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
// Metaflags of the three value fields: 0x800, carried unchanged for tools, and the compact
// style of small value types.
constexpr TransferMetaFlags kTransformValueMetaFlags = 0x800 | kMetaCompactStyle;

// The source lines the repairs are reported with; tools that match engine messages by
// their location rely on them.
constexpr int32_t kChildNotLoadedLine = 1704;
constexpr int32_t kChildHasAnotherParentLine = 1728;
constexpr int32_t kChildLinkedTwiceLine = 1747;

void ReportRepair(const char* message, int32_t line, int32_t instanceID)
{
    DebugStringToFile(message, 0, __FILE__, line, kLogError, instanceID, 0);
}

void ZeroIfNotFinite(float& value)
{
    if (!std::isfinite(value))
        value = 0.0f;
}
} // namespace

template <class TransferFunction> void Transform::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kTransformValueMetaFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kTransformValueMetaFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kTransformValueMetaFlags);
    if constexpr (TransferFunction::IsReading())
        RecalculateScaleKind();
    // Cloning builds the hierarchy before copying; the copy must not overwrite it.
    if ((transfer.GetFlags() & kTransferMemoryCopy) != 0)
        return;
    transfer.Transfer(m_Children, "m_Children", kSceneLinkMetaFlags);
    transfer.Transfer(m_Father, "m_Father", kSceneParentLinkMetaFlags);
}

IMPLEMENT_OBJECT_SERIALIZE(Transform)

void Transform::CheckConsistency()
{
    Component::CheckConsistency();
    RepairNonFiniteValues();
    if (Transform* parent = GetParent())
    {
        if (FindChildSlot(*parent, *this) == parent->m_Children.end())
            parent->m_Children.push_back(CachedPtr<Transform>(this));
    }
    RepairChildren();
}

void Transform::RepairNonFiniteValues()
{
    for (int i = 0; i < 4; ++i)
        ZeroIfNotFinite(m_LocalRotation[i]);
    for (int i = 0; i < 3; ++i)
    {
        ZeroIfNotFinite(m_LocalPosition[i]);
        ZeroIfNotFinite(m_LocalScale[i]);
    }
    m_LocalRotation = NormalizeSafe(m_LocalRotation);
    // The kind was computed from the values as they were read.
    RecalculateScaleKind();
}

void Transform::RepairChildren()
{
    uint32_t i = 0;
    while (i < m_Children.size())
    {
        Transform* child = m_Children[i].Get();
        if (child == nullptr)
        {
            ReportRepair("CheckConsistency: Transform child can't be loaded", kChildNotLoadedLine,
                         GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->GetParent() != this)
        {
            ReportRepair("CheckConsistency: Transform child has another parent", kChildHasAnotherParentLine,
                         child->GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        bool removedDuplicates = false;
        for (uint32_t j = m_Children.size() - 1; j > i; --j)
        {
            if (m_Children[j].Get() == child)
            {
                m_Children.erase(m_Children.begin() + j);
                removedDuplicates = true;
            }
        }
        if (removedDuplicates)
            ReportRepair(
                "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous "
                "links from parent",
                kChildLinkedTwiceLine, child->GetInstanceID());
        ++i;
    }
}
