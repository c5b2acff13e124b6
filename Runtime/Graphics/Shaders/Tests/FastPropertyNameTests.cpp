/*
 * Takes the property-name registry through clean-up, interning, clean-up and interning again in
 * one fixed sequence. The expected IDs 0, 1 and 2 come from a count that runs for the whole
 * process, so they hold only if no ordinary name was interned before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/Internal/PropertyNameMap.h"

namespace
{
// Dereferences the map, so it may be called only while the registry exists.
std::vector<std::pair<std::string, int32_t>> Entries()
{
    std::vector<std::pair<std::string, int32_t>> entries;
    for (const auto& [name, id] : *GetPropertyNameMap())
        entries.emplace_back(name, id);
    return entries;
}

// One test: the registry is process-wide and numbers on across clean-ups. Under the
// sanitizers a name text freed twice or never fails the run.
TEST(FastPropertyName, CleanupFreesTheRegistryOnceAndInterningStartsANewOne)
{
    FastPropertyName::CleanupNameMap();
    EXPECT_EQ(GetPropertyNameMap(), nullptr);
    FastPropertyName::CleanupNameMap();
    EXPECT_EQ(GetPropertyNameMap(), nullptr);

    FastPropertyName color, main, again;
    std::string text = "_Color";
    EXPECT_EQ(color.Init(text.c_str()), 0);
    EXPECT_EQ(main.Init("_MainTex"), 1);
    // Overwrites the caller's buffer; the entry must still read "_Color" afterwards, which shows
    // that the registry keeps its own text.
    text = "changed";
    EXPECT_EQ(again.Init("_Color"), 0);
    EXPECT_EQ(again.index, 0);
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, int32_t>>{{"_Color", 0}, {"_MainTex", 1}}));

    FastPropertyName::CleanupNameMap();
    EXPECT_EQ(GetPropertyNameMap(), nullptr);
    FastPropertyName::CleanupNameMap();
    EXPECT_EQ(GetPropertyNameMap(), nullptr);

    FastPropertyName later;
    EXPECT_EQ(later.Init("_Color"), 2);
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, int32_t>>{{"_Color", 2}}));
    FastPropertyName::CleanupNameMap();
}
} // namespace
