// qmx4600-cli: the configuration tool's register table, files and adapter
// for scripts and production lines, without windows.

#include "CliCommands.h"
#include "CliDevice.h"

#include <QJsonDocument>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>

namespace {

void PrintJson(const QJsonObject& object) {
    std::cout << QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString() << std::flush;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_NUMERIC, "C");
    std::signal(SIGXFSZ, SIG_IGN); // a write past a file size limit fails as any failed save
    // The whole line is read before anything is reported, so a usage error
    // anywhere on it is given as JSON when --json is anywhere on it.
    const TCliArguments parsed = ParseCliArguments(std::vector<std::string>(argv + 1, argv + argc));
    try {
        if (parsed.version && !parsed.problem) {
            std::cout << CliVersion() << '\n';
            return 0;
        }
        if (parsed.help && !parsed.problem) {
            const std::optional<std::string> help = CliHelp(parsed.command);
            if (!help)
                throw TCliFailure(TCliFailure::UsageStatus,
                                  "unknown command '" + parsed.command + "' (try --help)");
            std::cout << *help;
            return 0;
        }
        const TCliReport report = RunCliCommand(parsed);
        if (parsed.json)
            PrintJson(report.json);
        else
            for (const std::string& line : report.lines)
                std::cout << line << '\n';
        if (report.status != 0)
            std::cerr << "qmx4600-cli: " << report.reason << '\n';
        return report.status;
    } catch (const TCliFailure& failure) {
        if (parsed.json)
            PrintJson(QJsonObject{{"command", QString::fromStdString(parsed.command)},
                                  {"ok", false},
                                  {"status", failure.Status()},
                                  {"error", QString::fromStdString(failure.what())}});
        std::cerr << "qmx4600-cli: " << failure.what() << '\n';
        return failure.Status();
    } catch (const std::exception& error) {
        if (parsed.json)
            PrintJson(QJsonObject{{"command", QString::fromStdString(parsed.command)},
                                  {"ok", false},
                                  {"status", 1},
                                  {"error", QString::fromStdString(error.what())}});
        std::cerr << "qmx4600-cli: " << error.what() << '\n';
        return 1;
    }
}
