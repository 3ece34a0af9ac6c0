/*
 * Runs the sample-rate poll. A toggle starts or stops a Qt timer. Each tick copies the rate and
 * master-clock texts from the clock unit into the display strip, then asks the main window to
 * adapt to the rate mode and refresh after the poll. StopFsPoll pauses the timer, and ResumeFsPoll
 * restarts it only while automatic detection is on. A hidden button steps the clock unit through
 * rate and clock code pairs.
 */
#include "FsDetection.h"

#include "Dataclocksunit.h"
#include "HandlerGuard.h"
#include "MainWindowHooks.h"

#include <QLabel>
#include <QTimer>

namespace {

constexpr int LastRateCode = 7;
constexpr int LastMclkCode = 6;

} // namespace

TFsDetection::TFsDetection(TDataClocks& clocks, const DisplayStrip& strip, IMainWindowHooks& hooks,
                           QObject* parent)
    : QObject(parent), clocks_(clocks), strip_(strip), hooks_(hooks), fsPollTimer_(new QTimer(this)) {
    fsPollTimer_->setObjectName("FsPollTimer");
    fsPollTimer_->setInterval(FirstInterval);
    // A precise timer: a coarse one may fire up to 5 % of its interval
    // early, a quarter of a second off the five-second poll.
    fsPollTimer_->setTimerType(Qt::PreciseTimer);
    ConnectGuarded(fsPollTimer_, &QTimer::timeout, this, &TFsDetection::FsPollTimerTimer);
}

void TFsDetection::AutomaticFsDetectionClick() {
    autoDetect_ = !autoDetect_;
    strip_.AutoDetectStatusLabel->setText(autoDetect_ ? "ON" : "OFF");
    if (autoDetect_)
        fsPollTimer_->start();
    else
        fsPollTimer_->stop();
}

void TFsDetection::FsPollTimerTimer() {
    // Only the very first tick comes after one second.
    fsPollTimer_->setInterval(PollInterval);
    strip_.LabelFsUnits->setText(QString::fromStdString(clocks_.GetRateText()));
    strip_.LabelMclkUnits->setText(QString::fromStdString(clocks_.GetMclkText()));
    hooks_.AdjustToSampleRateMode();
    hooks_.RefreshAfterPoll();
}

void TFsDetection::ToggleFsHiddenButtonClick() {
    // Rate codes run 0..7 and clock codes 0..6, so the pairs drift apart. Starting from 0 and 0,
    // the eighth press sends rate 7 with clock 0 because the clock counter has already wrapped,
    // and the ninth press sends rate 0 with clock 1.
    if (toggleRate_ > LastRateCode)
        toggleRate_ = 0;
    if (toggleMclk_ > LastMclkCode)
        toggleMclk_ = 0;
    clocks_.SetClockCodes(toggleRate_, toggleMclk_);
    ++toggleRate_;
    ++toggleMclk_;
}

void TFsDetection::StopFsPoll() {
    fsPollTimer_->stop();
}

void TFsDetection::ResumeFsPoll() {
    if (autoDetect_ && !fsPollTimer_->isActive())
        fsPollTimer_->start();
}
