/*
 * Turns the argument list into Options with one table of rules that also produces the help text.
 * parse() splits off an inline value, finds the rule, fetches the value if the rule needs one and
 * lets the rule check and store it. The first error ends parsing with the options before it
 * already stored, so callers must look at `error` before using `options`. Checks that involve two
 * options come last, when their order no longer matters.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>

namespace bd {

namespace {

// One option: adding an entry to the table is enough for both parsing and help.
struct OptionRule {
    const char* name;
    const char* value;  // nullptr for a switch
    const char* help;
    // The text leaves out the option's name, because parse() puts it in front: "--level" and
    // "expects a whole number..." become one sentence.
    std::function<std::string(Options&, const std::string&)> apply;  // error text or empty
};

std::string toInt(const std::string& text, int& out, int min) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so the end must be compared too:
    // "12x" parses as 12 and is refused here. Leading spaces, a plus sign and values too large for
    // an int also fail, and `out` then keeps its old value.
    if (ec != std::errc() || p != text.data() + text.size() || v < min) {
        return "expects a whole number of at least " + std::to_string(min) + ", got \"" + text +
               "\"";
    }
    out = v;
    return {};
}

// A name or folder given on the command line; an empty one would quietly mean the default.
std::string toText(const std::string& text, std::string& out) {
    if (text.empty()) return "expects a value, got an empty one";
    out = text;
    return {};
}

std::string toSeconds(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        double v = std::stod(text, &used);
        // stod accepts "inf" and "nan" and stops quietly at trailing text: "1.5s" uses 3 of 4
        // characters. The throw sends these cases to the same message as stod's own exceptions for
        // no number or one out of range.
        if (used != text.size() || !std::isfinite(v) || v < 0) throw 1;
        out = v;
        return {};
    } catch (...) {
        return "expects a number of seconds, got \"" + text + "\"";
    }
}

// "WIDTHxHEIGHT", two whole numbers of pixels, each from 1 to the largest side.
std::string toWindowSize(const std::string& text, Options& o) {
    std::string bad = "expects WIDTHxHEIGHT in pixels, each from 1 to " +
                      std::to_string(CommandLine::kMaxWindowSide) + " (like 1280x720), got \"" +
                      text + "\"";
    // Splits at the first x, so "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3"
    // is not a whole number.
    std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return bad;
    auto side = [](const char* first, const char* last, int& out) {
        auto [p, ec] = std::from_chars(first, last, out);
        return ec == std::errc() && p == last && first != last && out >= 1 &&
               out <= CommandLine::kMaxWindowSide;
    };
    int w = 0, h = 0;
    const char* begin = text.data();
    // Both sides are checked before either is stored, so a bad height does not leave a new width
    // behind.
    if (!side(begin, begin + x, w) || !side(begin + x + 1, begin + text.size(), h)) return bad;
    o.windowWidth = w;
    o.windowHeight = h;
    return {};
}

const std::vector<OptionRule>& optionRules() {
    // Built once and kept, so parse() can hold pointers to its entries. Its order is the order of
    // the help text.
    static const std::vector<OptionRule> s = {
        {"--headless", nullptr, "no window, no audio device",
         [](Options& o, const std::string&) {
             o.headless = true;
             // The lambda's return type is deduced, so the empty result has to be spelled
             // std::string(); a bare {} would not compile.
             return std::string();
         }},
        {"--scene", "NAME", "start in that scene instead of the start-up scene",
         [](Options& o, const std::string& v) { return toText(v, o.scene); }},
        {"--level", "N", "start in the scene that plays level N, with level N current",
         [](Options& o, const std::string& v) { return toInt(v, o.level, 1); }},
        {"--bus", "I", "bus I selected for this run",
         [](Options& o, const std::string& v) { return toInt(v, o.bus, 0); }},
        {"--data-dir", "DIR", "where the save store lives",
         [](Options& o, const std::string& v) { return toText(v, o.dataDir); }},
        {"--seed", "S", "random seed (runs with the same seed and input repeat)",
         [](Options& o, const std::string& v) {
             std::uint64_t s = 0;
             // Reading into an unsigned type refuses a minus sign, and the full 64-bit range is
             // accepted, zero included.
             auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
             if (ec != std::errc() || p != v.data() + v.size()) {
                 return "expects a whole number, got \"" + v + "\"";
             }
             o.seed = s;
             return std::string();
         }},
        {"--max-seconds", "S", "stop after S seconds of game time",
         [](Options& o, const std::string& v) { return toSeconds(v, o.maxSeconds); }},
        {"--input", "FILE", "play a timed input script",
         [](Options& o, const std::string& v) {
             o.inputFile = v;
             return std::string();
         }},
        {"--autopilot", "park|stops|secret:NAME",
         "a driver bot that plays the level through the controls (secret:NAME collects that "
         "secret, then parks)",
         [](Options& o, const std::string& v) {
             // "secret:" is 7 characters long, so a longer text is needed for there to be a name
             // after it.
             const bool secret = v.starts_with("secret:") && v.size() > 7;
             if (v != "park" && v != "stops" && !secret)
                 return "expects park, stops or secret:NAME, got \"" + v + "\"";
             o.autopilot = v;
             return std::string();
         }},
        {"--screenshot", "FILE", "write a PNG of the screen at the game time given by --at",
         [](Options& o, const std::string& v) {
             o.screenshot = v;
             return std::string();
         }},
        {"--at", "S", "game time of the screenshot",
         [](Options& o, const std::string& v) { return toSeconds(v, o.screenshotAt); }},
        {"--report", nullptr, "print one JSON line at exit",
         [](Options& o, const std::string&) {
             o.report = true;
             return std::string();
         }},
        {"--check-scene", "NAME|all",
         "load and check scenes and templates, print every problem, exit 1 if any",
         [](Options& o, const std::string& v) { return toText(v, o.checkScene); }},
        {"--window", "WxH", "the window's size (1280x720), and an offscreen screenshot's",
         [](Options& o, const std::string& v) { return toWindowSize(v, o); }},
        {"--dev", nullptr, "development run: the developer console and keys act",
         [](Options& o, const std::string&) {
             o.dev = true;
             return std::string();
         }},
        {"--help", nullptr, "every option",
         [](Options& o, const std::string&) {
             o.help = true;
             return std::string();
         }},
    };
    return s;
}

}  // namespace

ParsedCommandLine CommandLine::parse(const std::vector<std::string>& args) {
    ParsedCommandLine r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Only arguments that start with "--" are split, and at the first equals sign, so
        // "--data-dir=a=b" gives the value "a=b".
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const OptionRule* rule = nullptr;
        for (const OptionRule& s : optionRules()) {
            // Names must match in full; abbreviations are unknown options. An option given twice
            // runs its rule twice, and the later value stays.
            if (arg == s.name) rule = &s;
        }
        if (!rule) {
            r.error = "unknown option \"" + args[i] + "\" (see --help)";
            return r;
        }
        // A switch has no value text in its rule. "--scene=" counts as an inline value, though an
        // empty one, so it reaches the rule and is refused there instead of taking the next
        // argument.
        if (rule->value && !inlineValue) {
            if (i + 1 >= args.size()) {
                r.error =
                    std::string(rule->name) + " needs a value: " + rule->name + " " + rule->value;
                return r;
            }
            // The next argument is taken whatever it looks like, dashes included, and the
            // increment keeps the loop from reading it again as an option.
            value = args[++i];
        } else if (!rule->value && inlineValue) {
            r.error = std::string(rule->name) + " takes no value";
            return r;
        }
        if (std::string e = rule->apply(r.options, value); !e.empty()) {
            r.error = std::string(rule->name) + " " + e;
            return r;
        }
    }
    const Options& o = r.options;
    // A negative time stands for no --at; toSeconds refuses negative input, so a user cannot
    // produce one. "--at 0" is therefore a real time and needs --screenshot like the others.
    if (!o.screenshot.empty() && o.screenshotAt < 0) {
        r.error = "--screenshot needs --at S (the game time of the picture)";
    } else if (o.screenshot.empty() && o.screenshotAt >= 0) {
        r.error = "--at needs --screenshot FILE";
    } else if (!o.scene.empty() && o.level > 0) {
        r.error = "--scene and --level both choose the first scene; give one of them";
    }
    return r;
}

std::string CommandLine::usage() {
    std::string u =
        "usage: busdriver [options]\n"
        "Drive a city bus. Without options the game opens a window at the start-up scene.\n\n";
    for (const OptionRule& s : optionRules()) {
        std::string left = std::string("  ") + s.name + (s.value ? std::string(" ") + s.value : "");
        // Pads the left column to 30 so the help lines up: "  --seed S" gets 20 spaces. A longer
        // entry, such as --autopilot with 36 characters, is not cut and pushes its help to the
        // right.
        if (left.size() < 30) left.resize(30, ' ');
        u += left + " " + s.help + "\n";
    }
    return u;
}

}  // namespace bd
