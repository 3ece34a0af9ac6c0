/*
 * Carries register reads and writes to the USB adapter and keeps the UsbConnected, TransferOk and
 * ErrorReported flags current. ConnectAdapter queries the connection and PulseReset sends a reset
 * pulse, asking the UI what to do if that fails; OpenAdapter and Reconnect run the two in that
 * order. Every transfer first passes Usable, then reports any failure through Fail. Fail shows the
 * error dialog once and clears TransferOk, so later transfers are skipped until Reconnect or a
 * successful device-change query sets it again.
 */
#include "I2cunit.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

// The question shown when an adapter call fails as a component: which call,
// the system's words for the code, and where it was made: the source file's
// own name and line (the compiler's name for it carries the build folders).
std::string HrCheckMessage(const char* call, AdapterResult code, const char* path, int line) {
    // Keeps only the part after the last '/', so "/b/src/transport/I2cunit.cpp" becomes
    // "I2cunit.cpp".
    const char* slash = std::strrchr(path, '/');
    const char* file = slash != nullptr ? slash + 1 : path;
    char text[512];
    // A negative code is read as a negated errno: -5 gives 5, shown with strerror's text. Any code
    // that strerrorname_np does not name, a positive one included, is shown in hex and decimal
    // instead.
    const long long error = -static_cast<long long>(code);
    if (error <= INT_MAX && strerrorname_np(static_cast<int>(error)) != nullptr)
        std::snprintf(text, sizeof text, "'%s': %s @ %s/%d", call, std::strerror(static_cast<int>(error)),
                      file, line);
    else
        std::snprintf(text, sizeof text, "(%s) Error: %lX (%ld) @ %s/%d", call,
                      static_cast<unsigned long>(static_cast<uint32_t>(code)), static_cast<long>(code), file,
                      line);
    return std::string(text) + "\nPress [Y]es to terminate, [N]o to continue and [C]ancel to Debug";
}

} // namespace

TI2CForm::TI2CForm(std::unique_ptr<IPMBusTransport> adapter, ITransportUi* ui)
    : adapter_(std::move(adapter)), ui_(ui) {
    // Without an adapter both flags stay false. UsbConnected stays false in either case until a
    // connect query succeeds.
    if (adapter_) {
        TransferOk = true;
        ErrorReported = false;
    }
}

void TI2CForm::ConnectAdapter() {
    // Only the Done and NoAdapter statuses change the flags; any other status leaves them as they
    // were.
    int32_t status = AdapterStatus::AlsoDone;
    // A missing adapter or a failed query changes only the connection text.
    if (!adapter_ || adapter_->ConnectUSB(status) < 0) {
        SetConnectionText("Unable to Connect to RTV COM Component");
        return;
    }
    if (status == AdapterStatus::Done) {
        UsbConnected = true;
        TransferOk = true;
        SetConnectionText("Connected to USB");
    } else if (status == AdapterStatus::NoAdapter) {
        UsbConnected = false;
        TransferOk = false;
        SetConnectionText("Unable to Connect to USB");
    }
}

void TI2CForm::SetConnectionText(const std::string& text) {
    connectionText_ = text;
    if (ui_)
        ui_->ShowConnectionText(text);
}

void TI2CForm::PulseReset() {
    if (!adapter_)
        return;
    std::string text;
    const AdapterResult result = adapter_->ResetPulse(text);
    // With success, or with no UI to ask, there is no question.
    if (result >= 0 || !ui_)
        return;
    const std::string message = HrCheckMessage("ResetPulse", result, __FILE__, __LINE__);
    switch (ui_->AskHrCheck(message)) {
    case HrCheckAnswer::Yes:
        // Yes throws out of PulseReset, so OpenAdapter and Reconnect stop there.
        throw HrCheckError(message, result);
    case HrCheckAnswer::Cancel:
        // There is no debugger to hand over to: leave the details where a
        // developer looks, then go on as for No.
        std::cerr << "HRCHECK: " << message << '\n';
        break;
    case HrCheckAnswer::No:
        break;
    }
}

void TI2CForm::OpenAdapter() {
    ConnectAdapter();
    PulseReset();
}

void TI2CForm::Reconnect() {
    // UsbConnected is cleared first, so if the query does not find the adapter ready, transfers
    // still fail. TransferOk and ErrorReported are reset whatever the query found, so the error
    // dialog can appear again.
    UsbConnected = false;
    ConnectAdapter();
    TransferOk = true;
    ErrorReported = false;
    PulseReset();
}

void TI2CForm::Fail(const std::string& text) {
    // The dialog appears once until Reconnect clears ErrorReported; the red status is set on every
    // failure.
    if (!ErrorReported && ui_)
        ui_->ShowCommunicationError();
    ErrorReported = true;
    TransferOk = false;
    if (ui_)
        ui_->SetBusStatus(text, Colours::Red);
}

// Whether a transfer may go to the adapter. A write skipped after a failure
// is logged; a read is skipped silently.
bool TI2CForm::Usable(const char* skippedWrite, uint8_t subAddress) {
    // Without USB each transfer calls Fail, keeping the status red.
    if (!UsbConnected) {
        Fail("USB error");
        return false;
    }
    if (!TransferOk) {
        // A skipped write leaves its prefix and sub-address in the data log, if one is set.
        if (skippedWrite && dataLog_) {
            dataLog_->LogValue(skippedWrite, subAddress);
            dataLog_->LogChar(' ');
        }
        return false;
    }
    return true;
}

void TI2CForm::I2CWrite(uint8_t deviceAddress, uint8_t subAddress, int count, const uint8_t* bytes) {
    if (!Usable("I2C Error for SubAddress", subAddress))
        return;
    int32_t status = AdapterStatus::AlsoDone;
    // The 8-bit address is halved for the adapter, so 0xA0 goes out as 0x50. A negative count
    // gives an empty span.
    const AdapterResult result = adapter_->WriteI2CBlock(
        deviceAddress / 2, subAddress, count, std::span<const uint8_t>(bytes, std::max(count, 0)), status);
    if (result >= 0 && IsTransferStatusOk(status))
        TransferOk = true;
    else
        Fail("I2C Error");
}

void TI2CForm::I2CRead(uint8_t deviceAddress, uint8_t subAddress, int count, uint8_t* buffer) {
    if (!Usable(nullptr, subAddress))
        return;
    // A count of zero or less reads nothing and counts as success.
    if (count <= 0) {
        TransferOk = true;
        return;
    }
    std::vector<uint8_t> array(static_cast<size_t>(count), 0);
    int32_t status = AdapterStatus::AlsoDone;
    const AdapterResult result = adapter_->ReadI2CBlock(deviceAddress / 2, subAddress, count, array, status);
    // Data is copied whenever the call itself succeeded, even if the status then marks the
    // transfer failed. buffer must hold count bytes.
    if (result >= 0)
        std::copy_n(array.begin(), std::min(array.size(), static_cast<size_t>(count)), buffer);
    if (result >= 0 && IsTransferStatusOk(status))
        TransferOk = true;
    else
        Fail("I2C Error");
}

// No reset pulse is sent, and ErrorReported is left as it was. A failed query leaves every flag
// and the connection text unchanged.
void TI2CForm::OnDeviceChange() {
    if (!adapter_)
        return;
    int32_t status = AdapterStatus::AlsoDone;
    if (adapter_->ConnectUSB(status) < 0)
        return;
    if (status == AdapterStatus::Done) {
        UsbConnected = true;
        TransferOk = true;
        SetConnectionText("Connected to USB");
        if (ui_) {
            ui_->SetBusStatus("OK", Colours::Green);
            ui_->ShowDeviceFoundAgain();
        }
    } else if (status == AdapterStatus::NoAdapter) {
        UsbConnected = false;
        TransferOk = false;
        SetConnectionText("Unable to Connect to USB");
    }
}
