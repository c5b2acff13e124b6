// VexelEngine.RectOffset: four edge offsets, owned by the managed object when made by its
// constructor, else a view into its style's record.

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/IMGUIBindings/Internal/StyleRecords.h"

namespace
{
// Four 32-bit edges of 4 bytes each; a fifth field would break the copies that count on this size.
static_assert(sizeof(RectOffset) == 16, "an offset is copied as its 16 bytes");

const ScriptingClassCalls kRectOffset("VexelEngine.RectOffset");

// One function per edge, made from the member given as template argument, so each can stand in the
// call table.
template <int32_t RectOffset::*Field> int32_t GetField(ScriptingObjectPtr self)
{
    return GetStyleRecord<RectOffset>(self).*Field;
}

// Takes negative values too: no range is checked.
template <int32_t RectOffset::*Field> void SetField(ScriptingObjectPtr self, int32_t value)
{
    GetStyleRecord<RectOffset>(self).*Field = value;
}

// The width that both sides take together: left 1 and right 2 give 3. Add widens a rectangle by
// this amount.
int32_t GetHorizontal(ScriptingObjectPtr self)
{
    const RectOffset& o = GetStyleRecord<RectOffset>(self);
    return o.left + o.right;
}

int32_t GetVertical(ScriptingObjectPtr self)
{
    const RectOffset& o = GetStyleRecord<RectOffset>(self);
    return o.top + o.bottom;
}

// Grows a rectangle outward: the corner moves by left and top, the size grows by both edges of
// each axis. With left 1, right 2, top 3 and bottom 4, (10, 10, 20, 20) becomes (9, 7, 23, 27).
// The result is built before it is stored, so r and value may be the same rectangle.
void Add(ScriptingObjectPtr self, const Rectf* r, Rectf* value)
{
    const RectOffset& o = GetStyleRecord<RectOffset>(self);
    *value = Rectf{r->x - o.left, r->y - o.top, r->width + o.left + o.right, r->height + o.top + o.bottom};
}

// Undoes Add: the same offsets turn (9, 7, 23, 27) back into (10, 10, 20, 20). The size is not
// clamped, so a width of 2 becomes -1.
void Remove(ScriptingObjectPtr self, const Rectf* r, Rectf* value)
{
    const RectOffset& o = GetStyleRecord<RectOffset>(self);
    *value = Rectf{r->x + o.left, r->y + o.top, r->width - o.left - o.right, r->height - o.top - o.bottom};
}

const ScriptingInternalCall kRectOffsetCalls[] = {
    kRectOffset.Call("Init", &MakeNativeRecord<RectOffset>),
    kRectOffset.Call("Cleanup", &FreeNativeRecord<RectOffset>),
    kRectOffset.Call("get_left", &GetField<&RectOffset::left>),
    kRectOffset.Call("set_left", &SetField<&RectOffset::left>),
    kRectOffset.Call("get_right", &GetField<&RectOffset::right>),
    kRectOffset.Call("set_right", &SetField<&RectOffset::right>),
    kRectOffset.Call("get_top", &GetField<&RectOffset::top>),
    kRectOffset.Call("set_top", &SetField<&RectOffset::top>),
    kRectOffset.Call("get_bottom", &GetField<&RectOffset::bottom>),
    kRectOffset.Call("set_bottom", &SetField<&RectOffset::bottom>),
    kRectOffset.Call("get_horizontal", &GetHorizontal),
    kRectOffset.Call("get_vertical", &GetVertical),
    kRectOffset.Call("INTERNAL_CALL_Add", &Add),
    kRectOffset.Call("INTERNAL_CALL_Remove", &Remove),
};
} // namespace

void AddRectOffsetInternalCalls()
{
    AddScriptingInternalCalls(kRectOffsetCalls);
}
