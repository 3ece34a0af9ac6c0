#pragma once

#include "CliArguments.h"
#include "CliDevice.h"

#include <string>

// What every command takes from the options before it reaches anything:
// the register map's path, the adapter and the device address. Bad values
// are usage errors.
struct TCliSetup {
    std::string mapPath;
    TAdapterChoice choice;
    uint8_t address = TConfigDataUnit::DefaultDeviceAddress;
};

// Checks the options; a socket named with --simulator=SOCKET is set as
// QMX4600_SIM_SOCKET, where every lookup of the simulator's socket goes.
TCliSetup CliSetup(const TCliArguments& arguments);

// The adapters command.
struct TCliReport;
TCliReport ListAdapters(const TCliArguments& arguments);
