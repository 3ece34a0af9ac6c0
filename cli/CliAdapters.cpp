// The adapters command: what can be chosen, what keeps each from use, and
// which one a device command would take with the options given.

#include "BridgeAdapter.h"
#include "CliBridges.h"
#include "CliCommands.h"
#include "CliSetup.h"
#include "LinuxKernelI2c.h"
#include "SimulatorSocketPath.h"

#include <QJsonArray>

#include <filesystem>

TCliReport ListAdapters(const TCliArguments& arguments) {
    // Only the adapter choice (bus, simulatorOnly) and the map path are used from the setup here;
    // the address plays no part in listing adapters.
    const TCliSetup setup = CliSetup(arguments);
    TCliReport report;

    std::unique_ptr<IKernelI2c> kernel = std::make_unique<LinuxKernelI2c>();
    // With --bus the kernel is wrapped so that the bridge adapter sees only that one bus among the
    // kernel's buses.
    if (setup.choice.bus)
        kernel = std::make_unique<TOneBusKernel>(std::move(kernel), *setup.choice.bus);
    BridgeAdapter bridge(std::move(kernel));
    // ConnectUSB must replace this starting value with Done or NoAdapter for the bridge to count
    // as ready or absent; any other status, or a negative result, falls to the "cannot be used"
    // branch.
    int32_t bridgeStatus = AdapterStatus::AlsoDone;
    const AdapterResult bridgeResult = bridge.ConnectUSB(bridgeStatus);
    std::string bridgeText;
    bool bridgeReady = false;
    if (bridgeResult >= 0 && bridgeStatus == AdapterStatus::Done) {
        bridgeText = "ready";
        bridgeReady = true;
    } else if (bridgeResult >= 0 && bridgeStatus == AdapterStatus::NoAdapter) {
        bridgeText =
            setup.choice.bus ? "none at /dev/i2c-" + std::to_string(*setup.choice.bus) : "none plugged in";
    } else {
        // An empty Problem text from the adapter is shown as "no answer".
        bridgeText = "cannot be used: " + (bridge.Problem().empty() ? "no answer" : bridge.Problem());
    }

    const SimulatorState simulator = ProbeSimulator();
    const bool simulatorReady = simulator == SimulatorState::Ready;
    const std::string simulatorText = SimulatorStateText(simulator);

    std::string used = "none";
    // The bridge wins unless --simulator was given, and the simulator is taken only when no --bus
    // was given. With --bus 3, a bridge that is not ready and a running simulator, the result is
    // "none".
    if (bridgeReady && !setup.choice.simulatorOnly)
        used = "bridge";
    else if (simulatorReady && !setup.choice.bus)
        used = "simulator";
    report.lines = {"bridge: " + bridgeText,
                    "simulator: " + simulatorText + (simulatorReady ? " (--simulator)" : ""),
                    "in use: " + used};

    // Each bridge on its own line, with what keeps it from use: no access to
    // its device node, or registers of the map longer than it carries.
    TConfigDataUnit table;
    std::error_code error;
    // A missing or unreadable map is not an error here: the error_code form does not throw, and
    // the bridges are still listed, only without the too-long check.
    const bool haveMap =
        std::filesystem::is_regular_file(setup.mapPath, error) && table.ReadMapFile(setup.mapPath);
    // A separate, unwrapped kernel lists every bridge, so --bus narrows the adapter that is chosen
    // but not this list.
    LinuxKernelI2c kernelBuses;
    QJsonArray bridges;
    for (const TBridgeReport& found : DescribeBridges(kernelBuses, haveMap ? &table : nullptr)) {
        report.lines.push_back("  " + found.Line());
        QJsonArray tooLong;
        for (int sub : found.tooLong)
            tooLong.append(QString::fromStdString(SubText(sub)));
        bridges.append(QJsonObject{{"device", QString::fromStdString(found.device)},
                                   {"number", found.bus},
                                   {"bus", QString::fromStdString(found.busName)},
                                   {"chip", QString::fromStdString(found.chip)},
                                   {"opens", found.opens},
                                   {"problem", QString::fromStdString(found.problem)},
                                   {"maxWrite", found.maxWrite},
                                   {"maxRead", found.maxRead},
                                   {"tooLong", tooLong}});
    }
    // Indexed by the integer value of SimulatorState, so these four names follow that enum's
    // order.
    static constexpr const char* StateNames[] = {"ready", "unplugged", "not running", "no answer"};
    report.json = QJsonObject{
        {"bridge", QJsonObject{{"ready", bridgeReady}, {"text", QString::fromStdString(bridgeText)}}},
        {"simulator", QJsonObject{{"ready", simulatorReady},
                                  {"state", StateNames[static_cast<int>(simulator)]},
                                  {"socket", QString::fromStdString(SimulatorSocketPath())},
                                  {"text", QString::fromStdString(simulatorText)}}},
        {"inUse", QString::fromStdString(used)},
        {"bridges", bridges}};
    // No usable adapter gives a device-status failure, yet the lines and JSON above are still
    // returned for printing.
    if (used == "none") {
        report.status = TCliFailure::DeviceStatus;
        report.reason = "no adapter can be used";
    }
    return report;
}
