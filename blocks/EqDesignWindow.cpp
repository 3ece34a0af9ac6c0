/*
 * Builds the designer window's entries, reads them into a FilterSpec, designs it at the target's
 * sample rate and hands the resulting bytes to the fill callback. The type and order combos both
 * run TypeChanged, which enables only the entries the chosen filter uses. ReadSpec then ignores
 * the disabled entries and supplies fixed values in their place. FILL BQ asks the target callback
 * for the biquad and rate. Only a spec that parses and designs without error reaches fill_, is
 * kept as the last design and is reported; any failure leaves a message and fills nothing.
 */
#include "EqDesignWindow.h"

#include "Accessibility.h"
#include "HandlerGuard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Sets both the object name and the accessible name and returns the widget, so each control is
// created, named and stored in one expression.
template <class T> T* Named(T* widget, const char* name, const QString& accessibleName) {
    widget->setObjectName(name);
    widget->setAccessibleName(accessibleName);
    return widget;
}

// The whole text as a decimal number ("." whatever the locale), or nothing.
std::optional<double> Number(const QString& text) {
    // std::from_chars does not take a leading '+', so one is stepped over here, and it reads "."
    // in any locale. Example: " +12.5 " trims to "+12.5" and yields 12.5. "12Hz" stops short of
    // the end, and "inf" parses but is not finite, so both give nothing.
    const std::string s = text.trimmed().toStdString();
    const char* begin = s.data() + (!s.empty() && s.front() == '+');
    double value = 0;
    const auto [end, error] = std::from_chars(begin, s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

TEqDesignWindow::TEqDesignWindow(std::function<Target()> target, std::function<void(const BiquadWords&)> fill,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), target_(std::move(target)), fill_(std::move(fill)) {
    setObjectName("EQDesignWindow");
    setWindowTitle("Filter Designer");
    setAccessibleName("Filter Designer");

    type_ = Named(new QComboBox(this), "EQDesignTypeComboBox", "Filter type");
    // The combo's rows follow AllFilterTypes index for index; TypeChanged, SetSpec and ReadSpec
    // rely on this to map an index back to a type.
    for (FilterType type : AllFilterTypes)
        type_->addItem(
            QString::fromUtf8(FilterTypeName(type).data(), static_cast<int>(FilterTypeName(type).size())));
    order_ = Named(new QComboBox(this), "EQDesignOrderComboBox", "Order");
    // Index 0 is second order and index 1 is first order; every reader of order_ compares against
    // these two indexes.
    order_->addItems({"Second order", "First order"});
    frequency_ = Named(new QLineEdit("1000", this), "EQDesignFrequencyEdit", "Frequency in Hz");
    gain_ = Named(new QLineEdit("0", this), "EQDesignGainEdit", "Gain in dB");
    widthKind_ = Named(new QComboBox(this), "EQDesignWidthKindComboBox", "Width given as");
    widthKind_->addItems({"Q", "Bandwidth (octaves)"});
    width_ = Named(new QLineEdit("0.7071", this), "EQDesignWidthEdit", "Q or bandwidth");

    auto* form = new QFormLayout;
    form->addRow("Type", type_);
    form->addRow("Order", order_);
    form->addRow("Frequency (Hz)", frequency_);
    form->addRow("Gain (dB)", gain_);
    // The width row's label is the widthKind_ combo itself, so the user chooses whether the number
    // is read as Q or as octaves.
    form->addRow(widthKind_, width_);

    targetLabel_ = Named(new QLabel(this), "EQDesignTargetLabel", "Biquad filled");
    report_ = Named(new QLabel(this), "EQDesignReportLabel", "Quantisation report");
    report_->setWordWrap(true);
    warning_ = Named(new QLabel(this), "EQDesignWarningLabel", "Designer message");
    for (QLabel* shows : {targetLabel_, report_, warning_})
        ReadNameWithText(shows);
    warning_->setWordWrap(true);
    warning_->setStyleSheet("color: #c00000; font-weight: bold;");

    auto* fillButton =
        Named(new QPushButton("FILL BQ", this), "EQDesignFillButton", "Fill the biquad's edits");
    fillButton->setToolTip(
        "Put the designed coefficients into the selected biquad's edits; APPLY writes them.");
    auto* closeButton = Named(new QPushButton("CLOSE", this), "EQDesignCloseButton", "Close the designer");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fillButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(targetLabel_);
    layout->addLayout(buttons);
    layout->addWidget(report_);
    layout->addWidget(warning_);
    setMinimumWidth(340);

    ConnectGuarded(type_, &QComboBox::currentIndexChanged, this, &TEqDesignWindow::TypeChanged);
    ConnectGuarded(order_, &QComboBox::currentIndexChanged, this, &TEqDesignWindow::TypeChanged);
    ConnectGuarded(fillButton, &QPushButton::clicked, this, &TEqDesignWindow::EQDesignFillButtonClick);
    ConnectGuarded(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Run once directly so the enabled states match the starting type before any index change
    // fires.
    TypeChanged();
}

void TEqDesignWindow::TypeChanged() {
    // std::max maps the -1 an empty combo reports to the first type.
    const FilterType type = AllFilterTypes[static_cast<size_t>(std::max(0, type_->currentIndex()))];
    order_->setEnabled(HasFirstOrder(type));
    // A type without a first-order form is forced back to second order, so an earlier first-order
    // choice does not outlive a type change.
    if (!HasFirstOrder(type))
        order_->setCurrentIndex(0);
    // Read after the possible reset above, so the width entries follow the order actually in
    // force.
    const bool secondOrder = order_->currentIndex() == 0;
    gain_->setEnabled(HasGain(type));
    widthKind_->setEnabled(secondOrder);
    width_->setEnabled(secondOrder);
}

void TEqDesignWindow::UpdateTarget() {
    const Target target = target_();
    targetLabel_->setText(
        QString("Fills %1 at %2 Hz (APPLY writes it)").arg(target.biquadName).arg(target.sampleRate));
}

void TEqDesignWindow::SetSpec(const FilterSpec& spec) {
    const auto type = std::find(AllFilterTypes.begin(), AllFilterTypes.end(), spec.type);
    // The type is set first because its index change runs TypeChanged, which may reset the order.
    // The order below is then set over that reset.
    type_->setCurrentIndex(static_cast<int>(type - AllFilterTypes.begin()));
    // A first-order spec for a type with no first-order form falls back to second order, as
    // TypeChanged allows.
    order_->setCurrentIndex(spec.order == 1 && HasFirstOrder(spec.type) ? 1 : 0);
    frequency_->setText(QString::number(spec.frequency, 'g', 10));
    gain_->setText(QString::number(HasGain(spec.type) ? spec.gainDb : 0.0, 'g', 10));
    widthKind_->setCurrentIndex(spec.widthKind == WidthKind::Q ? 0 : 1);
    // Only a second-order spec carries a width, so a first-order spec keeps whatever width text
    // the entry already holds.
    if (spec.order == 2)
        width_->setText(QString::number(spec.width, 'g', 10));
    report_->clear();
    warning_->clear();
}

std::optional<FilterSpec> TEqDesignWindow::ReadSpec(QString& problem) const {
    FilterSpec spec;
    spec.type = AllFilterTypes[static_cast<size_t>(std::max(0, type_->currentIndex()))];
    // A disabled order combo means second order, whatever index it shows.
    spec.order = order_->isEnabled() && order_->currentIndex() == 1 ? 1 : 2;
    const std::optional<double> frequency = Number(frequency_->text());
    // Entries the type or order does not use are not parsed, so leftover text in a disabled field
    // cannot block a design.
    const std::optional<double> gain =
        HasGain(spec.type) ? Number(gain_->text()) : std::optional<double>(0.0);
    const std::optional<double> width =
        spec.order == 2 ? Number(width_->text()) : std::optional<double>(0.7071);
    // Only the first unreadable entry is named, checked as frequency, then gain, then width.
    // `problem` must come in empty, since its emptiness decides the return below.
    if (!frequency)
        problem = "The frequency is not a number";
    else if (!gain)
        problem = "The gain is not a number";
    else if (!width)
        problem = widthKind_->currentIndex() == 0 ? "Q is not a number" : "The bandwidth is not a number";
    if (!problem.isEmpty())
        return std::nullopt;
    spec.frequency = *frequency;
    spec.gainDb = *gain;
    spec.width = *width;
    spec.widthKind = widthKind_->currentIndex() == 0 ? WidthKind::Q : WidthKind::Bandwidth;
    return spec;
}

void TEqDesignWindow::EQDesignFillButtonClick() {
    // The label is refreshed and the target read again, so the report names the biquad the bytes
    // go to.
    UpdateTarget();
    const Target target = target_();
    report_->clear();
    QString problem;
    const std::optional<FilterSpec> spec = ReadSpec(problem);
    if (!spec) {
        warning_->setText(problem + ": nothing filled");
        return;
    }
    const FilterDesign design = DesignFilter(*spec, target.sampleRate);
    if (!design.error.empty()) {
        warning_->setText(QString::fromStdString(design.error) + ": nothing filled");
        return;
    }
    // lastDesign_ and lastRate_ are set only after fill_ runs, so LastDesign describes the bytes
    // last put into the edits.
    fill_(design.bytes);
    lastDesign_ = design;
    lastRate_ = target.sampleRate;
    // The two-string arg fills %1 and %2 in one pass; the double then fills %3 as whole hertz.
    // Example: a deviation of 0.012345 dB shows as 0.0123.
    report_->setText(QString("Filled %1. Largest deviation after rounding to 5.23: %2 dB (at %3 Hz)")
                         .arg(target.biquadName, QString::number(design.report.maxDeviationDb, 'g', 3))
                         .arg(design.report.worstFrequency, 0, 'f', 0));
    QStringList warnings;
    for (const std::string& warning : design.warnings)
        warnings << "Warning: " + QString::fromStdString(warning);
    // An empty warning list sets empty text, so a clean design also clears any earlier refusal
    // message.
    warning_->setText(warnings.join('\n'));
    // Emitted last, after the stored design and rate are updated, so listeners reading LastDesign
    // see this design.
    emit Designed();
}
