/*
 * Decides how a script field is moved, as the shared basis for building every visitor's command
 * list. ClassifyScriptField turns the managed type into a ScriptFieldKind, and the other switches
 * derive from that kind whether a references-only list keeps the field and how far apart array
 * elements lie. AddScriptFieldCommand in the header calls them in that order and drops a field of
 * kind kNone. Nothing here holds state, so results depend only on the field description and its
 * class.
 */
#include "Runtime/Serialize/ScriptFieldCommands.h"

#include "Runtime/Serialize/AABBTransfer.h"
#include "Runtime/Serialize/BitFieldTransfer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/Matrix4x4Transfer.h"
#include "Runtime/Serialize/QuaternionTransfer.h"
#include "Runtime/Serialize/RectTransfer.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
// The managed forms of the common value types are laid out like their native forms.
static_assert(sizeof(Vector2f) == 8 && sizeof(Vector3f) == 12 && sizeof(Vector4f) == 16);
// Array strides below are taken from these native sizes, so a change in a native type would
// misplace every managed element after the first.
static_assert(sizeof(Quaternionf) == 16 && sizeof(Rectf) == 16 && sizeof(AABB) == 24);
static_assert(sizeof(ColorRGBAf) == 16 && sizeof(ColorRGBA32) == 4 && sizeof(BitField) == 4);
static_assert(sizeof(Matrix4x4f) == 64);

// kNone here means only that the common class does not settle the kind; ClassifyScriptField then
// goes on to test for enumerations and Object subclasses.
ScriptFieldKind KindOfCommonClass(ScriptCommonClass commonClass)
{
    switch (commonClass)
    {
    case kScriptClassVector2:
        return ScriptFieldKind::kVector2;
    case kScriptClassVector3:
        return ScriptFieldKind::kVector3;
    case kScriptClassVector4:
        return ScriptFieldKind::kVector4;
    case kScriptClassRect:
        return ScriptFieldKind::kRect;
    case kScriptClassQuaternion:
        return ScriptFieldKind::kQuaternion;
    case kScriptClassMatrix4x4:
        return ScriptFieldKind::kMatrix4x4;
    case kScriptClassBounds:
        return ScriptFieldKind::kBounds;
    case kScriptClassColor:
        return ScriptFieldKind::kColor;
    case kScriptClassColor32:
        return ScriptFieldKind::kColor32;
    case kScriptClassLayerMask:
        return ScriptFieldKind::kLayerMask;
    case kScriptClassAnimationCurve:
        return ScriptFieldKind::kAnimationCurve;
    case kScriptClassGradient:
        return ScriptFieldKind::kGradient;
    case kScriptClassRectOffset:
        return ScriptFieldKind::kRectOffset;
    case kScriptClassGUIStyle:
        return ScriptFieldKind::kGUIStyle;
    // Engine objects are left to the caller, which tests for them after enumerations.
    case kScriptClassEngineObject:
    case kScriptClassOther:
        break;
    }
    return ScriptFieldKind::kNone;
}
} // namespace

// Goes from the most specific answer to the most general: primitive element type, common class,
// enumeration, engine object, and finally a nested type. For array fields the element type is what
// gets classified, so the container plays no part here.
ScriptFieldKind ClassifyScriptField(const ScriptFieldInfo& field)
{
    switch (field.elementType)
    {
    case kScriptingTypeBoolean:
        return ScriptFieldKind::kBool;
    case kScriptingTypeUInt8:
        return ScriptFieldKind::kUInt8;
    case kScriptingTypeInt32:
        return ScriptFieldKind::kSInt32;
    case kScriptingTypeSingle:
        return ScriptFieldKind::kFloat;
    case kScriptingTypeDouble:
        return ScriptFieldKind::kDouble;
    case kScriptingTypeString:
        return ScriptFieldKind::kString;
    // These two element types say too little by themselves; the field's class decides below.
    case kScriptingTypeValueType:
    case kScriptingTypeClass:
        break;
    default:
        return ScriptFieldKind::kNone;
    }
    const IScriptFieldClass* fieldClass = field.fieldClass;
    // Without a class there is nothing to inspect. Returning here also guarantees that a kNested
    // field has a class, which AddScriptFieldCommand dereferences unchecked.
    if (fieldClass == nullptr)
        return ScriptFieldKind::kNone;
    const ScriptCommonClass commonClass = fieldClass->GetCommonClass();
    const ScriptFieldKind common = KindOfCommonClass(commonClass);
    if (common != ScriptFieldKind::kNone)
        return common;
    // An enumeration moves as its underlying integer, so one over int takes the same 4 bytes as a
    // plain int field.
    if (fieldClass->IsEnum())
    {
        switch (fieldClass->GetEnumUnderlyingType())
        {
        case kScriptingTypeInt32:
            return ScriptFieldKind::kSInt32;
        case kScriptingTypeUInt8:
            return ScriptFieldKind::kUInt8;
        default:
            // The error does not drop the field: it goes on as a nested type, whose commands come
            // from the enumeration class's own fields.
            ErrorString(ReportUnsupportedEnumType(field));
            return ScriptFieldKind::kNested;
        }
    }
    if (commonClass == kScriptClassEngineObject)
        return ScriptFieldKind::kObjectReference;
    return ScriptFieldKind::kNested;
}

// Applies only to references-only lists; full lists keep these fields whatever the answer.
bool ScriptFieldKeepsReferences(ScriptFieldKind kind, bool isArray)
{
    switch (kind)
    {
    case ScriptFieldKind::kAnimationCurve:
    case ScriptFieldKind::kGradient:
    case ScriptFieldKind::kRectOffset:
        // Arrays of these three kinds are left out, whereas GUIStyle arrays stay in.
        return !isArray;
    case ScriptFieldKind::kGUIStyle:
    case ScriptFieldKind::kObjectReference:
    // Nested types are kept provisionally: whether they hold references is known only once their
    // own list is built, and AddScriptFieldCommand then drops those with an empty one.
    case ScriptFieldKind::kNested:
        return true;
    default:
        return false;
    }
}

// Element i of an array starts at i times this stride, so the third Vector3 begins at byte 24.
// Kinds held by reference advance by one pointer, whatever the size of the object referred to.
size_t ScriptFieldElementStride(ScriptFieldKind kind)
{
    switch (kind)
    {
    case ScriptFieldKind::kBool:
    case ScriptFieldKind::kUInt8:
        return 1;
    case ScriptFieldKind::kSInt32:
    case ScriptFieldKind::kFloat:
    case ScriptFieldKind::kColor32:
    case ScriptFieldKind::kLayerMask:
        return 4;
    case ScriptFieldKind::kDouble:
        return 8;
    case ScriptFieldKind::kVector2:
        return sizeof(Vector2f);
    case ScriptFieldKind::kVector3:
        return sizeof(Vector3f);
    case ScriptFieldKind::kVector4:
        return sizeof(Vector4f);
    case ScriptFieldKind::kRect:
        return sizeof(Rectf);
    case ScriptFieldKind::kQuaternion:
        return sizeof(Quaternionf);
    case ScriptFieldKind::kMatrix4x4:
        return sizeof(Matrix4x4f);
    case ScriptFieldKind::kBounds:
        return sizeof(AABB);
    case ScriptFieldKind::kColor:
        return sizeof(ColorRGBAf);
    case ScriptFieldKind::kString:
    case ScriptFieldKind::kAnimationCurve:
    case ScriptFieldKind::kGradient:
    case ScriptFieldKind::kRectOffset:
    case ScriptFieldKind::kGUIStyle:
    case ScriptFieldKind::kObjectReference:
    // AddScriptFieldCommand does not use this value for nested types: it takes the value size for
    // a value type and a pointer for a class.
    case ScriptFieldKind::kNested:
        return sizeof(void*);
    case ScriptFieldKind::kNone:
        break;
    }
    // Reached for kNone, which never gets as far as a command.
    return 0;
}

core::string ReportUnsupportedEnumType(const ScriptFieldInfo& field)
{
    // Either class may be null in a field description; its name is then left empty so that the
    // message can still be formatted.
    const char* underlyingName =
        field.fieldClass != nullptr ? field.fieldClass->GetEnumUnderlyingTypeName() : "";
    const char* className = field.declaringClass != nullptr ? field.declaringClass->GetName() : "";
    return Format("Unsupported enum type '%s' used for field '%s' in class '%s'", underlyingName, field.name,
                  className);
}
