#pragma once

#include <optional>
#include <string>
#include <vector>

// One command line, taken apart: the command, its plain arguments and the
// options, wherever they stand. "--name value" and "--name=value" mean the
// same; "--" ends the options, so an operand may begin with "-".
struct TCliArguments {
    std::string command;
    std::vector<std::string> operands;
    std::optional<std::string> map, from, to, address, bus;
    // --simulator: the simulator only; its socket when one is given ("" for
    // the usual one).
    std::optional<std::string> simulator;
    bool json = false, mute = false, all = false, help = false, version = false;
    // The options given, by their long names ("--mute"), for the check that
    // each applies to the command.
    std::vector<std::string> given;
    // The first thing wrong with the line. The whole line is read before it
    // is reported, so an error met before --json is still given as JSON.
    std::optional<std::string> problem;
};

// Takes the arguments apart (program name excluded); never throws.
TCliArguments ParseCliArguments(const std::vector<std::string>& arguments);

// The options' own help lines ("  --map FILE  the register map ..."), for
// the options named, in the order of the table.
std::string OptionHelp(const std::vector<std::string>& names);
