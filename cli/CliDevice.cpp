/*
 * Builds the adapter a command talks through and wraps it in a register bus that records the first
 * failed transfer. MakeChosenAdapter gives the simulator socket alone, the bridge on one bus, or a
 * system adapter holding a bridge and the simulator. TCliDevice hands that adapter to the I2C
 * transport and registers itself as the table's bus and device-address source, so table transfers
 * go through I2CWrite or I2CRead and then Watch. Connect must come before transfers; when no
 * adapter is ready it throws a device failure explaining why.
 */
#include "CliDevice.h"

#include "CliBridges.h"
#include "Conversions.h"
#include "LineConnection.h"
#include "LinuxKernelI2c.h"
#include "SimulatorSocketAdapter.h"
#include "SimulatorSocketPath.h"
#include "SystemAdapter.h"

#include <cstdio>

std::unique_ptr<IPMBusTransport> MakeChosenAdapter(const TAdapterChoice& choice, BridgeAdapter** bridge) {
    if (choice.simulatorOnly) {
        if (bridge)
            *bridge = nullptr;
        return std::make_unique<SimulatorSocketAdapter>();
    }
    std::unique_ptr<IKernelI2c> kernel = std::make_unique<LinuxKernelI2c>();
    if (choice.bus)
        kernel = std::make_unique<TOneBusKernel>(std::move(kernel), *choice.bus);
    // The bridge pointer is taken before ownership moves into SystemAdapter, and it stays valid as
    // long as the returned adapter lives.
    auto made = std::make_unique<BridgeAdapter>(std::move(kernel));
    if (bridge)
        *bridge = made.get();
    // With a named bus there is no simulator fallback: the bridge alone is returned.
    if (choice.bus)
        return made;
    return std::make_unique<SystemAdapter>(std::move(made), std::make_unique<SimulatorSocketAdapter>());
}

SimulatorState ProbeSimulator() {
    SimulatorSocketAdapter simulator;
    // Starting from a value other than Done means only a ConnectUSB that reports Done counts as
    // ready.
    int32_t status = AdapterStatus::AlsoDone;
    if (simulator.ConnectUSB(status) < 0)
        return SimulatorState::NoAnswer;
    if (status == AdapterStatus::Done)
        return SimulatorState::Ready;
    if (status != AdapterStatus::NoAdapter)
        return SimulatorState::NoAnswer;
    // "No adapter" is both a socket nobody serves and a simulator whose
    // adapter was unplugged (SIM UNPLUG): only a running one takes a connection.
    LineConnection connection;
    // A second, plain connection tells the two "no adapter" cases apart: accepted means the
    // simulator runs unplugged, refused means nothing serves the socket.
    return connection.Connect(SimulatorSocketPath(), SimulatorSocketAdapter::ReplyTimeout) == 0
               ? SimulatorState::Unplugged
               : SimulatorState::NotRunning;
}

std::string SimulatorStateText(SimulatorState state) {
    const std::string socket = SimulatorSocketPath();
    switch (state) {
    case SimulatorState::Ready:
        return "ready at " + socket;
    case SimulatorState::Unplugged:
        return "unplugged (the simulator at " + socket + " runs, its adapter unplugged)";
    case SimulatorState::NotRunning:
        return "not running (looked for " + socket + ")";
    case SimulatorState::NoAnswer:
        // NoAnswer breaks out of the switch to share the final return, which also covers any value
        // outside the enum.
        break;
    }
    return "does not answer at " + socket;
}

std::optional<int> ParseHexByte(const std::string& text) {
    std::string digits = text;
    // The prefix is stripped only when something follows it, so "0x" alone keeps its 'x' and fails
    // the digit check; "0xd9" becomes "d9", giving 13*16+9 = 217.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.erase(0, 2);
    if (digits.empty() || digits.size() > 2)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (!IsHexDigit(c))
            return std::nullopt;
        value = value * 16 + HexDigitValue(c);
    }
    return value;
}

std::string SubText(int subAddress) {
    char text[8];
    // The mask keeps the text at "0x" and two digits (0x1d9 prints "0xd9"), which fits the 8-byte
    // buffer with its terminator.
    std::snprintf(text, sizeof text, "0x%02x", subAddress & 0xFF);
    return text;
}

TCliDevice::TCliDevice(const TAdapterChoice& choice, uint8_t deviceAddress)
    : choice_(choice), deviceAddress_(deviceAddress), transport_(MakeChosenAdapter(choice, &bridge_), &ui_) {
    table_.SetBus(this);
    table_.SetDeviceAddressSource(this);
}

TCliDevice::~TCliDevice() = default;

void TCliDevice::ReadMap(const std::string& fileName) {
    if (!table_.ReadMapFile(fileName))
        throw TCliFailure(TCliFailure::UsageStatus, "cannot read the register map " + fileName);
    if (!table_.MapFileProblems().empty())
        throw TCliFailure(TCliFailure::UsageStatus,
                          "the register map has problems: " + ProblemSummary(table_.MapFileProblems()));
    // One sub-address with a nonzero size among all 256 is enough for the map to count.
    for (int sub = 0; sub <= 0xFF; ++sub)
        if (table_.GetSize(sub) > 0)
            return;
    throw TCliFailure(TCliFailure::UsageStatus, "the register map " + fileName + " defines no register");
}

void TCliDevice::Connect() {
    // The transport's device-change query connects without the reset pulse.
    transport_.OnDeviceChange();
    if (transport_.IsUsbConnected())
        return;
    std::string reason;
    if (choice_.simulatorOnly) {
        reason = "the simulator is " + SimulatorStateText(ProbeSimulator());
    } else if (choice_.bus) {
        // bridge_ is set here because the simulator-only case was handled above; the bridge's own
        // problem text is preferred over the generic reason.
        reason = !bridge_->Problem().empty() ? bridge_->Problem()
                                             : "/dev/i2c-" + std::to_string(*choice_.bus) +
                                                   " is not a USB-to-I2C bridge the tool knows";
    } else {
        reason =
            !bridge_->Problem().empty()
                ? bridge_->Problem()
                : "no USB-to-I2C bridge is plugged in and no simulator answers at " + SimulatorSocketPath();
    }
    throw TCliFailure(TCliFailure::DeviceStatus, "no adapter: " + reason);
}

std::optional<std::string> TCliDevice::FirstFailure() const {
    return failure_;
}

std::string TCliDevice::Label(int subAddress) const {
    std::string name = table_.GetName(subAddress);
    // A leading '!' in a map name is dropped from labels.
    if (!name.empty() && name.front() == '!')
        name.erase(0, 1);
    return SubText(subAddress) + (name.empty() ? "" : " " + name);
}

bool TCliDevice::AdapterStillThere() const {
    // A separate new adapter is asked, so the check does not go through the transport whose
    // transfer just failed.
    std::unique_ptr<IPMBusTransport> fresh = MakeChosenAdapter(choice_);
    int32_t status = AdapterStatus::AlsoDone;
    return fresh->ConnectUSB(status) >= 0 && status == AdapterStatus::Done;
}

void TCliDevice::Watch(bool write, uint8_t subAddress) {
    if (transport_.IsTransferOk()) {
        successfulWrites_ += write ? 1 : 0;
        return;
    }
    // Only the first failure is kept, so the adapter probe runs at most once per command.
    if (failure_)
        return;
    // The words of the tool's status area: the device did not answer while
    // the adapter is there, or the adapter itself is gone.
    const std::string kind = AdapterStillThere() ? "I2C Error" : "USB Error";
    failure_ = std::string(write ? "write to " : "read from ") + Label(subAddress) + " failed (" + kind + ")";
}

void TCliDevice::I2CWrite(uint8_t deviceAddress, uint8_t subAddress, int count, const uint8_t* bytes) {
    transport_.I2CWrite(deviceAddress, subAddress, count, bytes);
    Watch(true, subAddress);
}

void TCliDevice::I2CRead(uint8_t deviceAddress, uint8_t subAddress, int count, uint8_t* buffer) {
    transport_.I2CRead(deviceAddress, subAddress, count, buffer);
    Watch(false, subAddress);
}
