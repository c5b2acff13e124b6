/*
 * Exercises property sheets, the tables that give shader properties their values by name, together
 * with the texture environments and reference counts beneath them. A lookup goes through the
 * built-in values, the sheet, the global sheet and a default, and reports which of them answered.
 * Setting a texture also writes companion vectors whose names end in _ST and _TexelSize, and a
 * texture later tells its registered environments of changes. The fixture installs the global
 * sheet and the current built-in values before a lookup runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/DefaultTextureHooks.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnvTexture.h"

using ShaderKit::PropertySheet;

namespace
{
FastPropertyName Name(const char* text)
{
    FastPropertyName name;
    name.Init(text);
    return name;
}

// Gives each test a sheet, a fresh global sheet and built-in values it can write directly. The
// global sheet and the current-values pointer are state outside the fixture, so the constructor
// sets them and the destructor clears them.
struct Sheets : testing::Test
{
    PropertySheet* sheet = VEXEL_NEW(PropertySheet, kMemShader);
    BuiltinShaderParamValues builtins;

    Sheets()
    {
        ShaderKit::CreateGlobalPropertySheet();
        SetCurrentBuiltinParamValues(&builtins);
    }
    ~Sheets() override
    {
        // The pointer is cleared first because builtins is a member and is about to go. The global
        // sheet is released last, after the sheet whose lookups fall back on it.
        SetCurrentBuiltinParamValues(nullptr);
        sheet->ReleaseWithLabel(kMemShader);
        ShaderKit::ReleaseGlobalPropertySheet();
    }
    PropertySheet& global() { return *ShaderKit::GetGlobalPropertySheet(); }
};

TEST_F(Sheets, LookupsReadBuiltinsThenTheSheetThenTheGlobalSheetThenTheDefault)
{
    // As the lookups below show, vector slot 63 backs _Time and matrix slot 5 backs _World2Shadow.
    builtins.vectors[63] = Vector4f(5, 6, 7, 8);
    builtins.matrices[5].m_Data[3] = 9;
    const FastPropertyName time = Name("_Time"), shadow = Name("_World2Shadow"), white = Name("white");
    const FastPropertyName own = Name("sheetOwn"), globalOnly = Name("globalOnly"), absent = Name("absent");
    sheet->SetFloat(own, 1);
    // One name may hold a float and a vector at once: the float set above stays 1.
    sheet->SetVector(own, Vector4f(1, 2, 3, 4));
    global().SetFloat(own, 10);
    global().SetFloat(globalOnly, 2);
    global().SetVector(globalOnly, Vector4f(2, 0, 0, 0));

    struct FloatCase
    {
        FastPropertyName name;
        float value;
        PropertySource source;
    };
    // A float lookup of a built-in vector gives its x, hence 5 for _Time. The names white and
    // shadow are built-ins of other kinds, a texture and a matrix, so they give 0 from the
    // default.
    const FloatCase floats[] = {{FastPropertyName{}, 0, kPropertySourceInvalidName},
                                {time, 5, kPropertySourceBuiltin},
                                {own, 1, kPropertySourceSheet},
                                {globalOnly, 2, kPropertySourceGlobal},
                                {absent, 0, kPropertySourceDefault},
                                {white, 0, kPropertySourceDefault},
                                {shadow, 0, kPropertySourceDefault}};
    for (const FloatCase& c : floats)
    {
        // Set beforehand to a value that six of the seven rows do not expect, so a lookup that
        // left it unwritten would show.
        PropertySource source = kPropertySourceSheet;
        EXPECT_EQ(sheet->LookupFloat(c.name, &source), c.value) << c.name.GetName();
        EXPECT_EQ(source, c.source) << c.name.GetName();
    }

    PropertySource source = kPropertySourceSheet;
    EXPECT_EQ(sheet->LookupVector(time, &source).w, 8);
    EXPECT_EQ(source, kPropertySourceBuiltin);
    EXPECT_EQ(sheet->LookupVector(own, &source).z, 3);
    EXPECT_EQ(source, kPropertySourceSheet);
    EXPECT_EQ(sheet->LookupVector(globalOnly, &source).x, 2);
    EXPECT_EQ(source, kPropertySourceGlobal);
    // A tag of another kind, or an index beyond its table, never reads a built-in slot.
    FastPropertyName beyond;
    beyond.index = static_cast<int32_t>(0x40000000u | 500u);
    for (FastPropertyName wrong : {white, shadow, beyond})
    {
        EXPECT_EQ(sheet->LookupVector(wrong, &source).x, 0);
        EXPECT_EQ(source, kPropertySourceDefault);
    }

    int32_t count = 0;
    EXPECT_EQ(sheet->LookupValueArray(shadow, 20, &count, &source)[3], 9);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(source, kPropertySourceBuiltin);
    // A built-in vector does not serve as an array. The fallback is the shared identity matrix
    // itself: the comparison is between addresses, not contents.
    EXPECT_EQ(sheet->LookupValueArray(time, 16, &count, &source), Matrix4x4f::identity.m_Data);
    EXPECT_EQ(source, kPropertySourceDefault);
    EXPECT_EQ(sheet->LookupValueArray(FastPropertyName{}, 4, &count, &source), Matrix4x4f::identity.m_Data);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(source, kPropertySourceInvalidName);

    // Nine floats do not serve sixteen: the global sheet's run does, else the identity.
    const FastPropertyName matrix = Name("_Matrix");
    const float nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    float sixteen[16] = {};
    sixteen[0] = 42;
    sheet->SetValueArray(matrix, 9, nine);
    EXPECT_EQ(sheet->LookupValueArray(matrix, 16, &count, &source), Matrix4x4f::identity.m_Data);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(source, kPropertySourceDefault);
    // The count is cut to the 4 asked for, but the pointer leads to the whole stored run, so index
    // 8 still reads the ninth float.
    EXPECT_EQ(sheet->LookupValueArray(matrix, 4, &count, &source)[8], 9);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(source, kPropertySourceSheet);
    // A request for 20 takes the short run and reports 9, while a request for exactly 16 refused
    // it above. A caller must therefore go by the returned count.
    EXPECT_EQ(sheet->LookupValueArray(matrix, 20, &count, &source)[8], 9);
    EXPECT_EQ(count, 9);
    global().SetValueArray(matrix, 16, sixteen);
    EXPECT_EQ(sheet->LookupValueArray(matrix, 16, &count, &source)[0], 42);
    EXPECT_EQ(source, kPropertySourceGlobal);

    // A handle of 0 falls through.
    const FastPropertyName buffer = Name("_Buffer");
    sheet->SetBuffer(buffer, 0);
    global().SetBuffer(buffer, 7);
    EXPECT_EQ(sheet->LookupBuffer(buffer, &source), 7);
    EXPECT_EQ(source, kPropertySourceGlobal);
    global().SetBuffer(buffer, 0);
    EXPECT_EQ(sheet->LookupBuffer(buffer, &source), 0);
    EXPECT_EQ(source, kPropertySourceDefault);
    EXPECT_EQ(sheet->LookupBuffer(FastPropertyName{}, &source), 0);
    EXPECT_EQ(source, kPropertySourceInvalidName);
}

TEST_F(Sheets, ValueArraysReuseARunLongEnoughAndAppendOtherwise)
{
    const FastPropertyName a = Name("_A"), b = Name("_B"), c = Name("_C");
    float values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = static_cast<float>(i);
    int32_t count = 0;
    sheet->SetValueArray(a, 16, values);
    const int32_t base = sheet->GetMemorySize();
    sheet->SetValueArray(a, 4, values + 8);
    EXPECT_EQ(sheet->GetMemorySize(), base);
    EXPECT_EQ(sheet->GetValueArray(a, &count)[0], 8);
    EXPECT_EQ(count, 4);
    // The four floats above went into the start of the old run, which now counts as 4 long.
    // Sixteen no longer fit, so a new run is appended, and the total covers 16 + 16 = 32 floats,
    // each counted as 1, besides 12 for the entry and the fixed 172.
    sheet->SetValueArray(a, 16, values);
    EXPECT_EQ(sheet->GetMemorySize(), 172 + 12 + 32);
    EXPECT_TRUE(sheet->HasProperty(a));

    // A run's pointer may move with the next SetValueArray: copy it at once.
    sheet->SetValueArray(b, 2, values + 1);
    const float* read = sheet->GetValueArray(b, &count);
    const std::vector<float> copy(read, read + count);
    sheet->SetValueArray(c, 16, values);
    EXPECT_EQ(copy, (std::vector<float>{1, 2}));
    EXPECT_EQ(sheet->GetValueArray(b, &count)[1], 2);
}

TEST_F(Sheets, MemorySizeLerpCopyAndComponents)
{
    const FastPropertyName f = Name("f"), v = Name("v"), colour = Name("_Color"), buffer = Name("_Buffer");
    PropertySheet& a = *sheet;
    PropertySheet b;
    a.SetFloat(f, 4);
    a.SetVectorComponent(v, 2, 8);
    b.SetVectorXYZW(v, 4, 4, 4, 4);
    PropertySheet destination;
    // At 0.25 the result is a quarter of the way from a to b. b has no f and counts as 0, so 4
    // goes to 3. In v, SetVectorComponent left a with (0, 0, 8, 0): x goes from 0 to 1 and z from
    // 8 to 7.
    PropertySheet::Lerp(destination, a, b, 0.25f);
    PropertySource source;
    EXPECT_EQ(destination.LookupFloat(f, &source), 3);
    const Vector4f lerped = destination.LookupVector(v, &source);
    EXPECT_EQ(lerped.x, 1);
    EXPECT_EQ(lerped.z, 7);

    // Marking a colour stores no value, which is why HasProperty stays false, yet the mark takes
    // memory: the total is 172, then 8 each for the float, the mark and the buffer, then 20 for
    // the vector, 216 in all.
    a.AddColorProperty(colour);
    a.SetBuffer(buffer, 3);
    EXPECT_TRUE(a.IsColorProperty(colour));
    EXPECT_FALSE(a.IsColorProperty(v));
    EXPECT_FALSE(a.HasProperty(colour));
    EXPECT_EQ(a.GetMemorySize(), 172 + 8 * 3 + 20);

    PropertySheet* copy = VEXEL_NEW(PropertySheet, kMemShader, a);
    // The copy starts with a reference count of its own and shares no values: the new float set in
    // it leaves a at 4.
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(copy->GetMemorySize(), a.GetMemorySize());
    EXPECT_EQ(copy->GetBuffer(buffer), 3);
    copy->SetFloat(f, 5);
    EXPECT_EQ(a.LookupFloat(f, &source), 4);
    copy->ReleaseWithLabel(kMemShader);
}

// A texture of a given size and dimension whose UV scale and mip bias a test changes.
struct FakeTexture : TexEnvTexture
{
    FakeTexture(TextureID id, int32_t dimension, int32_t width, int32_t height)
        : id(id), dimension(dimension), width(width), height(height)
    {
    }
    TextureID GetTextureID() const override { return id; }
    int32_t GetDimension() const override { return dimension; }
    int32_t GetGLWidth() const override { return width; }
    int32_t GetGLHeight() const override { return height; }
    Vector2f GetTexelSize() const override { return Vector2f(1.0f / width, 1.0f / height); }
    Vector2f GetUVScale() const override { return uvScale; }
    float GetMipBias() const override { return mipBias; }

    TextureID id;
    int32_t dimension, width, height;
    Vector2f uvScale{1.0f, 1.0f};
    float mipBias = 0.0f;
};

// Compares exactly, without a tolerance. This works because the texture sizes compared are powers
// of two, whose reciprocals a float holds without rounding: 1 / 256 is 0.00390625.
void ExpectVector(const Vector4f& actual, const Vector4f& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
    EXPECT_EQ(actual.w, expected.w);
}

TEST_F(Sheets, ATexturePropertyBringsItsCompanionsAndWritesThem)
{
    const FastPropertyName mainTex = Name("_MainTex");
    PropertySource source;
    sheet->GetOrCreateTexEnv(mainTex);
    // One environment of 16 and two companion vectors of 20 on top of 172 make 228.
    EXPECT_EQ(sheet->GetMemorySize(), 228);
    EXPECT_TRUE(sheet->HasProperty(mainTex));
    ExpectVector(sheet->LookupVector(Name("_MainTex_ST"), &source), Vector4f(1, 1, 0, 0));
    EXPECT_EQ(source, kPropertySourceSheet);
    ExpectVector(sheet->LookupVector(Name("_MainTex_TexelSize"), &source), Vector4f(1, 1, 1, 1));

    FakeTexture texture(11, kTexDim2D, 256, 128);
    sheet->SetTextureWithPlacement(mainTex, &texture, 2, 3, 0.5f, 0.25f);
    ExpectVector(sheet->LookupVector(Name("_MainTex_TexelSize"), &source),
                 Vector4f(0.00390625f, 0.0078125f, 256, 128));
    ExpectVector(sheet->LookupVector(Name("_MainTex_ST"), &source), Vector4f(2, 3, 0.5f, 0.25f));
    const TexEnv& environment = *sheet->GetTexEnv(mainTex);
    EXPECT_EQ(environment.GetTextureID(), 11);
    EXPECT_EQ(environment.GetDimension(), kTexDim2D);
    EXPECT_FALSE(environment.IsIdentity());
    EXPECT_EQ(texture.GetTexEnvUserCount(), 1u);

    // Within 1e-6 the scale and offset snap; the sheet's vector takes the raw values.
    sheet->SetTextureScale(mainTex, 1.0000005f, 1);
    sheet->SetTextureOffset(mainTex, 1e-7f, 0);
    EXPECT_EQ(environment.GetScale().x, 1.0f);
    EXPECT_EQ(environment.GetOffset().x, 0.0f);
    EXPECT_EQ(environment.GetMatrix().m_Data[0], 1.0f);
    EXPECT_EQ(environment.GetMatrix().m_Data[12], 0.0f);
    // Component 3 is the y offset. It is stored in w of the vector and in element 13 of the
    // column-major matrix, next to the x offset in element 12.
    sheet->SetTextureScaleOffsetComponent(mainTex, 3, 0.75f);
    EXPECT_EQ(environment.GetMatrix().m_Data[13], 0.75f);
    EXPECT_EQ(sheet->LookupVector(Name("_MainTex_ST"), &source).w, 0.75f);

    // The texture's UV scale reaches the scale-offset vector and the bound matrix.
    texture.uvScale = Vector2f(0.5f, 1);
    texture.NotifyUVScaleChanged();
    // The environment's snapped scale of 1 times the UV scale gives 0.5 exactly. Working from the
    // raw 1.0000005 would give slightly more.
    EXPECT_EQ(sheet->LookupVector(Name("_MainTex_ST"), &source).x, 0.5f);
    texture.mipBias = -1;
    texture.NotifyMipBiasChanged();
    EXPECT_EQ(environment.GetMipBias(), -1);
    // A UV scale scales the bound matrix and makes it no identity; the device's bits stay.
    TexEnv raw(kTexDim2D);
    raw.SetRawTextureID(20, 0.5f, 1);
    EXPECT_TRUE(raw.IsIdentity());
    TexEnvData binding;
    // The identity bit is set on purpose: PrepareBinding has to clear it, put in the dimension and
    // leave 0x8000 alone.
    binding.flags = 0x8000 | kTexEnvIdentityMatrix;
    raw.SetMipBias(-1);
    raw.PrepareBinding(mainTex, FastPropertyName(), *sheet, binding);
    EXPECT_EQ(binding.textureID, 20);
    EXPECT_EQ(binding.propertyName, mainTex.index);
    EXPECT_EQ(binding.mipBias, -1);
    EXPECT_EQ(binding.flags, 0x8000 | kTexDim2D);
    // Elements 0, 4, 8 and 12 form the first row of the column-major matrix, the one that yields
    // x. Scaling the whole row, offset included, applies the UV scale after the matrix.
    for (int i : {0, 4, 8, 12})
        EXPECT_EQ(binding.matrix.m_Data[i], Matrix4x4f::identity.m_Data[i] * 0.5f) << i;
    EXPECT_EQ(binding.matrix.m_Data[5], 1);

    // Clearing unregisters and gives the no-texture texel size.
    sheet->SetTextureWithScale(mainTex, nullptr);
    EXPECT_EQ(texture.GetTexEnvUserCount(), 0u);
    ExpectVector(sheet->LookupVector(Name("_MainTex_TexelSize"), &source), Vector4f(1, 1, 1, 1));
    sheet->SetTextureByID(mainTex, 12, 64, 32, 1.0f / 64, 1.0f / 32, 0.5f, 0.25f);
    ExpectVector(sheet->LookupVector(Name("_MainTex_TexelSize"), &source),
                 Vector4f(1.0f / 64, 1.0f / 32, 64, 32));
    // The scale of (1, 1) is multiplied by the UV scale of (0.5, 0.25), while the offset of (0,
    // 0.75) set earlier is kept as it is.
    ExpectVector(sheet->LookupVector(Name("_MainTex_ST"), &source), Vector4f(0.5f, 0.25f, 0, 0.75f));
}

TEST_F(Sheets, ATextureOfAnotherDimensionIsAssignedWithBothErrors)
{
    const FastPropertyName mainTex = Name("_MainTex");
    sheet->GetOrCreateTexEnv(mainTex).texEnv->InitFromDeclaration({"", "", kTexDim2D, 0});
    FakeTexture cubemap(13, kTexDimCube, 8, 8);
    LogCapture log;
    sheet->SetTextureWithScale(mainTex, &cubemap);
    // The same mismatch is logged twice, first without and then with the property name. It does
    // not stop the assignment: the environment ends up with the cubemap and its dimension.
    EXPECT_EQ(
        log.Texts(),
        (std::vector<std::string>{
            "Error assigning cubemap texture to 2D texture property: Dimensions must match",
            "Error assigning cubemap texture to 2D texture property '_MainTex': Dimensions must match"}));
    EXPECT_EQ(sheet->GetTexEnv(mainTex)->GetTextureID(), 13);
    EXPECT_EQ(sheet->GetTexEnv(mainTex)->GetDimension(), kTexDimCube);
}

TEST_F(Sheets, TextureLookupsAndTheirSources)
{
    const FastPropertyName own = Name("_Own"), globalOnly = Name("_GlobalTex"), white = Name("white");
    FakeTexture flat(14, kTexDim2D, 4, 4), cube(15, kTexDimCube, 4, 4), whiteTexture(16, kTexDim2D, 4, 4);
    builtins.textures[0].SetTexture(16, kTexDim2D, &whiteTexture, nullptr);
    global().SetTextureWithScale(globalOnly, &flat);

    struct Case
    {
        FastPropertyName name;
        int32_t dimension;
        TextureID id;
        PropertySource source;
    };
    // Nothing assigned in the sheet: the global sheet's, a built-in, else the default.
    sheet->GetOrCreateTexEnv(own);
    const Case before[] = {{FastPropertyName{}, kTexDim2D, 0, kPropertySourceInvalidName},
                           {white, kTexDimAny, 16, kPropertySourceBuiltin},
                           {white, kTexDimCube, 0, kPropertySourceDefault},
                           {globalOnly, kTexDim2D, 14, kPropertySourceGlobal},
                           {own, kTexDim2D, 0, kPropertySourceDefault},
                           {Name("_Time"), kTexDim2D, 0, kPropertySourceDefault}};
    for (const Case& c : before)
    {
        PropertySource source = kPropertySourceSheet;
        const TexEnv& found = sheet->LookupTexEnv(c.name, c.dimension, &source);
        EXPECT_EQ(found.GetTextureID(), c.id) << c.name.GetName();
        EXPECT_EQ(source, c.source) << c.name.GetName();
        // A default environment has the asked dimension.
        EXPECT_TRUE(c.id != 0 || found.GetDimension() == c.dimension) << c.name.GetName();
    }
    // A cubemap asked as 2D falls through to the declared default texture.
    TexEnv& environment = *sheet->GetOrCreateTexEnv(own).texEnv;
    // The declaration gives, in order, a matrix property, the name of a default texture, the
    // required dimension and the texGen value.
    environment.InitFromDeclaration({"", "white", kTexDimAny, 3});
    sheet->SetTextureWithScale(own, &cube);
    PropertySource source;
    EXPECT_EQ(sheet->LookupTexEnv(own, kTexDimCube, &source).GetTextureID(), 15);
    EXPECT_EQ(source, kPropertySourceSheet);
    EXPECT_EQ(sheet->LookupTexEnv(own, kTexDim2D, &source).GetTextureID(), 16);
    EXPECT_EQ(source, kPropertySourceBuiltin);

    int32_t dimension = 0, texGen = 0;
    // The dimension is that of the texture now assigned, not the declared kTexDimAny, and texGen
    // is the 3 from the declaration. A name that neither sheet knows gives -1 for both.
    sheet->LookupTexEnvDimensionAndTexGen(own, &dimension, &texGen);
    EXPECT_EQ(dimension, kTexDimCube);
    EXPECT_EQ(texGen, 3);
    sheet->LookupTexEnvDimensionAndTexGen(globalOnly, &dimension, &texGen);
    EXPECT_EQ(dimension, kTexDim2D);
    sheet->LookupTexEnvDimensionAndTexGen(Name("_Unknown"), &dimension, &texGen);
    EXPECT_EQ(dimension, -1);
    EXPECT_EQ(texGen, -1);

    // A missing texture binds its declared default, else the textures' default of its
    // dimension, and a declared matrix property is read through the sheet.
    sheet->SetTextureWithScale(own, nullptr);
    EXPECT_EQ(environment.GetBoundTextureID(), 16);
    ScopedHookOverride<DefaultTextureHooks> defaults;
    defaults.Entries().getDefaultTextureIDForDimension = [](int32_t dimension) { return 100 + dimension; };
    TexEnv declared;
    declared.InitFromDeclaration({"_TexMatrix", "", kTexDimAny, 0});
    float matrix[16] = {};
    matrix[15] = 7;
    sheet->SetValueArray(Name("_TexMatrix"), 16, matrix);
    TexEnvData binding;
    declared.PrepareBinding(own, FastPropertyName(), *sheet, binding);
    // 105 is the hook's 100 plus the 5 it was asked for. The flags hold the dimension alone,
    // without the identity bit, because the matrix came from _TexMatrix in the sheet.
    EXPECT_EQ(binding.textureID, 105);
    EXPECT_EQ(declared.GetDimension(), kTexDim2D);
    EXPECT_EQ(binding.flags, kTexDim2D);
    EXPECT_EQ(binding.matrix.m_Data[15], 7);
    // This slot belongs to the fixture and outlives whiteTexture, so it lets go of the texture
    // first.
    builtins.textures[0].DetachTexture();
}

TEST_F(Sheets, CopiesOwnTheirEnvironmentsAndBuiltinCompanionsAreDeviceSlots)
{
    const FastPropertyName mainTex = Name("_MainTex"), white = Name("white");
    FakeTexture texture(17, kTexDim2D, 16, 8);
    sheet->SetTextureWithPlacement(mainTex, &texture, 2, 2, 0, 0);
    // "white_TexelSize" is a built-in vector: the texture property writes the device's slot.
    sheet->SetTextureWithScale(white, &texture);
    // Slot 85 backs white_TexelSize. Since that vector lives in the built-in values, the sheet
    // stores just three vectors of 20 and two environments of 16.
    ExpectVector(builtins.vectors[85], Vector4f(1.0f / 16, 1.0f / 8, 16, 8));
    EXPECT_EQ(sheet->GetMemorySize(), 172 + 3 * 20 + 2 * 16);

    PropertySheet* copy = VEXEL_NEW(PropertySheet, kMemShader, *sheet);
    // The two environments of each sheet register separately, so the copy raises the count from 2
    // to 4 and releasing it brings back 2.
    EXPECT_EQ(texture.GetTexEnvUserCount(), 4u);
    TexEnv* copied = copy->GetTexEnv(mainTex);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, sheet->GetTexEnv(mainTex));
    EXPECT_EQ(copied->GetTextureID(), 17);
    PropertySource source;
    // The copy's environment writes the copy's own scale-offset vector.
    texture.uvScale = Vector2f(0.5f, 0.5f);
    texture.NotifyUVScaleChanged();
    // A scale of 2 times a UV scale of 0.5 gives 1 in both sheets. Had the copied environment kept
    // writing to the first sheet, the copy would still hold 2.
    EXPECT_EQ(copy->LookupVector(Name("_MainTex_ST"), &source).x, 1);
    EXPECT_EQ(sheet->LookupVector(Name("_MainTex_ST"), &source).x, 1);
    copy->ReleaseWithLabel(kMemShader);
    EXPECT_EQ(texture.GetTexEnvUserCount(), 2u);
}

TEST_F(Sheets, TheUserListMovesItsLastUserAndADestroyedTextureDetachesItsUsers)
{
    TexEnv first, second, third;
    {
        FakeTexture texture(18, kTexDim2D, 2, 2);
        for (TexEnv* user : {&first, &second, &third})
            user->SetTexture(18, kTexDim2D, &texture, nullptr);
        // second sits between the others, so third, the last user, takes its place in the list.
        // The mip bias sent afterwards must reach third there and must no longer reach second.
        second.DetachTexture();
        EXPECT_EQ(second.GetTexture(), nullptr);
        EXPECT_EQ(texture.GetTexEnvUserCount(), 2u);
        texture.mipBias = 2;
        texture.NotifyMipBiasChanged();
        EXPECT_EQ(third.GetMipBias(), 2);
        EXPECT_EQ(second.GetMipBias(), 0);
        // The moved user is removed from its new place.
        third.DetachTexture();
        EXPECT_EQ(texture.GetTexEnvUserCount(), 1u);
    }
    // first was still registered when the texture was destroyed at the end of the block, which
    // cleared its pointer.
    EXPECT_EQ(first.GetTexture(), nullptr);

    // A raw ID binds without an object.
    first.SetRawTextureID(19, 0.5f, 1);
    EXPECT_EQ(first.GetBoundTextureID(), 19);
    EXPECT_EQ(first.GetUVScale().x, 0.5f);
}

TEST(GlobalPropertySheet, ComesWithSixDefaultEnvironments)
{
    ShaderKit::CreateGlobalPropertySheet();
    for (int32_t dimension = 0; dimension < kTexDimCount; ++dimension)
    {
        const TexEnv& environment = ShaderKit::GetDefaultTexEnv(dimension);
        EXPECT_EQ(environment.GetDimension(), dimension);
        EXPECT_EQ(environment.GetRequiredDimension(), dimension);
        EXPECT_EQ(environment.GetTextureID(), 0);
    }
    // 9 lies outside the dimensions, and the environment for kTexDimNone stands in for it, the
    // very same object.
    EXPECT_EQ(&ShaderKit::GetDefaultTexEnv(9), &ShaderKit::GetDefaultTexEnv(kTexDimNone));
    // Binding caches the textures' default ID in the environment until the release frees it.
    ScopedHookOverride<DefaultTextureHooks> defaults;
    defaults.Entries().getDefaultTextureIDForDimension = [](int32_t) { return 40; };
    TexEnvData binding;
    ShaderKit::GetDefaultTexEnv(kTexDimCube)
        .PrepareBinding(FastPropertyName(), FastPropertyName(), *ShaderKit::GetGlobalPropertySheet(),
                        binding);
    EXPECT_EQ(binding.textureID, 40);
    EXPECT_EQ(binding.flags, static_cast<int32_t>(kTexDimCube) | kTexEnvIdentityMatrix);
    EXPECT_EQ(ShaderKit::GetDefaultTexEnv(kTexDimCube).GetBoundTextureID(), 40);
    ShaderKit::ReleaseGlobalPropertySheet();
    EXPECT_EQ(ShaderKit::GetGlobalPropertySheet(), nullptr);
    EXPECT_EQ(ShaderKit::GetDefaultTexEnv(kTexDimCube).GetBoundTextureID(), 0);
    // A second release finds no sheet and must be accepted quietly.
    ShaderKit::ReleaseGlobalPropertySheet();
}

// Counts its destructions in an int owned by the test, which can still be read once the object is
// gone.
struct Counted : ThreadSharedObject
{
    explicit Counted(int* destroyed) : destroyed(destroyed) {}
    ~Counted() override { ++*destroyed; }
    int* destroyed;
};

TEST(ThreadSharedObject, TheLastReleaseDestroys)
{
    int destroyed = 0;
    Counted* object = VEXEL_NEW(Counted, kMemShader, &destroyed);
    object->AddRef();
    // The new object starts with one reference and AddRef makes two, so the first release leaves
    // one and the second destroys.
    object->ReleaseWithLabel(kMemShader);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->GetRefCount(), 1);
    object->ReleaseWithLabel(kMemShader);
    EXPECT_EQ(destroyed, 1);
}

TEST(ThreadSharedObject, CountsStayExactUnderThreads)
{
    int destroyed = 0;
    Counted* object = VEXEL_NEW(Counted, kMemShader, &destroyed);
    std::vector<std::thread> threads;
    // Each thread pairs its AddRef with a release, so four million pairs must cancel out. The
    // test's own reference keeps the count at 1 or more meanwhile, so no release in a thread may
    // destroy the object; a lost update would show as a wrong count or an early destruction.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [object]
            {
                for (int i = 0; i < 1000000; ++i)
                {
                    object->AddRef();
                    object->ReleaseWithLabel(kMemShader);
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(object->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
    object->ReleaseWithLabel(kMemShader);
    EXPECT_EQ(destroyed, 1);
}
} // namespace
