/*
 * Turns the script text into a list of events ordered by refresh, rejecting the whole script at
 * the first bad line. ParseHostInputScript splits the lines and ParseEvent reads one, consuming
 * words from the front of a view that shrinks as it goes. Problems travel back as a static
 * message, which is logged with the line number. A failed parse leaves the event list empty.
 */
#include "Classes/Host/HostInputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Classes/Host/HostKeys.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
// Cuts the next word off the front of line: "  key down" gives "key" and leaves " down". An empty
// result means that nothing but blanks was left. Carriage returns count as blanks, so files with
// CRLF line ends parse alike.
core::string_view NextWord(core::string_view& line)
{
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == core::string_view::npos)
    {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const size_t end = std::min(line.find_first_of(" \t\r"), line.size());
    const core::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
}

// The whole word must be the number: for "12x" from_chars stops at the x, parsed.ptr is not the
// word's end, and the result is false. A value out of T's range fails too.
template <typename T> bool ParseNumber(core::string_view word, T& value)
{
    const auto parsed = std::from_chars(word.data(), word.data() + word.size(), value);
    return !word.empty() && parsed.ec == std::errc() && parsed.ptr == word.data() + word.size();
}

constexpr struct
{
    const char* name;
    HostTouch::Phase phase;
} kTouchPhases[] = {{"began", HostTouch::Phase::kBegan},
                    {"moved", HostTouch::Phase::kMoved},
                    {"stationary", HostTouch::Phase::kStationary},
                    {"ended", HostTouch::Phase::kEnded},
                    {"cancelled", HostTouch::Phase::kCancelled}};

// The touch after its phase's name: the finger and the position.
bool ParseTouch(core::string_view& line, HostTouch& touch)
{
    // The && chain fixes the reading order: finger, x, y. The finite checks are needed because
    // from_chars accepts "inf" and "nan" for floating-point values.
    return ParseNumber(NextWord(line), touch.id) && ParseNumber(NextWord(line), touch.x) &&
           ParseNumber(NextWord(line), touch.y) && std::isfinite(touch.x) && std::isfinite(touch.y);
}

// The key's state and its name, the rest of the line ("down left shift").
bool ParseKey(core::string_view line, HostInputEvent& event)
{
    const core::string_view state = NextWord(line);
    // Key names may hold spaces, so the name is everything left after the state, trimmed at both
    // ends: "down left shift" gives "left shift".
    const size_t start = line.find_first_not_of(" \t");
    const size_t end = line.find_last_not_of(" \t\r");
    const core::string_view name =
        start == core::string_view::npos ? core::string_view() : line.substr(start, end + 1 - start);
    if ((state != "down" && state != "up") || !IsHostKeyName(name))
        return false;
    event.keyDown = state == "down";
    event.text = core::string(name);
    return true;
}

// The text in double quotes that ends the line.
bool ParseText(core::string_view line, core::string& text)
{
    const size_t start = line.find_first_not_of(" \t");
    const size_t end = line.find_last_not_of(" \t\r");
    // With end == start there is one character, which cannot be both the opening and the closing
    // quote. A pair of quotes with nothing between them is accepted as empty text.
    if (start == core::string_view::npos || end == start || line[start] != '"' || line[end] != '"')
        return false;
    text.clear();
    for (size_t i = start + 1; i < end; ++i)
    {
        // The i + 1 < end test keeps a backslash from escaping the closing quote: in "ab\" the
        // backslash falls to the next branch and the line is refused. An inner quote without a
        // backslash is refused there as well.
        if (line[i] == '\\' && i + 1 < end && (line[i + 1] == '"' || line[i + 1] == '\\'))
            ++i;
        else if (line[i] == '"' || line[i] == '\\')
            return false;
        text += line[i];
    }
    return true;
}

// press: the event is a key press whose release follows at the same refresh.
bool ParseEvent(core::string_view line, int64_t previousRefresh, HostInputEvent& event, bool& press,
                const char*& problem)
{
    // The line is a copy of the view, so what is consumed here does not affect the caller. Each
    // branch takes its own arguments from it, and whatever is left at the end is an error.
    const core::string_view refresh = NextWord(line);
    const core::string_view name = NextWord(line);
    if (!ParseNumber(refresh, event.refresh) || event.refresh < 1)
        problem = "the refresh is not a whole number from 1";
    else if (event.refresh < previousRefresh)
        problem = "the refresh is before the previous line's";
    else if (name == "resign")
        event.kind = HostInputEvent::Kind::kResign;
    else if (name == "active")
        event.kind = HostInputEvent::Kind::kActivate;
    else if (name == "key")
    {
        event.kind = HostInputEvent::Kind::kKey;
        if (!ParseKey(line, event))
            problem = "a key line is \"key down|up <key name>\"";
        // ParseKey got its own copy of the view and took everything up to the line's end, so the
        // rest is emptied here; otherwise the check for trailing text would refuse every valid key
        // line.
        line = {};
    }
    else if (name == "keyboard-done" || name == "keyboard-cancel")
    {
        // The on-screen keyboard's Done and Cancel are the Return and Escape keys, which it
        // takes while it is up.
        event.kind = HostInputEvent::Kind::kKey;
        event.keyDown = true;
        event.text = name == "keyboard-done" ? "return" : "escape";
        press = true;
    }
    else if (name == "text")
    {
        event.kind = HostInputEvent::Kind::kText;
        if (!ParseText(line, event.text))
            problem = "a text line is \"text \"<text>\"\"";
        line = {};
    }
    else if (name == "wheel")
    {
        event.kind = HostInputEvent::Kind::kWheel;
        if (!ParseNumber(NextWord(line), event.wheelSteps) || !std::isfinite(event.wheelSteps))
            problem = "a wheel line is \"wheel <steps>\", a number";
    }
    else if (name == "orientation")
    {
        event.kind = HostInputEvent::Kind::kOrientation;
        if (!ParseNumber(NextWord(line), event.orientation) || event.orientation < 1 || event.orientation > 4)
            problem = "an orientation is a whole number from 1 to 4";
    }
    else
    {
        // Stands unless a phase name matches; a match replaces it with null or with the touch's
        // own message.
        problem = "unknown event";
        for (const auto& phase : kTouchPhases)
        {
            if (name != phase.name)
                continue;
            event.kind = HostInputEvent::Kind::kTouch;
            event.touch.phase = phase.phase;
            problem =
                ParseTouch(line, event.touch) ? nullptr : "a touch needs a finger number and a position";
        }
    }
    if (problem == nullptr && !NextWord(line).empty())
        problem = "text after the event";
    return problem == nullptr;
}
} // namespace

bool ParseHostInputScript(core::string_view text, HostInputScript& script)
{
    script.events.clear();
    int lineNumber = 0;
    while (!text.empty())
    {
        const size_t end = std::min(text.find('\n'), text.size());
        const core::string_view line = text.substr(0, end);
        // The last line may lack a newline: end is then the text's size, and the min keeps end + 1
        // from passing it.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        core::string_view rest = line;
        const core::string_view first = NextWord(rest);
        if (first.empty() || first[0] == '#')
            continue;
        HostInputEvent event{};
        const char* problem = nullptr;
        // The first event is compared with 1, the lowest refresh allowed, so it cannot fail the
        // order check.
        const int64_t previous = script.events.empty() ? 1 : script.events.back().refresh;
        bool press = false;
        if (!ParseEvent(line, previous, event, press, problem))
        {
            ErrorString(Format("Input script line %d: %s", lineNumber, problem));
            script.events.clear();
            return false;
        }
        script.events.push_back(event);
        // The release is the same event with keyDown false: "25 keyboard-done" becomes return
        // down, then return up, both at refresh 25.
        if (press)
        {
            event.keyDown = false;
            script.events.push_back(event);
        }
    }
    return true;
}
