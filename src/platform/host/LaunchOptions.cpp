/*
 * Turns command-line arguments into a LaunchOptions value in one pass from left to right. Words
 * that are not options are kept as positional, known options are checked and stored, and mistakes
 * are collected as messages while parsing goes on, so a caller can report them together. Preset
 * and explicit screen values are gathered apart and merged at the end. What happens to an
 * unfamiliar name depends on whether the program supplied a list of its own options.
 */
#include "platform/host/LaunchOptions.h"

#include <algorithm>
#include <charconv>

namespace platform {

// The fallback serves only when the option was absent; one given without a value is stored as an
// empty string and returned as such.
std::string LaunchOptions::option(std::string_view name, std::string fallback) const {
    auto it = extra.find(std::string(name));
    return it == extra.end() ? fallback : it->second;
}

bool LaunchOptions::hasOption(std::string_view name) const { return extra.count(std::string(name)) > 0; }

// Skips argv[0], by convention the program's name, and null entries, from which no string could be
// built.
LaunchOptions LaunchOptions::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        if (argv[i]) args.emplace_back(argv[i]);
    return parse(args);
}

namespace {

// Single-character edits from a to b.
std::size_t editDistance(std::string_view a, std::string_view b) {
    // One row of the usual edit table is enough: row[j] holds the edits from the first i
    // characters of a to the first j of b. Before any of a is read that is j insertions.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            // The cheapest of dropping a character of a, adding one of b, or replacing (free when
            // they match). Swapped letters cost two: "siez" is 2 away from "size".
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Used for spelling suggestions only; an option added to the parser needs its name here to be
// suggested.
const char* const kPlatformOptions[] = {"size", "dpi", "preset", "frames", "snapshot", "headless", "back-key", "no-back-key", "help"};

}  // namespace

// Without a program list, unfamiliar options are accepted and stored in `extra`.
LaunchOptions LaunchOptions::parse(const std::vector<std::string>& args) { return parseWith(args, nullptr); }

// With a list, even an empty one, a name that is neither built in nor listed becomes an error.
LaunchOptions LaunchOptions::parse(const std::vector<std::string>& args, const std::vector<ProgramOption>& program) {
    return parseWith(args, &program);
}

LaunchOptions LaunchOptions::parseWith(const std::vector<std::string>& args, const std::vector<ProgramOption>* program) {
    LaunchOptions o;
    // Kept apart so that --size and --dpi win over --preset whichever comes first on the command
    // line.
    ScreenOverride presetValues, explicitValues;
    // A bare "--" or a negative number such as "-5" is not an option, so it can be a value or a
    // positional word.
    auto isOption = [](const std::string& a) { return a.size() > 2 && a.compare(0, 2, "--") == 0; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!isOption(arg)) {
            o.positional.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> value;
        // Splits at the first '=', so "--title=a=b" has the value "a=b". "--title=" has an empty
        // value, which is different from none.
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // Takes the option's value from "--name=value" or the next argument.
        auto needValue = [&]() -> std::optional<std::string> {
            // Taking the next argument moves i past it, so the loop does not read it again as
            // positional. An argument that looks like an option is left alone; such a value must
            // be written with '='.
            if (value) return value;
            if (i + 1 < args.size() && !isOption(args[i + 1])) return args[++i];
            o.errors.push_back("--" + name + " needs a value");
            return std::nullopt;
        };

        if (name == "size") {
            if (auto v = needValue()) {
                // Merged into what was read so far, so that an earlier --dpi is kept.
                if (auto s = ScreenMetrics::parseSize(*v))
                    explicitValues = explicitValues.mergedWith(*s);
                else
                    o.errors.push_back("--size wants WIDTHxHEIGHT in pixels, got \"" + *v + "\"");
            }
        } else if (name == "dpi") {
            if (auto v = needValue()) {
                if (auto d = ScreenMetrics::parseDpi(*v))
                    explicitValues.dpi = d;
                else
                    o.errors.push_back("--dpi wants a density between 20 and 2000, got \"" + *v + "\"");
            }
        } else if (name == "preset") {
            if (auto v = needValue()) {
                if (auto p = ScreenMetrics::preset(*v)) {
                    // A later preset replaces an earlier one as a whole.
                    presetValues = *p;
                    o.preset = *v;
                } else {
                    std::string names;
                    for (auto& n : ScreenMetrics::presetNames()) names += (names.empty() ? "" : ", ") + n;
                    o.errors.push_back("unknown --preset \"" + *v + "\" (known: " + names + ")");
                }
            }
        } else if (name == "frames") {
            if (auto v = needValue()) {
                int n = 0;
                auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
                // The whole text must be a number: "12x" stops before the x and is refused, as are
                // an empty value and one too large for int.
                if (v->empty() || ec != std::errc{} || p != v->data() + v->size() || n < 1 || n > MAX_FRAMES)
                    o.errors.push_back("--frames wants a count from 1 to 1000000, got \"" + *v + "\"");
                else
                    o.frames = n;
            }
        } else if (name == "snapshot") {
            if (auto v = needValue()) {
                // Reached by "--snapshot=", where a value is present but empty.
                if (v->empty())
                    o.errors.push_back("--snapshot needs a file name");
                else
                    o.snapshot = std::filesystem::path(*v);
            }
        } else if (name == "headless") {
            o.headless = true;
        } else if (name == "back-key") {
            o.backKey = true;
        } else if (name == "no-back-key") {
            o.backKey = false;
        } else if (name == "help") {
            o.help = true;
        } else if (!program) {
            // The program's own options; a value follows unless the next is an option.
            if (!value && i + 1 < args.size() && !isOption(args[i + 1])) value = args[++i];
            // In "--level 3 map" the 3 becomes the option's value and "map" stays positional;
            // "--level --help" stores an empty string for level.
            o.extra[name] = value.value_or("");
        } else if (auto known = std::find_if(program->begin(), program->end(), [&](const ProgramOption& p) { return p.name == name; });
                   known != program->end()) {
            // A flag does not consume the next word, which stays positional. Given "=value" it is
            // reported and not stored.
            if (!known->takesValue) {
                if (value) o.errors.push_back("--" + name + " takes no value");
                else o.extra[name] = "";
            } else if (auto v = needValue()) {
                o.extra[name] = *v;
            }
        } else {
            // A mistyped option must not pass unnoticed: the program would run on its defaults.
            // The value it was given goes with it (one mistake, one message).
            if (!value && i + 1 < args.size() && !isOption(args[i + 1])) ++i;
            std::string error = "unknown option --" + name;
            std::string closest;
            // Starts at 3, so a suggestion needs at most two edits: "frmes" is one away from
            // "frames". On a tie the earlier candidate stays, and the built-in names are tried
            // first.
            std::size_t best = 3;
            auto consider = [&](std::string_view candidate) {
                if (const auto d = editDistance(name, candidate); d < best) {
                    best = d;
                    closest = candidate;
                }
            };
            for (const char* p : kPlatformOptions) consider(p);
            for (const auto& p : *program) consider(p.name);
            if (!closest.empty()) error += " (did you mean --" + closest + "?)";
            o.errors.push_back(error);
        }
    }
    // The explicit values are merged over the preset's, so "--preset tablet --dpi 200" keeps the
    // tablet's size and changes its density.
    o.screen = presetValues.mergedWith(explicitValues);
    return o;
}

// Each program option supplies its own ready text, which is added with the two-space indent of the
// built-in lines.
std::string LaunchOptions::usage(const std::vector<ProgramOption>& program) {
    std::string out = "usage: tolvo [options]\n"
                      "  --preset small-phone|large-phone|tablet   screen of 480x800@240, 720x1280@320, 1280x800@160\n"
                      "  --size WxH, --dpi N                       screen size in pixels and density (win over a preset)\n"
                      "  --headless                                no window: run frames and exit\n"
                      "  --frames N                                stop after N frames\n"
                      "  --snapshot FILE                           write the last frame as PNG\n"
                      "  --back-key, --no-back-key                 whether the device has a back key (Escape)\n";
    for (const auto& p : program) out += "  " + p.usage + "\n";
    return out;
}

}  // namespace platform
