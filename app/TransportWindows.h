#pragma once

#include "TransportUi.h"

class IMessageBoxes;
class QLabel;
class QWidget;

// What the comment label says when the adapter is found again.
inline constexpr const char* DeviceFoundAgainText =
    "Device reconnected: it may not hold what the panels show. RESET reads it back, REINIT sends your "
    "settings to it.";

// Where the transport's reports appear: the status area and the comment
// label of the main window, the communication error dialog and the
// "HRCHECK: " question. The windows
// are attached once they exist; until then reports go nowhere.
class TransportWindows : public ITransportUi {
public:
    explicit TransportWindows(IMessageBoxes& boxes) : boxes_(boxes) {}

    void Attach(QLabel* statusLabel, QWidget* errorDialog, QLabel* commentLabel) {
        statusLabel_ = statusLabel;
        errorDialog_ = errorDialog;
        commentLabel_ = commentLabel;
    }

    void SetBusStatus(const std::string& text, Rgb colour) override;
    void ShowCommunicationError() override;
    HrCheckAnswer AskHrCheck(const std::string& message) override;
    // The adapter's status line has no window of its own here: it goes to
    // standard error, where it helps tell what the adapter is doing.
    void ShowConnectionText(const std::string& text) override;
    // Says in the comment label that the device may differ from the panels
    // and what brings the two in line.
    void ShowDeviceFoundAgain() override;

private:
    IMessageBoxes& boxes_;
    QLabel* statusLabel_ = nullptr;
    QWidget* errorDialog_ = nullptr;
    QLabel* commentLabel_ = nullptr;
};
