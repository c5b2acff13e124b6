// The clear and fixed-function state bridges on the recording null device: values bound to
// properties resolve against the sheet, or reach the recording operations unresolved.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Textures/RenderStateBridges.h"

using ShaderKit::FloatVal;
using ShaderKit::PropertySheet;
using ShaderKit::VectorVal;

namespace
{
// The null device, also keeping the values set and the recording operations' arguments; it
// can be put into recording.
class StateBridgeDevice : public NullGfxDevice
{
public:
    // Writes the flag inherited from the null device. The bridges choose by it: while it is set
    // they call the Record operations below, otherwise the direct setters.
    void SetRecordingDisplayList(bool recording) { m_IsRecording = recording; }

    void SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                     const ColorRGBAf& emissive, float shininess) override
    {
        // One different channel from each colour, so a swapped pair of colours or a shifted
        // channel changes the text.
        Log("SetMaterial", ambient.r, diffuse.g, specular.b, emissive.a, shininess);
    }
    void EnableFog(const GfxFogParams& fog) override
    {
        Log("EnableFog", fog.mode, fog.start, fog.end, fog.density, fog.color.r, fog.color.g);
    }
    void RecordSetBlendState(const DeviceBlendState*, const FloatVal& alphaRef,
                             const PropertySheet* context) override
    {
        // The sheet is logged as a comparison with the expected pointer, which the bool overload
        // of Text turns into "sheet" or "other". The blend state itself is left out of the text.
        Log("RecordSetBlendState", Pair(alphaRef), context == m_Sheet);
    }
    void RecordSetMaterial(const VectorVal& ambient, const VectorVal& diffuse, const VectorVal& specular,
                           const VectorVal& emissive, const FloatVal& shininess,
                           const PropertySheet* context) override
    {
        // Ambient is logged through its x pair because SetAll binds that single channel; the other
        // three colours are bound whole, so their own name is what identifies them.
        Log("RecordSetMaterial", Pair(ambient.x), diffuse.name, specular.name, emissive.name, Pair(shininess),
            context == m_Sheet);
    }
    void RecordSetColor(const VectorVal& color, const PropertySheet* context) override
    {
        Log("RecordSetColor", color.name, context == m_Sheet);
    }
    void RecordEnableFog(int32_t mode, const FloatVal& start, const FloatVal& end, const FloatVal& density,
                         const VectorVal& color, const PropertySheet* context) override
    {
        Log("RecordEnableFog", mode, Pair(start), Pair(end), Pair(density), color.name, context == m_Sheet);
    }

    // Must be called before the Record operations are logged, otherwise their context is compared
    // with null.
    void ExpectSheet(const PropertySheet* sheet) { m_Sheet = sheet; }
    std::vector<std::string> calls;

private:
    static std::string Pair(const FloatVal& value)
    {
        // Value first, then the property index, which is -1 for a constant: FloatVal{0.5f} gives
        // "(0.5 -1)", a bound one "(0 <index>)".
        return "(" + Text(value.value) + " " + std::to_string(value.name) + ")";
    }
    static std::string Text(const std::string& value) { return value; }
    // Without this overload a bool would go to the template and be logged as 1 or 0.
    static std::string Text(bool value) { return value ? "sheet" : "other"; }
    static std::string Text(float value)
    {
        char text[32];
        // %g drops trailing zeros, so 0.25 is logged as "0.25" where std::to_string would give
        // "0.250000".
        snprintf(text, sizeof(text), "%g", value);
        return text;
    }
    template <typename T> static std::string Text(T value) { return std::to_string(value); }
    template <typename... Args> void Log(const char* name, const Args&... args)
    {
        std::string text = std::string(name) + "(";
        // Empty for the first argument; the fold below sets it to a comma after each one, working
        // from left to right.
        const char* separator = "";
        ((text += separator + Text(args), separator = ", "), ...);
        calls.push_back(text + ")");
    }

    const PropertySheet* m_Sheet = nullptr;
};

class RenderStateBridgesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The current device is global and points into this fixture, so TearDown has to clear it
        // before the member is destroyed.
        SetGfxDevice(&device);
        cutoff.Init("_DrawTestCutoff");
        tint.Init("_DrawTestTint");
        // These values are exact in binary and differ between channels, so the expected texts need
        // no tolerance and show which channel was read.
        sheet.SetFloat(cutoff, 0.25f);
        sheet.SetVector(tint, Vector4f(0.5f, 0.75f, 1.0f, 0.125f));
        device.ExpectSheet(&sheet);
        // Turns on the base class's own call log, read by GetRecordedCalls; it is separate from
        // the display-list flag.
        device.SetRecordingCalls(true);
    }
    void SetAll()
    {
        const FloatVal bound = FloatVal::Property(cutoff.index);
        VectorVal boundColor;
        boundColor.name = tint.index;
        VectorVal perChannel = VectorVal::Constant(0.0f, 1.0f, 0.5f, 1.0f);
        // Binds a single channel: the vector's own name stays -1 while x refers to the cutoff.
        perChannel.x = bound;
        SetBlendStateBound(nullptr, bound, sheet);
        SetMaterialBound(perChannel, boundColor, boundColor, boundColor, FloatVal{0.5f}, sheet);
        SetColorBound(boundColor, sheet);
        SetFogBound(1, FloatVal{2.0f}, bound, FloatVal{0.0625f}, perChannel, sheet);
    }
    std::vector<std::string> DeviceCalls() const
    {
        // The device's own log comes first and the base's after it, so the result is not in call
        // order: EnableFog stands before SetBlendState although SetAll sets the fog last.
        std::vector<std::string> calls(device.calls);
        for (const core::string& call : device.GetRecordedCalls())
            calls.emplace_back(call.c_str());
        return calls;
    }

    void TearDown() override { SetGfxDevice(nullptr); }

    StateBridgeDevice device;
    FastPropertyName cutoff, tint;
    PropertySheet sheet;
};

TEST_F(RenderStateBridgesTest, NotRecordingTheBoundValuesResolveAgainstTheSheet)
{
    SetAll();
    EXPECT_EQ(DeviceCalls(),
              (std::vector<std::string>{"SetMaterial(0.25, 0.75, 1, 0.125, 0.5)",
                                        "EnableFog(1, 2, 0.25, 0.0625, 0.25, 1)", "SetBlendState(null, 0.25)",
                                        "SetColor(0.5, 0.75, 1, 0.125)"}));
}

TEST_F(RenderStateBridgesTest, WhileRecordingTheRecordingOperationsGetTheUnresolvedPairs)
{
    device.SetRecordingDisplayList(true);
    SetAll();
    // The indices are given out at run time, so the expected texts are built from them.
    const std::string c = std::to_string(cutoff.index), t = std::to_string(tint.index);
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{
                  "RecordSetBlendState((0 " + c + "), sheet)",
                  "RecordSetMaterial((0 " + c + "), " + t + ", " + t + ", " + t + ", (0.5 -1), sheet)",
                  "RecordSetColor(" + t + ", sheet)",
                  "RecordEnableFog(1, (2 -1), (0 " + c + "), (0.0625 -1), -1, sheet)"}));
    // The base log stays empty, so no bound value also reached the device directly.
    EXPECT_TRUE(device.GetRecordedCalls().empty());
}

TEST_F(RenderStateBridgesTest, TheClearGoesToTheCurrentTarget)
{
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ClearActiveRenderTarget(kGfxClearColor | kGfxClearDepth, color, 1.0f, 3);
    EXPECT_EQ(DeviceCalls(), std::vector<std::string>{"Clear(3, 0.25, 0.5, 0.75, 1, 1, 3)"});
}
} // namespace
