/*
 * A separate window that plots gain over a logarithmic frequency axis, with phase on the
 * right-hand axis and a label giving the value under the mouse. ShowCurves computes the cascade
 * response of each of the four channels on a FrequencyGrid for the sample rate, plus an optional
 * panel curve and, when both exist, designed against stored coefficients. ShowTraces instead plots
 * traces already computed. Both calls fill frequencies_, selectedDb_ and selectedPhase_, which
 * HoverText reads when the event filter on the plot passes on a mouse move.
 */
#include "EqResponseView.h"

#include "Accessibility.h"
#include "HandlerGuard.h"

#include <QLabel>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One colour per channel index 0 to 3, used for both that channel's gain and its phase curve.
const QColor ChannelColours[4] = {QColor(0x1f, 0x4e, 0xd8), QColor(0xe0, 0x7b, 0x00),
                                  QColor(0x1a, 0x9a, 0x3a), QColor(0xb0, 0x1e, 0xb0)};

QVector<QCPGraphData> Points(const std::vector<double>& x, const std::vector<double>& y) {
    // Only as many points as the shorter vector holds are plotted, and every non-finite value
    // becomes the same quiet NaN.
    const size_t n = std::min(x.size(), y.size());
    QVector<QCPGraphData> points(static_cast<qsizetype>(n));
    for (size_t i = 0; i < n; ++i)
        points[static_cast<qsizetype>(i)] =
            QCPGraphData(x[i], std::isfinite(y[i]) ? y[i] : std::numeric_limits<double>::quiet_NaN());
    return points;
}

QCPGraph* AddCurve(QCustomPlot* plot, QCPAxis* valueAxis, const QString& name, const QPen& pen,
                   const std::vector<double>& x, const std::vector<double>& y) {
    QCPGraph* graph = plot->addGraph(plot->xAxis, valueAxis);
    graph->setName(name);
    graph->setPen(pen);
    graph->setAdaptiveSampling(true);
    // The data is passed as already sorted, so x must ascend.
    graph->data()->set(Points(x, y), true);
    return graph;
}

} // namespace

// Qt::Window makes the view its own top-level window even when it has a parent.
TEqResponseView::TEqResponseView(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("EQResponseWindow");
    setWindowTitle("EQ Response");
    setAccessibleName("EQ Response");
    resize(900, 560);

    plot_ = new QCustomPlot(this);
    plot_->setObjectName("EQResponsePlot");
    plot_->setAccessibleName("Magnitude and phase response");
    plot_->xAxis->setScaleType(QCPAxis::stLogarithmic);
    auto ticker = QSharedPointer<QCPAxisTickerLog>::create();
    ticker->setLogBase(10);
    plot_->xAxis->setTicker(ticker);
    plot_->xAxis->setNumberFormat("gb");
    plot_->xAxis->setLabel("Frequency (Hz)");
    plot_->yAxis->setLabel("Gain (dB)");
    plot_->yAxis->setRange(-30, 20);
    plot_->yAxis2->setVisible(true);
    plot_->yAxis2->setLabel("Phase (degrees)");
    plot_->yAxis2->setRange(-180, 180);
    plot_->legend->setVisible(true);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // Dragging and zooming act only on frequency and gain; the phase axis stays at -180 to 180.
    plot_->axisRect()->setRangeDragAxes(plot_->xAxis, plot_->yAxis);
    plot_->axisRect()->setRangeZoomAxes(plot_->xAxis, plot_->yAxis);
    plot_->setMouseTracking(true);

    hover_ = new QLabel(this);
    hover_->setObjectName("EQResponseHoverLabel");
    hover_->setAccessibleName("Value under the mouse");
    ReadNameWithText(hover_);

    bar_ = new QHBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar_);
    layout->addWidget(plot_, 1);
    layout->addWidget(hover_);
    // The filter catches mouse moves over the plot for the hover label.
    plot_->installEventFilter(this);
}

void TEqResponseView::ShowCurves(const Curves& curves) {
    plot_->clearGraphs();
    const FrequencyGrid grid(curves.sampleRate);
    frequencies_ = grid.Frequencies();
    // The panel curve brings its own frequencies and is drawn only when it has values.
    if (!curves.panelGainDb.empty())
        AddCurve(plot_, plot_->yAxis, "EQ panel graph", QPen(Qt::red, 1.5), curves.panelFrequencies,
                 curves.panelGainDb);
    for (int c = 0; c < 4; ++c) {
        std::vector<double> db;
        const bool selected = c == curves.selectedChannel;
        // Phase is computed only for the selected channel, straight into selectedPhase_, and that
        // channel's gain is kept for the hover label.
        CascadeResponse(grid, curves.channels[static_cast<size_t>(c)], db,
                        selected ? &selectedPhase_ : nullptr);
        if (selected)
            selectedDb_ = db;
        AddCurve(plot_, plot_->yAxis, QString("Ch%1 cascade").arg(c + 1),
                 QPen(ChannelColours[c], selected ? 2.5 : 1.2), frequencies_, db);
    }
    // The & 3 keeps the index within the four colours; for example, 5 gives colour 1 and the label
    // "Ch2 phase".
    QPen phasePen(ChannelColours[curves.selectedChannel & 3], 1.0, Qt::DashLine);
    AddCurve(plot_, plot_->yAxis2, QString("Ch%1 phase").arg((curves.selectedChannel & 3) + 1), phasePen,
             frequencies_, selectedPhase_);
    // Designed against stored shows the effect of rounding the coefficients to the 5.23 word
    // format; both must be present.
    if (curves.designed && curves.stored) {
        std::vector<double> designed, stored;
        CascadeResponse(grid, std::span(&*curves.designed, 1), designed);
        CascadeResponse(grid, std::span(&*curves.stored, 1), stored);
        AddCurve(plot_, plot_->yAxis, "Designed", QPen(Qt::black, 1.5, Qt::DotLine), frequencies_, designed);
        AddCurve(plot_, plot_->yAxis, "Stored (5.23)", QPen(Qt::darkGray, 1.2), frequencies_, stored);
    }
    // The axis runs from 1 Hz to half the sample rate, never less than 2: 48000 gives 1 to 24000.
    plot_->xAxis->setRange(1, std::max(2.0, curves.sampleRate / 2.0));
    plot_->replot();
}

void TEqResponseView::ShowTraces(const std::vector<double>& frequencies, const std::vector<Trace>& traces,
                                 size_t readOut, double topFrequency) {
    plot_->clearGraphs();
    frequencies_ = frequencies;
    // Cleared so that only the readOut trace feeds the hover label; a readOut past the last trace
    // leaves the label empty.
    selectedDb_.clear();
    selectedPhase_.clear();
    for (size_t t = 0; t < traces.size(); ++t) {
        const Trace& trace = traces[t];
        AddCurve(plot_, plot_->yAxis, trace.name, QPen(trace.colour, trace.width), frequencies_, trace.db);
        if (t == readOut) {
            selectedDb_ = trace.db;
            selectedPhase_ = trace.phase;
            AddCurve(plot_, plot_->yAxis2, trace.name + " phase", QPen(trace.colour, 1.0, Qt::DashLine),
                     frequencies_, trace.phase);
        }
    }
    plot_->xAxis->setRange(1, std::max(2.0, topFrequency));
    plot_->replot();
}

QString TEqResponseView::HoverText(double x) const {
    if (frequencies_.empty() || selectedDb_.size() != frequencies_.size() ||
        selectedPhase_.size() != frequencies_.size())
        return {};
    // The grid point nearest the mouse: every hertz, or any ascending grid.
    const double f = plot_->xAxis->pixelToCoord(x);
    const auto after = std::lower_bound(frequencies_.begin(), frequencies_.end(), f);
    size_t i = static_cast<size_t>(std::min(after - frequencies_.begin(),
                                            static_cast<std::ptrdiff_t>(frequencies_.size() - 1)));
    if (i > 0 && std::fabs(frequencies_[i - 1] - f) < std::fabs(frequencies_[i] - f))
        --i;
    // A non-finite gain, turned into a gap by the plot, is read out as no signal.
    if (!std::isfinite(selectedDb_[i]))
        return QString::asprintf("%.0f Hz, no signal", frequencies_[i]);
    return QString::asprintf("%.0f Hz, %.2f dB, %.1f", frequencies_[i], selectedDb_[i], selectedPhase_[i]) +
           QChar(0x00B0);
}

bool TEqResponseView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_ && event->type() == QEvent::MouseMove)
        RunGuarded(this, [&] { MouseMoved(static_cast<QMouseEvent*>(event)); });
    // The base result is returned, so the plot still gets its mouse moves for dragging.
    return QWidget::eventFilter(watched, event);
}

void TEqResponseView::MouseMoved(QMouseEvent* event) {
    // Outside the axis rectangle the label is cleared rather than showing an edge value.
    hover_->setText(plot_->axisRect()->rect().contains(event->position().toPoint())
                        ? HoverText(event->position().x())
                        : QString());
}
