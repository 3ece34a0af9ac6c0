/*
 * Runs the command-line commands and builds their help from one command table. RunCliCommand
 * checks the parsed line in turn: the parse problem, a known command, the operand count, and that
 * each given option applies to the command. It then calls the command's run function and adds
 * command, ok, status and error to its JSON. Each device command opens a TCliDevice through
 * OpenDevice and checks its operands and files before Connect. It then reads or writes through the
 * device's TConfigDataUnit table and checks FirstFailure after the transfers. Bad usage throws
 * TCliFailure with UsageStatus and a failed transfer throws with DeviceStatus, while adapters,
 * verify and diff return a report with a non-zero status instead.
 */
#include "CliCommands.h"

#include "CliDevice.h"
#include "CliSetup.h"
#include "MuteBracket.h"
#include "RegisterCompare.h"
#include "TextFile.h"

#include <QJsonArray>

#include <algorithm>
#include <cstring>
#include <functional>

#ifndef QMX_VERSION
// The version shown is "0" when the build does not define QMX_VERSION.
#define QMX_VERSION "0"
#endif

namespace {

// Every usage error leaves through this throw, and RunCliCommand's callers receive it with
// UsageStatus.
[[noreturn]] void Usage(const std::string& reason) {
    throw TCliFailure(TCliFailure::UsageStatus, reason);
}

struct CommandSpec {
    const char* name;
    const char* synopsis;
    const char* summary; // one line of the program's help
    const char* description;
    size_t minOperands, maxOperands;
    // Each listed option is allowed for the command on top of CommonOptions; RunCliCommand refuses
    // any other option that was given.
    std::vector<std::string> options; // beyond --map, --json and --help
    std::function<TCliReport(const TCliArguments&)> run;
};

// Declared ahead because FindCommand uses the table before it is defined.
const std::vector<CommandSpec>& Commands();

const CommandSpec* FindCommand(const std::string& name) {
    for (const CommandSpec& spec : Commands())
        if (name == spec.name)
            return &spec;
    return nullptr;
}

// A sub-address the map defines; anything else is refused before the device
// is reached.
int DefinedSub(TCliDevice& device, const std::string& text) {
    // First the text must be one hex byte, then the map must give that sub-address a size above
    // zero.
    const std::optional<int> sub = ParseHexByte(text);
    if (!sub)
        Usage("'" + text + "' is not a sub-address (one hex byte, such as d9 or 0xd9)");
    if (device.Table().GetSize(*sub) <= 0)
        Usage("unknown sub-address " + SubText(*sub) + ": the register map does not define it");
    return *sub;
}

std::string NameOf(TCliDevice& device, int sub) {
    std::string name = device.Table().GetName(sub);
    // A leading '!' in a map name is dropped from what is printed.
    if (!name.empty() && name.front() == '!')
        name.erase(0, 1);
    return name;
}

QJsonObject RegisterJson(TCliDevice& device, int sub, const std::vector<uint8_t>& bytes) {
    return QJsonObject{{"sub", QString::fromStdString(SubText(sub))},
                       {"name", QString::fromStdString(NameOf(device, sub))},
                       {"bytes", QString::fromStdString(BytesText(bytes))}};
}

QJsonArray RegistersJson(TCliDevice& device, const std::map<int, std::vector<uint8_t>>& registers) {
    QJsonArray array;
    for (const auto& [sub, bytes] : registers)
        array.append(RegisterJson(device, sub, bytes));
    return array;
}

void ThrowOnTransferFailure(TCliDevice& device, const std::string& what) {
    // Reports only the device's first failure, prefixed by what was being done.
    if (std::optional<std::string> failure = device.FirstFailure())
        throw TCliFailure(TCliFailure::DeviceStatus, what + ": " + *failure);
}

// The records of a configuration file as the table reads them. Whatever the
// reader reports (a record cut short, a character that is not a hex digit,
// a register the map does not know) refuses the whole file, as does a file
// that cannot be read or holds no register.
RegisterImage CheckedFileImage(TCliDevice& device, const std::string& fileName) {
    RegisterImage image = FileImage(device.Table(), fileName, fileName);
    if (!image.problems.empty())
        Usage(fileName + ": " + ProblemSummary(image.problems));
    if (image.registers.empty())
        Usage(fileName + ": no register records");
    return image;
}

RegisterImage CheckedDeviceImage(TCliDevice& device, const std::vector<int>& subs,
                                 const std::string& stopped = "reading the device stopped") {
    // An empty list reads the whole map; only dump passes one, because the file and span paths
    // have already refused an empty set.
    RegisterImage image = subs.empty() ? DeviceImage(device.Table()) : DeviceImage(device.Table(), subs);
    image.title = "device";
    // A transfer failure is checked before the image's own problems, so a broken link is reported
    // as such.
    ThrowOnTransferFailure(device, stopped);
    if (!image.problems.empty())
        throw TCliFailure(TCliFailure::DeviceStatus, image.problems.front());
    return image;
}

// The holder owns the device and the returned reference lives as long as it does; the map is read
// here, before any check that asks the table for sizes.
TCliDevice& OpenDevice(std::unique_ptr<TCliDevice>& holder, const TCliArguments& arguments) {
    const TCliSetup setup = CliSetup(arguments);
    holder = std::make_unique<TCliDevice>(setup.choice, setup.address);
    holder->ReadMap(setup.mapPath);
    return *holder;
}

TCliReport Read(const TCliArguments& arguments) {
    std::unique_ptr<TCliDevice> holder;
    TCliDevice& device = OpenDevice(holder, arguments);
    // The sub-address is checked before Connect, so a bad operand never reaches the device.
    const int sub = DefinedSub(device, arguments.operands[0]);
    device.Connect();
    // Both a recorded transfer failure and an empty result are checked, since either can mark a
    // failed read.
    std::optional<std::vector<uint8_t>> bytes = device.Table().ReadBack(sub);
    ThrowOnTransferFailure(device, "read");
    if (!bytes)
        throw TCliFailure(TCliFailure::DeviceStatus, "read from " + device.Label(sub) + " failed");
    TCliReport report;
    report.lines = {BytesText(*bytes)};
    report.json["registers"] = QJsonArray{RegisterJson(device, sub, *bytes)};
    return report;
}

TCliReport Write(const TCliArguments& arguments) {
    std::unique_ptr<TCliDevice> holder;
    TCliDevice& device = OpenDevice(holder, arguments);
    const int sub = DefinedSub(device, arguments.operands[0]);
    std::vector<uint8_t> bytes;
    // Every operand after the sub-address is one byte; the table's maximum of 65536 operands
    // leaves the real limit to the size check below.
    for (size_t i = 1; i < arguments.operands.size(); ++i) {
        const std::optional<int> byte = ParseHexByte(arguments.operands[i]);
        if (!byte)
            Usage("'" + arguments.operands[i] + "' is not a byte (two hex digits, such as 5a)");
        bytes.push_back(static_cast<uint8_t>(*byte));
    }
    const int size = device.Table().GetSize(sub);
    // The count must equal the map's size: a 2-byte register given "12 34 56" is refused with
    // "holds 2 bytes, not 3".
    if (static_cast<int>(bytes.size()) != size)
        Usage(device.Label(sub) + " holds " + std::to_string(size) + (size == 1 ? " byte, " : " bytes, ") +
              "not " + std::to_string(bytes.size()));
    device.Connect();
    // The table's copy is set first because WriteRegister sends what the table holds.
    device.Table().SetData(sub, bytes);
    device.Table().WriteRegister(sub);
    ThrowOnTransferFailure(device, "write");
    TCliReport report;
    report.lines = {"wrote " + device.Label(sub) + ": " + BytesText(bytes)};
    report.json["registers"] = QJsonArray{RegisterJson(device, sub, bytes)};
    return report;
}

// "0x00-0x02": the runs of sub-addresses, for a message.
std::string SubRuns(const std::vector<int>& subs) {
    std::string text;
    // Merges only neighbours that climb by one, so the list must be ascending, as the image's
    // std::map gives it: {0, 1, 2, 5} becomes "0x00-0x02, 0x05".
    for (size_t i = 0; i < subs.size();) {
        size_t end = i;
        while (end + 1 < subs.size() && subs[end + 1] == subs[end] + 1)
            ++end;
        text += (text.empty() ? "" : ", ") + SubText(subs[i]) + (end > i ? "-" + SubText(subs[end]) : "");
        i = end + 1;
    }
    return text;
}

TCliReport Load(const TCliArguments& arguments) {
    std::unique_ptr<TCliDevice> holder;
    TCliDevice& device = OpenDevice(holder, arguments);
    TConfigDataUnit& table = device.Table();
    const std::string& file = arguments.operands[0];
    const RegisterImage image = CheckedFileImage(device, file);
    // The clock status, reserved and factory areas: the tool's own saves
    // leave them out, and a file that holds them was not made by a save.
    std::vector<int> excluded;
    for (const auto& [sub, bytes] : image.registers)
        if (TConfigDataUnit::IsExcludedFromSave(sub))
            excluded.push_back(sub);
    // Checked before Connect, like the excluded registers below, so a refused load sends nothing.
    if (arguments.mute && table.GetSize(TMuteBracket::SoftMuteRegister) <= 0)
        Usage("--mute needs the soft-mute register 0x0f, which the register map does not define");
    if (!excluded.empty() && !arguments.all)
        Usage(file + ": holds registers that a whole save leaves out (" + SubRuns(excluded) +
              "); give --all to send them too");
    device.Connect();
    // The mute bracket of the File menu: every output stays muted while the
    // file rewrites the processing; the file's own 0x0F is held back and
    // goes out last, or the device's value from before when the file has
    // none. After a failed transfer nothing more is sent: the device stays
    // muted.
    std::optional<TMuteBracket> bracket;
    if (arguments.mute) {
        const std::optional<std::vector<uint8_t>> before = table.ReadBack(TMuteBracket::SoftMuteRegister);
        ThrowOnTransferFailure(device, "reading the mutes before the load stopped; nothing sent");
        // Without a value read back, the table keeps whatever 0x0F value it already holds.
        if (before)
            table.SetData(TMuteBracket::SoftMuteRegister, *before);
        // The bracket is built only after the table holds the device's old 0x0F, and it lives
        // across LoadConfigFile.
        bracket.emplace(table);
    }
    const FileReport loaded = table.LoadConfigFile(file);
    // Ending the bracket here, rather than during unwinding from a throw below, keeps its close
    // right after the load it wraps.
    bracket.reset();
    // An unopened file is reported as a usage error (status 2), like the other file problems.
    if (!loaded.opened)
        Usage("cannot read " + file);
    ThrowOnTransferFailure(device, "load of " + file + " stopped");
    // The count comes from the checked image; the separate "writes" value gives the device's own
    // tally of successful writes.
    const int count = static_cast<int>(image.registers.size());
    TCliReport report;
    report.lines = {"loaded " + file + ": " + std::to_string(count) + " registers" +
                    (arguments.mute ? " (muted while loading)" : "")};
    report.json["file"] = QString::fromStdString(file);
    report.json["registers"] = RegistersJson(device, image.registers);
    report.json["count"] = count;
    report.json["writes"] = device.SuccessfulWrites();
    report.json["muted"] = arguments.mute;
    return report;
}

// A span saved as the registers of the map between two sub-addresses, in
// sub-address order, whatever slots the map gave them: a table of just
// those registers writes the file.
SaveOutcome SaveSpan(TCliDevice& device, const std::string& file, const RegisterImage& image) {
    // A fresh table holds just the span's registers in slots 0..n-1: sub-addresses 0x10 and 0x12
    // take slots 0 and 1, and slots 0 to 1 are saved.
    TConfigDataUnit span;
    int index = 0;
    for (const auto& [sub, bytes] : image.registers) {
        span.SetSubAddress(index, sub);
        span.SetSize(index, device.Table().GetSize(sub));
        span.SetName(sub, device.Table().GetName(sub));
        span.SetData(sub, bytes);
        ++index;
    }
    return span.SaveRegisterSpan(file, 0, index - 1);
}

TCliReport Save(const TCliArguments& arguments) {
    std::unique_ptr<TCliDevice> holder;
    TCliDevice& device = OpenDevice(holder, arguments);
    TConfigDataUnit& table = device.Table();
    const std::string& file = arguments.operands[0];
    // Either bound makes a span, and a span also holds the registers that a whole save leaves out.
    const bool span = arguments.from || arguments.to;
    // A missing bound falls back to the end given, so "--from 40" alone spans 0x40-0xFF.
    auto bound = [](const std::optional<std::string>& text, int otherwise) {
        if (!text)
            return otherwise;
        const std::optional<int> sub = ParseHexByte(*text);
        if (!sub)
            Usage("'" + *text + "' is not a sub-address (one hex byte, such as d9 or 0xd9)");
        return *sub;
    };
    const int first = bound(arguments.from, 0x00);
    const int last = bound(arguments.to, 0xFF);
    if (first > last)
        Usage("--from " + SubText(first) + " lies after --to " + SubText(last));
    // The registers the file will hold, by sub-address: a whole save leaves
    // out what the tool's own saves leave out.
    std::vector<int> subs;
    for (int sub = first; sub <= last; ++sub)
        if (table.GetSize(sub) > 0 && (span || !TConfigDataUnit::IsExcludedFromSave(sub)))
            subs.push_back(sub);
    if (subs.empty())
        Usage("the register map defines no register from " + SubText(first) + " to " + SubText(last));
    // The target is tried before the device is read: the same writer,
    // opened and dropped without a commit, leaves any file as it was.
    {
        // The writer is closed at the end of this block, before the device is read.
        SafeFileWriter target(file);
        if (!target.IsOpen())
            Usage("cannot write " + file + ": " + std::strerror(target.Error()));
    }
    device.Connect();
    const RegisterImage image =
        CheckedDeviceImage(device, subs, "reading the device stopped; " + file + " not written");
    // The device's values go into the table first, because the table writes the file in a whole
    // save.
    for (const auto& [sub, bytes] : image.registers)
        table.SetData(sub, bytes);
    const SaveOutcome outcome = span ? SaveSpan(device, file, image) : table.SaveConfigFileNoPrompt(file);
    // A failed save is reported as a usage error, after the device has already been read.
    if (outcome != SaveOutcome::Saved)
        Usage("cannot write " + file);
    const int count = static_cast<int>(image.registers.size());
    TCliReport report;
    report.lines = {"saved " + std::to_string(count) + " registers to " + file};
    report.json["file"] = QString::fromStdString(file);
    report.json["registers"] = RegistersJson(device, image.registers);
    report.json["count"] = count;
    report.json["from"] = QString::fromStdString(SubText(first));
    report.json["to"] = QString::fromStdString(SubText(last));
    return report;
}

TCliReport Dump(const TCliArguments& arguments) {
    std::unique_ptr<TCliDevice> holder;
    TCliDevice& device = OpenDevice(holder, arguments);
    device.Connect();
    const RegisterImage image = CheckedDeviceImage(device, {});
    TCliReport report;
    for (const auto& [sub, bytes] : image.registers)
        report.lines.push_back(device.Label(sub) + "  " + BytesText(bytes));
    report.json["registers"] = RegistersJson(device, image.registers);
    report.json["count"] = static_cast<int>(image.registers.size());
    return report;
}

// A side that lacks the register becomes JSON null, not an empty string.
QJsonValue BytesJson(bool held, const std::vector<uint8_t>& bytes) {
    return held ? QJsonValue(QString::fromStdString(BytesText(bytes))) : QJsonValue();
}

// Every compared register with both sides (null where a side lacks it) and
// whether they differ; the differing ones also as lines.
void ReportComparison(TCliReport& report, const RegisterComparison& comparison, const char* leftKey,
                      const std::string& leftName, const char* rightKey, const std::string& rightName) {
    QJsonArray registers;
    for (const RegisterRow& row : comparison.rows) {
        if (row.differs)
            report.lines.push_back(DifferenceLine(row, leftName, rightName));
        registers.append(QJsonObject{{"sub", QString::fromStdString(SubText(row.subAddress))},
                                     {"name", QString::fromStdString(row.name)},
                                     {leftKey, BytesJson(row.inLeft, row.left)},
                                     {rightKey, BytesJson(row.inRight, row.right)},
                                     {"differs", row.differs}});
    }
    report.json["registers"] = registers;
    report.json["count"] = static_cast<int>(comparison.rows.size());
    report.json["differences"] = comparison.differences;
}

TCliReport Verify(const TCliArguments& arguments) {
    std::unique_ptr<TCliDevice> holder;
    TCliDevice& device = OpenDevice(holder, arguments);
    const std::string& file = arguments.operands[0];
    const RegisterImage expected = CheckedFileImage(device, file);
    std::vector<int> subs;
    for (const auto& [sub, bytes] : expected.registers)
        subs.push_back(sub);
    device.Connect();
    const RegisterImage found = CheckedDeviceImage(device, subs);
    const RegisterComparison comparison = CompareImages(device.Table(), expected, found);
    TCliReport report;
    report.json["file"] = QString::fromStdString(file);
    ReportComparison(report, comparison, "file", "file", "device", "device");
    const std::string total = std::to_string(comparison.rows.size());
    // On differences the report is still returned, its lines naming each differing register, with
    // a device-status failure.
    if (comparison.differences > 0) {
        report.status = TCliFailure::DeviceStatus;
        report.reason = std::to_string(comparison.differences) + " of " + total +
                        (comparison.differences == 1 ? " register differs" : " registers differ") + " from " +
                        file;
    } else {
        report.lines.push_back("all " + total + " registers match " + file);
    }
    return report;
}

TCliReport Diff(const TCliArguments& arguments) {
    std::unique_ptr<TCliDevice> holder;
    TCliDevice& device = OpenDevice(holder, arguments);
    const std::string& a = arguments.operands[0];
    const std::string& b = arguments.operands[1];
    // The word "device" on either side means the device, so a file by that name can only be given
    // by another path, such as "./device".
    if (a == "device" && b == "device")
        Usage("diff needs at least one file");
    // Files are checked before the device is reached.
    std::optional<RegisterImage> left, right;
    if (a != "device")
        left = CheckedFileImage(device, a);
    if (b != "device")
        right = CheckedFileImage(device, b);
    if (!left || !right) {
        // Against the device only the file's registers count, so only they
        // are read.
        std::vector<int> subs;
        // Here exactly one side holds a file image, and only its sub-addresses are read from the
        // device.
        for (const auto& [sub, bytes] : (left ? left : right)->registers)
            subs.push_back(sub);
        // Only this branch connects, so comparing two files never reaches the device.
        device.Connect();
        (left ? right : left) = CheckedDeviceImage(device, subs);
    }
    const RegisterComparison comparison = CompareImages(device.Table(), *left, *right);
    TCliReport report;
    report.json["a"] = QString::fromStdString(a);
    report.json["b"] = QString::fromStdString(b);
    ReportComparison(report, comparison, "a", "A", "b", "B");
    if (comparison.differences > 0) {
        report.status = TCliFailure::DeviceStatus;
        report.reason = std::to_string(comparison.differences) +
                        (comparison.differences == 1 ? " register differs" : " registers differ") +
                        " between " + a + " and " + b;
    } else {
        report.lines.push_back("no differences between " + a + " and " + b);
    }
    return report;
}

TCliReport Adapters(const TCliArguments& arguments) {
    TCliReport report = ListAdapters(arguments);
    // The adapters JSON also carries an empty registers array, like the commands that read or
    // write registers.
    report.json["registers"] = QJsonArray();
    return report;
}

const std::vector<std::string> DeviceOptions = {"--address", "--bus", "--simulator"};

// Takes the first list by value and returns it with the second appended.
std::vector<std::string> With(std::vector<std::string> options, const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

const std::vector<CommandSpec>& Commands() {
    // The operand counts of each command are checked by RunCliCommand before its run function is
    // called.
    static const std::vector<CommandSpec> commands = {
        {"adapters",
         "adapters",
         "list the adapters and the one a command would use",
         "Lists the adapters found (each USB-to-I2C bridge, the simulator), why one that\n"
         "is there cannot be used, and which one a command with the same options uses.",
         0,
         0,
         {"--bus", "--simulator"},
         Adapters},
        {"read", "read SUB", "print the bytes of one register",
         "Reads one register and prints its bytes in hex, as many as the register map\n"
         "gives it.",
         1, 1, DeviceOptions, Read},
        {"write", "write SUB BYTES...", "write one register",
         "Writes one register: exactly as many hex bytes as the register map gives it,\n"
         "most significant first.",
         2, 65536, DeviceOptions, Write},
        {"load", "load FILE [--mute] [--all]", "send a configuration file to the device",
         "Sends a configuration file as the tool's File menu does and stops at the first\n"
         "failed transfer, naming the register. A file with any problem is refused and\n"
         "nothing is sent; so is one holding registers that a whole save leaves out\n"
         "(0x00-0x02, 0x24-0x3f, 0xb2-0xce, 0xe1-0xff) unless --all is given.\n"
         "--mute sends 0x0f = ff first and the file's own 0x0f (or the device's value\n"
         "from before) last; after a failed transfer the device stays muted.",
         1, 1, With(DeviceOptions, {"--mute", "--all"}), Load},
        {"save", "save FILE [--from SUB] [--to SUB]", "write the device's registers to a file",
         "Reads the device and writes its registers to a configuration file in the\n"
         "tool's format, replacing the file only once it is complete. The whole save\n"
         "leaves out 0x00-0x02, 0x24-0x3f, 0xb2-0xce and 0xe1-0xff, as the tool's own\n"
         "does; a span (--from, --to) holds every register of the map between the two\n"
         "sub-addresses, those included.",
         1, 1, With(DeviceOptions, {"--from", "--to"}), Save},
        {"dump", "dump", "print every register of the map",
         "Reads every register the register map defines and prints its name and bytes.", 0, 0, DeviceOptions,
         Dump},
        {"verify", "verify FILE", "compare the device with a configuration file",
         "Reads back every register of the file from the device and lists the ones\n"
         "that differ; the exit status is 0 only when all match.",
         1, 1, DeviceOptions, Verify},
        {"diff", "diff A B", "compare two files, or a file and 'device'",
         "Compares two configuration files, or a file and the device (write 'device'),\n"
         "register by register.",
         2, 2, DeviceOptions, Diff},
    };
    return commands;
}

const std::vector<std::string> CommonOptions = {"--map", "--json", "--help"};

// Shared by the program's help and the help of each command.
constexpr const char* NumbersAndStatus =
    "SUB and BYTES are hex, with or without 0x, in either case; a lone digit is\n"
    "that value (8 is 0x08, whereas the tool's byte fields read 8 as 0x80).\n"
    "Exit status: 0 success, 1 the device disagrees or a transfer failed,\n"
    "2 bad usage or a bad file.\n";

} // namespace

std::string CliVersion() {
    return std::string("qmx4600-cli ") + QMX_VERSION;
}

std::optional<std::string> CliHelp(const std::string& command) {
    if (command.empty()) {
        std::string text = "Usage: qmx4600-cli COMMAND [ARGUMENTS] [OPTIONS]\n"
                           "Reads and writes the registers of the QMX4600 through the adapter the\n"
                           "configuration tool uses.\n\nCommands:\n";
        for (const CommandSpec& spec : Commands()) {
            std::string synopsis = std::string("  ") + spec.name;
            // Pads "  adapters" (10 characters) to 12 so the summaries line up; resize would also
            // cut a longer head to 12.
            synopsis.resize(12, ' ');
            text += synopsis + spec.summary + "\n";
        }
        text += "\nOptions:\n" +
                OptionHelp({"--map", "--address", "--bus", "--simulator", "--json", "--help", "--version"}) +
                "\n" + NumbersAndStatus +
                "'qmx4600-cli COMMAND --help' describes one command and its options.\n";
        return text;
    }
    const CommandSpec* spec = FindCommand(command);
    // An unknown command gives no help text, and the caller decides what to report.
    if (!spec)
        return std::nullopt;
    return std::string("Usage: qmx4600-cli ") + spec->synopsis + " [OPTIONS]\n" + spec->description +
           "\n\nOptions:\n" + OptionHelp(With(spec->options, CommonOptions)) + "\n" + NumbersAndStatus;
}

TCliReport RunCliCommand(const TCliArguments& arguments) {
    // A parse problem is reported before the command is even looked up.
    if (arguments.problem)
        Usage(*arguments.problem);
    const CommandSpec* spec = FindCommand(arguments.command);
    if (!spec)
        Usage(arguments.command.empty() ? "no command given (try --help)"
                                        : "unknown command '" + arguments.command + "' (try --help)");
    const size_t count = arguments.operands.size();
    // write given only SUB (1 operand, below its minimum of 2) is refused with its synopsis.
    if (count < spec->minOperands || count > spec->maxOperands)
        Usage(std::string("usage: qmx4600-cli ") + spec->synopsis);
    // The first given option that does not apply stops the run.
    for (const std::string& option : arguments.given) {
        const std::vector<std::string> allowed = With(spec->options, CommonOptions);
        if (std::find(allowed.begin(), allowed.end(), option) == allowed.end())
            Usage(option + " does not apply to " + spec->name);
    }
    // A run that throws skips the JSON fields below; they are added only to a returned report.
    TCliReport report = spec->run(arguments);
    report.json["command"] = QString::fromStdString(spec->name);
    // ok is true only when the status is zero, so verify and diff with differences report ok
    // false.
    report.json["ok"] = report.status == 0;
    report.json["status"] = report.status;
    if (report.status != 0)
        report.json["error"] = QString::fromStdString(report.reason);
    return report;
}
