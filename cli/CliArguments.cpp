/*
 * Reads a command line into TCliArguments by one table of option specs, and that table also gives
 * the help text. Each spec points at the TCliArguments member that its value or flag lands in, so
 * ParseCliArguments writes through that pointer with no code per option. The first word that is
 * not an option becomes the command and later ones become operands, wherever the options stand.
 * Errors do not stop the reading: only the first is kept and the rest of the line is still read.
 * OptionHelp walks the same table to print aligned lines for a chosen set of options.
 */
#include "CliArguments.h"

#include <algorithm>

namespace {

// Nothing is a flag, Value takes "=value" or the next argument, and OptionalValue takes only the
// "=value" form.
enum class Takes { Nothing, Value, OptionalValue };

struct OptionSpec {
    const char* name;
    const char* shortName;
    Takes takes;
    const char* value; // how the help names its value
    const char* help;
    // Each entry sets exactly one of text and flag: entries taking Value or OptionalValue set
    // text, those taking Nothing set flag, and the parser dereferences only the one its Takes
    // names.
    std::optional<std::string> TCliArguments::*text; // where a value goes
    bool TCliArguments::*flag;                       // or the flag it sets
};

// Every option of the program: the reader and the help both go by this table.
const std::vector<OptionSpec>& Options() {
    // A function-local static, built on the first call, so the pointers that FindOption hands out
    // stay valid for the rest of the program.
    static const std::vector<OptionSpec> options = {
        {"--map", nullptr, Takes::Value, "FILE", "the register map (QMX4600.addr here, else the installed)",
         &TCliArguments::map, nullptr},
        {"--address", nullptr, Takes::Value, "ADDR", "device address, 8-bit form as the tool shows it (0x36)",
         &TCliArguments::address, nullptr},
        {"--bus", nullptr, Takes::Value, "N", "use only the USB-to-I2C bridge at /dev/i2c-N",
         &TCliArguments::bus, nullptr},
        {"--simulator", nullptr, Takes::OptionalValue, "[=SOCKET]",
         "use only the simulator (the one at SOCKET)", &TCliArguments::simulator, nullptr},
        {"--mute", nullptr, Takes::Nothing, "", "keep every output muted while the file is sent", nullptr,
         &TCliArguments::mute},
        {"--all", nullptr, Takes::Nothing, "", "also send registers that a whole save leaves out", nullptr,
         &TCliArguments::all},
        {"--from", nullptr, Takes::Value, "SUB", "the first sub-address of the span", &TCliArguments::from,
         nullptr},
        {"--to", nullptr, Takes::Value, "SUB", "the last sub-address of the span", &TCliArguments::to,
         nullptr},
        {"--json", nullptr, Takes::Nothing, "", "print one JSON object instead of lines", nullptr,
         &TCliArguments::json},
        {"--help", "-h", Takes::Nothing, "", "this help", nullptr, &TCliArguments::help},
        {"--version", nullptr, Takes::Nothing, "", "the program's name and version", nullptr,
         &TCliArguments::version},
    };
    return options;
}

const OptionSpec* FindOption(const std::string& name) {
    for (const OptionSpec& option : Options())
        if (name == option.name || (option.shortName && name == option.shortName))
            return &option;
    return nullptr;
}

} // namespace

TCliArguments ParseCliArguments(const std::vector<std::string>& arguments) {
    TCliArguments parsed;
    // Keeps only the first problem met; later ones are dropped.
    auto problem = [&](const std::string& text) {
        if (!parsed.problem)
            parsed.problem = text;
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" or any word not starting with '-' is positional, and so is every word after
        // "--".
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            if (parsed.command.empty())
                parsed.command = argument;
            else
                parsed.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // The name is the text before the first '=', so "--map=a=b" gives the name "--map" and the
        // value "a=b".
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const OptionSpec* option = FindOption(name);
        if (!option) {
            problem("unknown option " + name);
            continue;
        }
        // Each option is recorded once, by its long name even when its short form was used, so
        // "-h" records "--help".
        if (std::find(parsed.given.begin(), parsed.given.end(), option->name) == parsed.given.end())
            parsed.given.push_back(option->name);
        std::optional<std::string> value;
        if (equals != std::string::npos)
            value = argument.substr(equals + 1);
        switch (option->takes) {
        case Takes::Nothing:
            if (value)
                problem(name + " takes no value");
            // The flag is set even when a value was wrongly attached; the recorded problem still
            // makes RunCliCommand refuse the line.
            parsed.*(option->flag) = true;
            break;
        case Takes::Value:
            if (!value) {
                // Used as the last argument, a value-taking option records a problem and leaves
                // its member unset.
                if (i + 1 >= arguments.size()) {
                    problem(name + " needs a value");
                    break;
                }
                // The next argument is taken as it stands, even if it begins with '-': "--map
                // --json" sets map to "--json".
                value = arguments[++i];
            }
            parsed.*(option->text) = *value;
            break;
        case Takes::OptionalValue:
            // Only "--name=VALUE" gives the value: a word after the option is
            // the command or an operand.
            parsed.*(option->text) = value.value_or("");
            break;
        }
    }
    return parsed;
}

std::string OptionHelp(const std::vector<std::string>& names) {
    std::string text;
    for (const OptionSpec& option : Options()) {
        if (std::find(names.begin(), names.end(), option.name) == names.end())
            continue;
        std::string head = std::string("  ") + option.name;
        if (option.shortName)
            head = std::string("  ") + option.shortName + ", " + option.name;
        // The value text is shown only when it is non-empty; an optional one is joined with no
        // space, as in "--simulator[=SOCKET]".
        if (*option.value)
            head += (option.takes == Takes::OptionalValue ? "" : " ") + std::string(option.value);
        // Pads the head to at least 24 characters and always adds at least two spaces: "  --map
        // FILE" (12) grows to 24, and a 23-character head grows to 25.
        head.resize(std::max<size_t>(head.size() + 2, 24), ' ');
        text += head + option.help + "\n";
    }
    return text;
}
