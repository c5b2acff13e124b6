#include "Runtime/Mono/VexelLiveness.h"

#include <sparsehash/dense_hash_map>
#include <sparsehash/dense_hash_set>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <mono/metadata/row-indexes.h>
#include <mono/metadata/tokentype.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingWorldStop.h"
#include "Runtime/Mono/WorldStoppedMemory.h"

// Exported by the runtime but missing from its public headers. A pure read of the class's
// static storage, which the collector never moves; its public reader of one static value
// pushes a runtime handle on every call, which cannot be done with the world stopped.
extern "C" void* mono_vtable_get_static_field_data(MonoVTable* vtable);

namespace
{
constexpr int32_t kMinimumExpectedObjects = 1000;
constexpr int32_t kReportBatch = 64;
// Array elements scanned before the work list is drained again, so that it stays short.
constexpr uint32_t kArrayChunk = 64;
// How many references ahead a scan fetches the referenced object and its mark-set bucket.
// The marks of a large heap are megabytes probed at random, so a probe that was not
// fetched ahead waits for memory.
constexpr uint32_t kFetchAhead = 16;
// The collector may keep bits of its own in the low bits of an object's class word.
constexpr uintptr_t kClassWordBits = 7;

enum ReportKind : uint8_t
{
    kNotReported,
    kReported,
    kReportedTagged,
};

// Main thread: filled outside the stopped world, read inside it.
dynamic_array<ScriptingClassPtr>& TaggedClasses()
{
    static dynamic_array<ScriptingClassPtr> tagged(kMemMono);
    return tagged;
}

struct PointerHash
{
    size_t operator()(uintptr_t address) const
    {
        // Objects are aligned, so the low bits say nothing; mix the rest down.
        uint64_t x = address;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<size_t>(x);
    }
    size_t operator()(const void* pointer) const { return (*this)(reinterpret_cast<uintptr_t>(pointer)); }
};

// Where the references of one class's instances lie: byte offsets from the object's start
// (for an array of values, from each element's start), embedded values flattened in.
struct ClassLayout
{
    ReportKind report = kNotReported;
    bool isArray = false;
    bool elementsAreReferences = false;
    uint32_t elementSize = 0;
    uint32_t firstSlot = 0;
    uint32_t slotCount = 0;

    bool HoldsReferences() const { return elementsAreReferences || slotCount != 0; }
};

enum class FieldKind
{
    kNone,
    kReference,
    kEmbeddedValue,
};

// Strings hold no references and are never followed; a by-reference field holds an address
// inside some object, not an object.
FieldKind KindOfType(MonoType* type)
{
    if (mono_type_is_byref(type) || mono_type_get_type(type) == MONO_TYPE_STRING)
        return FieldKind::kNone;
    if (mono_type_is_reference(type))
        return FieldKind::kReference;
    // Enumerations are not structures here; typed references count as ones.
    if (mono_type_is_struct(type))
        return FieldKind::kEmbeddedValue;
    return FieldKind::kNone;
}

bool IsInstanceField(MonoClassField* field)
{
    return (mono_field_get_flags(field) & (MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_LITERAL)) == 0;
}

bool IsStaticStorageField(MonoClassField* field)
{
    const uint32_t flags = mono_field_get_flags(field);
    return (flags & MONO_FIELD_ATTR_STATIC) != 0 && (flags & MONO_FIELD_ATTR_LITERAL) == 0;
}

using SlotArray = WorldStoppedArray<uint32_t>;

// Appends the reference offsets of the class's instance fields, its parents' included, each
// shifted by base. Field offsets count from the object start, so an embedded value's own
// offsets are shifted back by the object header.
void AppendReferenceSlots(MonoClass* klass, int64_t base, SlotArray& slots)
{
    const int64_t header = static_cast<int64_t>(g_ScriptingLayout.objectHeaderSize);
    for (MonoClass* level = klass; level != nullptr; level = mono_class_get_parent(level))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(level, &iterator))
        {
            if (!IsInstanceField(field))
                continue;
            MonoType* type = mono_field_get_type(field);
            const int64_t offset = base + mono_field_get_offset(field);
            switch (KindOfType(type))
            {
            case FieldKind::kReference:
                slots.push_back(static_cast<uint32_t>(offset));
                break;
            case FieldKind::kEmbeddedValue:
                AppendReferenceSlots(mono_class_from_mono_type(type), offset - header, slots);
                break;
            case FieldKind::kNone:
                break;
            }
        }
    }
}

ReportKind ReportKindOf(MonoClass* klass, MonoClass* filter)
{
    const dynamic_array<ScriptingClassPtr>& tagged = TaggedClasses();
    if (std::find(tagged.begin(), tagged.end(), klass) != tagged.end())
        return kReportedTagged;
    if (filter == nullptr || mono_class_is_subclass_of(klass, filter, false))
        return kReported;
    return kNotReported;
}

// A static the statics pass reads: a reference at the address, or an embedded value there
// whose references the layout gives.
struct StaticSlot
{
    char* address;
    int32_t valueLayout;
};
constexpr int32_t kStaticReference = -1;

struct WorkItem
{
    MonoObject* object;
    // For an array: the next element to scan.
    uint32_t nextElement;
};

// Keyed on the address as a number: the set then takes the hash as it is, so the bucket where
// a probe starts is known before the probe (MarkSetBucket).
using MarkSet = google::dense_hash_set<uintptr_t, PointerHash, std::equal_to<uintptr_t>,
                                       WorldStoppedAllocator<uintptr_t>>;

// The bucket where the set's probe for the key starts: its buckets are one array, ending
// where the set's end iterator points, and a probe starts at the hash masked by the bucket
// count (a power of two).
const uintptr_t* MarkSetBucket(const MarkSet& marks, uintptr_t key)
{
    const size_t buckets = marks.bucket_count();
    return marks.end().pos - buckets + (PointerHash()(key) & (buckets - 1));
}

MonoObject* ReadReference(const char* slot)
{
    MonoObject* reference;
    memcpy(&reference, slot, sizeof(reference));
    return reference;
}

using LayoutIndex = google::dense_hash_map<MonoVTable*, uint32_t, PointerHash, std::equal_to<MonoVTable*>,
                                           WorldStoppedAllocator<std::pair<MonoVTable* const, uint32_t>>>;

// TypeDef rows (1-based) that own generic parameters: generic type definitions, whose
// statics exist only per instantiation.
dynamic_array<bool> GenericTypeDefinitions(MonoImage* image, int typeDefCount)
{
    dynamic_array<bool> generic(kMemMono);
    generic.resize_initialized(static_cast<size_t>(typeDefCount) + 1, false);
    const MonoTableInfo* table = mono_image_get_table_info(image, MONO_TABLE_GENERICPARAM);
    const int rows = table != nullptr ? mono_table_info_get_rows(table) : 0;
    for (int row = 0; row < rows; ++row)
    {
        uint32_t columns[MONO_GENERICPARAM_SIZE];
        mono_metadata_decode_row(table, row, columns, MONO_GENERICPARAM_SIZE);
        const uint32_t owner = columns[MONO_GENERICPARAM_OWNER];
        const uint32_t ownerRow = owner >> MONO_TYPEORMETHOD_BITS;
        if ((owner & MONO_TYPEORMETHOD_MASK) == MONO_TYPEORMETHOD_TYPE &&
            ownerRow <= static_cast<uint32_t>(typeDefCount))
            generic[ownerRow] = true;
    }
    return generic;
}
} // namespace

struct VexelLivenessState
{
    VexelLivenessState(MonoClass* filterClass, int32_t expected, VexelLivenessReport callback, void* data)
        : filter(filterClass), report(callback), userData(data), found(4 * static_cast<size_t>(expected)),
          work(static_cast<size_t>(expected)), slots(1024), layouts(256), statics(256)
    {
        marks.set_empty_key(0);
        marks.resize(static_cast<size_t>(expected));
        layoutIndex.set_empty_key(nullptr);
    }

    // Makes a destroyed state new again for another walk, keeping its mapped tables: the
    // mark set's buckets and the arrays' pages are reused instead of mapped and faulted in
    // again (the mark set of a large heap is megabytes).
    void Reuse(MonoClass* filterClass, int32_t expected, VexelLivenessReport callback, void* data)
    {
        filter = filterClass;
        report = callback;
        userData = data;
        stoppedTheWorld = false;
        found.clear();
        work.clear();
        marks.clear_no_resize();
        marks.resize(static_cast<size_t>(expected));
        slots.clear();
        layouts.clear();
        layoutIndex.clear_no_resize();
        lastVTable = nullptr;
        lastLayout = 0;
        statics.clear();
    }

    void NoteScriptStatics();
    void NoteImageStatics(MonoDomain* domain, MonoImage* image);
    void NoteClassStatics(MonoDomain* domain, MonoClass* klass);

    uint32_t LayoutOfClass(MonoClass* klass);
    uint32_t LayoutOfValueClass(MonoClass* klass);
    const ClassLayout& LayoutOf(MonoObject* object);
    // Makes the class's layout the last one.
    void FindLayout(MonoVTable* vtable);

    void Add(MonoObject* object);
    void FetchAhead(MonoObject* object) const;
    template <typename ReferenceAt> void AddAll(uint32_t count, ReferenceAt referenceAt);
    void ScanSlots(const char* base, uint32_t firstSlot, uint32_t slotCount);
    void ScanArrayChunk(const WorkItem& item, const ClassLayout& layout);
    void Drain();
    void Report(size_t firstFound);

    MonoClass* filter;
    VexelLivenessReport report;
    void* userData;
    bool stoppedTheWorld = false;
    // Every marked object that is reported, in marking order, as the word reported.
    WorldStoppedArray<uintptr_t> found;
    WorldStoppedArray<WorkItem> work;
    MarkSet marks;
    SlotArray slots;
    WorldStoppedArray<ClassLayout> layouts;
    LayoutIndex layoutIndex;
    // A one-entry cache in front of the layout index: neighbouring objects share classes.
    MonoVTable* lastVTable = nullptr;
    uint32_t lastLayout = 0;
    WorldStoppedArray<StaticSlot> statics;
};

void VexelLivenessState::NoteScriptStatics()
{
    MonoManager* manager = FindMonoManager();
    if (manager == nullptr)
        return;
    MonoDomain* domain = mono_domain_get();
    for (int index = 0; index < static_cast<int>(manager->GetAssemblyNames().size()); ++index)
    {
        MonoImage* image = manager->GetImage(index);
        if (image != nullptr && image != mono_get_corlib())
            NoteImageStatics(domain, image);
    }
}

void VexelLivenessState::NoteImageStatics(MonoDomain* domain, MonoImage* image)
{
    const int typeDefCount = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    const dynamic_array<bool> generic = GenericTypeDefinitions(image, typeDefCount);
    for (int row = 1; row <= typeDefCount; ++row)
    {
        if (generic[row])
            continue;
        if (MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | static_cast<uint32_t>(row)))
            NoteClassStatics(domain, klass);
    }
}

void VexelLivenessState::NoteClassStatics(MonoDomain* domain, MonoClass* klass)
{
    MonoVTable* vtable = nullptr;
    char* storage = nullptr;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if (!IsStaticStorageField(field))
            continue;
        MonoType* type = mono_field_get_type(field);
        const FieldKind kind = KindOfType(type);
        if (kind == FieldKind::kNone)
            continue;
        if (vtable == nullptr)
        {
            // Lays out the static storage; runs no static constructor.
            vtable = mono_class_vtable(domain, klass);
            storage =
                vtable != nullptr ? static_cast<char*>(mono_vtable_get_static_field_data(vtable)) : nullptr;
            if (storage == nullptr)
                return;
        }
        const int offset = mono_field_get_offset(field);
        // Thread and context statics live elsewhere.
        if (offset == -1)
            continue;
        const int32_t valueLayout =
            kind == FieldKind::kReference
                ? kStaticReference
                : static_cast<int32_t>(LayoutOfValueClass(mono_class_from_mono_type(type)));
        statics.push_back({storage + offset, valueLayout});
    }
}

uint32_t VexelLivenessState::LayoutOfClass(MonoClass* klass)
{
    ClassLayout layout;
    layout.report = ReportKindOf(klass, filter);
    layout.firstSlot = static_cast<uint32_t>(slots.size());
    if (mono_class_get_rank(klass) > 0)
    {
        layout.isArray = true;
        MonoClass* element = mono_class_get_element_class(klass);
        const FieldKind kind = KindOfType(mono_class_get_type(element));
        layout.elementsAreReferences = kind == FieldKind::kReference;
        layout.elementSize = static_cast<uint32_t>(mono_class_array_element_size(element));
        if (kind == FieldKind::kEmbeddedValue)
            AppendReferenceSlots(element, -static_cast<int64_t>(g_ScriptingLayout.objectHeaderSize), slots);
    }
    else
    {
        AppendReferenceSlots(klass, 0, slots);
    }
    layout.slotCount = static_cast<uint32_t>(slots.size()) - layout.firstSlot;
    layouts.push_back(layout);
    return static_cast<uint32_t>(layouts.size() - 1);
}

uint32_t VexelLivenessState::LayoutOfValueClass(MonoClass* klass)
{
    ClassLayout layout;
    layout.firstSlot = static_cast<uint32_t>(slots.size());
    AppendReferenceSlots(klass, -static_cast<int64_t>(g_ScriptingLayout.objectHeaderSize), slots);
    layout.slotCount = static_cast<uint32_t>(slots.size()) - layout.firstSlot;
    layouts.push_back(layout);
    return static_cast<uint32_t>(layouts.size() - 1);
}

inline const ClassLayout& VexelLivenessState::LayoutOf(MonoObject* object)
{
    MonoVTable* vtable =
        reinterpret_cast<MonoVTable*>(reinterpret_cast<uintptr_t>(object->vtable) & ~kClassWordBits);
    if (vtable != lastVTable)
        FindLayout(vtable);
    return layouts[lastLayout];
}

void VexelLivenessState::FindLayout(MonoVTable* vtable)
{
    const auto known = layoutIndex.find(vtable);
    if (known != layoutIndex.end())
        lastLayout = known->second;
    else
        layoutIndex[vtable] = lastLayout = LayoutOfClass(mono_vtable_class(vtable));
    lastVTable = vtable;
}

void VexelLivenessState::Add(MonoObject* object)
{
    if (object == nullptr)
        return;
    const ClassLayout& layout = LayoutOf(object);
    const bool holdsReferences = layout.HoldsReferences();
    const ReportKind report = layout.report;
    if (!holdsReferences && report == kNotReported)
        return;
    if (!marks.insert(reinterpret_cast<uintptr_t>(object)).second)
        return;
    if (report != kNotReported)
        found.push_back(reinterpret_cast<uintptr_t>(object) | (report == kReportedTagged ? 1u : 0u));
    if (holdsReferences)
        work.push_back({object, 0});
}

// Starts reading what Add reads of the object: its class word and its mark-set bucket.
void VexelLivenessState::FetchAhead(MonoObject* object) const
{
    if (object == nullptr)
        return;
    __builtin_prefetch(object);
    __builtin_prefetch(MarkSetBucket(marks, reinterpret_cast<uintptr_t>(object)));
}

// Adds the references 0 to count - 1 in order, each fetched kFetchAhead references before
// it is added, so that the waits for memory overlap.
template <typename ReferenceAt> void VexelLivenessState::AddAll(uint32_t count, ReferenceAt referenceAt)
{
    const uint32_t ahead = std::min(count, kFetchAhead);
    for (uint32_t i = 0; i < ahead; ++i)
        FetchAhead(referenceAt(i));
    for (uint32_t i = 0; i < count; ++i)
    {
        if (i + kFetchAhead < count)
            FetchAhead(referenceAt(i + kFetchAhead));
        Add(referenceAt(i));
    }
}

// Slots are read by index: adding an object may grow the slot array.
void VexelLivenessState::ScanSlots(const char* base, uint32_t firstSlot, uint32_t slotCount)
{
    AddAll(slotCount, [&](uint32_t i) { return ReadReference(base + slots[firstSlot + i]); });
}

// Scans one chunk of the array and, when elements remain, queues the rest below what the
// chunk found, so that those are drained first (depth first, the work list short).
void VexelLivenessState::ScanArrayChunk(const WorkItem& item, const ClassLayout& layout)
{
    MonoArray* array = reinterpret_cast<MonoArray*>(item.object);
    const uintptr_t length = mono_array_length(array);
    const uintptr_t begin = item.nextElement;
    const uintptr_t end = std::min<uintptr_t>(length, begin + kArrayChunk);
    if (end < length)
        work.push_back({item.object, static_cast<uint32_t>(end)});
    const char* elements = mono_array_addr_with_size(array, static_cast<int>(layout.elementSize), 0);
    if (layout.elementsAreReferences)
    {
        const char* chunk = elements + begin * layout.elementSize;
        AddAll(static_cast<uint32_t>(end - begin),
               [&](uint32_t i) { return ReadReference(chunk + i * layout.elementSize); });
        return;
    }
    for (uintptr_t index = begin; index < end; ++index)
        ScanSlots(elements + index * layout.elementSize, layout.firstSlot, layout.slotCount);
}

void VexelLivenessState::Drain()
{
    while (!work.empty())
    {
        const WorkItem item = work.back();
        work.pop_back();
        // A copy: scanning may grow the layout array.
        const ClassLayout layout = LayoutOf(item.object);
        if (layout.isArray)
            ScanArrayChunk(item, layout);
        else
            ScanSlots(reinterpret_cast<const char*>(item.object), layout.firstSlot, layout.slotCount);
    }
}

void VexelLivenessState::Report(size_t firstFound)
{
    for (size_t start = firstFound; start < found.size(); start += kReportBatch)
    {
        const size_t count = std::min<size_t>(kReportBatch, found.size() - start);
        report(found.data() + start, static_cast<int32_t>(count), userData);
    }
}

namespace
{
// Main thread: the destroyed state kept with its tables for the next walk.
VexelLivenessState*& SpareState()
{
    static VexelLivenessState* spare = nullptr;
    return spare;
}
} // namespace

VexelLivenessState* vexel_liveness_create(ScriptingClassPtr filter, int32_t expectedObjects,
                                          VexelLivenessReport report, void* userData)
{
    const int32_t expected = std::max(expectedObjects, kMinimumExpectedObjects);
    VexelLivenessState* state = std::exchange(SpareState(), nullptr);
    if (state != nullptr)
        state->Reuse(filter, expected, report, userData);
    else
        state = VEXEL_NEW(VexelLivenessState, kMemMono, filter, expected, report, userData);
    state->NoteScriptStatics();
    return state;
}

bool vexel_liveness_stop_world(VexelLivenessState* state, void (*walk)(VexelLivenessState*, void*),
                               void* data)
{
    if (state->stoppedTheWorld)
    {
        ErrorString("A liveness walk's state stops the world only once");
        return false;
    }
    state->stoppedTheWorld = true;
    struct Call
    {
        VexelLivenessState* state;
        void (*walk)(VexelLivenessState*, void*);
        void* data;
    } call{state, walk, data};
    return RunWithScriptingWorldStopped(
        [](void* userData)
        {
            Call& stopped = *static_cast<Call*>(userData);
            stopped.walk(stopped.state, stopped.data);
        },
        &call);
}

void vexel_liveness_from_statics(VexelLivenessState* state)
{
    const size_t firstFound = state->found.size();
    state->work.clear();
    for (const StaticSlot& slot : state->statics)
    {
        if (slot.valueLayout == kStaticReference)
        {
            state->Add(ReadReference(slot.address));
        }
        else
        {
            const ClassLayout layout = state->layouts[static_cast<size_t>(slot.valueLayout)];
            state->ScanSlots(slot.address, layout.firstSlot, layout.slotCount);
        }
    }
    state->Drain();
    state->Report(firstFound);
}

void vexel_liveness_from_root(ScriptingObjectPtr root, VexelLivenessState* state)
{
    const size_t firstFound = state->found.size();
    state->work.clear();
    if (root == nullptr)
        return;
    state->work.push_back({root, 0});
    state->Drain();
    state->Report(firstFound);
}

void vexel_liveness_destroy(VexelLivenessState* state)
{
    // One state is kept for the next walk (each collection walks at least once); a second
    // one alive at the same time is freed.
    if (SpareState() == nullptr)
        SpareState() = state;
    else
        VEXEL_DELETE(state, kMemMono);
}

void vexel_class_set_report_tagged(ScriptingClassPtr klass)
{
    dynamic_array<ScriptingClassPtr>& tagged = TaggedClasses();
    if (std::find(tagged.begin(), tagged.end(), klass) == tagged.end())
        tagged.push_back(klass);
}

bool vexel_class_is_abstract(ScriptingClassPtr klass)
{
    return (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT) != 0;
}

bool vexel_class_is_interface_or_generic_parameter(ScriptingClassPtr klass)
{
    return (mono_class_get_flags(klass) & MONO_TYPE_ATTR_INTERFACE) != 0 ||
           mono_type_is_generic_parameter(mono_class_get_type(klass));
}
