/*
 * Parses the fixture texts with the parser's trace on and checks that each grammar rule from 1 up
 * is reduced at least once. The parser hands its trace lines to CountGrammarTrace, which adds to a
 * table that the test sizes beforehand.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Graphics/Shaders/Assets/Tests/ParserTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Tests/ShaderTextFixtures.h"

// Defined by the traced parser (ShaderGrammarTraced.cpp).
extern int ShaderKitdebug;
int ShaderGrammarRuleCount();

namespace
{
std::vector<int> g_Reductions;
} // namespace

int CountGrammarTrace(FILE*, const char* format, ...)
{
    static const char kReducing[] = "Reducing stack by rule ";
    // The format string itself is compared, before formatting, so the rule number can be read as
    // the first argument.
    if (std::strncmp(format, kReducing, sizeof(kReducing) - 1) != 0)
        return 0;
    va_list args;
    va_start(args, format);
    const int rule = va_arg(args, int);
    va_end(args);
    if (rule >= 0 && static_cast<size_t>(rule) < g_Reductions.size())
        ++g_Reductions[rule];
    return 0;
}

namespace
{
// Rule 0 is the parser's own start rule, which it accepts without reducing.
TEST(ShaderGrammarCoverage, TheFixturesRunEveryRulesAction)
{
    g_Reductions.assign(ShaderGrammarRuleCount(), 0);
    ShaderKitdebug = 1;
    for (const char* fixture : kShaderFixtures)
    {
        ParsedText parsed(fixture);
        EXPECT_NE(parsed.shader, nullptr);
    }
    ShaderKitdebug = 0;

    std::string missing;
    for (size_t rule = 1; rule < g_Reductions.size(); ++rule)
    {
        if (g_Reductions[rule] == 0)
            missing += " " + std::to_string(rule);
    }
    EXPECT_EQ(missing, "") << "rules never reduced (numbered as bison's report on the grammar numbers them)";
    // Fails when the grammar gains or loses a rule.
    EXPECT_EQ(g_Reductions.size(), 184u);
}
} // namespace
