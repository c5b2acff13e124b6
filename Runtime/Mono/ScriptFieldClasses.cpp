/*
 * Describes managed classes for the script-field commands. A ScriptFieldClassSet hands out one
 * description per class; building it reads the basic facts and finds the serialization callbacks,
 * while the field list waits for the first GetFieldCount or GetField. That selection walks the
 * base classes, filters their declared fields, splits arrays and lists into container and element
 * class, and asks the same set for the element's description. Descriptions point at one another
 * and at the set, so none may be used after the set is gone.
 */
#include "Runtime/Mono/ScriptFieldClasses.h"

#include <cstring>

#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/VexelLiveness.h"

namespace
{
constexpr uint32_t kFieldAttributesNeverSerialized =
    MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_INIT_ONLY | MONO_FIELD_ATTR_NOT_SERIALIZED;

ScriptCommonClass CommonClassOf(ScriptingClassPtr klass, const CommonScriptingClasses& common)
{
    const struct
    {
        ScriptingClassPtr klass;
        ScriptCommonClass common;
    } table[] = {
        {common.vector2, kScriptClassVector2},
        {common.vector3, kScriptClassVector3},
        {common.vector4, kScriptClassVector4},
        {common.rect, kScriptClassRect},
        {common.quaternion, kScriptClassQuaternion},
        {common.matrix4x4, kScriptClassMatrix4x4},
        {common.bounds, kScriptClassBounds},
        {common.color, kScriptClassColor},
        {common.color32, kScriptClassColor32},
        {common.layerMask, kScriptClassLayerMask},
        {common.animationCurve, kScriptClassAnimationCurve},
        {common.gradient, kScriptClassGradient},
        {common.rectOffset, kScriptClassRectOffset},
        {common.guiStyle, kScriptClassGUIStyle},
    };
    for (const auto& entry : table)
    {
        // An unresolved entry is null and is skipped, so it never counts as a match.
        if (entry.klass != nullptr && entry.klass == klass)
            return entry.common;
    }
    if (common.engineObject != nullptr && ScriptingClassIsSubclassOf(klass, common.engineObject))
        return kScriptClassEngineObject;
    return kScriptClassOther;
}

// A class whose instances may be nested in a script's data.
bool IsSerializableScriptClass(ScriptingClassPtr klass)
{
    if ((mono_class_get_flags(klass) & MONO_TYPE_ATTR_SERIALIZABLE) == 0 || vexel_class_is_abstract(klass) ||
        vexel_class_is_interface_or_generic_parameter(klass))
        return false;
    ScriptingImagePtr image = mono_class_get_image(klass);
    // The attribute alone is not enough: the core library's DateTime is [Serializable] too, yet
    // its image rules it out. A negative index means the manager does not know the assembly.
    return image != mono_get_corlib() && GetMonoManager().GetAssemblyIndexFromImage(image) >= 0;
}

bool IsBaseOfAllScripts(ScriptingClassPtr klass, const CommonScriptingClasses& common)
{
    // The last test keeps System.Object out of the chain even when common.systemObject is null.
    return klass == common.monoBehaviour || klass == common.scriptableObject ||
           klass == common.systemObject || klass == mono_get_object_class();
}

// Whether the rules ahead of the type dispatch take the field.
bool ShouldTransferScriptField(ScriptingClassPtr declaring, ScriptingFieldPtr field, int typeCode,
                               ScriptingClassPtr fieldClass, const CommonScriptingClasses& common)
{
    const uint32_t attributes = mono_field_get_flags(field);
    if ((attributes & kFieldAttributesNeverSerialized) != 0)
        return false;
    // Only plain class types are tested here. An array or List`1 of the declaring class has
    // another type code, so a plain class Node may hold a Node[] but not a Node. A generic
    // delegate field such as Action<int> is dropped later, as a generic that is not a list.
    if (typeCode == MONO_TYPE_CLASS)
    {
        if (common.multicastDelegate != nullptr &&
            ScriptingClassIsSubclassOf(fieldClass, common.multicastDelegate))
            return false;
        if (fieldClass == declaring &&
            (common.engineObject == nullptr || !ScriptingClassIsSubclassOf(fieldClass, common.engineObject)))
            return false;
    }
    if (std::strchr(mono_field_get_name(field), '.') != nullptr)
        return false;
    if (FieldAttrsArePublic(static_cast<int>(attributes)))
        return true;
    // The attribute is looked up on the class that declares the field, so a derived class carrying
    // it does not bring in a base class's private fields.
    if (common.serializePrivateVariables != nullptr &&
        ScriptingClassHasAttribute(declaring, common.serializePrivateVariables))
        return true;
    return common.serializeField != nullptr &&
           ScriptingFieldHasAttribute(declaring, field, common.serializeField);
}

ScriptingElementType ElementTypeOf(ScriptingClassPtr klass)
{
    return static_cast<ScriptingElementType>(mono_type_get_type(mono_class_get_type(klass)));
}

// Nested classes and structs that fail the serializable test are left out here; everything
// else is classified by the commands.
bool KeepsElementClass(ScriptingClassPtr klass, ScriptingElementType type,
                       const CommonScriptingClasses& common)
{
    if (type != kScriptingTypeValueType && type != kScriptingTypeClass)
        return true;
    // Mono reports enums as value types, and the common engine types are value types or classes as
    // well, so both are let through before the serializable test could refuse them.
    if (CommonClassOf(klass, common) != kScriptClassOther || mono_class_is_enum(klass))
        return true;
    return IsSerializableScriptClass(klass);
}
} // namespace

ScriptFieldClass::ScriptFieldClass(ScriptingClassPtr klass, ScriptFieldClassSet& set)
    : m_Class(klass), m_Set(&set), m_CommonClass(CommonClassOf(klass, set.GetCommonClasses())),
      m_IsValueType(mono_class_is_valuetype(klass) != 0), m_IsEnum(mono_class_is_enum(klass) != 0)
{
    if (m_IsValueType)
    {
        // This is the size of the unboxed data, without an object header. Reference types keep 0.
        uint32_t alignment = 0;
        m_ValueSize = static_cast<size_t>(mono_class_value_size(klass, &alignment));
    }
    if (m_IsEnum)
    {
        MonoType* underlying = mono_class_enum_basetype(klass);
        m_EnumUnderlyingType = static_cast<ScriptingElementType>(mono_type_get_type(underlying));
        // Mono allocates this name for the caller, so it is copied and then released.
        char* name = mono_type_get_name(underlying);
        m_EnumUnderlyingTypeName = name;
        mono_free(name);
    }
    FindSerializationCallbacks();
}

const char* ScriptFieldClass::GetName() const
{
    return mono_class_get_name(m_Class);
}

size_t ScriptFieldClass::GetFieldCount() const
{
    SelectFields();
    return m_Fields.size();
}

// The index must be below GetFieldCount(). The reference stays valid as long as the description,
// because the list is filled only once.
const ScriptFieldInfo& ScriptFieldClass::GetField(size_t index) const
{
    SelectFields();
    return m_Fields[index];
}

void* ScriptFieldClass::CreateDefaultInstance() const
{
    // A struct lives inline in its field or array, so there is no object to make and callers must
    // accept null.
    if (m_IsValueType)
        return nullptr;
    ScriptingObjectPtr instance = NewScriptingObject(m_Class);
    CallDefaultConstructor(instance);
    return instance;
}

void ScriptFieldClass::InvokeSerializationCallback(void* instance, ScriptSerializationCallback callback) const
{
    ScriptingMethodPtr method = m_Callbacks[callback];
    if (method == nullptr || instance == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = static_cast<ScriptingObjectPtr>(instance);
    invocation.classContext = m_Class;
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

void ScriptFieldClass::FindSerializationCallbacks()
{
    const CommonScriptingClasses& common = m_Set->GetCommonClasses();
    // Structs get no callbacks even if they implement the interface, and an abstract class cannot
    // be instantiated for the probe. Both entries then stay null, and InvokeSerializationCallback
    // does nothing.
    if (m_IsValueType || common.iSerializationCallbackReceiver == nullptr ||
        !ScriptingClassIsSubclassOf(m_Class, common.iSerializationCallbackReceiver) ||
        vexel_class_is_abstract(m_Class))
        return;
    // The override is found on an instance made without running its constructor.
    ScriptingObjectPtr probe = NewScriptingObject(m_Class);
    if (probe == nullptr)
        return;
    ScriptingMethodRegistry& registry = GetMonoManager().GetMethodRegistry();
    if (common.beforeSerialize != nullptr)
        m_Callbacks[kScriptBeforeSerialize] =
            ScriptingObjectGetVirtualMethod(probe, common.beforeSerialize, registry);
    if (common.afterDeserialize != nullptr)
        m_Callbacks[kScriptAfterDeserialize] =
            ScriptingObjectGetVirtualMethod(probe, common.afterDeserialize, registry);
}

// Fills mutable members of a const object without a lock, so the first call on a description must
// not race with another.
void ScriptFieldClass::SelectFields() const
{
    if (m_FieldsSelected)
        return;
    m_FieldsSelected = true;
    // The chain from the most basic script class down to this one.
    const CommonScriptingClasses& common = m_Set->GetCommonClasses();
    core::vector<ScriptingClassPtr, kMemMono> chain;
    // For B deriving from A, which derives from MonoBehaviour, the walk collects B and A and
    // stops; the reverse loop then adds A's fields before B's.
    for (ScriptingClassPtr klass = m_Class; klass != nullptr && !IsBaseOfAllScripts(klass, common);
         klass = mono_class_get_parent(klass))
        chain.push_back(klass);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        SelectDeclaredFields(*it, *it == m_Class ? *this : m_Set->Get(*it));
}

// Mono's iterator returns only the fields klass itself declares, which is why SelectFields calls
// this once per class in the chain. The results go into this object's list; declaring is merely
// recorded in each entry.
void ScriptFieldClass::SelectDeclaredFields(ScriptingClassPtr klass, const ScriptFieldClass& declaring) const
{
    const CommonScriptingClasses& common = m_Set->GetCommonClasses();
    void* iterator = nullptr;
    while (ScriptingFieldPtr field = mono_class_get_fields(klass, &iterator))
    {
        MonoType* type = mono_field_get_type(field);
        const int typeCode = mono_type_get_type(type);
        ScriptingClassPtr fieldClass = mono_class_from_mono_type(type);
        if (!ShouldTransferScriptField(klass, field, typeCode, fieldClass, common))
            continue;

        ScriptFieldInfo descriptor;
        descriptor.name = mono_field_get_name(field);
        descriptor.offset = mono_field_get_offset(field);
        descriptor.metaFlags = kMetaSimpleEditor;
        descriptor.declaringClass = &declaring;
        ScriptingClassPtr elementClass = fieldClass;
        if (typeCode == MONO_TYPE_SZARRAY)
        {
            descriptor.container = kScriptFieldArray;
            elementClass = mono_class_get_element_class(fieldClass);
        }
        else if (typeCode == MONO_TYPE_GENERICINST && IsGenericListClass(fieldClass))
        {
            // The element type comes from the list's storage field: for List<int> that is an
            // int[], whose element class is int. The list's own class is kept too, since
            // StoreArray needs it to create a list for a null slot.
            ScriptingFieldPtr items = GetGenericListItemsField(fieldClass);
            if (items == nullptr)
                continue;
            descriptor.container = kScriptFieldList;
            descriptor.containerClass = &m_Set->Get(fieldClass);
            elementClass =
                mono_class_get_element_class(mono_class_from_mono_type(mono_field_get_type(items)));
        }
        else if (typeCode == MONO_TYPE_GENERICINST)
        {
            continue;
        }
        descriptor.elementType = ElementTypeOf(elementClass);
        // Arrays of arrays and lists are not serialized.
        if (descriptor.container != kScriptFieldSingle &&
            (int(descriptor.elementType) == MONO_TYPE_SZARRAY || IsGenericListClass(elementClass)))
            continue;
        if (!KeepsElementClass(elementClass, descriptor.elementType, common))
            continue;
        // Asking for a description does not select its fields, so classes that refer to each other
        // do not cause endless recursion here.
        descriptor.fieldClass = &m_Set->Get(elementClass);
        m_Fields.push_back(descriptor);
    }
}

ScriptFieldClassSet::ScriptFieldClassSet(const CommonScriptingClasses& common) : m_Common(&common) {}

ScriptFieldClassSet::~ScriptFieldClassSet()
{
    for (auto& [klass, description] : m_Classes)
        VEXEL_DELETE(description, kMemMono);
}

// The map holds pointers, so references handed out earlier stay valid as it grows.
ScriptFieldClass& ScriptFieldClassSet::Get(ScriptingClassPtr klass)
{
    auto found = m_Classes.find(klass);
    if (found != m_Classes.end())
        return *found->second;
    ScriptFieldClass* description = VEXEL_NEW(ScriptFieldClass, kMemMono, klass, *this);
    m_Classes.emplace(klass, description);
    return *description;
}
