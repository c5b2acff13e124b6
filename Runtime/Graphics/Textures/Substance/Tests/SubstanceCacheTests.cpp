/*
 * Checks two ways a procedural material's state is kept as data: generated outputs in an on-disk
 * cache, and input values in a preset text. The cache tests generate a material in a temporary
 * home folder, then read, damage or crowd out its files and watch whether a second material with
 * the same hash uses them or runs the kit again. The preset tests export a material's inputs,
 * change them and apply texts that do or do not fit. Both fixtures build on SubstanceTest, whose
 * system has to be started before materials are made.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Graphics/Textures/Substance/SubstancePresets.h"
#include "Runtime/Graphics/Textures/Substance/Tests/SubstanceTestSupport.h"
#include "Runtime/Loading/CachingManager.h"

namespace fs = std::filesystem;

namespace
{
// A fixed time lets the index test compare the stored timestamp exactly.
constexpr int64_t kNow = 1700000000;
int64_t FixedClock()
{
    return kNow;
}

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    // A file that cannot be opened gives an empty vector, which the size checks of the tests then
    // report.
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // Truncation matters when the new content is shorter: three bytes written over an 80-byte file
    // must not keep the old tail.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SubstanceCacheTest : public SubstanceTest
{
protected:
    void SetUp() override
    {
        SubstanceTest::SetUp();
        // The home folder and the clock are replaced before the caching manager is first asked
        // for, so that the cache is set up with both. TearDown destroys the manager before it puts
        // them back.
        SetPlatformHomeFolder(m_Home.Path());
        SetCacheClock(&FixedClock);
        GetCachingManager().GetCurrentCache().WaitUntilReady();
        kit.SetOutputs({{0x10, 4, 4, kSubstancePixelFormatRGBA8}});
        StartSystem(false, false);
    }
    void TearDown() override
    {
        SubstanceTest::TearDown();
        DestroyCachingManager();
        SetCacheClock(nullptr);
        SetPlatformHomeFolder("");
    }

    // Each call makes a new material with the same archive, graph, output UID and hash. They
    // therefore share one cache folder, and one material can read what another wrote.
    ProceduralMaterial* Cached(int32_t behavior = kProceduralCachedAfterLoad)
    {
        ProceduralMaterial* material = NewTestMaterial(Archive(), "g", {{0x10, 1}}, {}, behavior);
        // The twelve bytes not listed are zero, so the folder name is 102557 followed by twelve
        // zeros.
        const uint8_t hash[16] = {1, 0, 255, 7};
        material->SetHash(hash);
        return material;
    }
    SubstanceArchive* Archive()
    {
        if (m_Archive == nullptr)
            m_Archive = NewTestArchive("graph g\n");
        return m_Archive;
    }
    // Queues the material and drains the worker before returning, so a test can look at the files
    // right away.
    void Generate(ProceduralMaterial& material)
    {
        system->QueueGeneration(material);
        DrainWorker();
    }
    fs::path File(const ProceduralMaterial& material) const
    {
        // The file is named by the output's UID in decimal: 0x10 is 16.
        return fs::path(material.GetCacheFolder().c_str()) / "16.cache";
    }

    TemporaryFolder m_Home{"vexel-substance-cache"};
    SubstanceArchive* m_Archive = nullptr;
};

TEST_F(SubstanceCacheTest, FoldersAreNamedByTheHashsDecimalBytes)
{
    ProceduralMaterial* material = Cached();
    // Bytes are written without padding or separators: 1, 0 and 255 make 10255, and the 13 zero
    // bytes after them add one digit each.
    const std::pair<std::vector<uint8_t>, std::string> cases[] = {
        {std::vector<uint8_t>(16, 0), "0000000000000000"},
        {{1, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "10255" + std::string(13, '0')},
    };
    for (const auto& [hash, name] : cases)
    {
        material->SetHash(hash.data());
        const fs::path folder(material->GetCacheFolder().c_str());
        EXPECT_EQ(folder.filename().string(), name);
        // No generation has run here, so asking for the folder is what creates it.
        EXPECT_TRUE(fs::is_directory(folder));
    }
}

TEST_F(SubstanceCacheTest, AGenerationWritesEachOutputAndTheFolderIndex)
{
    ProceduralMaterial* material = Cached();
    Generate(*material);
    const std::vector<uint8_t> bytes = ReadBytes(File(*material));
    // A 16-byte header comes before the pixels, and 4 x 4 pixels of 4 bytes make 64.
    ASSERT_EQ(bytes.size(), 64u + 16u);
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 16);
    // The size 4 by 4 starts at byte 4, the format code 0 is at byte 8, and the pixel byte count
    // 64 is at byte 12, low byte first.
    EXPECT_EQ(head, (std::vector<uint8_t>{0, 0, 0, 0, 4, 0, 4, 0, 0, 0, 1, 0, 64, 0, 0, 0}));
    EXPECT_EQ(bytes[16], 1);
    std::ifstream index(fs::path(material->GetCacheFolder().c_str()) / "__info");
    std::string first, second, count, name;
    // The fields of the index are separated by white space, so stream extraction reads them in
    // order.
    index >> first >> second >> count >> name;
    EXPECT_EQ(first, "-1");
    EXPECT_EQ(second, std::to_string(kNow));
    EXPECT_EQ(count, "1");
    EXPECT_EQ(name, "16.cache");
    EXPECT_TRUE(material->HasFlag(kProceduralCacheWritten));
    EXPECT_TRUE(material->IsCachedDataAvailable());
}

TEST_F(SubstanceCacheTest, ALaterGenerationReadsTheFilesWithoutRunningTheKit)
{
    Generate(*Cached());
    ProceduralMaterial* later = Cached();
    // Drops the calls of the first generation, so that the counts below belong to the second
    // material alone.
    kit.ClearCalls();
    Generate(*later);
    // No output is asked of the kit: the only start gives the handle its low budget back.
    EXPECT_EQ(kit.CountCalls("pushOutputs"), 0);
    EXPECT_EQ(kit.CountCalls("start"), 1);
    EXPECT_EQ(OutputTextureOf(*later)->GetUploadState(), kProceduralGeneratedData);
    EXPECT_EQ(OutputTextureOf(*later)->GetDataWidth(), 4);
}

TEST_F(SubstanceCacheTest, AFileThatDoesNotDescribeItsPixelsIsDeletedAndGeneratedAgain)
{
    struct Case
    {
        size_t offset;
        uint8_t value;
    };
    // The count one short of the pixels; a width whose chain is not the count; an unknown
    // format code.
    const Case cases[] = {{12, 63}, {4, 8}, {8, 9}};
    for (const Case& c : cases)
    {
        ProceduralMaterial* writer = Cached();
        // From the second round on, the good file that the previous reader left is already there;
        // either way the writer ends with 80 bytes to damage.
        Generate(*writer);
        std::vector<uint8_t> bytes = ReadBytes(File(*writer));
        ASSERT_EQ(bytes.size(), 80u);
        bytes[c.offset] = c.value;
        WriteBytes(File(*writer), bytes);
        EXPECT_FALSE(writer->IsCachedDataAvailable());

        ProceduralMaterial* reader = Cached();
        kit.ClearCalls();
        Generate(*reader);
        EXPECT_EQ(kit.CountCalls("pushOutputs 2 16"), 1) << c.offset;
        EXPECT_EQ(ReadBytes(File(*reader)).size(), 80u);
        EXPECT_TRUE(reader->IsCachedDataAvailable());
    }
}

TEST_F(SubstanceCacheTest, AFolderWhoseFilesAreAllBadIsDeleted)
{
    ProceduralMaterial* material = Cached();
    Generate(*material);
    // Three bytes are too few even for the 16-byte header.
    WriteBytes(File(*material), {1, 2, 3});
    // The path is taken before the read, because GetCacheFolder creates the folder and a later
    // call would bring it back.
    const fs::path folder(material->GetCacheFolder().c_str());
    SubstanceUIDSet cached;
    EXPECT_EQ(Cached()->ReadCachedOutputs(cached), 0);
    EXPECT_TRUE(cached.empty());
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(SubstanceCacheTest, AnOutputTheCacheHasNoRoomForIsNotWrittenAndLeavesTheIndex)
{
    Generate(*Cached());
    ProceduralMaterial* material = Cached();
    const fs::path folder(material->GetCacheFolder().c_str());
    ASSERT_TRUE(fs::exists(folder / "16.cache"));
    // Ten bytes are less than the 80 that the file needs, so the write has to be refused.
    GetCachingManager().GetCurrentCache().SetMaximumAvailableDiskSpace(10);
    std::vector<uint8_t> pixels(64, 9);
    // The map is built by hand so that WriteCachedOutputs runs without a generation; 64 bytes are
    // the 4 x 4 RGBA8 pixels it describes.
    const SubstanceOutputMap outputs{
        {OutputTextureOf(*material), SubstanceTexture{pixels.data(), 4, 4, 0, 0, 1}}};
    material->WriteCachedOutputs(outputs, {});
    // The older good file goes as well, and since it was the one entry, the folder goes with it.
    EXPECT_FALSE(fs::exists(folder / "16.cache"));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(material->HasFlag(kProceduralCacheWritten));
}

class SubstancePresetTest : public SubstanceTest
{
protected:
    void SetUp() override
    {
        SubstanceTest::SetUp();
        StartSystem(false, false);
        m_Material = NewTestMaterial(NewTestArchive("graph g\n"), "g", {{0x10, 1}},
                                     {{"f", kSubstanceInputFloat, 17, {0.5f}},
                                      {"v", kSubstanceInputInt3, 18, {1, 2, 3}},
                                      {"img", kSubstanceInputImage, 19},
                                      {"$outputsize", kSubstanceInputInt2, 20, {8, 8}}},
                                     kProceduralGenerateOnRequest);
    }

    // The comparison is exact, down to the spaces. Floats carry six decimals, integer components
    // have none and are joined by commas, and an image input is listed with an empty value.
    static constexpr const char* kExported =
        "<sbspresets formatversion=\"1.0\" count=\"1\">\n"
        " <sbspreset pkgurl=\"\" description=\"\" label=\"\">\n"
        " <presetinput identifier=\"f\" uid=\"17\" type=\"0\" value=\"0.500000\"/>\n"
        " <presetinput identifier=\"v\" uid=\"18\" type=\"9\" value=\"1,2,3\"/>\n"
        " <presetinput identifier=\"img\" uid=\"19\" type=\"5\" value=\"\"/>\n"
        " <presetinput identifier=\"$outputsize\" uid=\"20\" type=\"8\" value=\"8,8\"/>\n"
        " </sbspreset>\n"
        "</sbspresets>\n";

    ProceduralMaterial* m_Material = nullptr;
};

TEST_F(SubstancePresetTest, ThePresetTextListsEveryInputsValue)
{
    EXPECT_EQ(m_Material->GetPreset(), core::string(kExported));
}

TEST_F(SubstancePresetTest, ApplyingTheExportedTextRestoresTheValues)
{
    const core::string exported = m_Material->GetPreset();
    m_Material->SetProceduralFloat("f", 0.25f);
    const float v[4] = {7, 8, 9, 0};
    m_Material->SetProceduralVector("v", v);
    const float size[4] = {4, 4, 0, 0};
    m_Material->SetProceduralVector("$outputsize", size);
    EXPECT_TRUE(m_Material->SetPreset(exported));
    EXPECT_EQ(m_Material->GetProceduralFloat("f"), 0.5f);
    float read[4];
    m_Material->GetProceduralVector("v", read);
    EXPECT_EQ(std::vector<float>(read, read + 3), (std::vector<float>{1, 2, 3}));
    m_Material->GetProceduralVector("$outputsize", read);
    // The text holds 8,8 for $outputsize, yet the 4 set above stays: applying a preset leaves the
    // output size alone.
    EXPECT_EQ(read[0], 4.0f);
}

TEST_F(SubstancePresetTest, LinesThatDoNotFitTheirInputAreSkipped)
{
    const std::string head = "<sbspresets formatversion=\"1.0\" count=\"1\">\n <sbspreset>\n";
    // In order: a type that is not the input's, two values for a single float, two names the
    // material lacks, and no value at all.
    const char* const lines[] = {
        " <presetinput identifier=\"f\" uid=\"17\" type=\"1\" value=\"0.9\"/>\n",
        " <presetinput identifier=\"f\" uid=\"17\" type=\"0\" value=\"1,2\"/>\n",
        " <presetinput identifier=\"$normalformat\" uid=\"21\" type=\"0\" value=\"1\"/>\n",
        " <presetinput identifier=\"missing\" uid=\"22\" type=\"0\" value=\"1\"/>\n",
        " <presetinput identifier=\"f\" uid=\"17\" type=\"0\"/>\n",
    };
    for (const char* line : lines)
    {
        // A skipped line is not a failure, so SetPreset still returns true.
        EXPECT_TRUE(m_Material->SetPreset((head + line + " </sbspreset>\n</sbspresets>\n").c_str()));
        EXPECT_EQ(m_Material->GetProceduralFloat("f"), 0.5f) << line;
    }
    // Here the line names f with its right type, so it is the format version that keeps 0.9 from
    // being stored and makes the call return false.
    EXPECT_FALSE(m_Material->SetPreset("<sbspresets formatversion=\"2.0\" count=\"1\">\n <presetinput "
                                       "identifier=\"f\" type=\"0\" value=\"0.9\"/>\n"));
    EXPECT_EQ(m_Material->GetProceduralFloat("f"), 0.5f);
}

TEST_F(SubstancePresetTest, AttributesAreReadUpToTheirClosingQuote)
{
    core::vector<core::string> values;
    // Commas split the value and an empty part between two commas counts, so 1,,2 gives three. An
    // empty or unquoted value gives none, while a missing closing quote still gives the text up to
    // the end.
    EXPECT_EQ(ParsePresetAttribute(values, "value", " value=\"1,,2\""), 3);
    EXPECT_EQ(values, (core::vector<core::string>{"1", "", "2"}));
    EXPECT_EQ(ParsePresetAttribute(values, "value", " value=\"\""), 0);
    EXPECT_EQ(ParsePresetAttribute(values, "value", " value=1"), 0);
    EXPECT_EQ(ParsePresetAttribute(values, "value", " value=\"3"), 1);
}

TEST_F(SubstancePresetTest, PresetsIgnoreTheNumericLocale)
{
    // This locale writes 0,5 for 0.5, and the comma already separates the components of a preset
    // value.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    const core::string exported = m_Material->GetPreset();
    m_Material->SetProceduralFloat("f", 0.25f);
    const bool applied = m_Material->SetPreset(exported);
    // The locale belongs to the whole process, so it is put back before the results are compared
    // and before another test runs.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(exported, core::string(kExported));
    EXPECT_TRUE(applied);
    EXPECT_EQ(m_Material->GetProceduralFloat("f"), 0.5f);
}
} // namespace
