/*
 * Checks how the system carries a material from the link queue through generation to its uploaded
 * texture, and what happens to values, waits and deletions on the way. Without a worker, a test
 * steps the work itself: ProcessNextRequest does the worker's part and Update takes the finished
 * results over on the main thread. With a worker, the kit's latch holds it inside a generation so
 * that the main thread can be observed meanwhile. Each test starts the system itself, since it
 * chooses the kit and whether a worker runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Substance/Tests/SubstanceTestSupport.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
class SubstanceSystemTest : public SubstanceTest
{
protected:
    void SetUp() override
    {
        SubstanceTest::SetUp();
        kit.SetOutputs({{0x10, 4, 4, kSubstancePixelFormatRGBA8}});
        kit.inputs = {0x100};
    }

    // A material of the double's package, linked and generated once.
    ProceduralMaterial* LinkedMaterial()
    {
        ProceduralMaterial* material =
            NewTestMaterial(Archive(), "g", {{0x10, 1}}, {{"f", kSubstanceInputFloat, 0x100}});
        system->QueueLink(*material);
        DrainWorker();
        // This is an EXPECT because an ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(material->GetLinkedHandle(), nullptr);
        // Clearing the record lets callers see only the calls made after linking and the first
        // generation.
        kit.ClearCalls();
        return material;
    }

    // Created on first use and then reused, so all materials of a test belong to one package and
    // can share a handle.
    SubstanceArchive* Archive()
    {
        if (m_Archive == nullptr)
            m_Archive = NewTestArchive("graph g\n");
        return m_Archive;
    }

    // Looks only at m_Materials, so a test has to add its materials there for them to be counted.
    int FinishedUploads() const
    {
        int uploaded = 0;
        for (const ProceduralMaterial* material : m_Materials)
            uploaded += OutputTextureOf(*material)->GetUploadState() == kProceduralGeneratedData ? 1 : 0;
        return uploaded;
    }

    // The position of the first recorded call that starts with text, or -1.
    int CallIndex(const std::string& text) const
    {
        const std::vector<std::string> calls = kit.Calls();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind(text, 0) == 0)
                return static_cast<int>(i);
        return -1;
    }

    std::vector<ProceduralMaterial*> m_Materials;
    SubstanceArchive* m_Archive = nullptr;
};

TEST_F(SubstanceSystemTest, AValueSetWithNothingQueuedIsGoneAfterTheNextUpdateUnlessARebuildTakesIt)
{
    StartSystem(false, false);
    ProceduralMaterial* material = LinkedMaterial();
    material->SetProceduralFloat("f", 0.75f);
    // Nothing is queued that could take the value, so this update discards it. The rebuild after
    // it then generates with the old value, 0.
    system->Update(false);
    material->RebuildTextures();
    DrainWorker();
    EXPECT_EQ(material->GetProceduralFloat("f"), 0.0f);
    EXPECT_EQ(CallIndex("pushSetInput 0 0 0 " + FloatBits(0.75f)), -1);

    kit.ClearCalls();
    material->SetProceduralFloat("f", 0.75f);
    // Here the rebuild comes before any update and takes the pending value with it.
    material->RebuildTextures();
    DrainWorker();
    EXPECT_EQ(material->GetProceduralFloat("f"), 0.75f);
    const int set = CallIndex("pushSetInput 0 0 0 " + FloatBits(0.75f));
    ASSERT_GE(set, 0);
    EXPECT_GT(CallIndex("start"), -1);
    const std::vector<std::string> calls = kit.Calls();
    // The search begins at the call that set the input, because a generation started before it
    // would not have used the new value.
    EXPECT_TRUE(std::find(calls.begin() + set, calls.end(), "start 0") != calls.end());
}

TEST_F(SubstanceSystemTest, AValueSetWhileWaitingToLinkIsWrittenAtOnce)
{
    StartSystem(false, false);
    ProceduralMaterial* material =
        NewTestMaterial(Archive(), "g", {{0x10, 1}}, {{"f", kSubstanceInputFloat, 0x100}});
    system->QueueLink(*material);
    // The worker has not been stepped, so the material is still unlinked. The value has to go
    // straight into the material, as there is no handle to send it to yet.
    material->SetProceduralFloat("f", 0.5f);
    EXPECT_EQ(material->GetProceduralFloat("f"), 0.5f);
}

TEST_F(SubstanceSystemTest, AnIdleUpdateNeitherWakesTheWorkerNorCallsTheKit)
{
    StartSystem(false, true);
    // Forgets the calls made while the system started, which would otherwise count against the
    // idle frames.
    kit.ClearCalls();
    for (int frame = 0; frame < 10; ++frame)
        system->Update(false);
    EXPECT_EQ(system->GetWakeSignalCount(), 0);
    EXPECT_TRUE(kit.Calls().empty());
}

TEST_F(SubstanceSystemTest, OneUpdateIntegratesFortyOneFinishedRequestsAndTheNextTheRest)
{
    StartSystem(false, false);
    for (int i = 0; i < 50; ++i)
        m_Materials.push_back(NewTestMaterial(Archive(), "g" + std::to_string(i), {{0x10, 1}},
                                              {{"f", kSubstanceInputFloat, 0x100}}));
    for (ProceduralMaterial* material : m_Materials)
        system->QueueLink(*material);
    // One pass more than there are materials is enough to link and generate them all. None is
    // uploaded yet, because finished requests are integrated only by Update.
    for (int pass = 0; pass < 51; ++pass)
        system->ProcessNextRequest();
    EXPECT_EQ(FinishedUploads(), 0);
    system->Update(false);
    // One update stops after 41 requests, which limits the work done in a frame. The remaining 9
    // follow in the next, giving 50.
    EXPECT_EQ(FinishedUploads(), 41);
    system->Update(false);
    EXPECT_EQ(FinishedUploads(), 50);
}

TEST_F(SubstanceSystemTest, UpdatesWhileTheWorkerIsInsideTheKitPostOneWakeUp)
{
    StartSystem(false, true);
    ProceduralMaterial* material =
        NewTestMaterial(Archive(), "g", {{0x10, 1}}, {{"f", kSubstanceInputFloat, 0x100}});
    // The latch is closed before anything is queued, so the worker is sure to stop inside its
    // first generation.
    kit.CloseLatch();
    system->QueueLink(*material);
    system->Update(false);
    ASSERT_TRUE(kit.WaitForStarts(1, 60.0));
    for (int frame = 0; frame < 100; ++frame)
        system->Update(false);
    // The only signal is from the update that handed over the work. The hundred updates made while
    // the worker was busy must not pile up more.
    EXPECT_EQ(system->GetWakeSignalCount(), 1);
    // The latch has to open before the wait, which could not end while the worker is held in the
    // kit.
    kit.OpenLatch();
    system->WaitForMaterial(*material);
    EXPECT_EQ(OutputTextureOf(*material)->GetUploadState(), kProceduralGeneratedData);
}

TEST_F(SubstanceSystemTest, DestroyingAMaterialWaitsWhileTheWorkerGeneratesAnotherOfItsHandle)
{
    StartSystem(false, true);
    ProceduralMaterial* first =
        NewTestMaterial(Archive(), "a", {{0x10, 1}}, {{"f", kSubstanceInputFloat, 0x100}});
    // Generated only on request, so the generation the worker is held in is that of the first
    // material.
    ProceduralMaterial* second = NewTestMaterial(
        Archive(), "b", {{0x10, 1}}, {{"f", kSubstanceInputFloat, 0x100}}, kProceduralGenerateOnRequest);
    system->QueueLink(*first);
    system->QueueLink(*second);
    kit.CloseLatch();
    system->Update(false);
    ASSERT_TRUE(kit.WaitForStarts(1, 60.0));
    // The shared handle is the premise of the test: deleting the second material touches a handle
    // the worker is using for the first.
    ASSERT_EQ(first->GetLinkedHandle(), second->GetLinkedHandle());
    std::atomic<bool> opened{false};
    std::thread opener(
        [&]
        {
            Thread::Sleep(0.05);
            // Set before the latch opens, so a deletion that really waited for the worker is
            // certain to find it true.
            opened = true;
            kit.OpenLatch();
        });
    // Has to block until the other thread opens the latch. The short sleep there gives it time to
    // get into that wait.
    DeleteObject(second);
    EXPECT_TRUE(opened.load());
    opener.join();
    system->WaitForMaterial(*first);
}

TEST_F(SubstanceSystemTest, TheLoadWaitCountsTheMaterialsWaitingToLinkAsItsWork)
{
    StartSystem(false, true);
    system->IncrementLoadGeneration();
    for (const char* graph : {"a", "b", "c"})
    {
        ProceduralMaterial* material =
            NewTestMaterial(Archive(), graph, {{0x10, 1}}, {{"f", kSubstanceInputFloat, 0x100}});
        system->QueueLink(*material);
        m_Materials.push_back(material);
    }
    std::atomic<float> shown{0.0f};
    LoadProgress progress;
    progress.progress = &shown;
    // The test never calls Update, so the wait itself must integrate the results for the three
    // textures to be uploaded when it returns. Each material counts as one unit of work, and the
    // fraction shown ends at 3 / 3 = 1.
    system->WaitForLoadGeneration(&progress);
    EXPECT_EQ(progress.total, 3.0f);
    EXPECT_EQ(progress.done, 3.0f);
    EXPECT_EQ(shown.load(), 1.0f);
    EXPECT_EQ(FinishedUploads(), 3);
}

TEST_F(SubstanceSystemTest, CompletedOutputsAreTakenOnlyForTheirOwnTexture)
{
    StartSystem(false, false);
    ProceduralMaterial* material = LinkedMaterial();
    ProceduralTexture* texture = OutputTextureOf(*material);
    // Takes the callback the system registered with the double, so that the test can report a
    // finished output itself, as the kit would.
    auto completed =
        reinterpret_cast<SubstanceOutputCompletedCallback>(kit.callbacks[kSubstanceCallbackOutputCompleted]);
    ASSERT_NE(completed, nullptr);
    SubstanceHandle* handle = material->GetKitHandle();

    struct Case
    {
        uint32_t mappedUID;
        uint32_t textureUID;
        uint32_t getOutputsAnswer;
        std::vector<std::string> messages;
    };
    // The double's output at index 0 is 0x10. In the first case the map leads to a texture that is
    // linked as 0x20, which is reported. In the second the map knows only 0x99, so the output is
    // passed over silently. In the third both agree and the texture is accepted, but fetching its
    // data fails.
    const Case cases[] = {
        {0x10, 0x20, 0, {"Received Substance output 00000010 with no associated texture"}},
        {0x99, 0x10, 0, {}},
        {0x10, 0x10, kSubstanceErrorNotFound, {"Failed to retrieve substance texture data"}},
    };
    for (const Case& c : cases)
    {
        // Removes the entry of the previous case, which would otherwise still lead 0x10 to the
        // texture.
        system->GetOutputMap().clear();
        system->GetOutputMap()[c.mappedUID] = texture;
        texture->SetLinkedUID(c.textureUID);
        kit.Answer("getOutputs", c.getOutputsAnswer);
        LogCapture log;
        completed(handle, 0);
        EXPECT_EQ(log.Texts(), c.messages) << c.mappedUID;
    }
}

TEST_F(SubstanceSystemTest, ForgettingAMaterialDropsItsPendingChanges)
{
    StartSystem(false, false);
    ProceduralMaterial* material = LinkedMaterial();
    material->SetProceduralFloat("f", 0.25f);
    // The value just set is pending work. If it outlived its material, the system would never
    // become idle and would refer to a deleted object.
    EXPECT_FALSE(system->IsIdle());
    DeleteObject(material);
    EXPECT_TRUE(system->IsIdle());
    EXPECT_TRUE(system->IsLoadGenerationDone());
}

TEST_F(SubstanceSystemTest, TheStandInKitsNoiseReachesItsTextureAsTheKitRendersIt)
{
    StartSystem(true, true);
    static const char kPackage[] = "graph noise\n"
                                   "input 00000011 $outputsize 8 5 5\n"
                                   "input 00000012 $randomseed 4 7\n"
                                   "output 00000022 diffuse 0 noise 4 0,0,0,1 1,0.5,0.25,1\n";
    // The size and seed repeat the defaults written in the package, because the reference below is
    // rendered with those defaults. The sizes are exponents: 5 gives 2^5 = 32 pixels.
    ProceduralMaterial* material = NewTestMaterial(
        NewTestArchive(kPackage), "noise", {{0x22, 1}},
        {{"$outputsize", kSubstanceInputInt2, 0x11, {5, 5}}, {"$randomseed", kSubstanceInputInt, 0x12, {7}}},
        kProceduralGenerateAfterLoad, kProceduralReadable);
    system->QueueLink(*material);
    system->Update(false);
    system->WaitForMaterial(*material);
    ProceduralTexture* texture = OutputTextureOf(*material);
    ASSERT_EQ(texture->GetUploadState(), kProceduralGeneratedData);
    // Fatal on failure, since the buffers compared below are sized for 32 by 32 pixels.
    ASSERT_EQ(texture->GetDataWidth(), 32);

    const std::vector<uint8_t> reference = RenderWithStandInKit(kPackage, 0x22);
    ASSERT_EQ(reference.size(), 32u * 32u * 4u);
    std::vector<ColorRGBA32> pixels(32 * 32);
    ASSERT_TRUE(texture->GetPixels32(pixels.data(), static_cast<int32_t>(pixels.size())));
    EXPECT_EQ(std::memcmp(pixels.data(), reference.data(), reference.size()), 0);
}
} // namespace
