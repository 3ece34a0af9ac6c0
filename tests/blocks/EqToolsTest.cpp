// The equaliser's design tools on the EQ panel, driven as a user drives them
// against the simulated device: the designer fills the edits and writes
// nothing until APPLY, an import writes one register per biquad only when
// confirmed, SAVE EQ writes a file LOAD reads back, and the response view
// reads out the value under the mouse.

#include "EqTools.h"
#include "ByteEdit.h"
#include "Conversions.h"
#include "Dataclocksunit.h"
#include "DeviceRig.h"
#include "EqChart.h"
#include "EqDesignWindow.h"
#include "EqPanel.h"
#include "EqPanelRig.h"
#include "EqResponseView.h"
#include "Equnit.h"
#include "FileDialogs.h"
#include "RadioGroup.h"
#include "RecordingHooks.h"
#include "ScriptedOverwriteQuestion.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const char* const Stems[] = {"BQb1Edit", "BQb2Edit", "BQb3Edit", "BQa1Edit", "BQa2Edit"};

// Looks a child up by object name and throws when none matches, so a renamed or missing control
// fails the test with its name in the message instead of crashing on a null pointer.
template <class T> T* FindIn(const QObject& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    if (!found)
        throw std::runtime_error("no control named " + name.toStdString());
    return found;
}

// Answers the file dialogs as the test says, and remembers what was asked.
struct ScriptedFileDialogs : IFileDialogs {
    // Both dialogs record the request and return the same scripted answer. An empty answer is what
    // a cancelled file dialog returns, and the import test clears it for that case.
    QString GetOpenFileName(QWidget*, const FileDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    QString GetSaveFileName(QWidget*, const FileDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    // Returned by every dialog until a test changes it. requests grows by one per dialog shown, so
    // back() is always the latest one.
    QString answer;
    std::vector<FileDialogRequest> requests;
};

// WriteText puts four characters before the bytes, here for address 0, and the remainder is
// removed. What is left is the same single-spaced hex that EditBytes builds, so designed words
// compare directly with the edits.
std::string Hex(const BiquadWords& bytes) {
    return WriteText(0, std::vector<uint8_t>(bytes.begin(), bytes.end())).substr(4);
}

class EqToolsTest : public ::testing::Test, public EqPanelRig {
protected:
    // Every 20-byte entry from 0x51 to 0x88 is set to all-pass, so each biquad of each channel
    // starts neutral. Then the panel adopts the rate, and Take drains the setup writes so every
    // test starts from an empty timeline.
    EqToolsTest() {
        const BiquadWords allPass = AllPassBytes();
        for (int sub = 0x51; sub <= 0x88; ++sub)
            if (rig.table.GetSize(sub) == 20)
                rig.Store(sub, std::vector<uint8_t>(allPass.begin(), allPass.end()));
        panel.AdjustToSampleRate(false);
        hooks.Take();
    }

    QPushButton* Button(const QObject& parent, const char* name) { return FindIn<QPushButton>(parent, name); }
    // Channel and biquad are zero-based radio indices, while the labels count from one: Select(1,
    // 4) gives "Ch2 BQ5".
    void Select(int channel, int biquad) {
        FindIn<QRadioButton>(panel, QString("EQDAPCHRadioGroupItem%1").arg(channel))->click();
        FindIn<QRadioButton>(panel, QString("EQEQRadioGroupItem%1").arg(biquad))->click();
    }
    // Reads the 20 edits row by row, b1 to a2, and within a row from edit 3 down to 0. The result
    // is the same order as a biquad's bytes: BQb1Edit3 is byte 0 and BQb1Edit2 is byte 1.
    std::string EditBytes() {
        std::string text;
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 4; ++column)
                text += (text.empty() ? "" : " ") +
                        FindIn<ByteEdit>(panel, QString("%1%2").arg(Stems[row]).arg(3 - column))
                            ->text()
                            .toStdString();
        return text;
    }
    TEqDesignWindow& Designer() { return *tools.DesignWindow(); }
    void Enter(const char* edit, const QString& text) { FindIn<QLineEdit>(Designer(), edit)->setText(text); }
    // The combo index is the type's position in AllFilterTypes, so this relies on the designer
    // listing its items in that same order.
    void ChooseType(FilterType type) {
        FindIn<QComboBox>(Designer(), "EQDesignTypeComboBox")
            ->setCurrentIndex(static_cast<int>(std::find(AllFilterTypes.begin(), AllFilterTypes.end(), type) -
                                               AllFilterTypes.begin()));
    }
    QString DesignerText(const char* label) { return FindIn<QLabel>(Designer(), label)->text(); }

    ScriptedFileDialogs dialogs;
    // Members are built in declaration order, so dialogs exists before tools receives a reference
    // to it. The panel, table and start folder come from the EqPanelRig base, which is built
    // first.
    TEqTools tools{panel, rig.table, eq, clocks, strip, dialogs, startDir.path()};
};

TEST_F(EqToolsTest, EveryAddedControlHasANameAUserCanReach) {
    for (const char* name : {"EQDesignButton", "EQImportButton", "EQSaveButton", "EQResponseViewButton"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Button(panel, name)->accessibleName().isEmpty());
    }
    Button(panel, "EQDesignButton")->click();
    ASSERT_TRUE(Designer().isVisible());
    // Only the designer's own combo boxes, line edits, buttons and named labels are checked. Each
    // one must carry both an object name and an accessible name.
    for (QWidget* w : Designer().findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w) ||
            qobject_cast<QLabel*>(w)) {
            if (w->parentWidget() != &Designer())
                continue; // the parts inside a combo box
            if (qobject_cast<QLabel*>(w) && w->objectName().isEmpty())
                continue; // form captions
            SCOPED_TRACE(w->metaObject()->className());
            EXPECT_FALSE(w->objectName().isEmpty());
            EXPECT_FALSE(w->accessibleName().isEmpty());
        }
    }
}

// FILL BQ puts the designer's words into the selected biquad's edits; the
// device sees nothing until APPLY, which writes exactly those bytes.
TEST_F(EqToolsTest, TheDesignerFillsTheEditsAndOnlyApplyWrites) {
    SetRate(48000);
    Select(1, 4);
    Button(panel, "EQDesignButton")->click();
    // Select(1, 4) is Ch2 BQ5, and the designer states its target and rate before anything is
    // filled.
    EXPECT_EQ(DesignerText("EQDesignTargetLabel"), "Fills Ch2 BQ5 at 48000 Hz (APPLY writes it)");
    ChooseType(FilterType::Peaking);
    Enter("EQDesignFrequencyEdit", "63");
    Enter("EQDesignGainEdit", "-4.5");
    Enter("EQDesignWidthEdit", "2.5");
    Button(Designer(), "EQDesignFillButton")->click();

    // The expected words come from the same DesignFilter the designer uses, so the test checks the
    // wiring, not the filter maths.
    const BiquadWords expected = DesignFilter({FilterType::Peaking, 2, 63, -4.5, 2.5}, 48000).bytes;
    EXPECT_EQ(EditBytes(), Hex(expected));
    // FILL only changes the edits: the recorded timeline stays empty until APPLY.
    EXPECT_TRUE(hooks.Take().empty());
    const QuantisationReport report = DesignFilter({FilterType::Peaking, 2, 63, -4.5, 2.5}, 48000).report;
    EXPECT_EQ(DesignerText("EQDesignReportLabel"),
              QString("Filled Ch2 BQ5. Largest deviation after rounding to 5.23: %1 dB (at %2 Hz)")
                  .arg(QString::number(report.maxDeviationDb, 'g', 3))
                  .arg(report.worstFrequency));
    EXPECT_LT(report.maxDeviationDb, 0.05);
    EXPECT_EQ(DesignerText("EQDesignWarningLabel"), "");

    // Ch2 starts at 0x58, so its fifth biquad is 0x58 + 4 = 0x5C, and exactly one write of the
    // filled words goes there.
    Button(panel, "EQBQApplysuiButton")->click();
    EXPECT_EQ(hooks.Take(), std::vector<std::string>{
                                WriteText(0x5C, std::vector<uint8_t>(expected.begin(), expected.end()))});

    // CANCEL after a fill brings back what is stored.
    Enter("EQDesignGainEdit", "6");
    Button(Designer(), "EQDesignFillButton")->click();
    // After a second FILL with a 6 dB gain, CANCEL reloads the edits from the stored table. That
    // table still holds the words written by the first APPLY.
    Button(panel, "EQBQCancelsuiButton")->click();
    EXPECT_EQ(EditBytes(), Hex(expected));
    EXPECT_TRUE(hooks.Take().empty());
}

TEST_F(EqToolsTest, TheDesignerRefusesWhatTheDeviceCannotHoldAndFillsNothing) {
    SetRate(48000);
    Select(0, 0);
    Button(panel, "EQDesignButton")->click();
    // The snapshot is the all-pass words that the fixture stored in Ch1 BQ1.
    const std::string before = EditBytes();
    struct Case {
        FilterType type;
        const char *frequency, *gain, *width;
        QString message;
    };
    // The cases cover one reason each: a frequency at exactly half the rate (24000 of 48000 is
    // refused, not only frequencies above it), a zero Q, text that does not parse, and a shelf
    // whose b1 falls outside the −16 to +16 range of 5.23.
    const Case cases[] = {
        {FilterType::Peaking, "24000", "3", "1",
         "The frequency must be below half the sample rate (24000 Hz): nothing filled"},
        {FilterType::Notch, "1000", "0", "0", "Q must be above 0: nothing filled"},
        {FilterType::Peaking, "abc", "3", "1", "The frequency is not a number: nothing filled"},
        {FilterType::Peaking, "1000", "3 dB", "1", "The gain is not a number: nothing filled"},
        {FilterType::HighShelf, "5000", "30", "0.7071",
         "b1 = -22.2329 is beyond what the device can hold (-16 to +16); lower the gain: nothing filled"},
    };
    // Nothing resets the edits between cases, so every case has to leave them exactly as they were
    // before the first one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ChooseType(c.type);
        Enter("EQDesignFrequencyEdit", c.frequency);
        Enter("EQDesignGainEdit", c.gain);
        Enter("EQDesignWidthEdit", c.width);
        Button(Designer(), "EQDesignFillButton")->click();
        EXPECT_EQ(DesignerText("EQDesignWarningLabel"), c.message);
        EXPECT_EQ(EditBytes(), before);
    }
    EXPECT_TRUE(hooks.Take().empty());
}

// A narrow 10 Hz peak at 192 kHz: its poles are closer to z = 1 than a 5.23
// count, and the stored filter has a pole on the unit circle.
TEST_F(EqToolsTest, TheDesignerWarnsWhenStoringMakesTheFilterUnstable) {
    SetRate(192000);
    Button(panel, "EQDesignButton")->click();
    ChooseType(FilterType::Peaking);
    Enter("EQDesignFrequencyEdit", "10");
    Enter("EQDesignGainEdit", "12");
    Enter("EQDesignWidthEdit", "10");
    // Unlike a refusal, this fill goes ahead: the words land in the edits and the warning is shown
    // alongside them.
    Button(Designer(), "EQDesignFillButton")->click();
    EXPECT_EQ(DesignerText("EQDesignWarningLabel"),
              "Warning: Unstable after quantisation to 5.23: a pole lies on or outside the unit circle");
    EXPECT_EQ(EditBytes(), Hex(DesignFilter({FilterType::Peaking, 2, 10, 12, 10}, 192000).bytes));
    // The panel's own pole test agrees once the edits are graphed.
    Button(panel, "EQBQGraphsuiButton")->click();
    // `comment` is the panel's status text, filled by its own pole check on GRAPH, which reads the
    // same edits.
    EXPECT_EQ(comment.text(), "Warning: Unstable BQ Filter");
    EXPECT_TRUE(hooks.Take().empty());
}

const char* const RoomExport = "Filter Settings file\n"
                               "Room EQ V5.20\n"
                               "Filter  1: ON  PK       Fc   63.0 Hz  Gain  -4.5 dB  Q  2.50\n"
                               "Filter  2: ON  LS       Fc   90.0 Hz  Gain   3.0 dB\n"
                               "Filter  3: OFF PK       Fc  200.0 Hz  Gain   1.0 dB  Q  1.00\n";

TEST_F(EqToolsTest, AnImportIsPreviewedAndWrittenOneBiquadAtATimeOnlyWhenConfirmed) {
    SetRate(48000);
    // This selects Ch4 BQ3. The import covers the whole channel, and the selected biquad only
    // decides which edits are shown afterwards.
    Select(3, 2);
    dialogs.answer = WriteFile("room.txt", RoomExport);
    Button(panel, "EQImportButton")->click();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].folder, startDir.path());
    QWidget* window = tools.ImportWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Import room.txt into Ch4");
    EXPECT_TRUE(Button(*window, "EQImportWriteButton")->isEnabled());
    EXPECT_TRUE(FindIn<QPlainTextEdit>(*window, "EQImportPreviewText")
                    ->toPlainText()
                    .startsWith("2 filter(s) for Ch4 at 48000 Hz:\nBQ1: PK 63 Hz -4.5 dB Q 2.5 (line 3)\n"
                                "BQ2: LS 90 Hz 3 dB (line 4)\nBQ3: all-pass\n"));
    // The preview is on the chart; the device has seen nothing.
    EXPECT_EQ(panel.Chart()->Series1()->data()->size(), 24000);
    EXPECT_TRUE(hooks.Take().empty());

    Button(*window, "EQImportWriteButton")->click();
    const EqImportResult expected = ImportFilterList(RoomExport, 48000);
    std::vector<std::string> writes;
    // Ch4 starts at 0x82, so its seven biquads are written in order from 0x82 to 0x88. Biquads
    // past the second take the all-pass words that ImportFilterList supplies.
    for (int i = 0; i < 7; ++i) {
        const BiquadWords& b = expected.biquads[static_cast<size_t>(i)].bytes;
        writes.push_back(WriteText(static_cast<uint8_t>(0x82 + i), std::vector<uint8_t>(b.begin(), b.end())));
    }
    EXPECT_EQ(hooks.Take(), writes);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(comment.text(), "Imported 2 filter(s) from room.txt into Ch4");
    // The edits show BQ3 as now stored: all-pass.
    EXPECT_EQ(EditBytes(), Hex(AllPassBytes()));
}

TEST_F(EqToolsTest, NothingIsWrittenOnCancelFromAFileWithErrorsOrWhenTheDialogIsCancelled) {
    SetRate(48000);
    dialogs.answer = WriteFile("room.txt", RoomExport);
    Button(panel, "EQImportButton")->click();
    // Cancelling the preview closes it without any write.
    Button(*tools.ImportWindow(), "EQImportCancelButton")->click();
    EXPECT_FALSE(tools.ImportWindow()->isVisible());

    dialogs.answer = WriteFile("bad.txt", "Filter 1: ON PK Fc 63 Hz Gain -4.5 dB Q 2.5\n"
                                          "Filter 2: ON PK Fc 90 Hz Gain 1 dB\n"
                                          "Filter 3: ON XX Fc 90 Hz\n");
    Button(panel, "EQImportButton")->click();
    EXPECT_FALSE(Button(*tools.ImportWindow(), "EQImportWriteButton")->isEnabled());
    EXPECT_EQ(FindIn<QPlainTextEdit>(*tools.ImportWindow(), "EQImportPreviewText")->toPlainText(),
              "Nothing can be written from bad.txt:\nline 2: the width (Q or BW Oct) is missing\n"
              "line 3: unknown filter type \"XX\"");
    EXPECT_EQ(comment.text(), "bad.txt: line 2: the width (Q or BW Oct) is missing (+1 more)");
    // The Write button is disabled, so clicking it does nothing, and the empty timeline checked at
    // the end confirms it.
    Button(*tools.ImportWindow(), "EQImportWriteButton")->click(); // disabled: no effect

    // An empty answer makes the click return without a message. A path to a file that does not
    // exist gives the read error instead.
    dialogs.answer.clear();
    Button(panel, "EQImportButton")->click();
    dialogs.answer = startDir.filePath("vanished.txt");
    Button(panel, "EQImportButton")->click();
    EXPECT_EQ(comment.text(), "Error Reading vanished.txt");
    EXPECT_TRUE(hooks.Take().empty());
}

TEST_F(EqToolsTest, SaveEqWritesTheSelectedChannelAndLoadReadsItBack) {
    SetRate(48000);
    // Each Ch2 biquad, 0x58 to 0x5E, is filled with its own byte, 0x10 to 0x16, so a load that
    // mixed up the order would show in the result.
    for (int i = 0; i < 7; ++i)
        rig.Store(0x58 + i, std::vector<uint8_t>(20, static_cast<uint8_t>(0x10 + i)));
    Select(1, 0);
    dialogs.answer = startDir.filePath("Mine.EQ46XX");
    Button(panel, "EQSaveButton")->click();
    // Only the request of the latest dialog is checked, and it must carry the EQ46XX default
    // suffix.
    EXPECT_EQ(dialogs.requests.back().defaultSuffix, "EQ46XX");
    EXPECT_EQ(comment.text(), "Saved Ch2 as Mine.EQ46XX");
    // Listed at once, and loaded into Ch1 by the panel's own LOAD.
    auto* combo = FindIn<QComboBox>(panel, "EQFileLoadComboBox");
    ASSERT_EQ(combo->count(), 1);
    // The load list shows the saved name in upper case.
    EXPECT_EQ(combo->itemText(0), "MINE.EQ46XX");
    // The file holds words but no channel, so LOAD with Ch1 selected writes Ch2's bytes to 0x51 to
    // 0x57.
    Select(0, 0);
    hooks.Take();
    Button(panel, "EQFileLoadsuiButton")->click();
    std::vector<std::string> expected, writes;
    for (int i = 0; i < 7; ++i)
        expected.push_back(WriteText(static_cast<uint8_t>(0x51 + i), std::vector<uint8_t>(20, 0x10 + i)));
    // Only entries with ':' at index 2 are device writes. This is the same filter that
    // DeviceWrites applies further down.
    for (const std::string& entry : hooks.Take()) // the device writes, without the panel's other calls
        if (entry.size() > 3 && entry[2] == ':')
            writes.push_back(entry);
    EXPECT_EQ(writes, expected);

    // The folder does not exist, so the save fails and the status line reports it.
    dialogs.answer = startDir.filePath("no-folder/X.EQ46XX");
    Button(panel, "EQSaveButton")->click();
    EXPECT_EQ(comment.text(), "Error Writing X.EQ46XX");
}

// SAVE EQ over an existing file (a delivered curve too) asks first, as
// every other save does.
TEST_F(EqToolsTest, SaveEqAsksBeforeReplacingAFile) {
    const QString name = startDir.filePath("JAZZ48.EQ46XX");
    QFile existing(name);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("/ a delivered curve\n");
    existing.close();
    Select(0, 0);
    // The first pass refuses the overwrite and the second accepts it, and both run against the
    // same existing file.
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        ScriptedOverwriteQuestion question(replace);
        // `question` lives only for this loop pass, so the table is given it here and has it
        // removed again at the end of the pass.
        rig.table.SetOverwriteQuestion(&question);
        dialogs.answer = name;
        Button(panel, "EQSaveButton")->click();
        // The question must be asked exactly once, with the file name as QFile encodes it.
        EXPECT_EQ(question.asked, std::vector<std::string>{QFile::encodeName(name).toStdString()});
        QFile saved(name);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        // The old content must survive exactly when the answer was no.
        EXPECT_EQ(text == "/ a delivered curve\n", !replace);
        EXPECT_EQ(comment.text(), replace ? "Saved Ch1 as JAZZ48.EQ46XX" : "Not saved: JAZZ48.EQ46XX kept as it was");
        rig.table.SetOverwriteQuestion(nullptr);
    }
}

TEST_F(EqToolsTest, TheResponseViewReadsOutTheSelectedChannelUnderTheMouse) {
    SetRate(48000);
    // Ch2 BQ1: a 1 kHz low pass; the read-out is that channel's cascade.
    const FilterSpec lowPass{FilterType::LowPass, 2, 1000, 0, 0.7071};
    const BiquadWords words = DesignFilter(lowPass, 48000).bytes;
    // 0x58 is Ch2 BQ1. The other biquads stay all-pass, so the Ch2 cascade is this low-pass alone.
    rig.Store(0x58, std::vector<uint8_t>(words.begin(), words.end()));
    Select(1, 0);
    Button(panel, "EQResponseViewButton")->click();
    TEqResponseView* view = tools.ResponseView();
    ASSERT_TRUE(view->isVisible());
    QCustomPlot* plot = view->Plot();
    QStringList names;
    for (int i = 0; i < plot->graphCount(); ++i)
        names << plot->graph(i)->name();
    // There is one magnitude graph per channel, plus the phase of the selected channel only.
    EXPECT_EQ(names, QStringList({"Ch1 cascade", "Ch2 cascade", "Ch3 cascade", "Ch4 cascade", "Ch2 phase"}));

    // The pointer is placed at 1000 Hz on the x axis, halfway up the plot. The read-out depends
    // only on the frequency under the pointer.
    const double x = plot->xAxis->coordToPixel(1000);
    const double y = (plot->axisRect()->top() + plot->axisRect()->bottom()) / 2.0;
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), plot->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The event is sent straight to the plot, so it is handled at once, with no event loop needed.
    QCoreApplication::sendEvent(plot, &move);
    const std::complex<double> h = BiquadResponse(StoredCoefficients(words), 1000, 48000);
    EXPECT_EQ(FindIn<QLabel>(*view, "EQResponseHoverLabel")->text(),
              QString::asprintf("1000 Hz, %.2f dB, %.1f", MagnitudeDb(h), std::arg(h) * 180 / M_PI) +
                  QChar(0x00B0));
    // This low-pass with Q 0.7071 sits at −3.01 dB and −90° at its 1 kHz cutoff, which pins the
    // read-out to known values.
    EXPECT_EQ(FindIn<QLabel>(*view, "EQResponseHoverLabel")->text(),
              QString("1000 Hz, -3.01 dB, -90.0") + QChar(0x00B0));

    // After a design, the view shows it as designed and as stored.
    Button(panel, "EQDesignButton")->click();
    // FILL runs with the designer's defaults, so the two graphs only need to appear here, not
    // match a given filter.
    Button(Designer(), "EQDesignFillButton")->click();
    names.clear();
    for (int i = 0; i < plot->graphCount(); ++i)
        names << plot->graph(i)->name();
    EXPECT_TRUE(names.contains("Designed"));
    EXPECT_TRUE(names.contains("Stored (5.23)"));
}

} // namespace

namespace {

// Copies the fixed-size words into the vector that rig.Store takes.
std::vector<uint8_t> Stored(const BiquadWords& words) {
    return {words.begin(), words.end()};
}

// Keeps the timeline entries that have ':' at index 2, which are the device writes. The panel's
// other recorded calls are dropped.
std::vector<std::string> DeviceWrites(const std::vector<std::string>& timeline) {
    std::vector<std::string> writes;
    for (const std::string& entry : timeline)
        if (entry.size() > 3 && entry[2] == ':')
            writes.push_back(entry);
    return writes;
}

// The stored cascade of a DAP channel at a rate, in dB on the 1 Hz grid.
std::vector<double> StoredCascade(const TConfigDataUnit& table, int channel, int rate) {
    std::vector<double> db;
    // The grid comes from the rate, and at 48000 Hz index 1999 is 2000 Hz. The channel's stored
    // biquads are cascaded on that grid.
    CascadeResponse(FrequencyGrid(rate), TEQ::StoredChannel(table, channel), db);
    return db;
}

} // namespace

// Beside the edits, the selected channel's stored biquads as the filters
// they are, at the device's rate; the same words at half the rate are the
// same shapes an octave lower. Reading them writes nothing.
TEST_F(EqToolsTest, TheFilterListShowsTheStoredBiquadsAsFiltersAtTheDevicesRate) {
    SetRate(96000);
    const FilterSpec peaking{FilterType::Peaking, 2, 1000, 6, 1.41};
    const FilterSpec highPass{FilterType::HighPass, 2, 80, 0, 0.7071};
    // Ch2 BQ1 gets a peak and BQ3 a high-pass. BQ5 at 0x5C gets twenty 0x07 bytes, which match no
    // filter shape.
    rig.Store(0x58, Stored(DesignFilter(peaking, 96000).bytes));
    rig.Store(0x5A, Stored(DesignFilter(highPass, 96000).bytes));
    rig.Store(0x5C, std::vector<uint8_t>(20, 0x07));
    hooks.Take();
    Select(1, 0);
    auto* list = FindIn<QListWidget>(panel, "EQFilterList");
    // The list always has seven rows, one per biquad of the selected channel.
    ASSERT_EQ(list->count(), 7);
    EXPECT_TRUE(list->item(0)->text().startsWith("BQ1  Peaking 1000 Hz +6.00 dB Q 1.41 (")) << list->item(0)->text().toStdString();
    // BQ2 still holds the fixture's all-pass words, which are shown as a pass-through.
    EXPECT_EQ(list->item(1)->text(), "BQ2  Pass-through");
    EXPECT_EQ(list->item(2)->text(), "BQ3  High pass 80 Hz Q 0.7071");
    // Words that fit no known shape are listed as Custom.
    EXPECT_EQ(list->item(4)->text(), "BQ5  Custom");

    // The rate seen at the next refresh.
    SetRate(48000);
    // The rate is read again on this refresh. The same words now read at half the frequency: 1000
    // Hz becomes 500 and 80 becomes 40.
    panel.AdjustToSampleRate(false);
    EXPECT_TRUE(list->item(0)->text().startsWith("BQ1  Peaking 500 Hz +6.00 dB Q 1.41 (")) << list->item(0)->text().toStdString();
    EXPECT_EQ(list->item(2)->text(), "BQ3  High pass 40 Hz Q 0.7071");

    // Another channel, and what APPLY stores.
    Select(0, 3);
    EXPECT_EQ(list->item(3)->text(), "BQ4  Pass-through");
    // Edit 2 of b1 is byte 1, so APPLY stores 00 40 followed by eighteen zeros at 0x54, which is
    // Ch1 BQ4 (0x51 + 3). In 5.23 the b1 word 00 40 00 00 is 0.5, and 20·log10(0.5) ≈ −6.02 dB.
    FindIn<ByteEdit>(panel, "BQb1Edit2")->setText("40");
    Button(panel, "EQBQApplysuiButton")->click();
    EXPECT_EQ(list->item(3)->text(), "BQ4  Gain -6.02 dB");
    EXPECT_EQ(DeviceWrites(hooks.Take()),
              std::vector<std::string>{WriteText(0x54, {0x00, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
}

// A double click opens that biquad in the designer with the filter's values;
// FILL BQ then gives exactly the stored words back in the edits.
TEST_F(EqToolsTest, ADoubleClickOpensTheFilterInTheDesigner) {
    SetRate(44100);
    const FilterSpec shelf{FilterType::LowShelf, 1, 300, 4, 0.7071};
    const BiquadWords words = DesignFilter(shelf, 44100).bytes;
    // 0x84 is Ch4 BQ3 (0x82 + 2), holding a first-order shelf.
    rig.Store(0x84, Stored(words));
    Select(3, 0);
    hooks.Take();
    auto* list = FindIn<QListWidget>(panel, "EQFilterList");
    // The double click is on row 2 while BQ1 is selected, so it also has to move the biquad
    // selection.
    emit list->itemDoubleClicked(list->item(2));
    EXPECT_EQ(FindIn<RadioGroup>(panel, "EQEQRadioGroup")->ItemIndex(), 2);
    ASSERT_TRUE(Designer().isVisible());
    EXPECT_EQ(FindIn<QComboBox>(Designer(), "EQDesignTypeComboBox")->currentText(), "Low shelf");
    // The order combo reports the shelf as first order, and the spec's width of 0.7071 is not
    // checked here.
    EXPECT_EQ(FindIn<QComboBox>(Designer(), "EQDesignOrderComboBox")->currentText(), "First order");
    EXPECT_EQ(FindIn<QLineEdit>(Designer(), "EQDesignFrequencyEdit")->text(), "300");
    EXPECT_EQ(FindIn<QLineEdit>(Designer(), "EQDesignGainEdit")->text(), "4");
    EXPECT_EQ(DesignerText("EQDesignTargetLabel"), "Fills Ch4 BQ3 at 44100 Hz (APPLY writes it)");
    // Filling from the recovered values must give back the same words, byte for byte, with nothing
    // written to the device.
    Button(Designer(), "EQDesignFillButton")->click();
    EXPECT_EQ(EditBytes(), Hex(words));
    EXPECT_EQ(DeviceWrites(hooks.Take()), std::vector<std::string>{});
}

// Fit takes the left axis from the curve, rounded out to 3 dB; the presets
// set theirs; the label says what is shown, whoever set it.
TEST_F(EqToolsTest, FitAndThePresetsSetTheGainAxisAndTheLabelSaysWhich) {
    SetRate(48000);
    const FilterSpec dip{FilterType::Peaking, 2, 1000, -4.5, 1};
    rig.Store(0x51, Stored(DesignFilter(dip, 48000).bytes));
    Select(0, 0);
    Button(panel, "EQBQCancelsuiButton")->click(); // the edits show what is stored
    auto* range = FindIn<QLabel>(panel, "EQRangeLabel");
    // This label shows the chart's initial axis before any Fit or preset.
    EXPECT_EQ(range->text(), "20 to -122 dB");
    Button(panel, "EQGraphsuiButton")->click();
    // GRAPH draws the curve first, so that Fit has data to measure.
    Button(panel, "EQFitButton")->click();
    // The dip bottoms out at −4.5 dB and the top is 0 dB. Rounding out to multiples of 3 gives 0
    // to −6.
    EXPECT_EQ(range->text(), "0 to -6 dB");
    EXPECT_EQ(panel.Chart()->yAxis->range().lower, -6);
    EXPECT_EQ(panel.Chart()->yAxis->range().upper, 0);

    auto* presets = FindIn<QComboBox>(panel, "EQRangeComboBox");
    const struct {
        int item;
        const char* text;
    } cases[] = {{0, "3 to -3 dB"}, {1, "12 to -12 dB"}, {2, "24 to -24 dB"}, {3, "20 to -122 dB"}};
    for (const auto& c : cases) {
        presets->setCurrentIndex(c.item);
        // setCurrentIndex alone does not emit activated in Qt, so the test emits it the way a
        // user's choice would.
        emit presets->activated(c.item);
        EXPECT_EQ(range->text(), c.text);
    }
    // The up-downs go on from the preset's range.
    presets->setCurrentIndex(1);
    emit presets->activated(1);
    // Starting from the 12 to −12 preset, one click up raises the maximum by 1 dB. The preset
    // combo then clears to −1, since no preset matches any more.
    FindIn<UpDown>(panel, "MaxScaleUpDown")->ClickUp();
    EXPECT_EQ(range->text(), "13 to -12 dB");
    EXPECT_EQ(presets->currentIndex(), -1);
}

// Live is off at start: APPLY leaves the chart alone. Ticked, the chart
// graphs the channel's stored cascade after APPLY, a channel click and a
// rate change, and the selected biquad and its edits stay as they are.
TEST_F(EqToolsTest, LiveGraphsTheStoredChannelAgainAfterEachChange) {
    SetRate(48000);
    auto* live = FindIn<QCheckBox>(panel, "EQLiveCheckBox");
    EXPECT_FALSE(live->isChecked());
    Select(0, 2);
    FindIn<ByteEdit>(panel, "BQb1Edit2")->setText("40");
    Button(panel, "EQBQApplysuiButton")->click();
    // With Live off, APPLY leaves the chart series empty.
    EXPECT_EQ(panel.Chart()->Series1()->dataCount(), 0);

    live->setChecked(true);
    const FilterSpec boost{FilterType::Peaking, 2, 2000, 9, 2};
    const BiquadWords words = DesignFilter(boost, 48000).bytes;
    // Byte i goes to row i / 4 and edit 3 − i % 4. For example, byte 5 goes to BQb2Edit2. This
    // matches the order EditBytes reads in.
    for (int i = 0; i < 20; ++i)
        FindIn<ByteEdit>(panel, QString("%1%2").arg(Stems[i / 4]).arg(3 - i % 4))
            ->setText(QString::fromStdString(ByteEditText(words[static_cast<size_t>(i)])));
    Button(panel, "EQBQApplysuiButton")->click();
    // findBegin with false gives the first point at or after the frequency, which on the 1 Hz grid
    // is that frequency's own point.
    const auto curve = [this](double hz) { return panel.Chart()->Series1()->data()->findBegin(hz, false)->value; };
    std::vector<double> expected = StoredCascade(rig.table, 0, 48000);
    EXPECT_EQ(panel.Chart()->Series1()->dataCount(), 24000);
    // Ch1 BQ3 now holds the boost in place of the earlier 00 40 words, so the stored cascade peaks
    // at about 9 dB at 2000 Hz.
    EXPECT_NEAR(curve(2000), expected[1999], 1e-9);
    EXPECT_NEAR(curve(2000), 9, 0.01);
    // Redrawing the chart leaves the biquad selection and the edits as they were.
    EXPECT_EQ(FindIn<RadioGroup>(panel, "EQEQRadioGroup")->ItemIndex(), 2);
    EXPECT_EQ(EditBytes(), Hex(words));

    Select(1, 2);
    // Ch2 is still all-pass everywhere, so its stored cascade is flat at 0 dB.
    EXPECT_NEAR(curve(2000), 0.0, 1e-9);
    SetRate(96000);
    panel.AdjustToSampleRate(false);
    // At 96000 Hz the grid has 48000 points, half the rate, as at 48000 Hz it had 24000.
    EXPECT_EQ(panel.Chart()->Series1()->dataCount(), 48000);
}

// SAVE EQ names the rate the words were stored for; a LOAD of that file at
// another rate still loads and says so.
TEST_F(EqToolsTest, SaveNamesTheRateAndALoadAtAnotherRateSaysSo) {
    SetRate(44100);
    Select(1, 0);
    dialogs.answer = startDir.filePath("Room.EQ46XX");
    Button(panel, "EQSaveButton")->click();
    QFile saved(dialogs.answer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file carries the rate as a comment line starting with '/'.
    EXPECT_TRUE(saved.readAll().contains("\n/ Sample rate: 44100 Hz\n"));

    const QString before = comment.text();
    Button(panel, "EQFileLoadsuiButton")->click();
    // Loading at the rate the file names leaves the status text unchanged.
    EXPECT_EQ(comment.text(), before); // the same rate: nothing to say
    SetRate(48000);
    hooks.Take();
    Button(panel, "EQFileLoadsuiButton")->click();
    // The rate differs, so LOAD reports both rates.
    EXPECT_EQ(comment.text(), "ROOM.EQ46XX was saved for 44100 Hz; the device runs at 48000 Hz");
    // It still writes all seven biquads, even though the rates differ.
    EXPECT_EQ(DeviceWrites(hooks.Take()).size(), 7u);
}
