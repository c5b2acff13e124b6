// The bundle's Info.plist reader: the subset it reads and the text it refuses.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Vexel/PropertyList.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
// Zero or negative `times` gives an empty string. The nesting case below uses this to build forty
// opening tags that are never closed.
std::string Repeated(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// The declaration, doctype, comment and plist wrapper must all be skipped: the root that comes
// back is the inner dictionary, not a node for the wrapper.
TEST(PropertyList, ReadsTheSubsetUnderTheUsualWrapper)
{
    const char* text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <!-- the activity indicator -->
  <key>Vexel_LoadingActivityIndicatorStyle</key><integer>-2</integer>
  <key>UIStatusBarHidden</key><true/>
  <key>UIStatusBarStyle</key><string>Black &amp; &lt;white&gt;</string>
  <key>Empty</key><string/>
  <key>UISupportedInterfaceOrientations</key>
  <array><string>Portrait</string><false/><array/><dict/></array>
  <key>UIStatusBarHidden</key><false/>
</dict>
</plist>
)";
    PropertyListValue root;
    ASSERT_TRUE(ParsePropertyList(text, "Info.plist", root));
    ASSERT_EQ(root.kind, PropertyListValue::Kind::kDictionary);
    // Six key elements are read but only five entries remain, because the second UIStatusBarHidden
    // is parsed and then dropped.
    EXPECT_EQ(root.keys.size(), 5u);
    EXPECT_EQ(root.Find("Vexel_LoadingActivityIndicatorStyle")->integer, -2);
    // A repeated key keeps its first value.
    EXPECT_TRUE(root.Find("UIStatusBarHidden")->boolean);
    EXPECT_EQ(root.Find("UIStatusBarStyle")->string, "Black & <white>");
    EXPECT_EQ(root.Find("Empty")->string, "");
    const PropertyListValue& orientations = *root.Find("UISupportedInterfaceOrientations");
    // Self-closing array and dict elements still count as elements, so the four entries keep their
    // places and types.
    ASSERT_EQ(orientations.array.size(), 4u);
    EXPECT_EQ(orientations.array[0].string, "Portrait");
    EXPECT_EQ(orientations.array[1].kind, PropertyListValue::Kind::kBoolean);
    EXPECT_EQ(orientations.array[2].kind, PropertyListValue::Kind::kArray);
    EXPECT_EQ(orientations.array[3].kind, PropertyListValue::Kind::kDictionary);
    EXPECT_EQ(root.Find("Missing"), nullptr);
}

// Offsets count from the start of the text and show where reading stood, which is not always where
// the bad part begins. In the 12a case, 7 characters of array tag, 9 of integer tag, 3 of text and
// 10 of closing tag give 29, so a number is judged only after its closing tag.
TEST(PropertyList, RefusesTextOutsideTheSubsetWithWhereItStopped)
{
    const struct
    {
        // An owning string, because Repeated returns a temporary that a plain pointer would
        // outlive.
        std::string text;
        const char* message;
    } kCases[] = {
        {"", "Info.plist: expected an element at offset 0"},
        {"<dict><key>a</key><real>1.5</real></dict>", "Info.plist: unsupported element at offset 24"},
        {"<dict><key>a</key>", "Info.plist: expected an element at offset 18"},
        {"<dict><string>x</string></dict>", "Info.plist: expected a key at offset 6"},
        {"<array><integer>12a</integer></array>", "Info.plist: bad integer at offset 29"},
        {"<array><integer>99999999999999999999</integer></array>", "Info.plist: bad integer at offset 46"},
        {"<integer/>", "Info.plist: empty integer at offset 10"},
        {"<string>a &copy; b</string>", "Info.plist: unknown entity at offset 8"},
        {"<string>open", "Info.plist: unterminated text at offset 8"},
        {"<string>a</strong>", "Info.plist: expected the closing tag at offset 11"},
        {"<plist version=\"1.0\"><true/>", "Info.plist: expected </plist> at offset 28"},
        {"<true/><false/>", "Info.plist: text after the property list at offset 7"},
        {"<array", "Info.plist: unterminated element at offset 1"},
        {Repeated("<array>", 40), "Info.plist: nesting too deep at offset 224"},
    };
    for (const auto& c : kCases)
    {
        // A fresh capture for each case keeps one refusal's message out of the next comparison.
        LogCapture capture;
        PropertyListValue root;
        EXPECT_FALSE(ParsePropertyList(c.text, "Info.plist", root)) << c.text;
        // Comparing the whole list also demands that a refusal logs exactly one message. The
        // nesting case stops at 224, which is 32 tags of 7 characters.
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{c.message}) << c.text;
    }
}
} // namespace
