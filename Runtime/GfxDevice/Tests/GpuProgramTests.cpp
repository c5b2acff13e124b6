// Program texts by prefix on each renderer, the creation record's reports, the parameter
// table with its value buffer, and the vertex channel map.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"
#include "Runtime/Graphics/Shaders/TexEnvData.h"

namespace
{
// A null device that reports the given renderer and is current for as long as it lives.
// CanUseGpuProgram takes only a text, so the renderer reaches it through the current device.
class RendererDevice : public NullGfxDevice
{
public:
    explicit RendererDevice(int32_t renderer) : m_Renderer(renderer) { SetGfxDevice(this); }
    // Clears the current device and does not bring back an earlier one, so two of these must not
    // be nested.
    ~RendererDevice() override { SetGfxDevice(nullptr); }
    GfxDeviceRenderer GetRenderer() const override { return static_cast<GfxDeviceRenderer>(m_Renderer); }

private:
    int32_t m_Renderer;
};

// Keeps the text it was made from, so that a test can see what was left once the prefix had been
// cut off.
class TestProgram : public GpuProgramGL
{
public:
    explicit TestProgram(const char* source) { m_SourceText = source; }
    void ProgramHook(int32_t) override {}
    const core::string& GetSource() const { return m_SourceText; }
};

// Marks the record as filled to show that the caller's own record reaches the hook. The program is
// allocated here and goes back through DestroyGpuProgram.
GpuProgram* CreateTestProgram(const char* source, GpuProgramCreationRecord& record)
{
    record.filled = 1;
    return VEXEL_NEW(TestProgram, kMemShader, source);
}

// A record without errors has a null error list. It becomes an empty vector here, so a case can
// state "no errors" as an empty list.
std::vector<std::string> ErrorsOf(const GpuProgramCreationRecord& record)
{
    std::vector<std::string> errors;
    if (record.GetErrors() != nullptr)
    {
        for (const ParseErrors::Entry& entry : record.GetErrors()->GetEntries())
            errors.emplace_back(entry.message.c_str());
    }
    return errors;
}

// Takes the console texts alone; ordinary log messages are kept apart in the capture and are
// checked through Messages.
std::vector<std::string> ConsoleOf(const LogCapture& capture)
{
    std::vector<std::string> texts;
    for (const CapturedConsoleText& text : capture.ConsoleTexts())
        texts.push_back(text.text);
    return texts;
}
} // namespace

TEST(GpuProgramSources, PrefixesDecideUseAndCreation)
{
    ScopedHookOverride<GlslProgramHooks> hooks;
    hooks.Entries().createGlslProgram = CreateTestProgram;
    struct Case
    {
        const char* text;
        int32_t renderer;
        bool canUse;
        // The text after the prefix, as the hook receives it, or null where no program is made.
        const char* createdFrom;
        // What the use check and the creation print together, since one capture spans both calls:
        // the ATI notice is expected once, not twice.
        std::vector<std::string> console;
        std::vector<std::string> errors;
    };
    const std::string ati = "@TODO: found ATIfs1.0 shader; those are not supported anymore\n";
    const std::string disabling = "Shader had programs with errors, disabling subshader\n";
    // Being usable and being created are separate answers. An unknown or empty text counts as
    // usable, yet creation returns null and puts the reason in the record. The same prefix can
    // pass on one renderer and fail on another: "!!GLES" is taken on 8 and 10 but not on 11,
    // "!!GLES3" on 11 but not on 8. An unknown text is quoted up to its tenth character, so
    // "0123456789ABC" is reported as "0123456789 ...".
    const Case cases[] = {
        {"!!GLES3void main(){}", 8, false, nullptr, {}, {}},
        {"!!GLES3void main(){}", 11, true, "void main(){}", {}, {}},
        {"!!GLESvoid x;", 11, false, nullptr, {}, {}},
        {"!!GLESvoid x;", 8, true, "void x;", {}, {}},
        {"!!GLESvoid x;", 10, true, "void x;", {}, {}},
        {"!!ARBfp1.0 MOV", 11, false, nullptr, {}, {}},
        {"!!GLSL", 8, false, nullptr, {}, {}},
        {"!!ATIfs1.0", 11, false, nullptr, {ati}, {}},
        {"ps_3_0", 8, false, nullptr, {}, {}},
        {"sce_gs", 11, false, nullptr, {}, {}},
        {"!!error", 11, true, nullptr, {disabling}, {}},
        {"abc", 8, true, nullptr, {}, {"Unrecognized program string: abc ..."}},
        {"0123456789ABC", 11, true, nullptr, {}, {"Unrecognized program string: 0123456789 ..."}},
        {"", 8, true, nullptr, {}, {"Empty program string"}},
        {"ps_3_0", 4, true, nullptr, {}, {}},
        {"!!ATIfs1.0", 4, true, nullptr, {ati}, {}},
    };
    for (const Case& c : cases)
    {
        // The device must exist before the use check, which answers false when no device is
        // current.
        RendererDevice device(c.renderer);
        LogCapture capture;
        EXPECT_EQ(CanUseGpuProgram(c.text), c.canUse) << c.text << " on " << c.renderer;
        GpuProgramCreationRecord record;
        GpuProgram* program = device.CreateGpuProgram(c.text, record);
        if (c.createdFrom == nullptr)
            EXPECT_EQ(program, nullptr) << c.text;
        else
        {
            ASSERT_NE(program, nullptr) << c.text;
            // Programs come only from CreateTestProgram here, which is what makes the cast valid.
            EXPECT_EQ(std::string(static_cast<TestProgram*>(program)->GetSource().c_str()), c.createdFrom);
            EXPECT_EQ(record.filled, 1);
        }
        EXPECT_EQ(ConsoleOf(capture), c.console) << c.text;
        EXPECT_EQ(ErrorsOf(record), c.errors) << c.text;
        EXPECT_TRUE(capture.Messages().empty()) << c.text;
        // Also reached with null in the cases that create nothing, so the device has to accept
        // that.
        device.DestroyGpuProgram(program);
    }
}

TEST(GpuProgramSources, NoDeviceNoProgramHookNoProgram)
{
    // No device is current yet, so even a text that the table above counts as usable is refused.
    EXPECT_FALSE(CanUseGpuProgram("abc"));
    RendererDevice device(kGfxRendererOpenGLES30);
    GpuProgramCreationRecord record;
    // The hook is not replaced in this test, so a known prefix still yields null. That is no fault
    // of the text, and the record stays without errors.
    EXPECT_EQ(CreateGpuProgramFromSource("!!GLES3x", record), nullptr);
    EXPECT_EQ(record.GetErrors(), nullptr);
}

TEST(GpuProgramCreationRecord, OwnsWhatItCreates)
{
    GpuProgramCreationRecord record;
    EXPECT_EQ(record.GetParameters(), nullptr);
    EXPECT_EQ(record.GetChannelMap(), nullptr);
    // Parameters and channel map do not exist until asked for. The record then keeps them and
    // hands out the same pointers, and the test deletes neither. A new map has no targets and
    // counts as direct; new parameters need no value bytes.
    GpuProgramParameters* params = record.CreateParameters();
    VertexChannelMap* map = record.CreateChannelMap();
    EXPECT_EQ(record.GetParameters(), params);
    EXPECT_EQ(record.GetChannelMap(), map);
    EXPECT_EQ(map->targetMask, 0u);
    EXPECT_TRUE(map->directMapping);
    EXPECT_EQ(params->GetValuesSize(), 0);
}

namespace
{
// Values keyed by name; everything not set answers as the global sheet would, so it is
// recorded.
class FakeValues final : public GpuProgramValueSource
{
public:
    // The look-ups give every name the same value, so that what differs between names is the
    // source they report.
    float LookupFloat(FastPropertyName name, PropertySource* source) const override
    {
        *source = SourceOf(name);
        return 1.5f;
    }
    const Vector4f& LookupVector(FastPropertyName name, PropertySource* source) const override
    {
        *source = SourceOf(name);
        return vector;
    }
    // Reports sixteen elements whatever is asked for, because that is the size of the one array
    // held here.
    const float* LookupValueArray(FastPropertyName name, int32_t, int32_t* count,
                                  PropertySource* source) const override
    {
        *source = SourceOf(name);
        *count = 16;
        return matrix;
    }
    int32_t LookupBuffer(FastPropertyName name, PropertySource* source) const override
    {
        *source = SourceOf(name);
        return 77;
    }
    // Null means that no texture is bound to the name. The source is set in that case too, so a
    // missing texture is recorded as global and not as default.
    const TexEnvData* LookupTexEnv(FastPropertyName name, int32_t, PropertySource* source) const override
    {
        *source = SourceOf(name);
        return name.index == boundTexture ? &texEnv : nullptr;
    }

    PropertySource SourceOf(FastPropertyName name) const
    {
        // The sheet source marks a value as the pass's own, which keeps it out of the recording.
        return name.index == ownName ? kPropertySourceSheet : kPropertySourceGlobal;
    }

    Vector4f vector{1, 2, 3, 4};
    float matrix[16] = {};
    TexEnvData texEnv;
    int32_t ownName = -1;
    int32_t boundTexture = -1;
};

// Gives the ID under which the parameter tables keep a name. The same text gives the same ID each
// time, which the comparisons below rely on.
int32_t NameID(const char* name)
{
    FastPropertyName property;
    return property.Init(name);
}
} // namespace

TEST(GpuProgramParameters, SizesAndBuiltins)
{
    GpuProgramParameters params;
    PropertyNamesSet names;
    params.AddVectorParam("_Color", 3, 0, 4, -1, &names);
    params.AddMatrixParam("_MyMatrix", 4, 4, 4, -1, &names);
    params.AddTextureParam("_MainTex", 0, -1, 2, &names);
    // The vector takes 16 bytes, the matrix 68 (a 4-byte count and sixteen floats) and the texture
    // 80, which makes 164.
    EXPECT_EQ(params.GetValuesSize(), 164);
    EXPECT_EQ(names.valueBytes, 164);
    // The parameters do not merge equal names: a second _Color takes another 16 bytes and brings
    // the table to 180. The set of names counts each name once and stays at 164.
    params.AddVectorParam("_Color", 5, 0, 4, -1, &names);
    EXPECT_EQ(names.valueBytes, 164) << "a name already in the set adds nothing";

    EXPECT_EQ(params.GetValuesSize(), 180);
    // A built-in name goes into the table of built-in indices and takes no room in the value
    // buffer. The three value parameters are still _Color twice and _MyMatrix.
    params.AddMatrixParam("_Object2World", 9, 4, 4, -1, &names);
    EXPECT_EQ(params.GetValuesSize(), 180);
    EXPECT_EQ(params.GetValueParams().size(), 3u);
    int32_t slot = -1;
    ASSERT_TRUE(FindBuiltinInstanceMatrix("_Object2World", &slot));
    EXPECT_EQ(params.GetBuiltinIndices().mat[slot].gpuIndex, 9);
    params.AddBufferParam("_Buffer", 2, nullptr);
    // A buffer parameter needs only the 4 bytes of its handle, 180 + 4.
    EXPECT_EQ(params.GetValuesSize(), 184);
}

TEST(GpuProgramParameters, BuiltinsAreFoundBeforeAnyPropertyNameWasMade)
{
    // As for the first program learnt in a process that has made no property name yet.
    ReleaseBuiltinPropertyNameTables();
    GpuProgramParameters params;
    // With the tables released, the first parameter added has to bring them back before its name
    // is looked up. Otherwise both names would be stored as ordinary values, and the last check
    // would find them there.
    params.AddMatrixParam("glstate_matrix_mvp", 7, 4, 4, -1, nullptr);
    params.AddVectorParam("vexel_Scale", 2, 0, 4, -1, nullptr);
    EXPECT_EQ(params.GetBuiltinIndices().mat[0].gpuIndex, 7);
    EXPECT_EQ(params.GetBuiltinIndices().vec[0].gpuIndex, 2);
    EXPECT_TRUE(params.GetValueParams().empty());
}

TEST(GpuProgramParameters, NameTableIsSortedWithLocationCodes)
{
    GpuProgramParameters params;
    const int32_t buffer = params.CreateConstantBuffer("_PerDraw", 64, 1);
    params.AddVectorParam("_Zeta", 7, 0, 4, -1, nullptr);
    params.AddVectorParam("_Alpha", 8, 0, 4, -1, nullptr);
    params.AddVectorParam("_Beta", 9, 0, 4, buffer, nullptr);
    // Adding a parameter marks the set as changed; MakeReady then sorts it and builds the name
    // table that is read below.
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusChanged);
    params.MakeReady();
    EXPECT_EQ(params.GetStatus(), GpuProgramParameters::kStatusReady);

    struct Expected
    {
        int32_t name;
        int32_t location;
    };
    std::vector<Expected> expected = {
        {NameID("_Zeta"), 0},
        {NameID("_Alpha"), 0},
        {NameID("_Beta"), 0},
    };
    // The main list sorted by name: the earlier-interned first.
    const bool zetaFirst = NameID("_Zeta") < NameID("_Alpha");
    // A location holds the constant buffer in its low 16 bits, with 0xFFFF for the main list, and
    // the position within that list above them. The first entry of the main list is thus
    // 0x0000FFFF and the second 0x0001FFFF.
    expected[0].location = static_cast<int32_t>(0xFFFFu | (zetaFirst ? 0u : 1u) << 16);
    expected[1].location = static_cast<int32_t>(0xFFFFu | (zetaFirst ? 1u : 0u) << 16);
    // _Beta is alone in its constant buffer, so its position is 0 although the main list has
    // entries of its own.
    expected[2].location = buffer | 0 << 16;
    // The name table runs in name order across all lists, while the positions inside the locations
    // count within each list.
    std::sort(expected.begin(), expected.end(),
              [](const Expected& a, const Expected& b) { return a.name < b.name; });
    ASSERT_EQ(params.GetNameTable().size(), 3u);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(params.GetNameTable()[i].name, expected[i].name);
        EXPECT_EQ(params.GetNameTable()[i].location, expected[i].location);
    }

    // Starts with a value that is not the expected answer, so the checks prove that FindParam
    // writes it, both for a constant buffer and as -1 for the main list.
    int32_t foundBuffer = 5;
    const GpuProgramParameters::ValueParameter* beta = params.FindParam(NameID("_Beta"), &foundBuffer);
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->index, 9);
    EXPECT_EQ(foundBuffer, buffer);
    const GpuProgramParameters::ValueParameter* alpha = params.FindParam(NameID("_Alpha"), &foundBuffer);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->index, 8);
    EXPECT_EQ(foundBuffer, -1);
    EXPECT_EQ(params.FindParam(NameID("_Missing"), nullptr), nullptr);

    // Added after MakeReady and still found without a second call to it. The dimension has to
    // match as well as the name: 2 finds the texture, 3 does not.
    params.AddTextureParam("_MainTex", 0, -1, 2, nullptr);
    EXPECT_NE(params.FindTextureParam(NameID("_MainTex"), 2), nullptr);
    EXPECT_EQ(params.FindTextureParam(NameID("_MainTex"), 3), nullptr);
}

TEST(GpuProgramParameters, PrepareValuesLaysOutAndRecords)
{
    GpuProgramParameters params;
    params.AddVectorParam("_Tint", 0, 0, 4, -1, nullptr);
    params.AddVectorParam("_Scalar", 1, 0, 1, -1, nullptr);
    params.AddMatrixParam("_Warp", 2, 4, 4, -1, nullptr);
    params.AddTextureParam("_MainTex", 0, -1, 2, nullptr);
    params.AddTextureParam("_Missing", 1, -1, 2, nullptr);
    params.AddBufferParam("_Buffer", 3, nullptr);
    // A scalar takes a full 16-byte slot like a vector. With 68 for the matrix, 80 for each
    // texture and 4 for the buffer the sum is 264.
    ASSERT_EQ(params.GetValuesSize(), 16 + 16 + 68 + 80 + 80 + 4);

    FakeValues values;
    // Makes _Tint the pass's own value: it must be written to the buffer but left out of the
    // recording.
    values.ownName = NameID("_Tint");
    values.boundTexture = NameID("_MainTex");
    values.texEnv.textureID = 42;
    for (int i = 0; i < 16; ++i)
        values.matrix[i] = static_cast<float>(i);

    // Eight spare bytes on each side of the 264 make 280. Values therefore start at offset 8, and
    // the 0xCD filling behind them shows a write that runs to the very end.
    std::vector<uint8_t> buffer(8 + params.GetValuesSize() + 8, 0xCD);
    GpuProgramValueRecording recording;
    bool unresolved = false;
    // The second argument is the base from which recorded offsets are measured, the third is where
    // writing starts, and the fourth is the end of the buffer. The return value is the position
    // after the last value.
    uint8_t* end = params.PrepareValues(values, buffer.data(), buffer.data() + 8,
                                        buffer.data() + buffer.size(), &recording, &unresolved);
    EXPECT_EQ(end, buffer.data() + 8 + params.GetValuesSize());
    // Set because nothing binds _Missing; the other values are still written in full.
    EXPECT_TRUE(unresolved);
    EXPECT_EQ(buffer.back(), 0xCD);

    // Parameters sorted by name come first in name order; find each one's offset.
    std::vector<int32_t> order;
    // The order depends on the name IDs, so it is read from the sorted table and not written down
    // in the test.
    for (const GpuProgramParameters::ValueParameter& p : params.GetValueParams())
        order.push_back(p.name);
    // Follows the layout from the first value on: value parameters in name order, then the
    // textures, then the buffer handle. It starts at 8 because recorded offsets include the space
    // in front.
    int32_t offset = 8;
    std::vector<GpuProgramValueRecording::Entry> expected;
    for (int32_t name : order)
    {
        const uint8_t* at = buffer.data() + offset;
        // A matrix carries its element count in front of its floats, so the floats begin 4 bytes
        // in and the step is 68.
        if (name == NameID("_Warp"))
        {
            int32_t count = 0;
            std::memcpy(&count, at, 4);
            EXPECT_EQ(count, 16);
            EXPECT_EQ(std::memcmp(at + 4, values.matrix, 64), 0);
            expected.push_back({name, kPropertySourceGlobal, offset});
            offset += 68;
            continue;
        }
        float vector[4];
        std::memcpy(vector, at, 16);
        if (name == NameID("_Scalar"))
        {
            // The scalar lies in the first component and the rest of its slot is filled with zero,
            // so no 0xCD bytes are left in it.
            EXPECT_EQ(vector[0], 1.5f);
            EXPECT_EQ(vector[3], 0.0f);
            expected.push_back({name, kPropertySourceGlobal, offset});
        }
        else
            EXPECT_EQ(vector[3], 4.0f);
        offset += 16;
    }
    TexEnvData texture;
    std::memcpy(&texture, buffer.data() + offset, 80);
    EXPECT_EQ(texture.textureID, 42);
    expected.push_back({NameID("_MainTex"), kPropertySourceGlobal, offset});
    offset += 80;
    std::memcpy(&texture, buffer.data() + offset, 80);
    // An unbound texture still gets its 80 bytes, with ID 0 and its own name. The offsets after it
    // stay the same whether or not it resolves.
    EXPECT_EQ(texture.textureID, 0);
    EXPECT_EQ(texture.propertyName, NameID("_Missing"));
    expected.push_back({NameID("_Missing"), kPropertySourceGlobal, offset});
    offset += 80;
    int32_t handle = 0;
    std::memcpy(&handle, buffer.data() + offset, 4);
    EXPECT_EQ(handle, 77);
    expected.push_back({NameID("_Buffer"), kPropertySourceGlobal, offset});

    // Five entries for six parameters, as _Tint came from the sheet.
    ASSERT_EQ(recording.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(recording.entries[i].name, expected[i].name) << i;
        EXPECT_EQ(recording.entries[i].source, expected[i].source) << i;
        EXPECT_EQ(recording.entries[i].offset, expected[i].offset) << i;
    }
}

TEST(GpuProgramParameters, PrepareValuesRefusesABufferTooSmall)
{
    GpuProgramParameters params;
    params.AddVectorParam("_Tint", 0, 0, 4, -1, nullptr);
    FakeValues values;
    // One byte short of the 16 that a single vector needs.
    std::vector<uint8_t> buffer(15, 0xCD);
    LogCapture capture;
    bool unresolved = false;
    uint8_t* end = params.PrepareValues(values, buffer.data(), buffer.data(), buffer.data() + buffer.size(),
                                        nullptr, &unresolved);
    // The refusal is total: the start position comes back, no byte is written and the reason is
    // logged. For a program that has values, an end equal to the start is thus the sign of
    // failure.
    EXPECT_EQ(end, buffer.data());
    EXPECT_EQ(buffer, std::vector<uint8_t>(15, 0xCD));
    EXPECT_TRUE(capture.Has("PrepareValues: the value buffer is smaller than the program's values"));
}

TEST(GpuProgramParameters, SheetValueSourceReadsTheSheet)
{
    ShaderKit::PropertySheet sheet;
    FastPropertyName tint;
    tint.Init("_Tint");
    sheet.SetVector(tint, Vector4f(5, 6, 7, 8));
    GpuProgramParameters params;
    params.AddVectorParam("_Tint", 0, 0, 4, -1, nullptr);
    params.AddTextureParam("_MainTex", 0, -1, 2, nullptr);
    std::vector<uint8_t> buffer(params.GetValuesSize());
    GpuProgramValueRecording recording;
    bool unresolved = false;
    params.PrepareValues(PropertySheetValueSource(sheet), buffer.data(), buffer.data(),
                         buffer.data() + buffer.size(), &recording, &unresolved);
    float vector[4];
    std::memcpy(vector, buffer.data(), 16);
    EXPECT_EQ(vector[2], 7.0f);
    EXPECT_TRUE(unresolved);
    // _Tint comes from the sheet and is not recorded. The one entry is _MainTex, which nobody sets
    // and which is therefore both unresolved and of the default source.
    ASSERT_EQ(recording.entries.size(), 1u);
    EXPECT_EQ(recording.entries[0].source, kPropertySourceDefault);
}

TEST(GpuProgramParameters, SheetTexturesResolveThroughTheSheetsEnvironments)
{
    // The global sheet has to exist before a texture is put into it below, and it is released at
    // the end so that later tests do not find _GlobalTex.
    ShaderKit::CreateGlobalPropertySheet();
    ShaderKit::PropertySheet sheet;
    const auto name = [](const char* text)
    {
        FastPropertyName property;
        property.Init(text);
        return property;
    };
    sheet.SetTextureByID(name("_MainTex"), 21, 8, 8, 0.125f, 0.125f, 1.0f, 1.0f);
    // The scale makes this texture's matrix differ from identity; 2 and 3 come back as elements 0
    // and 5. _GlobalTex gets no scale and so keeps the identity matrix.
    sheet.SetTextureScale(name("_MainTex"), 2.0f, 3.0f);
    ShaderKit::GetGlobalPropertySheet()->SetTextureByID(name("_GlobalTex"), 22, 4, 4, 0.25f, 0.25f, 1.0f,
                                                        1.0f);

    struct Case
    {
        const char* name;
        int32_t dimension;
        TextureID id;
        PropertySource source;
        bool identity;
    };
    // A 2D texture does not serve a cube parameter; nothing else binds one, so it is unresolved.
    const Case cases[] = {{"_MainTex", kTexDim2D, 21, kPropertySourceSheet, false},
                          {"_GlobalTex", kTexDim2D, 22, kPropertySourceGlobal, true},
                          {"_MainTex", kTexDimCube, 0, kPropertySourceDefault, true},
                          {"_Nowhere", kTexDim2D, 0, kPropertySourceDefault, true}};
    for (const Case& c : cases)
    {
        // One parameter per table, so its data starts at offset 0 and the recording holds one
        // entry at most.
        GpuProgramParameters params;
        params.AddTextureParam(c.name, 0, -1, c.dimension, nullptr);
        std::vector<uint8_t> buffer(params.GetValuesSize());
        GpuProgramValueRecording recording;
        bool unresolved = false;
        params.PrepareValues(PropertySheetValueSource(sheet), buffer.data(), buffer.data(),
                             buffer.data() + buffer.size(), &recording, &unresolved);
        TexEnvData data;
        // Copied out because the byte vector holds raw bytes, not a TexEnvData object that could
        // be read in place.
        std::memcpy(&data, buffer.data(), sizeof(data));
        EXPECT_EQ(data.textureID, c.id) << c.name;
        // The name is filled in for unresolved textures as well, so this check holds for all four
        // cases.
        EXPECT_EQ(data.propertyName, name(c.name).index) << c.name;
        EXPECT_EQ(unresolved, c.id == 0) << c.name;
        if (c.id != 0)
        {
            EXPECT_EQ(data.IsIdentityMatrix(), c.identity) << c.name;
        }
        // Values from the pass's own sheet are not recorded.
        ASSERT_EQ(recording.entries.size(), c.source == kPropertySourceSheet ? 0u : 1u) << c.name;
        if (!recording.entries.empty())
        {
            EXPECT_EQ(recording.entries[0].source, c.source) << c.name;
        }
        if (c.id == 21)
        {
            EXPECT_EQ(data.GetDimension(), kTexDim2D);
            EXPECT_EQ(data.matrix.m_Data[0], 2.0f);
            EXPECT_EQ(data.matrix.m_Data[5], 3.0f);
        }
    }
    ShaderKit::ReleaseGlobalPropertySheet();
}

TEST(VertexChannelMap, DirectMappingFollowsTheStandardPairs)
{
    VertexChannelMap map;
    // Channel 0 to target 4 is not a standard pair, while 1 to 3 and 2 to 2 are. One odd pair is
    // enough to end direct mapping.
    map.Bind(0, 4);
    EXPECT_FALSE(map.directMapping);
    map.Bind(1, 3);
    map.Bind(2, 2);
    // Takes away the only odd pair, so the flag has to be worked out again from the pairs that are
    // left. Only the target side is cleared: the channel mask stays 0x7 with channel 0 in it,
    // while the target mask loses bit 4.
    map.Unbind(4);
    EXPECT_TRUE(map.directMapping);
    EXPECT_EQ(map.channelMask, 0x7u);
    EXPECT_EQ(map.targetMask, (1u << 3) | (1u << 2));

    map.Bind(5, 7);
    EXPECT_TRUE(map.directMapping);
    // The same channel on another target: 5 to 7 is a standard pair and 5 to 8 is not, so the pair
    // decides and not the channel.
    map.Bind(5, 8);
    EXPECT_FALSE(map.directMapping);

    VertexChannelMap toZero;
    // Target 0 receives no channel: its mask bit and its entry in channelOfTarget stay empty. The
    // channel still counts as used, and the mapping is no longer direct.
    toZero.Bind(3, 0);
    EXPECT_FALSE(toZero.directMapping);
    EXPECT_EQ(toZero.targetMask, 0u);
    EXPECT_EQ(toZero.channelMask, 1u << 3);
    EXPECT_EQ(toZero.channelOfTarget[0], kNoVertexChannel);

    VertexChannelMap a, b;
    a.Bind(0, 1);
    b.Bind(0, 1);
    EXPECT_TRUE(a == b);
    // One binding more in either map is enough to make them unequal.
    b.Bind(3, 5);
    EXPECT_FALSE(a == b);
}

TEST(VertexChannelMap, ChannelNames)
{
    // Case does not matter, and "texcoord" without a number is the channel before "texcoord1". The
    // last name begins like "texcoord1" but goes on, and must give -1 instead of being cut short
    // to a known name.
    const std::pair<const char*, int> cases[] = {
        {"vertex", 0},   {"NORMAL", 1},    {"Color", 2},
        {"texcoord", 3}, {"texcoord1", 4}, {"TANGENT", 5},
        {"foo", -1},     {"", -1},         {"TEXCOORD1234567890", -1},
    };
    for (const auto& [name, channel] : cases)
        EXPECT_EQ(VertexChannelFromName(name), channel) << name;
}
