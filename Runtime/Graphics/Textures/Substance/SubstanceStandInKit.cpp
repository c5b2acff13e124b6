// The engine's own procedural-texture kit behind the SubstanceKitFunctions table.
//
// Package format: text, one record a line, fields separated by blanks.
//   graph <name>
//   input <uid> <name> <type> <v0> [<v1> <v2> <v3>]
//   const <uid> <name> <type> <v0> <v1> <v2> <v3>   (an input fixed by the linker)
//   output <uid> <name> <format> <generator> <arguments...>
// UIDs are hexadecimal; a type is a SubstanceInputType; a format 0 (RGBA8) or 7 (PVRTC 4 bpp).
// Generators and their arguments, where C is a colour "r,g,b,a" (0..1) or "@input" naming a
// float4 input of the same graph:
//   solid C | gradient C C (left to right) | checker <cells> C C | noise <scale> C C |
//   image @input (the pixels of an image input, nearest sampled)
// "$outputsize" (int2, log2 of width and height; 16 x 16 without it), "$time" and
// "$randomseed" drive every output of their graph. A linked package is the same text: the
// linker keeps only the selected outputs (all of them without a selection) and writes the
// inputs it fixed as "const" records, which drive their graph but take no input index.
//
// The renderer allocates only through the context's malloc and free callbacks; the context
// record itself exists before they can be registered and comes from the C++ heap.

#include "Runtime/Graphics/Textures/Substance/SubstanceKit.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Core/Math/PerlinNoise.h"

// The callbacks and user pointer shared by every handle made on this context. HandleInit insists
// on malloc and free; the other callbacks may stay null and are then not called. Handles keep a
// plain pointer to the record, so it must outlive them.
struct SubstanceContext
{
    void* platformData = nullptr;
    SubstanceOutputCompletedCallback outputCompleted = nullptr;
    SubstanceRaiseBudgetCallback raiseBudget = nullptr;
    SubstanceMallocCallback malloc = nullptr;
    SubstanceFreeCallback free = nullptr;
    SubstanceInputImageLockCallback imageLock = nullptr;
    SubstanceInputImageUnlockCallback imageUnlock = nullptr;
};

namespace
{
// Allocates through a context's callbacks, or the C++ heap without a context (the linker).
template <typename T> struct KitAllocator
{
    using value_type = T;
    // Containers can exchange storage only when their allocators compare equal, which here means
    // the same context pointer.
    SubstanceContext* context = nullptr;

    KitAllocator() = default;
    explicit KitAllocator(SubstanceContext* owner) : context(owner) {}
    // Containers rebind their allocator to other element types; carrying the context over keeps
    // those allocations on the same callbacks.
    template <typename U> KitAllocator(const KitAllocator<U>& other) : context(other.context) {}

    T* allocate(size_t count)
    {
        if (context == nullptr)
            return static_cast<T*>(::operator new(count * sizeof(T)));
        // Every block is aligned to at least 16 bytes, and to more when the element type asks for
        // it.
        void* block = context->malloc(count * sizeof(T), alignof(T) < 16 ? 16 : alignof(T));
        if (block == nullptr)
            throw std::bad_alloc();
        // A null block has become an exception by now, because the standard containers do not
        // check for null. The entries that grow containers at run time catch it and return an
        // error code.
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t)
    {
        if (context == nullptr)
            ::operator delete(block);
        else
            context->free(block);
    }
    template <typename U> bool operator==(const KitAllocator<U>& other) const
    {
        return context == other.context;
    }
};

using KitString = std::basic_string<char, std::char_traits<char>, KitAllocator<char>>;
// A nested container does not inherit the allocator of the one around it, which is why the record
// types below take an allocator in their constructors and pass it on.
template <typename T> using KitVector = std::vector<T, KitAllocator<T>>;

// Longer names are refused, so that every written record fits one formatted line.
constexpr size_t kMaxNameLength = 64;

// The values index the keyword table in WriteGraph, so both must keep the same order.
enum class Generator
{
    kSolid,
    kGradient,
    kChecker,
    kNoise,
    kImage,
};

// Either four fixed components or a reference to an input. With a reference, ColourOf reads the
// input at render time, so a later HandlePushSetInput changes the colour without parsing again.
struct ColourArgument
{
    float value[4] = {0, 0, 0, 1};
    int input = -1; // index within the graph's inputs, when taken from one
};

struct InputRecord
{
    explicit InputRecord(const KitAllocator<char>& allocator) : name(allocator) {}
    uint32_t uid = 0;
    KitString name;
    uint32_t type = 0;
    // Integer inputs are kept as floats too, which is exact up to 16777216. Components a record
    // leaves out stay 0.
    float value[4] = {0, 0, 0, 0};
    // A constant input still drives its graph, but HandleInit gives it no kit index, so callers
    // cannot set it.
    bool constant = false;
};

struct OutputRecord
{
    explicit OutputRecord(const KitAllocator<char>& allocator) : name(allocator) {}
    uint32_t uid = 0;
    KitString name;
    uint32_t format = 0;
    Generator generator = Generator::kSolid;
    // The cell count of a checker or the scale of a noise; the other generators leave it 0.
    float number = 0;
    ColourArgument colours[2];
    // Like a colour's input, a position in the graph's own input list and not a kit index;
    // RenderRGBA translates it.
    int imageInput = -1;
    // Looked at only by the linker, and only once a selection has been cleared.
    bool selected = false;
};

// Outputs refer to inputs by position, so inputs may be appended but not removed or reordered once
// outputs are parsed. Renaming UIDs or moving the whole graph leaves these references intact.
struct Graph
{
    KitString name;
    KitVector<InputRecord> inputs;
    KitVector<OutputRecord> outputs;

    explicit Graph(const KitAllocator<char>& allocator)
        : name(allocator), inputs(allocator), outputs(allocator)
    {
    }
};

// The first input of that name wins when there are several; -1 means none. The comparison goes
// through a C string because the two string types have different allocators.
int FindInput(const Graph& graph, const std::string& name)
{
    for (size_t i = 0; i < graph.inputs.size(); ++i)
        if (graph.inputs[i].name == name.c_str())
            return static_cast<int>(i);
    return -1;
}

bool ParseColour(const std::string& text, const Graph& graph, ColourArgument& colour)
{
    if (!text.empty() && text[0] == '@')
    {
        // Only inputs already read can be found, so a package must list an input before the output
        // that uses it.
        colour.input = FindInput(graph, text.substr(1));
        return colour.input >= 0 && graph.inputs[colour.input].type == kSubstanceInputFloat4;
    }
    // All four components are required: "1,0,0" converts only three and the record is refused.
    return std::sscanf(text.c_str(), "%f,%f,%f,%f", &colour.value[0], &colour.value[1], &colour.value[2],
                       &colour.value[3]) == 4;
}

bool ParseOutput(std::istringstream& line, Graph& graph, OutputRecord& output)
{
    std::string name, generator, a, b;
    // The number base of a stream stays set until changed, so it goes back to decimal after the
    // UID; otherwise a format written as 10 would be read as 16.
    if (!(line >> std::hex >> output.uid >> std::dec >> name >> output.format >> generator) ||
        name.size() > kMaxNameLength)
        return false;
    output.name = name.c_str();
    if (output.format != kSubstancePixelFormatRGBA8 && output.format != kSubstancePixelFormatPVRTC4)
        return false;
    if (generator == "solid")
    {
        output.generator = Generator::kSolid;
        return line >> a && ParseColour(a, graph, output.colours[0]);
    }
    if (generator == "image")
    {
        output.generator = Generator::kImage;
        if (!(line >> a) || a.empty() || a[0] != '@')
            return false;
        // The input must exist and be of the image type, so RenderRGBA can use the position
        // without checking it again.
        output.imageInput = FindInput(graph, a.substr(1));
        return output.imageInput >= 0 && graph.inputs[output.imageInput].type == kSubstanceInputImage;
    }
    if (generator == "gradient")
        output.generator = Generator::kGradient;
    else if (generator == "checker")
        output.generator = Generator::kChecker;
    else if (generator == "noise")
        output.generator = Generator::kNoise;
    else
        return false;
    // A gradient has no number: its first colour follows the keyword directly, and reading a
    // number here would eat into that colour.
    if (output.generator != Generator::kGradient && !(line >> output.number))
        return false;
    // Each colour is read as one token, so its components must be joined by commas without blanks.
    return line >> a >> b && ParseColour(a, graph, output.colours[0]) &&
           ParseColour(b, graph, output.colours[1]);
}

// The range tests rely on how the types are numbered: everything up to the single integer is
// valid, the image type stands alone, and the integer vectors form a run of their own.
// HandlePushSetInput derives component counts from the same numbering.
bool ValidInputType(uint32_t type)
{
    return type <= kSubstanceInputInt || type == kSubstanceInputImage ||
           (type >= kSubstanceInputInt2 && type <= kSubstanceInputInt4);
}

// Parses a package into graphs; false on any malformed line.
bool ParsePackage(const char* data, size_t size, KitVector<Graph>& graphs)
{
    std::istringstream text(std::string(data, size));
    std::string lineText;
    while (std::getline(text, lineText))
    {
        std::istringstream line(lineText);
        std::string keyword;
        // Lines that are empty or hold only blanks are skipped and do not count as malformed.
        if (!(line >> keyword))
            continue;
        if (keyword == "graph")
        {
            std::string name;
            if (!(line >> name) || name.size() > kMaxNameLength)
                return false;
            // The new graph takes the allocator of the list it joins, so a renderer package lives
            // in callback memory and a linker package on the C++ heap.
            graphs.emplace_back(graphs.get_allocator());
            graphs.back().name = name.c_str();
            continue;
        }
        // Records belong to the latest graph line, so one that comes before any graph makes the
        // package invalid.
        if (graphs.empty())
            return false;
        Graph& graph = graphs.back();
        if (keyword == "input" || keyword == "const")
        {
            InputRecord input(graphs.get_allocator());
            input.constant = keyword == "const";
            std::string name;
            if (!(line >> std::hex >> input.uid >> std::dec >> name >> input.type) ||
                !ValidInputType(input.type) || name.size() > kMaxNameLength)
                return false;
            input.name = name.c_str();
            // Fewer than four components are allowed and the rest keep 0: "input 5 speed 0 1.5"
            // gives 1.5, 0, 0, 0.
            for (float& component : input.value)
                if (!(line >> component))
                    break;
            graph.inputs.push_back(input);
        }
        else if (keyword == "output")
        {
            OutputRecord output(graphs.get_allocator());
            // Colour and image references are resolved now, against the inputs this graph has so
            // far.
            if (!ParseOutput(line, graph, output))
                return false;
            graph.outputs.push_back(output);
        }
        else
            return false;
    }
    return true;
}

// The attribute lets the compiler check the arguments against the format string, which are
// parameters 3 and 2 here.
void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormat(std::string& out, const char* format, ...)
{
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    // vsnprintf returns the length it wanted to write, which may exceed the buffer, so the append
    // is capped at 255 characters. The longest input record needs about 155: 64 for the name, 64
    // for four numbers with their blanks, and the fixed fields.
    if (length > 0)
        out.append(text, std::min<size_t>(size_t(length), sizeof(text) - 1));
}

void AppendColour(std::string& out, const ColourArgument& colour, const Graph& graph)
{
    // A reference is written back as a reference, so a linked colour still follows its input.
    // Plain components use nine significant digits, enough for a float to read back unchanged.
    if (colour.input >= 0)
        AppendFormat(out, " @%s", graph.inputs[colour.input].name.c_str());
    else
        AppendFormat(out, " %.9g,%.9g,%.9g,%.9g", colour.value[0], colour.value[1], colour.value[2],
                     colour.value[3]);
}

// Names never hold blanks (the parser splits on them), so every field fits one token. With
// selectedOnly, outputs not selected are left out.
void WriteGraph(const Graph& graph, bool selectedOnly, std::string& out)
{
    AppendFormat(out, "graph %s\n", graph.name.c_str());
    // Inputs are written before outputs because the parser resolves an output's references while
    // reading it. Constant ones keep their place in the list and change only the keyword.
    for (const InputRecord& input : graph.inputs)
        AppendFormat(out, "%s %08x %s %u %.9g %.9g %.9g %.9g\n", input.constant ? "const" : "input",
                     input.uid, input.name.c_str(), input.type, input.value[0], input.value[1],
                     input.value[2], input.value[3]);
    static const char* const kGenerators[] = {"solid", "gradient", "checker", "noise", "image"};
    for (const OutputRecord& output : graph.outputs)
    {
        // The inputs of a graph are written even when none of its outputs is selected, so they
        // still take part in the kit's input numbering.
        if (selectedOnly && !output.selected)
            continue;
        AppendFormat(out, "output %08x %s %u %s", output.uid, output.name.c_str(), output.format,
                     kGenerators[static_cast<int>(output.generator)]);
        if (output.generator == Generator::kImage)
            AppendFormat(out, " @%s", graph.inputs[output.imageInput].name.c_str());
        else
        {
            // The number is written only for the two generators whose parser reads one, so the
            // text goes through ParseOutput again.
            if (output.generator == Generator::kChecker || output.generator == Generator::kNoise)
                AppendFormat(out, " %.9g", output.number);
            AppendColour(out, output.colours[0], graph);
            if (output.generator != Generator::kSolid)
                AppendColour(out, output.colours[1], graph);
        }
        out += "\n";
    }
}

uint8_t ToByte(float value)
{
    // The negated test also catches NaN, for which every comparison is false, and turns it into 0
    // before the cast.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    // Adding one half rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128.
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
}
} // namespace

// One instance of a parsed package. HandleInit fills the graphs and index tables, setting inputs
// changes the graph records in place, and HandleStart turns queued outputs into results that
// HandleGetOutputs hands over. The object itself lies in callback memory, so it is created by
// placement and destroyed by hand.
struct SubstanceHandle
{
    // Not owned; the destructor and all containers free through it, so it must still exist when
    // the handle is released.
    SubstanceContext* context;
    KitVector<Graph> graphs;
    // Every input and output of every graph, numbered in package order.
    KitVector<std::pair<uint32_t, uint32_t>> inputIndex;  // (graph, input)
    KitVector<std::pair<uint32_t, uint32_t>> outputIndex; // (graph, output)
    // Output indices waiting for HandleStart, each at most once.
    KitVector<uint32_t> queuedOutputs;
    // Rendered but not yet retrieved, by output index.
    KitVector<SubstanceTexture> results;
    SubstanceHardResources resources{};

    explicit SubstanceHandle(SubstanceContext* owner)
        : context(owner), graphs(KitAllocator<Graph>(owner)), inputIndex(KitAllocator<char>(owner)),
          outputIndex(KitAllocator<char>(owner)), queuedOutputs(KitAllocator<char>(owner)),
          results(KitAllocator<char>(owner))
    {
    }

    // Frees only textures nobody fetched. A fetched one has left its slot empty and belongs to the
    // caller.
    ~SubstanceHandle()
    {
        for (SubstanceTexture& result : results)
            if (result.buffer != nullptr)
                context->free(result.buffer);
    }

    // Constant inputs are searched as well, so a size or seed fixed by the linker still takes
    // effect.
    const InputRecord* FindNamedInput(uint32_t graph, const char* name) const
    {
        for (const InputRecord& input : graphs[graph].inputs)
            if (input.name == name)
                return &input;
        return nullptr;
    }
};

struct SubstanceLinkerContext
{
    SubstanceUIDCollisionCallback collision = nullptr;
    void* userData = nullptr;
};

// Collects the graphs of all pushed packages until they are written out as one. Its containers
// have no context and therefore use the C++ heap.
struct SubstanceLinkerHandle
{
    SubstanceLinkerContext* context;
    KitVector<Graph> graphs;
    // One set for inputs and outputs of every pushed package, so an input and an output cannot
    // share a UID either.
    std::set<uint32_t> usedIds;
    // The text that LinkerHandleLink returns a pointer into; it lasts until the next link or the
    // release of the handle.
    std::string linked;
    // Set once the selection was cleared: only selected outputs are linked from then on.
    bool selecting = false;

    // ClaimUID keeps UIDs unique, so the first match is the only one. The pointer must not be kept
    // across a push, which can move the graphs.
    OutputRecord* FindOutput(uint32_t uid)
    {
        for (Graph& graph : graphs)
            for (OutputRecord& output : graph.outputs)
                if (output.uid == uid)
                    return &output;
        return nullptr;
    }
    InputRecord* FindInput(uint32_t uid)
    {
        for (Graph& graph : graphs)
            for (InputRecord& input : graph.inputs)
                if (input.uid == uid)
                    return &input;
        return nullptr;
    }
};

namespace
{
// Four floats are always copied; a referenced input is known to be a float4 from parsing.
void ColourOf(const ColourArgument& colour, const Graph& graph, float out[4])
{
    const float* source = colour.input >= 0 ? graph.inputs[colour.input].value : colour.value;
    std::memcpy(out, source, sizeof(float) * 4);
}

void OutputSize(const SubstanceHandle& handle, uint32_t graph, uint32_t& width, uint32_t& height)
{
    width = height = 16;
    if (const InputRecord* size = handle.FindNamedInput(graph, "$outputsize"))
    {
        // The clamp allows sides from 4 to 4096 pixels: exponents 8 and 20 give 256 x 4096. The
        // lower bound leaves at least one whole 4 x 4 block for EncodePVRTC4, and the upper one
        // keeps the shift and the 16-bit texture sizes in range.
        const int logWidth = std::clamp(static_cast<int>(size->value[0]), 2, 12);
        const int logHeight = std::clamp(static_cast<int>(size->value[1]), 2, 12);
        width = 1u << logWidth;
        height = 1u << logHeight;
    }
}

float NamedScalar(const SubstanceHandle& handle, uint32_t graph, const char* name)
{
    const InputRecord* input = handle.FindNamedInput(graph, name);
    // A graph without the input behaves as if it were 0, so time and seed are optional.
    return input != nullptr ? input->value[0] : 0.0f;
}

// Fills rgba (width x height x 4 bytes) from the image input through the lock callback.
void RenderImage(SubstanceHandle& handle, uint32_t inputIndex, uint32_t width, uint32_t height, uint8_t* rgba)
{
    // White is the fallback: it stays when there is no lock callback, no answer, no pixels or
    // another pixel format.
    std::memset(rgba, 255, size_t(width) * height * 4);
    SubstanceContext& context = *handle.context;
    if (context.imageLock == nullptr)
        return;
    // The request only states the wanted size and format; the answer may have another size and is
    // resampled below.
    SubstanceTextureInput request{};
    request.level0Width = width;
    request.level0Height = height;
    request.pixelFormat = kSubstancePixelFormatRGBA8;
    request.mipmapCount = 1;
    SubstanceTextureInput* answer = nullptr;
    context.imageLock(&handle, inputIndex, &answer, &request);
    if (answer != nullptr && answer->texture.buffer != nullptr &&
        answer->texture.pixelFormat == kSubstancePixelFormatRGBA8 && answer->texture.width > 0 &&
        answer->texture.height > 0)
    {
        const uint8_t* source = static_cast<const uint8_t*>(answer->texture.buffer);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                // The integer division picks the nearest source column to the left: with 256
                // output and 64 source columns, column 100 reads 100 x 64 / 256 = 25.
                const uint32_t sx = x * answer->texture.width / width;
                const uint32_t sy = y * answer->texture.height / height;
                std::memcpy(rgba + (size_t(y) * width + x) * 4,
                            source + (size_t(sy) * answer->texture.width + sx) * 4, 4);
            }
    }
    // Unlock follows every lock call, even one that gave no usable answer, so the engine can pair
    // them.
    if (context.imageUnlock != nullptr)
        context.imageUnlock(&handle, inputIndex);
}

void RenderRGBA(SubstanceHandle& handle, uint32_t graphIndex, const OutputRecord& output, uint32_t width,
                uint32_t height, uint8_t* rgba)
{
    const Graph& graph = handle.graphs[graphIndex];
    if (output.generator == Generator::kImage)
    {
        // The lock callback knows inputs by kit index, while the output stores a position within
        // its graph. Counting the table entries before the match converts one into the other: an
        // input at position 2 behind one constant of the first graph has index 1.
        uint32_t imageIndex = 0;
        for (const auto& [g, i] : handle.inputIndex)
        {
            if (g == graphIndex && static_cast<int>(i) == output.imageInput)
                break;
            ++imageIndex;
        }
        RenderImage(handle, imageIndex, width, height, rgba);
        return;
    }
    float a[4], b[4];
    ColourOf(output.colours[0], graph, a);
    ColourOf(output.colours[1], graph, b);
    const float time = NamedScalar(handle, graphIndex, "$time");
    const float seed = NamedScalar(handle, graphIndex, "$randomseed");
    // At least one cell, so a count of 0 or below fills the texture with the first colour.
    const int cells = std::max(1, static_cast<int>(output.number));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            // The weight of the second colour. It stays 0 for a solid output, whose second colour
            // therefore never shows.
            float t = 0.0f;
            switch (output.generator)
            {
            case Generator::kGradient:
                // Dividing by width - 1 makes the last column reach exactly 1, so both end colours
                // appear in full.
                t = width > 1 ? float(x) / float(width - 1) : 0.0f;
                break;
            case Generator::kChecker:
                // The parity of column cell plus row cell chooses the colour. With 16 pixels and 4
                // cells, x = 5 lies in cell 1 and y = 0 in cell 0, so the sum is odd and the
                // second colour is used.
                t = float(((x * cells / width) + (y * cells / height)) & 1u);
                break;
            case Generator::kNoise:
            {
                // The seed shifts the sampled area by different amounts on the two axes, and time
                // moves it along the horizontal one only.
                const float u = float(x) * output.number / float(width) + seed * 17.0f + time;
                const float v = float(y) * output.number / float(height) + seed * 31.0f;
                // Maps noise around zero to the 0..1 weight range; the clamp catches values that
                // overshoot.
                t = std::clamp(PerlinNoise2D(u, v) * 0.5f + 0.5f, 0.0f, 1.0f);
                break;
            }
            default:
                break;
            }
            uint8_t* pixel = rgba + (size_t(y) * width + x) * 4;
            // Alpha is blended like the colour channels.
            for (int c = 0; c < 4; ++c)
                pixel[c] = ToByte(a[c] + (b[c] - a[c]) * t);
        }
}

// PVRTC 4 bpp with both block colours the block's average and every modulation bit 0, the
// 8-byte blocks in row order: word 0 the modulation, word 1 opaque bit 31, colour B (RGB 555)
// in bits 16..30, colour A (RGB 554) in bits 1..14.
void EncodePVRTC4(const uint8_t* rgba, uint32_t width, uint32_t height, uint8_t* blocks)
{
    // Both sides are powers of two of at least 4, as OutputSize makes them, so whole blocks cover
    // the image without a remainder.
    for (uint32_t by = 0; by < height / 4; ++by)
        for (uint32_t bx = 0; bx < width / 4; ++bx)
        {
            // Alpha is left out of the sum because each block is marked opaque.
            uint32_t sum[3] = {0, 0, 0};
            for (uint32_t y = 0; y < 4; ++y)
                for (uint32_t x = 0; x < 4; ++x)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += rgba[((by * 4 + y) * size_t(width) + bx * 4 + x) * 4 + c];
            const uint32_t r = sum[0] / 16, g = sum[1] / 16, b = sum[2] / 16;
            // Colours lose their low bits here. An average grey of 128 gives 16 in each five-bit
            // field, so colour B is 0x4210.
            const uint32_t colourB = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
            // Blue has only four bits in colour A, since bit 0 of the word belongs to the
            // modulation mode. For grey 128 colour A is 0x2108, and the whole word becomes
            // 0xC2104210.
            const uint32_t colourA = ((r >> 3) << 9) | ((g >> 3) << 4) | (b >> 4);
            const uint32_t words[2] = {0u, 0x80000000u | (colourB << 16) | (colourA << 1)};
            std::memcpy(blocks + (size_t(by) * (width / 4) + bx) * 8, words, 8);
        }
}

// Renders one output into RGBA first, compresses it when its format asks for that, and leaves the
// texture in the output's result slot. An error leaves the slot as it was.
uint32_t RenderOutput(SubstanceHandle& handle, uint32_t outputIndex)
{
    const auto [graphIndex, local] = handle.outputIndex[outputIndex];
    const OutputRecord& output = handle.graphs[graphIndex].outputs[local];
    uint32_t width, height;
    OutputSize(handle, graphIndex, width, height);
    SubstanceContext& context = *handle.context;
    const size_t rgbaBytes = size_t(width) * height * 4;
    uint8_t* rgba = static_cast<uint8_t*>(context.malloc(rgbaBytes, 16));
    if (rgba == nullptr)
        return kSubstanceErrorOutOfMemory;
    RenderRGBA(handle, graphIndex, output, width, height, rgba);
    SubstanceTexture result{rgba, uint16_t(width), uint16_t(height), uint8_t(output.format), 0, 1};
    if (output.format == kSubstancePixelFormatPVRTC4)
    {
        // A block of 16 pixels takes 64 bytes as RGBA and 8 compressed, hence one eighth of the
        // size.
        uint8_t* blocks = static_cast<uint8_t*>(context.malloc(rgbaBytes / 8, 16));
        if (blocks == nullptr)
        {
            context.free(rgba);
            return kSubstanceErrorOutOfMemory;
        }
        EncodePVRTC4(rgba, width, height, blocks);
        // The RGBA pixels were only an intermediate step; from here the result owns the blocks
        // instead.
        context.free(rgba);
        result.buffer = blocks;
    }
    // An earlier texture that was never fetched is freed before its slot is reused, otherwise its
    // buffer would be lost.
    SubstanceTexture& slot = handle.results[outputIndex];
    if (slot.buffer != nullptr)
        context.free(slot.buffer);
    slot = result;
    return kSubstanceOK;
}

// --- renderer entries ---

uint32_t ContextInit(SubstanceContext** context, void* platformData, uint32_t version, uint32_t)
{
    // The caller must have been built for the same renderer version; otherwise nothing is created.
    if (context == nullptr || version != kSubstanceRendererVersion)
        return kSubstanceErrorBadArgument;
    *context = new SubstanceContext;
    (*context)->platformData = platformData;
    return kSubstanceOK;
}

// To be called after the last handle of the context is released, because releasing a handle frees
// through the context. Null is accepted.
uint32_t ContextRelease(SubstanceContext* context)
{
    delete context;
    return kSubstanceOK;
}

// Stores one callback by slot number. The pointer arrives untyped, so the caller must pass a
// function with the signature of that slot. An unknown slot changes nothing.
uint32_t ContextSetCallback(SubstanceContext* context, uint32_t slot, void* function)
{
    if (context == nullptr)
        return kSubstanceErrorBadArgument;
    switch (slot)
    {
    case kSubstanceCallbackOutputCompleted:
        context->outputCompleted = reinterpret_cast<SubstanceOutputCompletedCallback>(function);
        return kSubstanceOK;
    case kSubstanceCallbackRaiseBudget:
        context->raiseBudget = reinterpret_cast<SubstanceRaiseBudgetCallback>(function);
        return kSubstanceOK;
    case kSubstanceCallbackMalloc:
        context->malloc = reinterpret_cast<SubstanceMallocCallback>(function);
        return kSubstanceOK;
    case kSubstanceCallbackFree:
        context->free = reinterpret_cast<SubstanceFreeCallback>(function);
        return kSubstanceOK;
    case kSubstanceCallbackInputImageLock:
        context->imageLock = reinterpret_cast<SubstanceInputImageLockCallback>(function);
        return kSubstanceOK;
    case kSubstanceCallbackInputImageUnlock:
        context->imageUnlock = reinterpret_cast<SubstanceInputImageUnlockCallback>(function);
        return kSubstanceOK;
    default:
        return kSubstanceErrorBadArgument;
    }
}

void* ContextGetPlatformData(SubstanceContext* context)
{
    return context != nullptr ? context->platformData : nullptr;
}

// Builds a handle from package text in callback memory. The caller's pointer is null after any
// failure past the argument check, and neither the text nor the resource record needs to outlive
// the call, since both are copied.
uint32_t HandleInit(SubstanceHandle** out, SubstanceContext* context, const void* data, size_t size,
                    const SubstanceHardResources* resources)
{
    if (out == nullptr || context == nullptr || data == nullptr || context->malloc == nullptr ||
        context->free == nullptr)
        return kSubstanceErrorBadArgument;
    *out = nullptr;
    // Linked data kept by a package comes without a count and ends with a zero byte.
    if (size == 0)
        size = std::strlen(static_cast<const char*>(data));
    void* block = context->malloc(sizeof(SubstanceHandle), alignof(SubstanceHandle));
    if (block == nullptr)
        return kSubstanceErrorOutOfMemory;
    // The memory comes from the callback, so the object is constructed in place and must end with
    // an explicit destructor call and the context's free, never with delete.
    SubstanceHandle* handle = new (block) SubstanceHandle(context);
    bool parsed = false;
    try
    {
        parsed = ParsePackage(static_cast<const char*>(data), size, handle->graphs);
        for (uint32_t g = 0; parsed && g < handle->graphs.size(); ++g)
        {
            // Constants are passed over, so kit indices count only settable inputs: for A,
            // constant B and C, A gets 0 and C gets 1.
            for (uint32_t i = 0; i < handle->graphs[g].inputs.size(); ++i)
                if (!handle->graphs[g].inputs[i].constant)
                    handle->inputIndex.emplace_back(g, i);
            for (uint32_t o = 0; o < handle->graphs[g].outputs.size(); ++o)
                handle->outputIndex.emplace_back(g, o);
        }
        // One slot for every output, empty until rendered. The size never changes later, so an
        // output index is also a result index.
        handle->results.resize(handle->outputIndex.size(), SubstanceTexture{});
    }
    catch (const std::bad_alloc&)
    {
        // Joins the failure path of a malformed package, so the one cleanup below serves both.
        parsed = false;
    }
    if (!parsed || handle->graphs.empty())
    {
        // The destructor runs first because the containers still have to return their own memory
        // through the context.
        handle->~SubstanceHandle();
        context->free(block);
        return kSubstanceErrorBadData;
    }
    if (resources != nullptr)
        handle->resources = *resources;
    *out = handle;
    return kSubstanceOK;
}

uint32_t HandleRelease(SubstanceHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceErrorBadArgument;
    // Read before the destructor ends the handle's life, since the context is still needed to free
    // the block.
    SubstanceContext* context = handle->context;
    handle->~SubstanceHandle();
    context->free(handle);
    return kSubstanceOK;
}

SubstanceContext* HandleGetContext(SubstanceHandle* handle)
{
    return handle != nullptr ? handle->context : nullptr;
}

// The counts are the bounds for the indices the other entries take; inputs fixed by the linker are
// not included. Either pointer may be null.
uint32_t HandleGetDesc(SubstanceHandle* handle, uint32_t* inputCount, uint32_t* outputCount)
{
    if (handle == nullptr)
        return kSubstanceErrorBadArgument;
    if (inputCount != nullptr)
        *inputCount = static_cast<uint32_t>(handle->inputIndex.size());
    if (outputCount != nullptr)
        *outputCount = static_cast<uint32_t>(handle->outputIndex.size());
    return kSubstanceOK;
}

uint32_t HandleSwitchHard(SubstanceHandle* handle, uint32_t, const SubstanceHardResources* resources, void*,
                          uint32_t)
{
    if (handle == nullptr || resources == nullptr)
        return kSubstanceErrorBadArgument;
    // Only stored here; HandleStart compares the new budget with its needs on the next run.
    handle->resources = *resources;
    return kSubstanceOK;
}

// Writes the value straight into the graph record, not into a queue, so it applies to every render
// started afterwards, including outputs pushed earlier. The type must be exactly the one the input
// was declared with.
uint32_t HandlePushSetInput(SubstanceHandle* handle, uint32_t flags, uint32_t inputIndex, uint32_t inputType,
                            const void* value)
{
    if (handle == nullptr || inputIndex >= handle->inputIndex.size())
        return kSubstanceErrorBadArgument;
    const auto [g, i] = handle->inputIndex[inputIndex];
    InputRecord& input = handle->graphs[g].inputs[i];
    if (input.type != inputType)
        return kSubstanceErrorBadArgument;
    // Hints are accepted without storing anything. Image inputs carry no value here either: their
    // pixels are requested through the lock callback while rendering.
    if ((flags & kSubstanceFlagHint) != 0 || inputType == kSubstanceInputImage)
        return kSubstanceOK;
    if (value == nullptr)
        return kSubstanceErrorBadArgument;
    const bool integer = inputType == kSubstanceInputInt || inputType >= kSubstanceInputInt2;
    // The count follows from the type's position in its run: a float3 has the value 2 and gives 3,
    // and an int3 is one past int2 and gives 1 + 2 = 3. That many four-byte components are read
    // from the caller's value.
    const int count = inputType <= kSubstanceInputFloat4 ? int(inputType) + 1
                      : inputType == kSubstanceInputInt  ? 1
                                                         : int(inputType) - int(kSubstanceInputInt2) + 2;
    for (int c = 0; c < count; ++c)
        input.value[c] =
            integer ? float(static_cast<const int32_t*>(value)[c]) : static_cast<const float*>(value)[c];
    return kSubstanceOK;
}

// Queues outputs by index or UID for the next HandleStart. The list is worked through in order, so
// when one entry fails, those before it stay queued.
uint32_t HandlePushOutputs(SubstanceHandle* handle, uint32_t flags, const uint32_t* list, uint32_t count)
{
    if (handle == nullptr || (list == nullptr && count > 0))
        return kSubstanceErrorBadArgument;
    if ((flags & kSubstanceFlagHint) != 0)
        return kSubstanceOK;
    for (uint32_t n = 0; n < count; ++n)
    {
        uint32_t index = list[n];
        if ((flags & kSubstanceOutputsByUID) != 0)
        {
            // An unknown UID leaves this value in place, which the range test below rejects like
            // any other bad index.
            index = UINT32_MAX;
            for (uint32_t o = 0; o < handle->outputIndex.size(); ++o)
            {
                const auto [g, local] = handle->outputIndex[o];
                if (handle->graphs[g].outputs[local].uid == list[n])
                    index = o;
            }
        }
        if (index >= handle->outputIndex.size())
            return kSubstanceErrorNotFound;
        // An output already waiting is skipped, so it is rendered and reported once per run.
        if (std::find(handle->queuedOutputs.begin(), handle->queuedOutputs.end(), index) !=
            handle->queuedOutputs.end())
            continue;
        // The queue grows through the malloc callback, which may refuse.
        try
        {
            handle->queuedOutputs.push_back(index);
        }
        catch (const std::bad_alloc&)
        {
            return kSubstanceErrorOutOfMemory;
        }
    }
    return kSubstanceOK;
}

uint32_t HandleFlush(SubstanceHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceErrorBadArgument;
    // Drops only the waiting outputs; input values and finished textures remain.
    handle->queuedOutputs.clear();
    return kSubstanceOK;
}

// Renders all queued outputs before it returns, on the calling thread. Afterwards the queue is
// empty, even for outputs that failed, so those must be pushed again.
uint32_t HandleStart(SubstanceHandle* handle, uint32_t)
{
    if (handle == nullptr)
        return kSubstanceErrorBadArgument;
    SubstanceContext& context = *handle->context;
    // A budget below what this run needs (1 reads as "keep no intermediate data") asks the
    // engine for more before rendering.
    size_t needed = 0;
    for (uint32_t index : handle->queuedOutputs)
    {
        uint32_t width, height;
        OutputSize(*handle, handle->outputIndex[index].first, width, height);
        // Counted as uncompressed RGBA, the form every output passes through: two outputs of 256 x
        // 256 need 524288 bytes.
        needed += size_t(width) * height * 4;
    }
    const uint32_t budget = handle->resources.systemMemoryBudget;
    // Budgets of 0 and 1 never trigger the request. Rendering goes on whatever the callback does.
    if (context.raiseBudget != nullptr && budget > 1 && budget < needed)
        context.raiseBudget(handle);
    uint32_t result = kSubstanceOK;
    KitVector<uint32_t> queued(KitAllocator<uint32_t>(handle->context));
    // The queue is emptied before rendering, so a completion callback can push outputs for the
    // next run without disturbing this loop. Swapping requires equal allocators, hence the same
    // context on the local list.
    queued.swap(handle->queuedOutputs);
    for (uint32_t index : queued)
    {
        const uint32_t rendered = RenderOutput(*handle, index);
        if (rendered != kSubstanceOK)
        {
            // One failed output does not stop the others; the last error is what the call returns.
            result = rendered;
            continue;
        }
        // The result is already in its slot, so the callback can fetch it at once with
        // HandleGetOutputs.
        if (context.outputCompleted != nullptr)
            context.outputCompleted(handle, index);
    }
    return result;
}

uint32_t HandleGetOutputDesc(SubstanceHandle* handle, uint32_t outputIndex, SubstanceOutputDesc* desc)
{
    if (handle == nullptr || desc == nullptr || outputIndex >= handle->outputIndex.size())
        return kSubstanceErrorBadArgument;
    const auto [g, local] = handle->outputIndex[outputIndex];
    const OutputRecord& output = handle->graphs[g].outputs[local];
    *desc = SubstanceOutputDesc{};
    desc->outputId = output.uid;
    // The size is computed from the current input values, so it changes as soon as a new
    // $outputsize is set, before anything is rendered.
    OutputSize(*handle, g, desc->level0Width, desc->level0Height);
    desc->pixelFormat = output.format;
    desc->mipmapCount = 1;
    return kSubstanceOK;
}

// Hands one finished texture to the caller, by index or UID. Ownership of the pixel buffer, which
// came from the malloc callback, goes with it.
uint32_t HandleGetOutputs(SubstanceHandle* handle, uint32_t flags, uint32_t value, uint32_t count,
                          SubstanceTexture* textures)
{
    if (handle == nullptr || textures == nullptr || count != 1)
        return kSubstanceErrorBadArgument;
    uint32_t index = value;
    if ((flags & kSubstanceOutputsByUID) != 0)
    {
        index = UINT32_MAX;
        for (uint32_t o = 0; o < handle->outputIndex.size(); ++o)
            if (handle->graphs[handle->outputIndex[o].first].outputs[handle->outputIndex[o].second].uid ==
                value)
                index = o;
    }
    // An output not rendered yet, or already fetched, is reported the same way as an unknown one.
    if (index >= handle->results.size() || handle->results[index].buffer == nullptr)
        return kSubstanceErrorNotFound;
    *textures = handle->results[index];
    // Clearing the slot keeps the destructor and the next render from freeing a buffer that now
    // belongs to the caller.
    handle->results[index] = SubstanceTexture{};
    return kSubstanceOK;
}

uint32_t HandleGetInputDesc(SubstanceHandle* handle, uint32_t inputIndex, SubstanceInputDesc* desc)
{
    if (handle == nullptr || desc == nullptr || inputIndex >= handle->inputIndex.size())
        return kSubstanceErrorBadArgument;
    // Translates the kit index, which leaves constants out, back to the graph and its input.
    const auto [g, i] = handle->inputIndex[inputIndex];
    desc->inputId = handle->graphs[g].inputs[i].uid;
    desc->inputType = handle->graphs[g].inputs[i].type;
    return kSubstanceOK;
}

// --- linker entries ---

uint32_t LinkerContextInit(SubstanceLinkerContext** context, uint32_t version, uint32_t variant)
{
    // The version and the variant must both match, otherwise no context is made.
    if (context == nullptr || version != kSubstanceLinkerVersion || variant != kSubstanceLinkerVariant)
        return kSubstanceErrorBadArgument;
    *context = new SubstanceLinkerContext;
    return kSubstanceOK;
}

uint32_t LinkerContextRelease(SubstanceLinkerContext* context)
{
    delete context;
    return kSubstanceOK;
}

uint32_t LinkerContextSetCallback(SubstanceLinkerContext* context, uint32_t slot, void* function)
{
    // The linker has a single callback slot; any other number is refused.
    if (context == nullptr || slot != kSubstanceLinkerCallbackUIDCollision)
        return kSubstanceErrorBadArgument;
    context->collision = reinterpret_cast<SubstanceUIDCollisionCallback>(function);
    return kSubstanceOK;
}

uint32_t LinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context)
{
    // The handle keeps a pointer to this context, which must therefore stay alive as long as the
    // handle is used.
    if (handle == nullptr || context == nullptr)
        return kSubstanceErrorBadArgument;
    *handle = new SubstanceLinkerHandle{context, {}, {}, {}};
    return kSubstanceOK;
}

uint32_t LinkerHandleRelease(SubstanceLinkerHandle* handle)
{
    // Ends the life of the linked text as well, so it must be copied before this call if it is
    // still needed.
    delete handle;
    return kSubstanceOK;
}

uint32_t LinkerContextSetUserData(SubstanceLinkerContext* context, void* userData)
{
    if (context == nullptr)
        return kSubstanceErrorBadArgument;
    // Kept in the context, so all linker handles of one context see the same pointer, and a new
    // one replaces the old.
    context->userData = userData;
    return kSubstanceOK;
}

// Lets the collision callback, which receives only the handle, reach the pointer set on its
// context.
void* LinkerHandleGetUserData(SubstanceLinkerHandle* handle)
{
    return handle != nullptr ? handle->context->userData : nullptr;
}

// A UID already taken is renamed to the first free old + k x 0x01000000 (k = 1, 2, ...).
uint32_t ClaimUID(SubstanceLinkerHandle& handle, uint32_t type, uint32_t uid)
{
    uint32_t renamed = uid;
    // With 0x12 taken, the next try is 0x01000012 and then 0x02000012. The insert both tests and
    // reserves the UID, so the result is unique from here on.
    while (!handle.usedIds.insert(renamed).second)
        renamed += 0x01000000u;
    // Reported only for a real change, with both UIDs, so the engine can follow the rename.
    if (renamed != uid && handle.context->collision != nullptr)
        handle.context->collision(&handle, type, uid, renamed);
    return renamed;
}

// Adds all graphs of one package to the linker. Formats, constants and selections address the UIDs
// that result from this step, so they come after the push.
uint32_t LinkerHandlePushAssembly(SubstanceLinkerHandle* handle, const void* data, size_t size)
{
    if (handle == nullptr || data == nullptr)
        return kSubstanceErrorBadArgument;
    // The package is parsed into a local list first, so a malformed one leaves the linker and its
    // reserved UIDs unchanged.
    KitVector<Graph> pushed;
    if (!ParsePackage(static_cast<const char*>(data), size, pushed) || pushed.empty())
        return kSubstanceErrorBadData;
    for (Graph& graph : pushed)
    {
        // Inputs claim their UIDs before the outputs of the same graph, so when the two collide
        // the output is the one renamed.
        for (InputRecord& input : graph.inputs)
            input.uid = ClaimUID(*handle, kSubstanceUIDInput, input.uid);
        for (OutputRecord& output : graph.outputs)
            output.uid = ClaimUID(*handle, kSubstanceUIDOutput, output.uid);
        handle->graphs.push_back(std::move(graph));
    }
    return kSubstanceOK;
}

// Writes every pushed graph as text, with the formats, constants and selection set so far. Linking
// again rebuilds the text from the same graphs.
uint32_t LinkerHandleLink(SubstanceLinkerHandle* handle, const void** linkedData, size_t* linkedSize)
{
    if (handle == nullptr || linkedData == nullptr || linkedSize == nullptr)
        return kSubstanceErrorBadArgument;
    if (handle->graphs.empty())
        return kSubstanceErrorBadState;
    // The returned pointer leads into this string, so each new link invalidates the previous
    // result. The string ends with a zero byte, which lets HandleInit measure it when no size is
    // given.
    handle->linked.clear();
    for (const Graph& graph : handle->graphs)
        WriteGraph(graph, handle->selecting, handle->linked);
    *linkedData = handle->linked.data();
    *linkedSize = handle->linked.size();
    return kSubstanceOK;
}

// Only the two formats the renderer makes are accepted; the UID stays what the push gave.
uint32_t LinkerHandleSetOutputFormat(SubstanceLinkerHandle* handle, uint32_t* outputId, uint32_t format,
                                     int32_t, uint32_t, const SubstanceChannelsRecord* channels)
{
    if (handle == nullptr || outputId == nullptr || channels == nullptr)
        return kSubstanceErrorBadArgument;
    // The UID must be the one in force after the push, including any rename.
    OutputRecord* output = handle->FindOutput(*outputId);
    if (output == nullptr)
        return kSubstanceErrorNotFound;
    if (format != kSubstancePixelFormatRGBA8 && format != kSubstancePixelFormatPVRTC4)
        return kSubstanceErrorBadArgument;
    output->format = format;
    return kSubstanceOK;
}

uint32_t LinkerHandleSetConstantInput(SubstanceLinkerHandle* handle, uint32_t inputId, const int32_t value[4])
{
    if (handle == nullptr || value == nullptr)
        return kSubstanceErrorBadArgument;
    InputRecord* input = handle->FindInput(inputId);
    if (input == nullptr)
        return kSubstanceErrorNotFound;
    // All four components are overwritten whatever the input's type; those beyond its component
    // count have no effect on it.
    for (int c = 0; c < 4; ++c)
        input->value[c] = static_cast<float>(value[c]);
    // The record will be written as constant, so the input loses its kit index and the settable
    // inputs after it move down by one.
    input->constant = true;
    return kSubstanceOK;
}

// Clearing and then naming the wanted outputs one by one builds the selection. Outputs pushed
// after the clear start unselected too.
uint32_t LinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, uint32_t mode, uint32_t outputId)
{
    if (handle == nullptr)
        return kSubstanceErrorBadArgument;
    if (mode == kSubstanceSelectClear)
    {
        // Stays set for the life of the handle, so a clear with no selection after it links graphs
        // without outputs.
        handle->selecting = true;
        for (Graph& graph : handle->graphs)
            for (OutputRecord& output : graph.outputs)
                output.selected = false;
        return kSubstanceOK;
    }
    if (mode != kSubstanceSelectOne)
        return kSubstanceErrorBadArgument;
    OutputRecord* output = handle->FindOutput(outputId);
    if (output == nullptr)
        return kSubstanceErrorNotFound;
    output->selected = true;
    return kSubstanceOK;
}

// The entries are matched to the table's members by position alone, so their order must follow the
// declaration of SubstanceKitFunctions.
const SubstanceKitFunctions kStandInKit = {
    ContextInit,
    ContextRelease,
    ContextSetCallback,
    ContextGetPlatformData,
    HandleInit,
    HandleRelease,
    HandleGetContext,
    HandleGetDesc,
    HandleSwitchHard,
    HandlePushSetInput,
    HandlePushOutputs,
    HandleFlush,
    HandleStart,
    HandleGetOutputDesc,
    HandleGetOutputs,
    HandleGetInputDesc,
    LinkerContextInit,
    LinkerContextRelease,
    LinkerContextSetCallback,
    LinkerHandleInit,
    LinkerHandleRelease,
    LinkerHandlePushAssembly,
    LinkerHandleLink,
    LinkerContextSetUserData,
    LinkerHandleGetUserData,
    LinkerHandleSetOutputFormat,
    LinkerHandleSetConstantInput,
    LinkerHandleSelectOutputs,
};
} // namespace

const SubstanceKitFunctions* GetSubstanceStandInKit(void)
{
    // The table is a constant that lives as long as the program; callers share it and must not
    // free it.
    return &kStandInKit;
}
