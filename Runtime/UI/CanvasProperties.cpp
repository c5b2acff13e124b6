/*
 * Interns the names on the first GetCanvasProperties call and returns the same static struct
 * afterwards.
 */
#include "Runtime/UI/CanvasProperties.h"

namespace UI
{
namespace
{
FastPropertyName Interned(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property;
}
} // namespace

const CanvasProperties& GetCanvasProperties()
{
    // Values are matched to fields by position, so this order must follow the struct's.
    static const CanvasProperties properties{Interned("_MainTex"), Interned("_Stencil"),
                                             Interned("_StencilOp"), Interned("_ColorMask"),
                                             Interned("vexel_GUIZTestMode")};
    return properties;
}
} // namespace UI
