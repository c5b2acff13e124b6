#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

using ShaderKit::PropertySheet;

namespace
{
FastPropertyName Name(const char* text)
{
    FastPropertyName name;
    name.Init(text);
    return name;
}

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
        SetCurrentBuiltinParamValues(nullptr);
        sheet->ReleaseWithLabel(kMemShader);
        ShaderKit::ReleaseGlobalPropertySheet();
    }
    PropertySheet& global() { return *ShaderKit::GetGlobalPropertySheet(); }
};

TEST_F(Sheets, LookupsReadBuiltinsThenTheSheetThenTheGlobalSheetThenTheDefault)
{
    builtins.vectors[63] = Vector4f(5, 6, 7, 8);
    builtins.matrices[5].m_Data[3] = 9;
    const FastPropertyName time = Name("_Time"), shadow = Name("_World2Shadow"), white = Name("white");
    const FastPropertyName own = Name("sheetOwn"), globalOnly = Name("globalOnly"), absent = Name("absent");
    sheet->SetFloat(own, 1);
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
    const FloatCase floats[] = {{FastPropertyName{}, 0, kPropertySourceInvalidName},
                                {time, 5, kPropertySourceBuiltin},
                                {own, 1, kPropertySourceSheet},
                                {globalOnly, 2, kPropertySourceGlobal},
                                {absent, 0, kPropertySourceDefault},
                                {white, 0, kPropertySourceDefault},
                                {shadow, 0, kPropertySourceDefault}};
    for (const FloatCase& c : floats)
    {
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
    EXPECT_EQ(sheet->LookupValueArray(matrix, 4, &count, &source)[8], 9);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(source, kPropertySourceSheet);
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
    PropertySheet::Lerp(destination, a, b, 0.25f);
    PropertySource source;
    EXPECT_EQ(destination.LookupFloat(f, &source), 3);
    const Vector4f lerped = destination.LookupVector(v, &source);
    EXPECT_EQ(lerped.x, 1);
    EXPECT_EQ(lerped.z, 7);

    a.AddColorProperty(colour);
    a.SetBuffer(buffer, 3);
    EXPECT_TRUE(a.IsColorProperty(colour));
    EXPECT_FALSE(a.IsColorProperty(v));
    EXPECT_FALSE(a.HasProperty(colour));
    EXPECT_EQ(a.GetMemorySize(), 172 + 8 * 3 + 20);

    PropertySheet* copy = VEXEL_NEW(PropertySheet, kMemShader, a);
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(copy->GetMemorySize(), a.GetMemorySize());
    EXPECT_EQ(copy->GetBuffer(buffer), 3);
    copy->SetFloat(f, 5);
    EXPECT_EQ(a.LookupFloat(f, &source), 4);
    copy->ReleaseWithLabel(kMemShader);
}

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
