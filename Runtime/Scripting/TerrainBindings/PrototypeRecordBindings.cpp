#include "Runtime/Scripting/TerrainBindings/Internal/TerrainRecords.h"

#include <cstddef>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
// The fields of one managed record class, by name, in the order of `names`.
template <size_t N> struct RecordFields
{
    const char* className;
    const char* names[N];
    ScriptingClassPtr klass = nullptr;
    ScriptingFieldPtr fields[N] = {};
    bool complete = false;

    bool Find(ScriptingClassPtr current)
    {
        if (current == nullptr)
            return false;
        if (current != klass)
        {
            klass = current;
            complete = true;
            for (size_t i = 0; i < N; ++i)
            {
                fields[i] = ScriptingClassGetFieldByName(current, names[i]);
                if (fields[i] == nullptr)
                {
                    ErrorString(Format("The managed %s has no field %s", className, names[i]).c_str());
                    complete = false;
                }
            }
        }
        return complete;
    }
    template <class T> T& At(size_t i, void* data) const
    {
        return *static_cast<T*>(ScriptingFieldValueAddress(fields[i], ScriptingFieldHolder{false, data}));
    }
    template <class T> const T& At(size_t i, const void* data) const
    {
        return At<T>(i, const_cast<void*>(data));
    }
};

enum DetailField : size_t
{
    kDetailPrototype,
    kDetailTexture,
    kDetailHealthy,
    kDetailDry,
    kDetailMinWidth,
    kDetailMaxWidth,
    kDetailMinHeight,
    kDetailMaxHeight,
    kDetailNoiseSpread,
    kDetailBendFactor,
    kDetailRenderMode,
    kDetailUseMesh,
    kDetailFieldCount
};
RecordFields<kDetailFieldCount> g_DetailFields{
    "DetailPrototype",
    {"m_Prototype", "m_PrototypeTexture", "m_HealthyColor", "m_DryColor", "m_MinWidth", "m_MaxWidth",
     "m_MinHeight", "m_MaxHeight", "m_NoiseSpread", "m_BendFactor", "m_RenderMode", "m_UsePrototypeMesh"}};

enum SplatField : size_t
{
    kSplatTexture,
    kSplatNormalMap,
    kSplatTileSize,
    kSplatTileOffset,
    kSplatFieldCount
};
RecordFields<kSplatFieldCount> g_SplatFields{"SplatPrototype",
                                             {"m_Texture", "m_NormalMap", "m_TileSize", "m_TileOffset"}};

enum TreeField : size_t
{
    kTreePrefab,
    kTreeBendFactor,
    kTreeFieldCount
};
RecordFields<kTreeFieldCount> g_TreeFields{"TreePrototype", {"m_Prefab", "m_BendFactor"}};

const CommonScriptingClasses& RecordClasses()
{
    return GetScriptingManager().GetCommonClasses();
}

template <class T> ScriptingObjectPtr WrapperForID(int32_t instanceID)
{
    T* object = DereferencePPtr<T>(instanceID);
    return object != nullptr ? Scripting::GetManagedWrapper(object) : nullptr;
}

template <class T> int32_t InstanceIDOf(ScriptingObjectPtr wrapper)
{
    const T* object = ScriptingObjectToNative<T>(wrapper);
    return object != nullptr ? object->GetInstanceID() : 0;
}

template <class T> void StoreWrapper(ScriptingObjectPtr& slot, int32_t instanceID)
{
    StoreScriptingReference(&slot, WrapperForID<T>(instanceID));
}
} // namespace

void DetailPrototypeToScript(const DetailPrototype& record, void* fields)
{
    const auto& f = g_DetailFields;
    StoreWrapper<GameObject>(f.At<ScriptingObjectPtr>(kDetailPrototype, fields),
                             record.prototype.GetInstanceID());
    StoreWrapper<Texture2D>(f.At<ScriptingObjectPtr>(kDetailTexture, fields),
                            record.prototypeTexture.GetInstanceID());
    f.At<ColorRGBAf>(kDetailHealthy, fields) = record.healthyColor;
    f.At<ColorRGBAf>(kDetailDry, fields) = record.dryColor;
    f.At<float>(kDetailMinWidth, fields) = record.minWidth;
    f.At<float>(kDetailMaxWidth, fields) = record.maxWidth;
    f.At<float>(kDetailMinHeight, fields) = record.minHeight;
    f.At<float>(kDetailMaxHeight, fields) = record.maxHeight;
    f.At<float>(kDetailNoiseSpread, fields) = record.noiseSpread;
    f.At<float>(kDetailBendFactor, fields) = record.bendFactor;
    f.At<int32_t>(kDetailRenderMode, fields) = record.renderMode;
    f.At<int32_t>(kDetailUseMesh, fields) = record.usePrototypeMesh;
}

void DetailPrototypeFromScript(const void* fields, DetailPrototype& record)
{
    const auto& f = g_DetailFields;
    record.prototype =
        PPtr<GameObject>(InstanceIDOf<GameObject>(f.At<ScriptingObjectPtr>(kDetailPrototype, fields)));
    record.prototypeTexture =
        PPtr<Texture2D>(InstanceIDOf<Texture2D>(f.At<ScriptingObjectPtr>(kDetailTexture, fields)));
    record.healthyColor = f.At<ColorRGBAf>(kDetailHealthy, fields);
    record.dryColor = f.At<ColorRGBAf>(kDetailDry, fields);
    record.minWidth = f.At<float>(kDetailMinWidth, fields);
    record.maxWidth = f.At<float>(kDetailMaxWidth, fields);
    record.minHeight = f.At<float>(kDetailMinHeight, fields);
    record.maxHeight = f.At<float>(kDetailMaxHeight, fields);
    record.noiseSpread = f.At<float>(kDetailNoiseSpread, fields);
    record.bendFactor = f.At<float>(kDetailBendFactor, fields);
    record.renderMode = f.At<int32_t>(kDetailRenderMode, fields);
    record.usePrototypeMesh = f.At<int32_t>(kDetailUseMesh, fields);
}

void SplatPrototypeToScript(const SplatPrototype& record, void* fields)
{
    const auto& f = g_SplatFields;
    StoreWrapper<Texture2D>(f.At<ScriptingObjectPtr>(kSplatTexture, fields), record.texture.GetInstanceID());
    StoreWrapper<Texture2D>(f.At<ScriptingObjectPtr>(kSplatNormalMap, fields),
                            record.normalMap.GetInstanceID());
    f.At<Vector2f>(kSplatTileSize, fields) = record.tileSize;
    f.At<Vector2f>(kSplatTileOffset, fields) = record.tileOffset;
}

void SplatPrototypeFromScript(const void* fields, SplatPrototype& record)
{
    const auto& f = g_SplatFields;
    record.texture =
        PPtr<Texture2D>(InstanceIDOf<Texture2D>(f.At<ScriptingObjectPtr>(kSplatTexture, fields)));
    record.normalMap =
        PPtr<Texture2D>(InstanceIDOf<Texture2D>(f.At<ScriptingObjectPtr>(kSplatNormalMap, fields)));
    record.tileSize = f.At<Vector2f>(kSplatTileSize, fields);
    record.tileOffset = f.At<Vector2f>(kSplatTileOffset, fields);
}

void TreePrototypeToScript(const TreePrototype& record, void* fields)
{
    const auto& f = g_TreeFields;
    StoreWrapper<GameObject>(f.At<ScriptingObjectPtr>(kTreePrefab, fields), record.prefab.GetInstanceID());
    f.At<float>(kTreeBendFactor, fields) = record.bendFactor;
}

void TreePrototypeFromScript(const void* fields, TreePrototype& record)
{
    const auto& f = g_TreeFields;
    record.prefab = PPtr<GameObject>(InstanceIDOf<GameObject>(f.At<ScriptingObjectPtr>(kTreePrefab, fields)));
    record.bendFactor = f.At<float>(kTreeBendFactor, fields);
}

namespace
{
template <class Record, size_t N, class ToScript>
ScriptingArrayPtr RecordsToScript(const dynamic_array<Record>& records, ScriptingClassPtr klass,
                                  RecordFields<N>& fields, ToScript convert)
{
    if (!fields.Find(klass))
        return nullptr;
    return VectorToScriptingClassArray(records, klass, convert);
}

template <class Record, size_t N, class FromScript>
void RecordsFromScript(ScriptingArrayPtr array, dynamic_array<Record>& records, ScriptingClassPtr klass,
                       RecordFields<N>& fields, FromScript convert)
{
    if (!fields.Find(klass))
        RaiseArgumentException("The engine assembly's %s cannot be read", fields.className);
    ScriptingClassArrayToVector(array, records, convert);
}
} // namespace

ScriptingArrayPtr DetailPrototypesToScript(const dynamic_array<DetailPrototype>& records)
{
    return RecordsToScript(records, RecordClasses().detailPrototype, g_DetailFields,
                           &DetailPrototypeToScript);
}

void DetailPrototypesFromScript(ScriptingArrayPtr array, dynamic_array<DetailPrototype>& records)
{
    RecordsFromScript(array, records, RecordClasses().detailPrototype, g_DetailFields,
                      &DetailPrototypeFromScript);
}

ScriptingArrayPtr SplatPrototypesToScript(const dynamic_array<SplatPrototype>& records)
{
    return RecordsToScript(records, RecordClasses().splatPrototype, g_SplatFields, &SplatPrototypeToScript);
}

void SplatPrototypesFromScript(ScriptingArrayPtr array, dynamic_array<SplatPrototype>& records)
{
    RecordsFromScript(array, records, RecordClasses().splatPrototype, g_SplatFields,
                      &SplatPrototypeFromScript);
}

ScriptingArrayPtr TreePrototypesToScript(const dynamic_array<TreePrototype>& records)
{
    return RecordsToScript(records, RecordClasses().treePrototype, g_TreeFields, &TreePrototypeToScript);
}

void TreePrototypesFromScript(ScriptingArrayPtr array, dynamic_array<TreePrototype>& records)
{
    RecordsFromScript(array, records, RecordClasses().treePrototype, g_TreeFields, &TreePrototypeFromScript);
}
