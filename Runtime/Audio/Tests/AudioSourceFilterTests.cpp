// Filters on a source and on the listener: their units' parameters, clamps, chain order,
// presets, bypasses, reloads, the distance curves and the cone.

#include "Runtime/Audio/Tests/AudioSourceTestFixture.h"

namespace
{
// Reads parameters 0 to count - 1 from the unit. Results of getParameter are not checked; slots
// start at -1.0f, so one that the call leaves unwritten shows up as -1 rather than as a plausible
// 0.
std::vector<float> UnitParameters(DSP* dsp, int count)
{
    std::vector<float> values(size_t(count), -1.0f);
    for (int i = 0; i < count; ++i)
        dsp->getParameter(i, &values[size_t(i)]);
    return values;
}
} // namespace

// Each case builds its own source with one filter and calls no parameter setter, so the expected
// values are what a newly added component sends to its unit. The second half checks that
// SetEnabled toggles the unit's bypass flag instead of taking the unit out of the chain.
TEST_F(AudioSourceTest, EnabledFiltersPushTheirParametersToTheirUnits)
{
    struct Case
    {
        int32_t classID;
        DspType type;
        // Pairs of parameter index and expected value. They are looked up by index, so their order
        // is free, but an index must stay below DSP::kMaxParameters, the size of the vector read
        // back.
        std::vector<std::pair<int, float>> parameters;
    } cases[] = {
        {ClassID::AudioChorusFilter,
         kDspChorus,
         {{0, 0.5f}, {1, 0.5f}, {2, 0.5f}, {3, 0.5f}, {4, 40}, {5, 0.8f}, {6, 0.03f}}},
        {ClassID::AudioDistortionFilter, kDspDistortion, {{0, 0.5f}}},
        {ClassID::AudioEchoFilter, kDspEcho, {{0, 500}, {1, 0.5f}, {4, 1}, {3, 1}}},
        {ClassID::AudioHighPassFilter, kDspHighPass, {{0, 5000}, {1, 1}}},
        {ClassID::AudioLowPassFilter, kDspLowPass, {{0, 5000}, {1, 1}}},
    };
    for (const Case& c : cases)
    {
        AudioSource& source = Source("filtered", Constant(1.0f));
        auto& filter = static_cast<AudioFilter&>(m_Scene->AddComponent(source.GetGameObject(), c.classID));
        DSP* dsp = filter.GetDSP();
        ASSERT_NE(dsp, nullptr) << c.classID;
        DspType type = kDspUnknown;
        dsp->getType(&type);
        EXPECT_EQ(type, c.type);
        const std::vector<float> values = UnitParameters(dsp, DSP::kMaxParameters);
        for (const auto& p : c.parameters)
            EXPECT_FLOAT_EQ(values[size_t(p.first)], p.second) << c.classID << " parameter " << p.first;
        // Starts as the opposite of the expected answer, so a getBypass that writes nothing fails
        // the check. The later reads reuse the variable and also expect a flip each time.
        bool bypass = true;
        dsp->getBypass(&bypass);
        EXPECT_FALSE(bypass);
        filter.SetEnabled(false);
        dsp->getBypass(&bypass);
        EXPECT_TRUE(bypass) << "disabled: bypassed";
        source.Play();
        int count = 0;
        source.GetWetGroup()->getNumDSPs(&count);
        EXPECT_EQ(count, 1) << "a disabled filter stays in the chain";
        filter.SetEnabled(true);
        dsp->getBypass(&bypass);
        EXPECT_FALSE(bypass);
        // Sources of earlier cases stay in the scene until teardown, so each is stopped before the
        // next one is made.
        source.Stop(true);
    }
}

// Two paths into a filter's fields differ: CheckConsistency clamps the echo delay to 10..5000,
// while SetDelay lets 9000 through to the unit and raises only the negative value to 0.
TEST_F(AudioSourceTest, FilterClampsOnLoadAndScriptSettersPushAsGiven)
{
    AudioSource& source = Source("echo", Constant(1.0f));
    auto& echo = m_Scene->AddComponent<AudioEchoFilter>(source.GetGameObject(), ClassID::AudioEchoFilter);
    struct Load
    {
        // 7 is raised to 10, 9000 is cut to 5000 and 300 passes unchanged. The 300 row must stay
        // last, because the PostLoad check below expects that value to be left in m_Delay.
        uint32_t loaded, kept;
    } loads[] = {{7, 10}, {9000, 5000}, {300, 300}};
    for (const Load& l : loads)
    {
        echo.m_Delay = l.loaded;
        echo.CheckConsistency();
        EXPECT_EQ(echo.m_Delay, l.kept);
    }
    // m_Delay was written directly, so it is PostLoad that has to carry it to the unit.
    echo.PostLoad(0);
    float sent = 0;
    echo.GetDSP()->getParameter(0, &sent);
    EXPECT_EQ(sent, 300.0f);
    struct Set
    {
        float value, sent;
    } sets[] = {{9000.0f, 9000.0f}, {-3.0f, 0.0f}};
    for (const Set& s : sets)
    {
        echo.SetDelay(s.value);
        echo.GetDSP()->getParameter(0, &sent);
        EXPECT_EQ(sent, s.sent) << s.value;
    }
    auto& chorus =
        m_Scene->AddComponent<AudioChorusFilter>(source.GetGameObject(), ClassID::AudioChorusFilter);
    // The chorus keeps its delay in parameter 4, where the echo has it in parameter 0. 500 arrives
    // unchanged.
    chorus.SetDelay(500.0f);
    chorus.GetDSP()->getParameter(4, &sent);
    EXPECT_EQ(sent, 500.0f);
    EXPECT_EQ(chorus.GetFeedback(), 0.0f);
    auto& lowPass =
        m_Scene->AddComponent<AudioLowPassFilter>(source.GetGameObject(), ClassID::AudioLowPassFilter);
    // Reset leaves the curve with a single key. One key does not drive the cutoff by distance, as
    // the first case of LowPassLevelCurveSetsTheCutoffByDistance shows. The count is asserted
    // first because GetKey(0) needs a key to exist.
    lowPass.Reset();
    ASSERT_EQ(lowPass.GetCustomCurve().GetKeyCount(), 1);
    EXPECT_FLOAT_EQ(lowPass.GetCustomCurve().GetKey(0).time, 0.0f);
    EXPECT_FLOAT_EQ(lowPass.GetCustomCurve().GetKey(0).value, 0.7727273f);
}

// Renders the same tone through the same two filters, added in opposite orders. Distortion is not
// linear, so the order is audible: distorting last leaves its new harmonics in the output, while a
// low-pass placed last dampens them. Two linear filters would give nearly the same result either
// way and prove nothing.
TEST_F(AudioSourceTest, FilterChainFollowsComponentOrder)
{
    auto render = [&](bool lowPassFirst)
    {
        // 44100 samples of a 441 Hz sine make 441 periods of 100 samples. The tone lies just under
        // the 500 Hz cutoff, while its harmonics, from 882 Hz up, lie above it.
        std::vector<float> tone(44100);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = float(0.8 * std::sin(2.0 * 3.14159265358979 * 441.0 * double(i) / 44100.0));
        AudioSource& source = Source("chain", Clip(tone, false));
        GameObject& object = source.GetGameObject();
        auto addLowPass = [&] {
            m_Scene->AddComponent<AudioLowPassFilter>(object, ClassID::AudioLowPassFilter)
                .SetCutoffFrequency(500);
        };
        auto addDistortion = [&]
        {
            m_Scene->AddComponent<AudioDistortionFilter>(object, ClassID::AudioDistortionFilter)
                .SetDistortionLevel(0.9f);
        };
        if (lowPassFirst)
        {
            addLowPass();
            addDistortion();
        }
        else
        {
            addDistortion();
            addLowPass();
        }
        source.Play();
        // The manager's update handles pending starts, so a frame has to pass between Play and
        // Render.
        Frame();
        int count = 0;
        source.GetWetGroup()->getNumDSPs(&count);
        EXPECT_EQ(count, 2);
        std::vector<float> out = Render(2);
        // Without the stop, the first source would still be playing when the second order is
        // rendered and would mix into its output.
        source.Stop(true);
        return out;
    };
    const std::vector<float> a = render(true);
    const std::vector<float> b = render(false);
    ASSERT_EQ(a.size(), b.size());
    double difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference += std::fabs(double(a[i]) - double(b[i]));
    // The mean difference per sample, not the sum, so the threshold does not depend on how many
    // frames two blocks hold.
    EXPECT_GT(difference / double(a.size()), 1e-3);
}

// A preset changes what reaches the unit, while GetReverbPreset returns the number as it was set.
// Preset 5 replaces room and decay; 27, -1 and 40 let the component's own fields through.
TEST_F(AudioSourceTest, ReverbFilterPresetsOverrideTheFieldsOnlyInRange)
{
    AudioSource& source = Source("hall", Constant(1.0f));
    auto& reverb =
        m_Scene->AddComponent<AudioReverbFilter>(source.GetGameObject(), ClassID::AudioReverbFilter);
    struct Case
    {
        int32_t preset;
        float room;  // parameter 1 after m_Room = -50
        // With room -50 and decay 1.0 in the fields, preset 5 sends -1000 and 0.5, while the other
        // three rows send -50 and 1.0.
        float decay; // parameter 3
    } cases[] = {{5, -1000, 0.5f}, {27, -50, 1.0f}, {-1, -50, 1.0f}, {40, -50, 1.0f}};
    for (const Case& c : cases)
    {
        // Both fields are written again for each row, so no row depends on what the one before
        // left behind. The decay time is assigned without a setter and reaches the unit through
        // the calls that follow.
        reverb.m_DecayTime = 1.0f;
        reverb.SetRoom(-50);
        reverb.SetReverbPreset(c.preset);
        EXPECT_EQ(reverb.GetReverbPreset(), c.preset) << "the stored value is kept";
        const std::vector<float> values = UnitParameters(reverb.GetDSP(), 14);
        EXPECT_EQ(values[1], c.room) << c.preset;
        EXPECT_FLOAT_EQ(values[3], c.decay) << c.preset;
        // Back to 27, under which the fields apply, before the next row's SetRoom. After the last
        // row this also lets the Push below send the fields rather than a preset.
        reverb.m_ReverbPreset = 27;
    }
    reverb.m_ReflectionsDelay = 0.02f;
    reverb.m_ReverbLevel = 150;
    // The two fields above were assigned directly, so the unit sees them only after this Push.
    reverb.Push();
    const std::vector<float> values = UnitParameters(reverb.GetDSP(), 14);
    EXPECT_FLOAT_EQ(values[6], 0.02f) << "reflections delay";
    EXPECT_FLOAT_EQ(values[7], 150.0f) << "reverb level";
    // The load clamp caps the decay time: 30 becomes 20.
    reverb.m_DecayTime = 30;
    reverb.CheckConsistency();
    EXPECT_EQ(reverb.m_DecayTime, 20.0f);
}

// Filters on the listener's object hang on the manager's FX group that ignores volume, not on a
// source's wet group. The second half shows that BypassEffects works through a unit's active
// state, whereas SetEnabled works through its bypass flag.
TEST_F(AudioSourceTest, ListenerFiltersAndBypassedSourceEffects)
{
    AudioListener& listener = Listener();
    auto& echo = m_Scene->AddComponent<AudioEchoFilter>(listener.GetGameObject(), ClassID::AudioEchoFilter);
    auto& lowPass =
        m_Scene->AddComponent<AudioLowPassFilter>(listener.GetGameObject(), ClassID::AudioLowPassFilter);
    ChannelGroup* group = m_Manager->GetChannelGroup_FX_IgnoreVolume();
    ASSERT_NE(group, nullptr);
    int count = 0;
    group->getNumDSPs(&count);
    EXPECT_EQ(count, 2);
    ASSERT_NE(echo.GetDSP(), nullptr);
    ASSERT_NE(lowPass.GetDSP(), nullptr);

    AudioSource& source = Source("dry", Constant(1.0f));
    auto& distortion =
        m_Scene->AddComponent<AudioDistortionFilter>(source.GetGameObject(), ClassID::AudioDistortionFilter);
    source.SetBypassEffects(true);
    bool active = true;
    distortion.GetDSP()->getActive(&active);
    EXPECT_FALSE(active) << "BypassEffects deactivates built-in units";
    source.SetBypassEffects(false);
    distortion.GetDSP()->getActive(&active);
    EXPECT_TRUE(active);
}

// Restarting the audio system must give each filter a unit again with its settings, its bypass
// state and its place in the chain, and the source must play on without a second Play. The
// low-passed level before and after is the audible proof.
TEST_F(AudioSourceTest, ReloadRemakesFilterUnitsAndPlaysOn)
{
    // Two seconds at 5000 Hz are exactly 10000 periods, so the loop point adds no jump that would
    // disturb the measured peak.
    std::vector<float> tone(44100 * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.8 * std::sin(2.0 * 3.14159265358979 * 5000.0 * double(i) / 44100.0));
    AudioSource& source = Source("muffled", Clip(tone, false));
    source.SetLoop(true);
    GameObject& object = source.GetGameObject();
    auto& lowPass = m_Scene->AddComponent<AudioLowPassFilter>(object, ClassID::AudioLowPassFilter);
    lowPass.SetCutoffFrequency(500);
    auto& echo = m_Scene->AddComponent<AudioEchoFilter>(object, ClassID::AudioEchoFilter);
    // Disabled before the reload, so the loop below can tell whether a remade unit gets its bypass
    // back as well as its parameters.
    echo.SetEnabled(false);
    AudioListener& listener = Listener();
    auto& heard = m_Scene->AddComponent<AudioDistortionFilter>(listener.GetGameObject(),
                                                               ClassID::AudioDistortionFilter);
    source.Play();
    Frame();
    // These blocks are thrown away so that the peak is not taken from the very start of the sound.
    // The same is done after each reload.
    Render(2);
    const float before = Peak(Render(2));
    ASSERT_GT(before, 0.0f);
    ASSERT_LT(before, 0.2f) << "5 kHz through a 500 Hz low-pass";

    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 0)
            m_Manager->ReloadAudioSystem();
        else
            m_Manager->SetOutputSampleRate(44100); // closes twice before the new kit is up
        // Units and groups are fetched through their owners again in each pass; no pointer
        // obtained before the reload is used after it.
        ASSERT_NE(lowPass.GetDSP(), nullptr) << pass;
        float cutoff = 0;
        lowPass.GetDSP()->getParameter(0, &cutoff);
        EXPECT_EQ(cutoff, 500.0f) << pass;
        bool bypass = true;
        lowPass.GetDSP()->getBypass(&bypass);
        EXPECT_FALSE(bypass) << pass;
        ASSERT_NE(echo.GetDSP(), nullptr) << "a disabled filter stays in the chain";
        echo.GetDSP()->getBypass(&bypass);
        EXPECT_TRUE(bypass) << pass;
        int count = 0;
        ASSERT_NE(source.GetWetGroup(), nullptr);
        source.GetWetGroup()->getNumDSPs(&count);
        EXPECT_EQ(count, 2) << pass;
        m_Manager->GetChannelGroup_FX_IgnoreVolume()->getNumDSPs(&count);
        EXPECT_EQ(count, 1) << "the listener's filter hangs on the new group";
        EXPECT_NE(heard.GetDSP(), nullptr);
        EXPECT_TRUE(source.IsPlaying()) << pass;
        Frame();
        Render(2);
        const float after = Peak(Render(2));
        EXPECT_GT(after, 0.0f) << pass;
        // The raw tone peaks at 0.8 and the filtered one below 0.2, so a tolerance of 0.05 would
        // expose a chain that lost its low-pass.
        EXPECT_NEAR(after, before, 0.05f) << "the low-pass still shapes the output";
    }
    source.Stop(true);
}

// The curve is read at distance / max distance, and its value v gives a cutoff of 22000 - 21990 *
// v. At 50 of 100 the time is 0.5 and v is 0.5, so the cutoff is 11005; at 300 the last key holds,
// v is 1 and the cutoff is 10.
TEST_F(AudioSourceTest, LowPassLevelCurveSetsTheCutoffByDistance)
{
    Listener();
    AudioSource& source = Source("far", Constant(1.0f, true));
    source.SetLoop(true);
    source.SetMaxDistance(100.0f);
    auto& lowPass =
        m_Scene->AddComponent<AudioLowPassFilter>(source.GetGameObject(), ClassID::AudioLowPassFilter);
    lowPass.SetCutoffFrequency(5000.0f);
    source.Play();
    struct Case
    {
        const char* name;
        std::vector<Keyframe> keys;
        float distance;
        float cutoff;
    } cases[] = {
        {"one key: the cutoff stays", {Keyframe(0.0f, 0.5f)}, 50.0f, 5000.0f},
        {"half way", {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)}, 50.0f, 22000.0f - 21990.0f * 0.5f},
        {"at the listener", {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)}, 0.0f, 22000.0f},
        {"beyond the keys: the last key", {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)}, 300.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        // A frame writes the curve's result into the cutoff itself, so each row starts again from
        // 5000 and cannot pass on the previous row's value.
        lowPass.m_CutoffFrequency = 5000.0f;
        // GetCustomCurve returns a reference to the filter's own curve, so this empties it and the
        // keys added next take effect without a setter.
        lowPass.GetCustomCurve() = AnimationCurve();
        for (const Keyframe& key : c.keys)
            lowPass.GetCustomCurve().AddKey(key);
        source.GetGameObject().GetTransform()->SetPosition(Vector3f(c.distance, 0.0f, 0.0f));
        // The test pushes nothing itself; both the field and the unit's parameter 0 must be
        // updated by this frame.
        Frame();
        EXPECT_NEAR(lowPass.GetCutoffFrequency(), c.cutoff, 0.5f) << c.name;
        float sent = 0.0f;
        lowPass.GetDSP()->getParameter(0, &sent);
        EXPECT_NEAR(sent, c.cutoff, 0.5f) << c.name << ": pushed";
    }
}

// The cone faces the object's world forward, following its rotation frame by frame.
TEST_F(AudioSourceTest, ConeOrientationFollowsTheWorldForward)
{
    Listener();
    AudioSource& source = Source("cone", Constant(1.0f, true));
    source.SetLoop(true);
    source.Play();
    const struct
    {
        // Unrotated, forward is +z. A yaw of 90 degrees turns it to +x, and a pitch of -90 turns
        // it up to +y.
        Vector3f euler, forward;
    } cases[] = {{{0, 0, 0}, {0, 0, 1}}, {{0, 90, 0}, {1, 0, 0}}, {{-90, 0, 0}, {0, 1, 0}}};
    for (const auto& c : cases)
    {
        source.GetGameObject().GetTransform()->SetLocalEulerAngles(c.euler);
        Frame();
        Vector orientation;
        ASSERT_EQ(source.GetChannel()->get3DConeOrientation(&orientation), kOk);
        EXPECT_NEAR(orientation.x, c.forward.x, 1e-5f) << c.euler.x << " " << c.euler.y;
        EXPECT_NEAR(orientation.y, c.forward.y, 1e-5f) << c.euler.x << " " << c.euler.y;
        EXPECT_NEAR(orientation.z, c.forward.z, 1e-5f) << c.euler.x << " " << c.euler.y;
    }
}

// BypassEffects hangs the dry group straight under the target group; otherwise the dry group
// runs through the wet group (the filters' chain) into the target.
TEST_F(AudioSourceTest, BypassEffectsRewiresTheSourceGroups)
{
    AudioSource& source = Source("wired", Constant(1.0f));
    m_Scene->AddComponent<AudioLowPassFilter>(source.GetGameObject(), ClassID::AudioLowPassFilter);
    ChannelGroup* target = m_Manager->GetChannelGroup_FX_UseVolume();
    // True, false, true covers the rewiring in both directions, including the return to bypass
    // after the wet group was in use.
    for (bool bypass : {true, false, true})
    {
        source.SetBypassEffects(bypass);
        ChannelGroup* dryParent = nullptr;
        ChannelGroup* wetParent = nullptr;
        ASSERT_EQ(source.GetDryGroup()->getParentGroup(&dryParent), kOk);
        source.GetWetGroup()->getParentGroup(&wetParent);
        if (bypass)
            EXPECT_EQ(dryParent, target);
        else
        {
            EXPECT_EQ(dryParent, source.GetWetGroup());
            EXPECT_EQ(wetParent, target);
        }
    }
}
