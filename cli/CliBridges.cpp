/*
 * Turns the kernel's list of I2C buses into bridge reports and narrows that list for --bus.
 * DescribeBridges keeps only the buses whose name FindBridgeKind recognises, opens and closes each
 * device node to test access, and checks every register of the map against the limits of that
 * kind. Line renders one report as the text of the adapters command. TOneBusKernel forwards each
 * call to the kernel it wraps, except that ListBuses drops every other bus.
 */
#include "CliBridges.h"

#include "BridgeKinds.h"
#include "CliDevice.h"
#include "Configdataunit.h"

#include <cstring>

std::string TBridgeReport::Line() const {
    std::string line = device + " " + chip + " \"" + busName + "\": ";
    if (!opens)
        return line + "cannot be opened: " + problem +
               " (the udev rule 70-qmx4600-i2c-bridges.rules gives users access)";
    // One less than maxWrite, since a write also carries the sub-address byte: maxWrite 61 reports
    // 60 register bytes, matching the size + 1 test in DescribeBridges.
    line += "usable with --bus " + std::to_string(bus) + ", up to " + std::to_string(maxWrite - 1) +
            " register bytes a write and " + std::to_string(maxRead) + " a read";
    if (!tooLong.empty()) {
        line += "; " + std::to_string(tooLong.size()) + (tooLong.size() == 1 ? " register" : " registers") +
                " too long for it:";
        for (int sub : tooLong)
            line += " " + SubText(sub);
    }
    return line;
}

std::vector<TBridgeReport> DescribeBridges(IKernelI2c& kernel, const TConfigDataUnit* table) {
    std::vector<TBridgeReport> reports;
    for (const I2cBusEntry& bus : kernel.ListBuses()) {
        const BridgeKind* kind = FindBridgeKind(bus.name);
        if (!kind)
            continue;
        // The reference is filled completely before the next emplace_back, which may move the
        // elements.
        TBridgeReport& report = reports.emplace_back();
        report.bus = bus.number;
        report.device = "/dev/i2c-" + std::to_string(bus.number);
        report.busName = bus.name;
        report.chip = std::string(kind->chip);
        report.maxWrite = kind->maxWriteLength;
        report.maxRead = kind->maxReadLength;
        // A negative result is taken as a negated error number and turned into text through
        // strerror(-descriptor).
        const int descriptor = kernel.Open(report.device);
        report.opens = descriptor >= 0;
        if (report.opens)
            kernel.Close(descriptor);
        else
            report.problem = std::strerror(-descriptor);
        if (table)
            for (int sub = 0; sub <= 0xFF; ++sub) {
                const int size = table->GetSize(sub);
                // A 60-byte register against a maxWrite of 60 is too long, since 61 bytes go out,
                // even when maxRead is 60 and a read would fit.
                if (size > 0 && (size + 1 > report.maxWrite || size > report.maxRead))
                    report.tooLong.push_back(sub);
            }
    }
    return reports;
}

std::vector<I2cBusEntry> TOneBusKernel::ListBuses() {
    std::vector<I2cBusEntry> buses = kernel_->ListBuses();
    // The wrapped kernel's list is filtered, so a --bus with no such bus leaves it empty.
    std::erase_if(buses, [this](const I2cBusEntry& bus) { return bus.number != bus_; });
    return buses;
}
