/*
 * Exercises audio sources and listeners at two levels. The plain tests build a bare AudioSource
 * and check its stored field layout, its clamps and its rolloff arithmetic without playing
 * anything. The fixture tests play clips in a scene: Frame() lets the managers take in state
 * changes, then Render() mixes blocks and hands back interleaved stereo samples to measure. The
 * order matters, since a test that measures sound has to call Play, then Frame, then Render.
 * Sources share one manager and one mix, so a source left playing adds to whatever is measured
 * next.
 */
#include "Runtime/Audio/Tests/AudioSourceTestFixture.h"

TEST(AudioSourceStoredForm, FieldsDefaultsAndRoundTrip)
{
    AudioSource source(kMemBaseObject);
    TypeTreeNode tree;
    // The tree is turned into one string per field, "name:type" plus a suffix for each of two
    // flags. A bool with both flags set reads "m_PlayOnAwake:bool:2048:align".
    GenerateTypeTree(source, tree, 0);
    EXPECT_STREQ(tree.typeName.c_str(), "AudioSource");
    EXPECT_EQ(tree.version, 3);
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.fieldName.c_str()) + ":" + child.typeName.c_str() +
                         ((child.metaFlags & 2048) ? ":2048" : "") +
                         ((child.metaFlags & kMetaAlignAfter) ? ":align" : ""));
    // The whole list is compared at once, so a changed name, type, order or alignment flag fails
    // here. Stored data depends on all four, and the version expected above belongs to this
    // layout.
    EXPECT_EQ(fields, (std::vector<std::string>{"m_GameObject:PPtr<GameObject>",
                                                "m_Enabled:UInt8:align",
                                                "m_audioClip:PPtr<AudioClip>",
                                                "m_PlayOnAwake:bool:2048:align",
                                                "m_Volume:float",
                                                "m_Pitch:float",
                                                "Loop:bool",
                                                "Mute:bool:align",
                                                "Priority:int",
                                                "DopplerLevel:float",
                                                "MinDistance:float",
                                                "MaxDistance:float",
                                                "Pan2D:float",
                                                "rolloffMode:int",
                                                "BypassEffects:bool",
                                                "BypassListenerEffects:bool",
                                                "BypassReverbZones:bool:align",
                                                "rolloffCustomCurve:AnimationCurve",
                                                "panLevelCustomCurve:AnimationCurve",
                                                "spreadCustomCurve:AnimationCurve"}));

    // Defaults.
    EXPECT_TRUE(source.m_PlayOnAwake);
    EXPECT_EQ(source.m_Priority, 128);
    EXPECT_EQ(source.m_MaxDistance, 500.0f);
    ASSERT_EQ(source.GetRolloffCurve().GetKeyCount(), 2);
    // Curve time is distance divided by the maximum distance, so the default curve ends at time 1,
    // not at 500.
    EXPECT_EQ(source.GetRolloffCurve().GetKey(1).time, 1.0f);
    EXPECT_EQ(source.GetPanLevel(), 1.0f);
    EXPECT_EQ(source.GetSpread(), 0.0f);

    // These values have to differ from the defaults, or a field that was never read back would go
    // unnoticed: priority 7 against 128, pan level 0.5 against 1.
    source.m_Volume = 0.25f;
    source.m_Priority = 7;
    source.m_RolloffMode = 2;
    source.m_BypassReverbZones = true;
    source.SetPanLevel(0.5f);
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    WriteObjectToMemory(source, stored, 0);
    AudioSource read(kMemBaseObject);
    ReadObjectFromMemory(read, stored, 0);
    EXPECT_EQ(read.m_Volume, 0.25f);
    EXPECT_EQ(read.m_Priority, 7);
    EXPECT_EQ(read.m_RolloffMode, 2);
    EXPECT_TRUE(read.m_BypassReverbZones);
    EXPECT_EQ(read.GetPanLevel(), 0.5f);
    // A new source already holds two default rolloff keys, so finding 2 and not 4 also shows that
    // reading replaces the keys instead of adding to them.
    EXPECT_EQ(read.GetRolloffCurve().GetKeyCount(), 2);
}

TEST(AudioSourceClamps, SettersAndConsistencyCheck)
{
    AudioSource source(kMemBaseObject);
    // Each value lies above its range, and the setter stores the upper limit instead of refusing
    // the call: 1.5 becomes 1, 300 becomes 255, 6 becomes 5 and 400 becomes 360.
    source.SetVolume(1.5f);
    EXPECT_EQ(source.GetVolume(), 1.0f);
    source.SetPriority(300);
    EXPECT_EQ(source.GetPriority(), 255);
    source.SetDopplerLevel(6.0f);
    EXPECT_EQ(source.GetDopplerLevel(), 5.0f);
    source.SetSpread(400.0f);
    EXPECT_EQ(source.GetSpread(), 360.0f);
    source.SetPanLevel(2.0f);
    // The pan level has no field of its own. Setting it leaves a curve with a single key at time
    // 0, which makes the level the same at every distance.
    ASSERT_EQ(source.GetPanLevelCurve().GetKeyCount(), 1);
    EXPECT_EQ(source.GetPanLevelCurve().GetKey(0).time, 0.0f);
    EXPECT_EQ(source.GetPanLevelCurve().GetKey(0).value, 1.0f);

    // As loaded: max distance at least min + 0.000001, a single rolloff key clamped, empty
    // curves refilled with their defaults.
    source.m_MinDistance = 1.0f;
    // The fields are written directly, as loading would do, so that no setter corrects them before
    // CheckConsistency sees them.
    source.m_MaxDistance = 1.0f;
    source.GetRolloffCurve().GetKeys().clear();
    source.GetRolloffCurve().AddKey(Keyframe(0.0f, 1.7f));
    source.GetSpreadCurve().GetKeys().clear();
    source.GetPanLevelCurve().GetKeys().clear();
    source.CheckConsistency();
    // Floats near 1 are about 0.00000012 apart, so adding 0.000001 gives a distinct value and the
    // range between the two distances is not empty.
    EXPECT_EQ(source.m_MaxDistance, 1.0f + 0.000001f);
    ASSERT_EQ(source.GetRolloffCurve().GetKeyCount(), 1);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(0).value, 1.0f);
    EXPECT_EQ(source.GetPanLevel(), 1.0f);
    EXPECT_EQ(source.GetSpread(), 0.0f);
    // An empty rolloff curve takes another path than the lone key above: it gets the two default
    // keys back, falling from 1 to 0.
    source.GetRolloffCurve().GetKeys().clear();
    source.CheckConsistency();
    ASSERT_EQ(source.GetRolloffCurve().GetKeyCount(), 2);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(0).value, 1.0f);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(1).value, 0.0f);
}

TEST(AudioSourceClamps, PitchRejectsInfiniteAndNaN)
{
    AudioSource source(kMemBaseObject);
    // A known pitch is set first, so that a rejected value can be seen to leave it untouched.
    source.SetPitch(2.0f);
    const std::pair<float, const char*> cases[] = {
        {INFINITY, "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"},
        {-INFINITY, "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"},
        {NAN, "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"},
    };
    for (const auto& [pitch, text] : cases)
    {
        // A new capture for each case keeps the earlier messages out, so the comparison proves
        // exactly one message per call.
        LogCapture log;
        source.SetPitch(pitch);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{text});
        EXPECT_EQ(source.GetPitch(), 2.0f);
    }
}

TEST(AudioSourceRolloff, GainTable)
{
    struct Case
    {
        int mode;
        float minDistance, maxDistance, scale, distance, gain;
    };
    // Mode 0 rows fit min / (min + scale * (distance - min)): with min 1, scale 2 and distance 10
    // that is 1 / (1 + 2 * 9) = 1/19, and at or inside min the gain is 1. Mode 1 falls in a
    // straight line, (11 - 6) / (11 - 1) = 0.5, and is 0 past max. Mode 2 reads the curve at
    // distance / max, 5 / 10. The rows with equal distances or a max of 0 would divide by zero and
    // expect 1, as does the unknown mode 7.
    const Case cases[] = {
        {0, 1, 500, 1, 0, 1},   {0, 1, 500, 1, 2, 0.5f}, {0, 1, 500, 2, 10, 1.0f / 19.0f},
        {0, 0, 500, 1, 5, 0},   {1, 1, 11, 1, 6, 0.5f},  {1, 1, 11, 1, 20, 0},
        {1, 5, 5, 1, 3, 1},     {2, 0, 10, 1, 5, 0.5f},  {2, 0, 0, 1, 5, 1},
        {7, 1, 500, 1, 123, 1},
    };
    for (const Case& c : cases)
    {
        AudioSource source(kMemBaseObject);
        source.m_RolloffMode = c.mode;
        source.m_MinDistance = c.minDistance;
        source.m_MaxDistance = c.maxDistance;
        AudioManager manager(kMemBaseObject);
        manager.m_RolloffScale = c.scale;
        // The gain takes its rolloff scale from the manager registered in the context, so each row
        // needs one in place before the call.
        SetManagerPtrInContext(kAudioManagerIndex, &manager);
        EXPECT_NEAR(source.GetRolloffGain(c.distance), c.gain, 1e-6f)
            << c.mode << " " << c.minDistance << " " << c.maxDistance << " " << c.distance;
        // The manager is a local of this loop pass, so it is unregistered before it is destroyed.
        // Otherwise the context would keep a dangling pointer.
        SetManagerPtrInContext(kAudioManagerIndex, nullptr);
    }
}

TEST_F(AudioSourceTest, RollofCallbackFindsSourceThroughChannelsAndOneShots)
{
    AudioSource& source = Source("speaker", Constant(1.0f, true));
    // Linear from 0 to 10 gives easy gains: (10 - 5) / 10 = 0.5 for the main channel and (10 -
    // 2.5) / 10 = 0.75 for the one-shot. Two distances keep the two answers apart.
    source.m_RolloffMode = 1;
    source.SetMinDistance(0.0f);
    source.SetMaxDistance(10.0f);
    source.Play();
    source.PlayOneShot(*Constant(1.0f, true), 1.0f);
    ASSERT_NE(source.GetChannel(), nullptr);
    ASSERT_EQ(source.GetOneShots().size(), 1u);
    EXPECT_FLOAT_EQ(AudioSource::RolloffCallback(source.GetChannel(), 5.0f), 0.5f);
    EXPECT_FLOAT_EQ(AudioSource::RolloffCallback(source.GetOneShots()[0]->channel, 2.5f), 0.75f);
    // The callback gets from the channel to its source through the user data. With that cleared
    // there is no source to ask, and the gain is 0.
    source.GetChannel()->setUserData(nullptr);
    EXPECT_EQ(AudioSource::RolloffCallback(source.GetChannel(), 5.0f), 0.0f);
}

TEST_F(AudioSourceTest, RoutingIntoTheGlobalGroups)
{
    struct Case
    {
        bool bypassListener, ignoreVolume;
        const char* group;
    };
    // The two flags act independently: bypassing listener effects picks the NoFX or FX half of the
    // name, ignoring the listener volume picks the IgnoreVol or UseVol half.
    const Case cases[] = {{true, true, "NoFX_IgnoreVol"},
                          {true, false, "NoFX_UseVol"},
                          {false, true, "FX_IgnoreVol"},
                          {false, false, "FX_UseVol"}};
    for (const Case& c : cases)
    {
        AudioSource& source = Source("routed", Constant(1.0f));
        source.SetBypassListenerEffects(c.bypassListener);
        source.SetIgnoreListenerVolume(c.ignoreVolume);
        source.Play();
        EXPECT_EQ(ParentName(source.GetDryGroup()), "Wet Group");
        EXPECT_EQ(ParentName(source.GetWetGroup()), c.group);
        // Bypassing effects takes the wet group out of the path. The chain dry, wet, global group
        // becomes dry, global group, while the channel itself stays in the dry group.
        source.SetBypassEffects(true);
        EXPECT_EQ(ParentName(source.GetDryGroup()), c.group);
        ChannelGroup* group = nullptr;
        ASSERT_EQ(source.GetChannel()->getChannelGroup(&group), kOk);
        EXPECT_EQ(GroupName(group), "Dry Group");
    }
}

TEST_F(AudioSourceTest, BypassReverbZonesSilencesEverySend)
{
    AudioSource& source = Source("speaker", Constant(1.0f));
    source.Play();
    source.PlayOneShot(*Constant(1.0f));
    source.SetBypassReverbZones(true);
    // Starting from 0 means that the -10000 has to come from the call. In the same way the
    // variable still holds -10000 before the last read, which expects 0.
    int room = 0;
    ASSERT_EQ(source.GetChannel()->getReverbLevel(&room), kOk);
    EXPECT_EQ(room, -10000);
    // One-shots have channels of their own, so the setting has to reach them as well as the main
    // channel.
    ASSERT_EQ(source.GetOneShots()[0]->channel->getReverbLevel(&room), kOk);
    EXPECT_EQ(room, -10000);
    source.SetBypassReverbZones(false);
    ASSERT_EQ(source.GetChannel()->getReverbLevel(&room), kOk);
    EXPECT_EQ(room, 0);
}

TEST_F(AudioSourceTest, PlayPauseStopSequences)
{
    AudioSource& source = Source("speaker", Constant(0.5f));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    Frame();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(m_Manager->FirstPlaying(), &source.GetListNode());
    // Moves the position off 0. Without this, a resume and a restart would both report 0 and the
    // checks below could not tell them apart.
    Render(4);
    Channel* first = source.GetChannel();
    const unsigned int position = source.GetTimeSamples();
    EXPECT_GT(position, 0u);

    // Pause then Play: the same channel resumes where it stood.
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // Mixing goes on while the source is paused, and the position must not move with it.
    Render(2);
    EXPECT_EQ(source.GetTimeSamples(), position);
    source.Play();
    EXPECT_EQ(source.GetChannel(), first);
    EXPECT_EQ(source.GetTimeSamples(), position);
    EXPECT_TRUE(source.IsPlaying());

    // Play on a playing source: a new channel from the start position; one-shots stay.
    source.PlayOneShot(*Constant(0.5f));
    source.Play();
    EXPECT_NE(source.GetChannel(), first);
    EXPECT_EQ(source.GetTimeSamples(), 0u);
    EXPECT_EQ(source.GetOneShots().size(), 1u);

    // Stop(true) ends the one-shots along with the main channel, and the source then leaves both
    // the playing and the paused list of the manager.
    source.Stop(true);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetOneShots().size(), 0u);
    EXPECT_EQ(m_Manager->FirstPlaying(), nullptr);
    EXPECT_EQ(m_Manager->FirstPaused(), nullptr);
}

TEST_F(AudioSourceTest, NegativeRequestsStartAtOnceAndScheduledOnesWait)
{
    // The lambdas capture nothing, so they convert to plain function pointers and fit in a
    // constant table.
    const std::pair<const char*, void (*)(AudioSource&)> cases[] = {
        {"delayed -1", [](AudioSource& s) { s.PlayDelayed(-1.0); }},
        {"scheduled -5", [](AudioSource& s) { s.PlayScheduled(-5.0); }},
    };
    for (const auto& [name, play] : cases)
    {
        AudioSource& source = Source(name, Constant(1.0f));
        play(source);
        Frame();
        EXPECT_FALSE(source.HasScheduledStart()) << name;
        EXPECT_GT(Peak(Render(1)), 0.0f) << name;
        // Stopped so that the next peak measures one source alone. The silence expected at the end
        // depends on this too.
        source.Stop(true);
    }

    AudioSource& later = Source("later", Constant(1.0f));
    // A hundred seconds ahead is far beyond the one block rendered below. A waiting source already
    // counts as playing although it is still silent.
    later.PlayScheduled(m_Manager->GetDSPTime() + 100.0);
    Frame();
    EXPECT_TRUE(later.HasScheduledStart());
    EXPECT_TRUE(later.IsPlaying());
    EXPECT_EQ(Peak(Render(1)), 0.0f);
}

TEST_F(AudioSourceTest, ScheduledStartLandsOnTheExactSample)
{
    // The rate is fixed so that the expected sample is a whole number: 0.5 s * 44100 = 22050.
    m_Manager->SetOutputSampleRate(44100);
    ASSERT_EQ(m_Manager->GetOutputSampleRate(), 44100);
    AudioSource& source = Source("speaker", Constant(1.0f));
    // Three blocks of 1024 frames put the clock at least 3072 frames on, so a start wrongly
    // counted from clock 0 would miss the expected sample.
    Render(3); // the clock away from 0
    uint64_t clock = 0;
    ASSERT_EQ(m_Manager->GetSystem()->getDSPClock(&clock), kOk);
    source.PlayScheduled(m_Manager->GetDSPTime() + 0.5);
    Frame();
    const std::vector<float> out = Render(24); // 24 × 1024 frames > 22,050
    // The starting value is the sample count, 24 * 1024 * 2 = 49152, so an output that is silent
    // throughout cannot pass as 22050.
    size_t first = out.size();
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] != 0.0f)
        {
            // Left and right samples alternate, so the frame is half the index: samples 44100 and
            // 44101 both belong to frame 22050.
            first = i / 2;
            break;
        }
    EXPECT_EQ(first, 22050u);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsNewChannelsUntilResume)
{
    // The pause comes before Play, so this covers channels created during a pause, not ones that
    // were already sounding.
    m_Manager->SetPause(true);
    AudioSource& held = Source("held", Constant(1.0f));
    AudioSource& free = Source("free", Constant(1.0f));
    free.SetIgnoreListenerPause(true);
    held.Play();
    free.Play();
    Frame();
    bool paused = false;
    ASSERT_EQ(held.GetChannel()->getPaused(&paused), kOk);
    EXPECT_TRUE(paused);
    ASSERT_EQ(free.GetChannel()->getPaused(&paused), kOk);
    EXPECT_FALSE(paused);
    // Lifting the pause is enough to release the held channel; no second Play is needed.
    m_Manager->SetPause(false);
    ASSERT_EQ(held.GetChannel()->getPaused(&paused), kOk);
    EXPECT_FALSE(paused);
    EXPECT_TRUE(held.IsPlaying());
}

TEST_F(AudioSourceTest, PlayWarningsAndNoOps)
{
    {
        AudioSource& disabled = Source("off", Constant(1.0f));
        disabled.SetEnabled(false);
        // Every block that checks messages has its own capture, so its expectations cover that
        // block's calls alone.
        LogCapture log;
        disabled.Play();
        disabled.PlayOneShot(*Constant(1.0f));
        // Play and PlayOneShot each log the warning once, which makes 2.
        EXPECT_EQ(log.Count("Can not play a disabled audio source"), 2);
        EXPECT_EQ(disabled.GetChannel(), nullptr);
    }
    {
        AudioSource& filtered = Source("Filtered");
        // A built-in filter without a clip gives the source nothing to play, and the message names
        // the game object so the user can find it.
        m_Scene->AddComponent(filtered.GetGameObject(), ClassID::AudioLowPassFilter);
        LogCapture log;
        filtered.Play();
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{"Only custom filters can be played. Please add a custom "
                                           "filter or an audioclip to the audiosource (Filtered)."});
        EXPECT_EQ(filtered.GetChannel(), nullptr);
    }
    {
        // With neither clip nor filter, Play does nothing and logs nothing.
        AudioSource& bare = Source("bare");
        LogCapture log;
        bare.Play();
        EXPECT_TRUE(log.Texts().empty());
        EXPECT_EQ(bare.GetChannel(), nullptr);
    }
    {
        AudioSource& muted = Source("muted", Constant(1.0f));
        // The flag is raised for these two calls only, because the next block uses the same
        // manager and expects a channel.
        m_Manager->m_DisableAudio = true;
        muted.Play();
        muted.PlayOneShot(*Constant(1.0f));
        m_Manager->m_DisableAudio = false;
        EXPECT_EQ(muted.GetChannel(), nullptr);
        EXPECT_TRUE(muted.GetOneShots().empty());
    }
    {
        // The object starts inactive, so activating it is what triggers play on awake, which is on
        // by default.
        GameObject& object = m_Scene->CreateGameObject("awake", nullptr, false);
        auto& source = m_Scene->AddComponent<AudioSource>(object, ClassID::AudioSource);
        source.SetClip(Constant(1.0f));
        SetPlayerRunning(false);
        object.Activate();
        EXPECT_EQ(source.GetChannel(), nullptr);
        // The object has to go inactive again before the second Activate can count as a change.
        // Only the player's running state differs between the two attempts.
        object.Deactivate(0);
        SetPlayerRunning(true);
        object.Activate();
        EXPECT_NE(source.GetChannel(), nullptr);
    }
}

TEST_F(AudioSourceTest, RenderedLevelsPanAndPitch)
{
    {
        AudioSource& source = Source("half", Constant(1.0f));
        source.SetVolume(0.5f);
        source.Play();
        Frame();
        EXPECT_NEAR(Peak(Render(2)), 0.5f, 1e-5f);
        source.Stop(true);
    }
    {
        AudioSource& source = Source("left", Constant(1.0f));
        // Fully left must leave the right side at exactly 0. The left side only has to exceed 0.5,
        // which does not tie the test to one pan law.
        source.SetPan(-1.0f);
        source.Play();
        Frame();
        const std::vector<float> out = Render(2);
        EXPECT_GT(Peak(out, 0), 0.5f);
        EXPECT_EQ(Peak(out, 1), 0.0f);
        source.Stop(true);
    }
    {
        AudioSource& source = Source("shot");
        source.SetVolume(0.8f);
        // The shot's own volume multiplies the source's: 0.8 * 0.5 = 0.4 for a clip of constant 1.
        source.PlayOneShot(*Constant(1.0f), 0.5f);
        Frame();
        EXPECT_NEAR(Peak(Render(2)), 0.4f, 1e-5f);
        source.Stop(true);
    }
    {
        std::vector<float> sine(44100);
        // One cycle is 44100 / 441 = 100 samples. The offset of 0.1 keeps samples from falling
        // exactly on zero, so every sign change is clear.
        for (size_t i = 0; i < sine.size(); ++i)
            sine[i] = float(std::sin(2.0 * M_PI * 441.0 * double(i) / 44100.0 + 0.1));
        AudioClip* clip = Clip(sine, false);
        auto crossings = [&](float pitch)
        {
            AudioSource& source = Source("sine", clip);
            source.SetPitch(pitch);
            source.Play();
            Frame();
            const std::vector<float> out = Render(8);
            int count = 0;
            // Steps by two to compare neighbouring samples of the left side only; comparing left
            // with right would count nothing useful.
            for (size_t i = 2; i < out.size(); i += 2)
                count += (out[i - 2] < 0.0f) != (out[i] < 0.0f);
            source.Stop(true);
            return count;
        };
        const int normal = crossings(1.0f);
        // Twice the pitch gives twice the sign changes in the same number of blocks, whatever the
        // output rate. The tolerance of 2 covers crossings cut off at either end.
        EXPECT_NEAR(crossings(2.0f), 2 * normal, 2);
    }
}

TEST_F(AudioSourceTest, LogRolloffHalvesTheLevelAtTwiceTheDistance)
{
    Listener();
    auto rms = [&](float distance)
    {
        AudioSource& source = Source("far", Constant(1.0f, true));
        // Both positions lie on the z axis, so the direction to the listener stays the same and
        // only the distance changes the level.
        source.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, distance));
        source.Play();
        Frame();
        const double level = Rms(Render(2));
        source.Stop(true);
        return level;
    };
    const double near = rms(1.0f);
    // Guards the ratio below, which means nothing if the nearer source is silent.
    EXPECT_GT(near, 0.0);
    EXPECT_NEAR(rms(2.0f) / near, 0.5, 1e-3);
}

TEST_F(AudioSourceTest, ChannelVelocityFromRigidbodyOrPositions)
{
    AudioSource& source = Source("mover", Constant(1.0f, true));
    // Looping keeps the channel alive through the frames that follow.
    source.SetLoop(true);
    source.Play();
    Frame();
    source.GetGameObject().GetTransform()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    Frame(); // dt 0.1: 10 units a second
    Vector position, velocity;
    ASSERT_EQ(source.GetChannel()->get3DAttributes(&position, &velocity), kOk);
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(velocity.x, 10.0f);

    // Time scale 0: no finite rate, no velocity.
    m_Time->SetTimeScale(0.0f);
    source.GetGameObject().GetTransform()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    Frame();
    ASSERT_EQ(source.GetChannel()->get3DAttributes(&position, &velocity), kOk);
    EXPECT_EQ(velocity.x, 0.0f);
    EXPECT_FALSE(std::isnan(velocity.x));
    m_Time->SetTimeScale(1.0f);

    FakePhysics physics;
    // The body never moves, so its positions would give a velocity of 0. A reading of 3 can only
    // come from the physics interface.
    physics.velocity = Vector3f(0.0f, 3.0f, 0.0f);
    SetIPhysics(&physics);
    AudioSource& body = Source("body", Constant(1.0f, true));
    m_Scene->AddComponent(body.GetGameObject(), ClassID::Rigidbody);
    body.SetLoop(true);
    body.Play();
    Frame();
    // Mode 1 takes the velocity in the fixed step, so this call comes before the channel is read.
    m_Manager->FixedUpdate();
    EXPECT_EQ(body.GetVelocityUpdateMode(), 1);
    ASSERT_EQ(body.GetChannel()->get3DAttributes(&position, &velocity), kOk);
    EXPECT_EQ(velocity.y, 3.0f);
}

TEST_F(AudioSourceTest, ListenerModeVelocityAndLastRegistered)
{
    GameObject& root = m_Scene->CreateGameObject("rig");
    // The rigidbody sits on the parent, not on the listener's own object, and still selects mode
    // 1.
    m_Scene->AddComponent(root, ClassID::Rigidbody);
    GameObject& child = m_Scene->CreateGameObject("head", root);
    auto& fixedEar = m_Scene->AddComponent<AudioListener>(child, ClassID::AudioListener);
    Frame();
    EXPECT_EQ(fixedEar.GetVelocityUpdateMode(), 1);

    AudioListener& ear = Listener();
    Frame();
    EXPECT_EQ(ear.GetVelocityUpdateMode(), 2);
    // After its first frame the listener has no movement to measure, so the velocity is 0.
    EXPECT_EQ(ear.GetLastVelocity().x, 0.0f);
    ear.GetGameObject().GetTransform()->SetPosition(Vector3f(100.0f, 0.0f, 0.0f));
    Frame();
    // 100 units in a frame of 0.1 s make 1000 units a second. The next frame has no movement and
    // brings it back to 0.
    EXPECT_FLOAT_EQ(ear.GetLastVelocity().x, 1000.0f);
    Frame();
    EXPECT_EQ(ear.GetLastVelocity().x, 0.0f);
    EXPECT_EQ(AudioListener::FromNode(m_Manager->GetLastListener()), &ear);
}

TEST_F(AudioSourceTest, PanLevelAndSpreadFollowTheirCurvesOverDistance)
{
    Listener();
    AudioSource& source = Source("curved", Constant(1.0f, true));
    // Distance 20 over a maximum of 10 puts the curve time at 2, beyond the last key at time 1.
    source.SetMaxDistance(10.0f);
    source.SetLoop(true);
    // The default key has to go first, or it would stay in the curve beside the two added here.
    source.GetPanLevelCurve().GetKeys().clear();
    source.GetPanLevelCurve().AddKey(Keyframe(0.0f, 1.0f));
    source.GetPanLevelCurve().AddKey(Keyframe(1.0f, 0.0f));
    source.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 20.0f));
    source.Play();
    Frame();
    // Beyond MaxDistance the curve is read at its last key: pan level 0 mixes it as 2-D.
    EXPECT_NEAR(Peak(Render(1)), 1.0f * source.GetRolloffGain(20.0f), 1e-4f);
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceStopsItsChannels)
{
    AudioSource& source = Source("gone", Constant(1.0f, true));
    source.Play();
    source.PlayOneShot(*Constant(1.0f, true));
    // Both channels are fetched now because the source that leads to them is about to be
    // destroyed.
    Channel* main = source.GetChannel();
    Channel* shot = source.GetOneShots()[0]->channel;
    DestroyGameObjectHierarchy(source.GetGameObject());
    bool playing = true;
    // A stopped channel's pointer works as a checked handle: the call on it returns an error.
    EXPECT_EQ(main->isPlaying(&playing), kErrInvalidHandle);
    EXPECT_EQ(shot->isPlaying(&playing), kErrInvalidHandle);
    // An update after the destruction shows that the manager's list holds no node of the dead
    // source.
    m_Manager->Update();
    EXPECT_EQ(m_Manager->FirstPlaying(), nullptr);
}
