#pragma once

#include "CliArguments.h"

#include <QJsonObject>

#include <optional>
#include <string>
#include <vector>

// What a command found: lines for people, an object for scripts, and the
// exit status with its one-line reason when it is not 0.
//
// Every command's object holds "command", "ok" and "status", and
// "registers", an array of {"sub", "name", "bytes"} (verify and diff: the
// two sides under their own keys instead of "bytes"); counts and other
// findings have keys of their own. A command that cannot finish gives
// {"command", "ok": false, "status", "error"} only.
struct TCliReport {
    std::vector<std::string> lines;
    QJsonObject json;
    int status = 0;
    std::string reason;
};

// The help of one command, or of the program when `command` is empty;
// nothing for an unknown command. No line is longer than 80 columns.
std::optional<std::string> CliHelp(const std::string& command);
// "qmx4600-cli 1.0"
std::string CliVersion();

// Runs the command; throws TCliFailure when it cannot finish. The argument
// reader's problem, if any, is thrown first.
TCliReport RunCliCommand(const TCliArguments& arguments);
