// Loading and saving the register table as configuration files.

#include "ConfigRecords.h"
#include "Configdataunit.h"
#include "Conversions.h"
#include "TextFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

// Writes one slot as two lines: the name, then "X" with the sub-address and each data byte as two
// lower-case hex digits, each followed by a space. For example, sub-address 0x0F holding {0xFF}
// gives "X0f ff ".
void WriteSlot(std::ostream& out, const TConfigDataUnit& table, int index) {
    out << table.NameAt(index) << '\n';
    out << 'X' << ByteEditText(static_cast<uint8_t>(table.SubAddressAt(index))) << ' ';
    for (uint8_t byte : table.DataAt(index))
        out << ByteEditText(byte) << ' ';
    out << '\n';
}

} // namespace

// Joins the problems into one line. Three problems give "<first> (+2 more)", one gives it alone,
// and none gives an empty string.
std::string ProblemSummary(const std::vector<std::string>& problems) {
    if (problems.empty())
        return {};
    return problems.front() +
           (problems.size() > 1 ? " (+" + std::to_string(problems.size() - 1) + " more)" : "");
}

// The parser asks for each sub-address's byte count through the callback. The answer is the
// table's size for that entry, or -1 when the table has no entry for the sub-address. keyBase is
// passed on unchanged.
ConfigRecordList TConfigDataUnit::ReadRecords(std::string_view text, std::optional<int> keyBase) const {
    return ReadConfigRecords(
        text,
        [this](uint8_t subAddress) {
            const int index = FindEntry(subAddress);
            return index < 0 ? -1 : SizeAt(index);
        },
        keyBase);
}

// An unreadable file gives a report with `opened` false and no problems. Each record is stored and
// sent at once, in file order, so a register named twice is sent twice, each time with that
// record's bytes. The reader's note comes before the parser's problems.
FileReport TConfigDataUnit::LoadConfigFile(const std::string& fileName) {
    FileReport report;
    std::string note;
    const std::optional<std::string> text = ReadTextFile(fileName, &note);
    if (!text)
        return report;
    report.opened = true;
    if (!note.empty())
        report.problems.push_back(note);
    ConfigRecordList list = ReadRecords(*text, std::nullopt);
    for (const ConfigRecord& record : list.records) {
        SetData(record.subAddress, record.bytes);
        WriteRegister(record.subAddress);
    }
    report.problems.insert(report.problems.end(), list.problems.begin(), list.problems.end());
    return report;
}

// An unreadable file gives a report with `opened` false. Otherwise the reader's note, if any,
// comes first among the problems.
FileReport TConfigDataUnit::LoadKeyedFile(const std::string& fileName, int base) {
    FileReport report;
    std::string note;
    const std::optional<std::string> text = ReadTextFile(fileName, &note);
    if (!text)
        return report;
    report.opened = true;
    if (!note.empty())
        report.problems.push_back(note);
    ConfigRecordList list = ReadRecords(*text, base);
    // Everything is stored before anything is sent, so a register that the
    // file names twice goes out with its last value both times.
    for (const ConfigRecord& record : list.records)
        SetData(record.subAddress, record.bytes);
    for (const ConfigRecord& record : list.records)
        WriteRegister(record.subAddress);
    report.problems.insert(report.problems.end(), list.problems.begin(), list.problems.end());
    return report;
}

// Always returns true. Whether the file really opened is left to the caller to test with IsOpen.
bool TConfigDataUnit::OpenForWrite(const std::string& fileName, std::optional<SafeFileWriter>& file) {
    file.emplace(fileName);
    return true;
}

// Returns false only when the user declines to replace an existing file, and then `file` is left
// empty. Otherwise it returns true, with `file` open or not. An error from exists counts as no
// file, and without overwriteQuestion_ nothing is asked.
bool TConfigDataUnit::OpenForWriteConfirmed(const std::string& fileName,
                                            std::optional<SafeFileWriter>& file) {
    OpenForWrite(fileName, file);
    // A file that cannot be written (read-only, a folder, a loop of links)
    // fails without first asking whether to replace it.
    if (!file->IsOpen())
        return true;
    std::error_code error;
    const bool exists = std::filesystem::exists(fileName, error);
    if (exists && overwriteQuestion_ && !overwriteQuestion_->ConfirmReplace(fileName)) {
        file.reset();
        return false;
    }
    return true;
}

SaveOutcome TConfigDataUnit::SaveTextConfirmed(const std::string& fileName, const std::string& text) {
    std::optional<SafeFileWriter> file;
    if (!OpenForWriteConfirmed(fileName, file))
        return SaveOutcome::Declined;
    // Declining is tested first because it resets `file`; testing IsOpen before that would read an
    // empty optional.
    if (!file->IsOpen())
        return SaveOutcome::Failed;
    file->Stream() << text;
    return file->Commit() ? SaveOutcome::Saved : SaveOutcome::Failed;
}

// Writes slots first..last inclusive, skipping undefined slots and, when skipExcluded is set,
// registers excluded from saving. Indices must already lie in 0..SlotCount-1, since slots_ is
// indexed directly. Nothing replaces the file until Commit succeeds.
SaveOutcome TConfigDataUnit::WriteSlots(const std::string& fileName, bool confirm, int first, int last,
                                        bool skipExcluded) {
    std::optional<SafeFileWriter> file;
    if (!(confirm ? OpenForWriteConfirmed(fileName, file) : OpenForWrite(fileName, file)))
        return SaveOutcome::Declined;
    if (!file->IsOpen())
        return SaveOutcome::Failed;
    for (int i = first; i <= last; ++i) {
        if (slots_[i].subAddress == CElements::Undefined ||
            (skipExcluded && IsExcludedFromSave(SubAddressAt(i))))
            continue;
        WriteSlot(file->Stream(), *this, i);
    }
    return file->Commit() ? SaveOutcome::Saved : SaveOutcome::Failed;
}

SaveOutcome TConfigDataUnit::SaveConfigFile(const std::string& fileName) {
    // Writes the whole table after asking before it replaces a file, and leaves out excluded
    // registers.
    return WriteSlots(fileName, true, 0, SlotCount - 1, true);
}

SaveOutcome TConfigDataUnit::SaveConfigFileNoPrompt(const std::string& fileName) {
    // The same as SaveConfigFile, but it never asks before replacing.
    return WriteSlots(fileName, false, 0, SlotCount - 1, true);
}

SaveOutcome TConfigDataUnit::SaveRegisterSpan(const std::string& fileName, int first, int last) {
    // Clamping keeps both ends in the table. A reversed span writes only the slot at `last`: first
    // 10 and last 3 write slot 3. Excluded registers are written here.
    first = std::clamp(first, 0, SlotCount - 1);
    last = std::clamp(last, 0, SlotCount - 1);
    return WriteSlots(fileName, true, std::min(first, last), last, false);
}
