/*
 * Builds the crossover response window behind a panel button and redraws it whenever it is asked
 * to. The constructor places the button, creates the view parented to the panel with a source
 * combo and a note label in its bar, and connects both the button and the combo's activation
 * through guarded connections. Each redraw reads the crossover from the register table at the
 * clock's current rate and computes curves for the chosen source. It hands the view one trace per
 * reached lane plus their sum, and lists the lanes with no path in the note.
 */
#include "BassManResponseWindow.h"

#include "BassManPanel.h"
#include "BassManResponse.h"
#include "Dataclocksunit.h"
#include "EqResponseView.h"
#include "HandlerGuard.h"
#include "Placement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

using namespace BassManResponse;

// One colour per lane position, the same index OutputName uses on Lanes, so a lane keeps its
// colour from one redraw to the next.
const QColor OutputColours[4] = {QColor(0x1f, 0x4e, 0xd8), QColor(0xe0, 0x7b, 0x00), QColor(0x1a, 0x9a, 0x3a),
                                 QColor(0xc0, 0x10, 0x10)};

QString OutputName(size_t lane) {
    // A lane holding 8 gets the subwoofer label; any other shows its number, so a lane holding 3
    // reads "Ch3".
    return Lanes[lane] == 8 ? QString("Ch8 (subwoofer)") : QString("Ch%1").arg(Lanes[lane]);
}

} // namespace

TBassManResponseTool::TBassManResponseTool(TBassManPanel& panel, TConfigDataUnit& table, TDataClocks& clocks)
    : QObject(&panel), table_(table), clocks_(clocks) {
    setObjectName("BassManResponseTool");
    QPushButton* button = PlaceButton(&panel, "BassManResponseButton", "Response", QRect(524, 5, 84, 20),
                                      "Show the crossover the device holds: each output's response and their sum.");
    button->setAccessibleName("Crossover response");
    ConnectGuarded(button, &QPushButton::clicked, this, &TBassManResponseTool::BassManResponseButtonClick);

    // The view is parented to the panel and stays hidden until the button shows it; it is built
    // once and redrawn on each request.
    view_ = new TEqResponseView(&panel);
    view_->setObjectName("BassManResponseWindow");
    view_->setWindowTitle("Crossover Response");
    view_->setAccessibleName("Crossover Response");
    source_ = new QComboBox(view_);
    source_->setObjectName("BassManResponseSourceComboBox");
    source_->setAccessibleName("Signal into");
    for (Source source : AllSources)
        source_->addItem(QString::fromStdString(SourceName(source)));
    note_ = new QLabel(view_);
    note_->setObjectName("BassManResponseNoteLabel");
    view_->Bar()->addWidget(new QLabel("Signal into", view_));
    view_->Bar()->addWidget(source_);
    view_->Bar()->addWidget(note_, 1);
    ConnectGuarded(source_, &QComboBox::activated, this, &TBassManResponseTool::ShowResponse);
}

void TBassManResponseTool::BassManResponseButtonClick() {
    view_->show();
    view_->raise();
    ShowResponse();
}

void TBassManResponseTool::ShowResponse() {
    // currentIndex is -1 when nothing is selected; the max turns that into the first source
    // instead of indexing before the array.
    const Source source = AllSources[static_cast<size_t>(std::max(0, source_->currentIndex()))];
    const int rate = clocks_.GetSampleRate();
    const Curves curves = ResponseCurves(ReadCrossover(table_, clocks_.IsHighRate()), source, rate);
    std::vector<TEqResponseView::Trace> traces;
    QStringList unreached;
    for (size_t lane = 0; lane < Lanes.size(); ++lane) {
        if (!curves.reached[lane]) {
            // At the high rate a lane numbered 7 with no path is left out of the note as well as
            // the chart.
            if (!(clocks_.IsHighRate() && Lanes[lane] == 7))
                unreached << OutputName(lane);
            continue;
        }
        traces.push_back({OutputName(lane), OutputColours[lane], 1.8, curves.outputDb[lane], curves.outputPhase[lane]});
    }
    // The sum is pushed last, so traces.size() - 1 is its index, which the view is given as the
    // trace to read out.
    traces.push_back({"Sum of the outputs", Qt::black, 2.5, curves.sumDb, curves.sumPhase});
    // Half the sample rate goes in as the last argument, e.g. 24000.0 at 48000 Hz.
    view_->ShowTraces(curves.frequencies, traces, traces.size() - 1, rate / 2.0);
    // Reads e.g. "at 48000 Hz; no path to Ch3, Ch4", or just "at 48000 Hz" when no lane is listed.
    note_->setText(QString("at %1 Hz%2")
                       .arg(rate)
                       .arg(unreached.isEmpty() ? QString() : "; no path to " + unreached.join(", ")));
}
