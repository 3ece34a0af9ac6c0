#include "CliSetup.h"

#include "DataFiles.h"

#include <cstdlib>
#include <filesystem>

#ifndef QMX_INSTALLED_DATA_DIR
#define QMX_INSTALLED_DATA_DIR "share/qmx4600"
#endif

namespace {

constexpr const char* MapFileName = "QMX4600.addr";

[[noreturn]] void Usage(const std::string& reason) {
    throw TCliFailure(TCliFailure::UsageStatus, reason);
}

// The register map: --map when given, else QMX4600.addr in the current
// folder (its name in any case), else the one installed with the program:
// share/qmx4600 beside the bin folder this program runs from, wherever the
// installation was put.
std::string MapPath(const TCliArguments& arguments) {
    if (arguments.map)
        return *arguments.map;
    if (std::optional<std::string> found = FindFileNoCase(".", MapFileName))
        return *found;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            program.parent_path().parent_path() / QMX_INSTALLED_DATA_DIR / MapFileName;
        if (std::filesystem::is_regular_file(installed, error))
            return installed.string();
    }
    return MapFileName;
}

} // namespace

TCliSetup CliSetup(const TCliArguments& arguments) {
    TCliSetup setup;
    setup.mapPath = MapPath(arguments);
    if (arguments.address) {
        // The 8-bit write form: the 7-bit addresses 0x08..0x77 that are not
        // reserved, shifted left.
        const std::optional<int> address = ParseHexByte(*arguments.address);
        if (!address || (*address & 1) != 0 || *address < 0x10 || *address > 0xEE)
            Usage("'" + *arguments.address +
                  "' is not a device address (the 8-bit form, even, 0x10 to 0xee, such as 0x36)");
        setup.address = static_cast<uint8_t>(*address);
    }
    if (arguments.bus && arguments.simulator)
        Usage("--bus and --simulator choose different adapters; give one of them");
    if (arguments.bus) {
        const std::string& text = *arguments.bus;
        const bool digits =
            !text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789") == std::string::npos;
        if (!digits)
            Usage("'" + text + "' is not a bus number (N of /dev/i2c-N)");
        setup.choice.bus = std::stoi(text);
    }
    if (arguments.simulator) {
        setup.choice.simulatorOnly = true;
        if (!arguments.simulator->empty())
            ::setenv("QMX4600_SIM_SOCKET", arguments.simulator->c_str(), 1);
    }
    return setup;
}
