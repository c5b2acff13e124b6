/*
 * Feeds shader source texts to the parser and checks the tree and the error entries that come
 * back. Each text goes through a ParsedText, whose shader is null when the parse yields no tree
 * and whose errors hold message, line and a flag. The parser also works through global state: the
 * current shader name, the state stack and the token strings. Several tests therefore run one
 * parse after another, or look at those globals afterwards, to show that nothing carries over.
 */
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Shaders/Assets/Tests/ParserTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Tests/ShaderTextFixtures.h"
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"

namespace
{
using namespace ShaderKit;

using Entries = std::vector<ErrorEntry>;
const ErrorEntry kSyntaxErrorOnLine1{"Parse error: syntax error", 1, false};

TEST(ShaderParser, TheFixturesParse)
{
    ParsedText everything(kEverythingShader);
    ASSERT_NE(everything.shader, nullptr);
    // This entry has its flag set and comes with a complete tree, so an entry alone does not mean
    // that the parse failed.
    EXPECT_EQ(EntriesOf(everything.errors), (Entries{{"this fixture is old", 36, true}}));
    EXPECT_EQ(everything.shader->name, "Fixtures/Everything");
    EXPECT_EQ(everything.shader->properties.size(), 10u);
    ASSERT_EQ(everything.shader->subShaders.size(), 2u);
    EXPECT_EQ(everything.shader->subShaders[0]->passes.size(), 3u);
    // The name is a global that the next parse overwrites, so it has to be checked before the
    // small fixture is parsed.
    EXPECT_EQ(gCurrentShaderName, "Fixtures/Everything");

    ParsedText small(kSmallShader);
    ASSERT_NE(small.shader, nullptr);
    EXPECT_TRUE(small.errors.GetEntries().empty());
    EXPECT_EQ(gCurrentShaderName, "Fixtures/Small");
}

TEST(ShaderParser, AByteOrderMarkIsSkipped)
{
    ParsedText marked("\xEF\xBB\xBF" + std::string(kSmallShader));
    ASSERT_NE(marked.shader, nullptr);
    EXPECT_EQ(marked.shader->name, "Fixtures/Small");
    EXPECT_TRUE(marked.errors.GetEntries().empty());

    // A lone mark, no text at all and a mark cut off after two bytes must all end in the same
    // single syntax error, not in an empty tree.
    for (const char* text : {"\xEF\xBB\xBF", "", "\xEF\xBB"})
    {
        ParsedText empty(text);
        EXPECT_EQ(empty.shader, nullptr);
        EXPECT_EQ(EntriesOf(empty.errors), (Entries{kSyntaxErrorOnLine1}));
    }
}

TEST(ShaderParser, ErrorsKeepTheTreeOrDiscardIt)
{
    // Syntax errors name the line the offending token was read on.
    ParsedText syntax("Shader \"S\" {\n\n SubShader { Pass { ZWrite Maybe } }\n}");
    EXPECT_EQ(syntax.shader, nullptr);
    EXPECT_EQ(EntriesOf(syntax.errors), (Entries{{"Parse error: syntax error", 3, false}}));

    // "#error" is an entry; the parse goes on and the tree is kept.
    ParsedText directive("Shader \"S\" {\n#error stop\n SubShader { Pass { } } }");
    ASSERT_NE(directive.shader, nullptr);
    EXPECT_EQ(directive.shader->subShaders.size(), 1u);
    EXPECT_EQ(EntriesOf(directive.errors), (Entries{{"stop", 2, false}}));
    EXPECT_TRUE(directive.errors.HasErrors());

    // A scan error ends the input: the grammar fails too, unless it was complete.
    ParsedText comment("Shader \"S\" { /* x");
    EXPECT_EQ(comment.shader, nullptr);
    EXPECT_EQ(EntriesOf(comment.errors),
              (Entries{{"Parse error: Block comment not closed (EOF in comment)", 1, false},
                       {"Parse error: syntax error", 1, false}}));
    ParsedText complete("Shader \"S\" { } /* x");
    EXPECT_NE(complete.shader, nullptr);
    EXPECT_EQ(EntriesOf(complete.errors),
              (Entries{{"Parse error: Block comment not closed (EOF in comment)", 1, false}}));

    ParsedText warning("Shader \"S\" { }\n#warning");
    EXPECT_NE(warning.shader, nullptr);
    EXPECT_EQ(EntriesOf(warning.errors), (Entries{{"Parse error: #warning not terminated", 2, false}}));
}

// Outside a parse there is no error set to report into: the message is logged instead of
// being dropped. After a parse its record is 16-byte aligned and the token memory is gone.
TEST(ShaderParser, AParseErrorOutsideAParseIsLoggedAndAParseLeavesNoTokenMemory)
{
    {
        // The inner scope ends the capture before the parse below starts.
        LogCapture capture;
        EXPECT_EQ(ShaderKitParseError("memory exhausted"), 0);
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Parse error: memory exhausted"});
    }
    ParsedText small(kSmallShader);
    ASSERT_NE(small.shader, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small.shader.get()) % 16, 0u);
    EXPECT_EQ(GetParserGlobals().strings, nullptr);
}

TEST(ShaderParser, AFailedParseLeavesNothingForTheNext)
{
    // The text breaks off with several blocks open, after setting values that all differ from the
    // ones expected of the next pass: depth write off against 1, lighting on against false, a fog
    // mode against -1.
    ParsedText failed("Shader \"F\" { SubShader { Pass { ZWrite Off Lighting On Fog { Mode Exp "
                      "Program \"vp\" { SubProgram { \"v\" } }");
    EXPECT_EQ(failed.shader, nullptr);
    EXPECT_EQ(GetParserStateStack().GetDepth(), 0u);

    ParsedText next(InPass(""));
    ASSERT_NE(next.shader, nullptr);
    const auto& pass = static_cast<const ParserPass&>(*next.shader->subShaders[0]->passes[0]);
    EXPECT_EQ(pass.state.depthWrite.value, 1);
    EXPECT_FALSE(pass.state.lighting);
    EXPECT_EQ(pass.state.fogMode, -1);
    for (const auto& program : pass.programs)
        EXPECT_EQ(program, nullptr);
    EXPECT_EQ(GetParserStateStack().GetDepth(), 0u);
}

TEST(ShaderParser, SubProgramsAreFilteredByTheRendererName)
{
    struct ApiCase
    {
        int32_t renderer;
        const char* api;
        bool notInList;
    };
    // Names match whole: renderer 8 accepts "gles " but not "glesdesktop ", although one begins
    // with the other. A null list excludes nothing, while an empty one excludes renderer 8 but not
    // 7. Renderer 4 passes even with an unknown name.
    const ApiCase cases[] = {
        {8, "gles ", false},
        {8, "glesdesktop ", true},
        {10, "glesdesktop ", false},
        {4, "gles ", false},
        {4, "anything", false},
        {8, nullptr, false},
        {11, "d3d9 ", false},
        {14, "d3d11 xboxone", false},
        {1, "d3d11 ", true},
        {0, "opengl ", false},
        {7, "", false},
        {8, "", true},
    };
    for (const ApiCase& apiCase : cases)
        EXPECT_EQ(IsShaderAPINotInList(apiCase.renderer, apiCase.api), apiCase.notInList)
            << apiCase.renderer << " " << (apiCase.api ? apiCase.api : "null");
}

TEST(ShaderParser, LongProgramTextsAndDeepNesting)
{
    // Far beyond the 32 KB of the token texts' allocator.
    const std::string program(200 * 1024, 'x');
    // 200 * 1024 is 204800 characters, over six times that allocator's size; comparing lengths
    // below would reveal a cut text.
    ParsedText longText(InPass("Program \"vp\" { SubProgram { \"" + program + "\" } }"));
    ASSERT_NE(longText.shader, nullptr);
    const auto& pass = static_cast<const ParserPass&>(*longText.shader->subShaders[0]->passes[0]);
    EXPECT_EQ(pass.programs[1]->subPrograms[0]->text.size(), program.size());

    std::string nested = "Shader \"N\" {";
    // The blocks are never closed, yet the expected error is exhausted memory and not a syntax
    // error: the parser's stacks must hit their limit before the input ends.
    for (int i = 0; i < 5000; ++i)
        nested += " Category {";
    ParsedText deep(nested);
    EXPECT_EQ(deep.shader, nullptr);
    EXPECT_EQ(EntriesOf(deep.errors), (Entries{{"Parse error: memory exhausted", 1, false}}));
    EXPECT_EQ(GetParserStateStack().GetDepth(), 0u);

    // Nesting within the stacks' limit parses.
    std::string fits = "Shader \"N\" {";
    for (int i = 0; i < 1000; ++i)
        fits += " Category {";
    // A thousand braces close the categories and one more closes the shader. The categories add no
    // level to the tree, so the sub-shader is found directly under the shader.
    fits += " SubShader { Pass { } }" + std::string(1000, '}') + "}";
    ParsedText deepButFine(fits);
    ASSERT_NE(deepButFine.shader, nullptr);
    EXPECT_EQ(deepButFine.shader->subShaders.size(), 1u);
}

// Every prefix and many random mutations of the fixtures: each parse ends, with a tree or
// with error entries (the sanitizers watch the memory).
TEST(ShaderParser, PrefixesAndMutationsOfTheFixturesEndCleanly)
{
    for (const char* fixture : kShaderFixtures)
    {
        const std::string text(fixture);
        // Runs from the empty text to one character short of the whole fixture.
        for (size_t length = 0; length < text.size(); ++length)
        {
            ParsedText prefix(text.substr(0, length));
            EXPECT_TRUE(prefix.shader != nullptr || prefix.errors.HasErrors()) << length;
        }
    }

    // The fixed seed makes a failure repeatable, but the draws form one sequence: to reach a
    // reported mutation again, the loop must run from the start.
    std::mt19937 random(1234);
    const std::string text(kEverythingShader);
    const char replacements[] = "{}()[]\",=*+-./#\n\r 09aZ\xEF";
    for (int mutation = 0; mutation < 2000; ++mutation)
    {
        std::string mutated = text;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int edit = 0; edit < edits; ++edit)
        {
            const size_t at = random() % mutated.size();
            switch (random() % 3)
            {
            case 0:
                // The size less one leaves out the literal's terminating null, so it is never
                // picked as a replacement.
                mutated[at] = replacements[random() % (sizeof(replacements) - 1)];
                break;
            case 1:
                // Removes one to eight characters; erase stops at the end of the string when fewer
                // remain.
                mutated.erase(at, 1 + random() % 8);
                break;
            default:
                // Copies up to 15 characters from a random place to another. substr returns a
                // separate string, so growing the text does not disturb the source of the
                // insertion.
                mutated.insert(at, mutated.substr(random() % mutated.size(), random() % 16));
                break;
            }
            // Erasing can use up the text, and the next edit would then take a remainder by zero.
            if (mutated.empty())
                mutated = "x";
        }
        ParsedText parsed(mutated);
        EXPECT_TRUE(parsed.shader != nullptr || parsed.errors.HasErrors()) << mutation;
    }
    EXPECT_EQ(GetParserStateStack().GetDepth(), 0u);
}
} // namespace
