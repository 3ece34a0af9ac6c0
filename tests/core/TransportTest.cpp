// The I2C transport: its three flags under each fault, what it shows the
// user, and what reaches the adapter.

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <regex>

namespace {

using coretest::Bytes;
using coretest::RecordingUi;
using coretest::StatusShown;
using coretest::Transfer;

// The status lines the transport shows through RecordingUi, each a text and a colour, compared in
// order against each case's list.
const StatusShown I2cError{"I2C Error", Colours::Red};
const StatusShown UsbError{"USB error", Colours::Red};
const StatusShown BusOk{"OK", Colours::Green};

// A transport on a simulated device whose registers all hold four bytes,
// not yet opened, so a test can arrange faults first.
struct TransportRig {
    // With an adapter, the transport owns a simulated device whose registers are all four bytes
    // long. Without one, it gets nullptr, and every case then shows the component text once
    // opened.
    explicit TransportRig(bool withAdapter) {
        if (withAdapter) {
            SimulatedQmx4600::RegisterSizes sizes;
            sizes.fill(4);
            auto device = std::make_unique<SimulatedQmx4600>(sizes);
            // The raw pointer is taken before the device is moved into the transport, which owns
            // it from then on. `sim` stays usable only as long as `transport` lives.
            sim = device.get();
            transport = std::make_unique<TI2CForm>(std::move(device), &ui);
        } else {
            transport = std::make_unique<TI2CForm>(nullptr, &ui);
        }
    }
    // Writes and reads go to device address 0x36, sub-address 0x20 by default, four bytes each,
    // matching the simulated register size.
    void Write(uint8_t subAddress = 0x20) {
        const uint8_t bytes[4] = {1, 2, 3, 4};
        transport->I2CWrite(0x36, subAddress, 4, bytes);
    }
    void Read(uint8_t subAddress = 0x20) {
        uint8_t buffer[4] = {};
        transport->I2CRead(0x36, subAddress, 4, buffer);
    }
    // Nack makes every transfer refused until Heal clears the refusals.
    void Nack() { sim->NackAll(true); }
    void Heal() { sim->ClearNacks(); }

    RecordingUi ui;
    SimulatedQmx4600* sim = nullptr;
    std::unique_ptr<TI2CForm> transport;
};

// The three transport flags, compared together so that a failing case prints all of them.
struct Flags {
    bool usbConnected, transferOk, errorReported;
    bool operator==(const Flags&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "{usb " << f.usbConnected << ", ok " << f.transferOk << ", reported " << f.errorReported
               << '}';
}

struct FlagCase {
    const char* label;
    bool withAdapter;
    std::function<void(TransportRig&)> steps;
    Flags flags;
    std::vector<StatusShown> statuses;
    int dialogs;
    const char* connectionText;
};

class TransportFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(TransportFlags, FollowTheEvents) {
    const FlagCase& c = GetParam();
    TransportRig rig(c.withAdapter);
    c.steps(rig);
    const TI2CForm& t = *rig.transport;
    // Flags, statuses, dialog count and connection text are all read after the steps have run, so
    // each case checks the end state, not the states in between.
    EXPECT_EQ((Flags{t.IsUsbConnected(), t.IsTransferOk(), t.IsErrorReported()}), c.flags);
    EXPECT_EQ(rig.ui.statuses, c.statuses);
    EXPECT_EQ(rig.ui.dialogsShown, c.dialogs);
    EXPECT_EQ(t.ConnectionText(), c.connectionText);
}

void Open(TransportRig& r) {
    r.transport->OpenAdapter();
}

// Before any open, the connection text is "USB Status". transferOk starts true only when an
// adapter exists.
const FlagCase FlagCases[] = {
    {"CreatedWithAdapter", true, [](TransportRig&) {}, {false, true, false}, {}, 0, "USB Status"},
    {"CreatedWithoutAdapter", false, [](TransportRig&) {}, {false, false, false}, {}, 0, "USB Status"},
    {"OpenedReady", true, Open, {true, true, false}, {}, 0, "Connected to USB"},
    {"OpenedUnplugged",
     true,
     [](TransportRig& r) {
         // When the device is unplugged at open, both usb and transferOk are false, and nothing is
         // shown beyond the connection text.
         r.sim->SetPluggedIn(false);
         Open(r);
     },
     {false, false, false},
     {},
     0,
     "Unable to Connect to USB"},
    {"OpenedComponentFailure",
     true,
     [](TransportRig& r) {
         // A component failure at open leaves usb false but transferOk true, and the connection
         // text names the component, not USB.
         r.sim->SetComponentFailure(true);
         Open(r);
     },
     {false, true, false},
     {},
     0,
     "Unable to Connect to RTV COM Component"},
    {"OpenedWithoutAdapter",
     false,
     Open,
     {false, false, false},
     {},
     0,
     "Unable to Connect to RTV COM Component"},
    {"WriteAcknowledgedShowsNothing",
     true,
     [](TransportRig& r) {
         Open(r);
         r.Write();
         r.Read();
     },
     {true, true, false},
     {},
     0,
     "Connected to USB"},
    {"WriteNacked",
     true,
     [](TransportRig& r) {
         // A refused write clears transferOk, sets errorReported, shows one I2C error and one
         // dialog.
         Open(r);
         r.Nack();
         r.Write();
     },
     {true, false, true},
     {I2cError},
     1,
     "Connected to USB"},
    {"ReadNacked",
     true,
     [](TransportRig& r) {
         Open(r);
         r.Nack();
         r.Read();
     },
     {true, false, true},
     {I2cError},
     1,
     "Connected to USB"},
    {"WriteWithComponentFailure",
     true,
     [](TransportRig& r) {
         Open(r);
         r.sim->SetComponentFailure(true);
         r.Write();
     },
     {true, false, true},
     {I2cError},
     1,
     "Connected to USB"},
    {"WriteWithoutAdapter",
     false,
     [](TransportRig& r) {
         Open(r);
         r.Write();
     },
     {false, false, true},
     {UsbError},
     1,
     "Unable to Connect to RTV COM Component"},
    {"UsbErrorRepeatsWhileUnplugged",
     true,
     [](TransportRig& r) {
         // While the device is unplugged, every transfer adds a USB error status, but the dialog
         // appears once, because errorReported is already set after the first.
         r.sim->SetPluggedIn(false);
         Open(r);
         r.Write();
         r.Read();
         r.Write();
     },
     {false, false, true},
     {UsbError, UsbError, UsbError},
     1,
     "Unable to Connect to USB"},
    {"TransfersAfterAFailureAreSkippedQuietly",
     true,
     [](TransportRig& r) {
         // After a failure, later transfers are skipped even though the device has healed. No
         // status is added, and the flags stay failed.
         Open(r);
         r.Nack();
         r.Write();
         r.Heal();
         r.Write();
         r.Read();
     },
     {true, false, true},
     {I2cError},
     1,
     "Connected to USB"},
    {"ReconnectClearsTheFailure",
     true,
     [](TransportRig& r) {
         // Reconnect clears transferOk and errorReported back to their ready values. The earlier
         // status stays in the recorded list.
         Open(r);
         r.Nack();
         r.Write();
         r.Heal();
         r.transport->Reconnect();
     },
     {true, true, false},
     {I2cError},
     1,
     "Connected to USB"},
    {"ReconnectUnpluggedStillAllowsTransfersToFail",
     true,
     [](TransportRig& r) {
         Open(r);
         r.Nack();
         r.Write();
         r.sim->SetPluggedIn(false);
         // Reconnecting while unplugged still resets transferOk to true with usb false, so the
         // next transfer is tried and fails; the following case shows this.
         r.transport->Reconnect();
     },
     {false, true, false},
     {I2cError},
     1,
     "Unable to Connect to USB"},
    {"ReconnectUnpluggedThenWrite",
     true,
     [](TransportRig& r) {
         Open(r);
         r.Nack();
         r.Write();
         r.sim->SetPluggedIn(false);
         r.transport->Reconnect();
         // Because Reconnect cleared errorReported, this USB failure shows a second dialog, for
         // two in all.
         r.Write();
     },
     {false, false, true},
     {I2cError, UsbError},
     2,
     "Unable to Connect to USB"},
    {"ReconnectWithoutAdapterShowsTheDialogAgain",
     false,
     [](TransportRig& r) {
         Open(r);
         r.Write();
         // Without an adapter, Reconnect also clears errorReported, so the next write shows the
         // dialog again.
         r.transport->Reconnect();
         r.Write();
     },
     {false, false, true},
     {UsbError, UsbError},
     2,
     "Unable to Connect to RTV COM Component"},
    {"DialogShownOnceUntilReconnect",
     true,
     [](TransportRig& r) {
         Open(r);
         r.Nack();
         r.Write();
         // OnDeviceChange with the device ready shows "OK" and sets transferOk again, but keeps
         // errorReported. The next refused write therefore shows a status but no dialog; only the
         // write after Reconnect brings the second dialog.
         r.transport->OnDeviceChange();
         r.Write();
         r.transport->Reconnect();
         r.Write();
     },
     {true, false, true},
     {I2cError, BusOk, I2cError, I2cError},
     2,
     "Connected to USB"},
    {"DeviceChangeReadyKeepsErrorReported",
     true,
     [](TransportRig& r) {
         Open(r);
         r.Nack();
         r.Write();
         r.Heal();
         // After a device change with the device ready, all three flags read true: transfers are
         // allowed, but the error stays reported.
         r.transport->OnDeviceChange();
     },
     {true, true, true},
     {I2cError, BusOk},
     1,
     "Connected to USB"},
    {"DeviceChangeUnplugged",
     true,
     [](TransportRig& r) {
         Open(r);
         r.sim->SetPluggedIn(false);
         // A device change that finds the device unplugged clears usb and transferOk without
         // showing anything.
         r.transport->OnDeviceChange();
     },
     {false, false, false},
     {},
     0,
     "Unable to Connect to USB"},
    {"DeviceChangeComponentFailureChangesNothing",
     true,
     [](TransportRig& r) {
         Open(r);
         r.Nack();
         r.Write();
         r.sim->SetComponentFailure(true);
         // A component failure during a device change leaves the flags and statuses as they were.
         r.transport->OnDeviceChange();
     },
     {true, false, true},
     {I2cError},
     1,
     "Connected to USB"},
    {"DeviceChangeWithoutAdapterChangesNothing",
     false,
     [](TransportRig& r) { r.transport->OnDeviceChange(); },
     {false, false, false},
     {},
     0,
     "USB Status"},
    {"DeviceChangeFindsThePluggedInAdapter",
     true,
     [](TransportRig& r) {
         // The device, unplugged at open, is found by the device change: "OK" is shown, and the
         // write then goes through quietly.
         r.sim->SetPluggedIn(false);
         Open(r);
         r.sim->SetPluggedIn(true);
         r.transport->OnDeviceChange();
         r.Write();
     },
     {true, true, false},
     {BusOk},
     0,
     "Connected to USB"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TransportFlags, ::testing::ValuesIn(FlagCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A table write of 80 at 0xD9 reaches the adapter as four bytes, 00 00 00 50 (80 is 0x50), at
// 7-bit address 0x1B and sub-address 0xD9.
TEST(TransportRoad, MasterVolumeStep80ReachesTheAdapter) {
    coretest::DeviceRig rig;
    rig.table.SetData(0xD9, Bytes{0x00, 0x00, 0x00, 80});
    rig.table.WriteRegister(0xD9);
    const std::vector<Transfer> expected = {
        {SimulatedQmx4600::CallKind::Write, 0x1B, 0xD9, 4, {0x00, 0x00, 0x00, 0x50}}};
    EXPECT_EQ(rig.TakeTransfers(), expected);
    EXPECT_EQ(rig.sim->Register(0xD9), (Bytes{0x00, 0x00, 0x00, 0x50}));
    EXPECT_TRUE(rig.ui.statuses.empty()) << "a successful transfer leaves the status area alone";
    EXPECT_TRUE(rig.transport->IsTransferOk());
}

// The 7-bit address is the device address shifted right by one: 0x36 and 0x37 both give 0x1B, 0x38
// gives 0x1C. In these cases only 0x1B is acknowledged by the simulated device.
TEST(TransportRoad, TheAdapterGetsHalfTheDeviceAddress) {
    const struct {
        uint8_t deviceAddress, address7;
        bool acknowledged;
    } cases[] = {{0x36, 0x1B, true}, {0x37, 0x1B, true}, {0x38, 0x1C, false}, {0x00, 0x00, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.deviceAddress));
        coretest::DeviceRig rig;
        coretest::FixedDeviceAddress address(c.deviceAddress);
        rig.table.SetDeviceAddressSource(&address);
        rig.table.WriteRegister(0x0F);
        const std::vector<Transfer> transfers = rig.TakeTransfers();
        ASSERT_EQ(transfers.size(), 1u);
        EXPECT_EQ(transfers[0].address7, c.address7);
        EXPECT_EQ(rig.transport->IsTransferOk(), c.acknowledged);
    }
}

TEST(TransportTraffic, SkippedTransfersNeverReachTheAdapter) {
    TransportRig rig(true);
    Open(rig);
    // Only 0x20 is refused, yet the write and read of 0x21 that follow are never sent. One
    // transfer is recorded, and the read buffer keeps its 9s.
    rig.sim->NackSubAddress(0x20);
    rig.Write(0x20);
    rig.Write(0x21);
    uint8_t buffer[4] = {9, 9, 9, 9};
    rig.transport->I2CRead(0x36, 0x21, 4, buffer);
    EXPECT_EQ(buffer[0], 9);
    const std::vector<Transfer> transfers = coretest::TransfersOf(rig.sim->Calls());
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].subAddress, 0x20);
}

TEST(TransportTraffic, ReadOfNoBytesMakesNoAdapterCall) {
    TransportRig rig(true);
    Open(rig);
    // TakeCalls empties the log of the calls made by the open, so only the zero-byte read could
    // add one.
    rig.sim->TakeCalls();
    rig.transport->I2CRead(0x36, 0x20, 0, nullptr);
    EXPECT_TRUE(rig.sim->Calls().empty());
    EXPECT_TRUE(rig.transport->IsTransferOk());
}

// A refused read still fills the buffer with 0xFF, because the adapter call ran. A component
// failure leaves the caller's 0x11 bytes untouched. Only the acknowledged read counts as ok.
TEST(TransportTraffic, ReadFillsTheBufferWheneverTheAdapterCallItselfWorked) {
    const struct {
        const char* label;
        std::function<void(SimulatedQmx4600&)> fault;
        Bytes buffer;
        bool ok;
    } cases[] = {
        {"acknowledged", [](SimulatedQmx4600&) {}, {0xCA, 0xFE, 0xBA, 0xBE}, true},
        {"not acknowledged", [](SimulatedQmx4600& s) { s.NackAll(true); }, {0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"component failure",
         [](SimulatedQmx4600& s) { s.SetComponentFailure(true); },
         {0x11, 0x11, 0x11, 0x11},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TransportRig rig(true);
        Open(rig);
        rig.sim->SetRegister(0x20, Bytes{0xCA, 0xFE, 0xBA, 0xBE});
        c.fault(*rig.sim);
        Bytes buffer(4, 0x11);
        rig.transport->I2CRead(0x36, 0x20, 4, buffer.data());
        EXPECT_EQ(buffer, c.buffer);
        EXPECT_EQ(rig.transport->IsTransferOk(), c.ok);
    }
}

// --- reading register ranges ---

std::vector<int> SubAddressesRead(const std::vector<Transfer>& transfers) {
    std::vector<int> subs;
    for (const Transfer& t : transfers) {
        // Every transfer must be a read. The sub-addresses come back in bus order so that they can
        // be compared with a Span.
        EXPECT_EQ(t.kind, SimulatedQmx4600::CallKind::Read);
        subs.push_back(t.subAddress);
    }
    return subs;
}

// Both ends are included: Span(0x10, 0x12) gives 0x10, 0x11, 0x12.
std::vector<int> Span(int first, int last) {
    std::vector<int> subs;
    for (int s = first; s <= last; ++s)
        subs.push_back(s);
    return subs;
}

// 0xFF is read only when it is the first register: 0x00..0xFF stops at 0xFE, and 0xFE..0xFF reads
// just 0xFE. A first above the last (0x20..0x10) still reads the first.
TEST(ReadRegisters, ReadsTheRangeButNever0xFFAfterIt) {
    const struct {
        uint8_t first, last;
        std::vector<int> read;
    } cases[] = {
        {0x00, 0xFF, Span(0x00, 0xFE)}, {0x10, 0x12, Span(0x10, 0x12)}, {0xFE, 0xFF, {0xFE}},
        {0x20, 0x10, {0x20}},           {0xFF, 0xFF, {0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        coretest::DeviceRig rig;
        rig.table.ReadRegisters(c.first, c.last);
        const std::vector<Transfer> transfers = rig.TakeTransfers();
        EXPECT_EQ(SubAddressesRead(transfers), c.read);
        for (const Transfer& t : transfers) {
            EXPECT_EQ(t.count, rig.table.GetSize(t.subAddress)) << std::hex << int(t.subAddress);
            EXPECT_EQ(t.address7, 0x1B);
        }
    }
}

TEST(ReadRegisters, StoresWhatTheDeviceHolds) {
    coretest::DeviceRig rig;
    // The sample rate setting shows up in register 0x00, which the read copies into the table as
    // 0xAC. The 20-byte block at 0x51 holds 0xA0 through 0xB3.
    rig.sim->SetSampleRate(96000);
    Bytes biquad(20);
    for (size_t i = 0; i < biquad.size(); ++i)
        biquad[i] = static_cast<uint8_t>(0xA0 + i);
    rig.sim->SetRegister(0x51, biquad);
    rig.table.ReadRegisters(0x00, 0xFF);
    for (int s = 0x00; s <= 0xFE; ++s)
        EXPECT_EQ(rig.table.GetData(s), rig.sim->Register(static_cast<uint8_t>(s))) << std::hex << s;
    EXPECT_EQ(rig.table.GetData(0x00), (Bytes{0xAC})) << "96 kHz at 256 x fs";
    EXPECT_EQ(rig.table.GetData(0x51), biquad);
}

// The refusal at 0x41 ends the read right there. 0x41 and 0x42 keep their earlier table bytes,
// registers before 0x41 take the device's values, and one I2C error is shown.
TEST(ReadRegisters, StopsRightAfterTheFirstFailureAndKeepsThatRegister) {
    coretest::DeviceRig rig;
    rig.table.SetData(0x41, Bytes(32, 0x77));
    rig.table.SetData(0x42, Bytes(32, 0x66));
    rig.sim->NackSubAddress(0x41);
    rig.table.ReadRegisters(0x00, 0xFF);
    EXPECT_EQ(SubAddressesRead(rig.TakeTransfers()), Span(0x00, 0x41));
    EXPECT_EQ(rig.table.GetData(0x41), Bytes(32, 0x77));
    EXPECT_EQ(rig.table.GetData(0x42), Bytes(32, 0x66));
    EXPECT_EQ(rig.table.GetData(0x0E), rig.sim->Register(0x0E));
    EXPECT_EQ(rig.ui.statuses, std::vector<StatusShown>{I2cError});
}

TEST(ReadRegisters, RegistersMissingFromTheMapCauseNoTransfer) {
    // Only 0x10 (two bytes) and 0x12 (one byte) are in this map, so 0x0F, 0x11 and 0x13 produce no
    // transfer, and each read uses its mapped size.
    coretest::DeviceRig rig("#1 0x10 2 !r_a\n#2 0x12 1 !r_b\n");
    rig.table.ReadRegisters(0x0F, 0x13);
    const std::vector<Transfer> transfers = rig.TakeTransfers();
    EXPECT_EQ(SubAddressesRead(transfers), (std::vector<int>{0x10, 0x12}));
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_EQ(transfers[0].count, 2);
    EXPECT_EQ(transfers[1].count, 1);
}

// --- the "HRCHECK: " question after a failed reset pulse ---

// An adapter whose answers a test sets: the reset pulse's result and, for
// every transfer, the result, the status (none: the caller's preset is left
// as it is) and the byte a read returns.
class ScriptedAdapter : public IPMBusTransport {
public:
    AdapterResult resetResult = 0;
    AdapterResult transferResult = 0;
    // Set to nullopt, the status out-parameter is left as the caller set it before the call; the
    // outcome test shows that preset to be 6.
    std::optional<int32_t> transferStatus = AdapterStatus::Done;
    uint8_t readByte = 0xAB;

    // Connecting always succeeds, so only the reset pulse and the transfers vary.
    AdapterResult ConnectUSB(int32_t& status) override {
        status = AdapterStatus::Done;
        return 0;
    }
    AdapterResult ResetPulse(std::string& text) override {
        text = "reset";
        return resetResult;
    }
    AdapterResult WriteI2CBlock(uint8_t, uint8_t, int32_t, std::span<const uint8_t>,
                                int32_t& status) override {
        if (transferStatus)
            status = *transferStatus;
        return transferResult;
    }
    AdapterResult ReadI2CBlock(uint8_t, uint8_t, int32_t, std::vector<uint8_t>& bytes,
                               int32_t& status) override {
        // The read bytes are filled before the status and result are set, so the buffer holds
        // readByte whatever the result; the transport decides whether to copy it.
        std::fill(bytes.begin(), bytes.end(), readByte);
        if (transferStatus)
            status = *transferStatus;
        return transferResult;
    }
};

// An adapter whose reset pulse returns `code`, with every other call succeeding.
std::unique_ptr<ScriptedAdapter> FailingReset(AdapterResult code) {
    auto adapter = std::make_unique<ScriptedAdapter>();
    adapter->resetResult = code;
    return adapter;
}

// A transfer succeeds when the result is not negative and the status is 0 or 6. A read copies the
// adapter's 0xAB bytes whenever the result is not negative, even if the status then marks the
// transfer failed.
TEST(TransportOutcome, StatusZeroOrSixWithAResultNotNegativeIsSuccess) {
    const struct {
        const char* label;
        AdapterResult result;
        std::optional<int32_t> status;
        bool ok;
    } cases[] = {
        {"status 0", 0, 0, true},
        {"status 6", 0, 6, true},
        {"status left at the preset 6", 0, std::nullopt, true},
        {"positive result", 1, 0, true},
        {"status 1", 0, 1, false},
        {"status 2", 0, 2, false},
        {"status 7", 0, 7, false},
        {"negative result", -EIO, 0, false},
    };
    for (const auto& c : cases) {
        for (bool write : {true, false}) {
            SCOPED_TRACE(std::string(c.label) + (write ? ", write" : ", read"));
            RecordingUi ui;
            auto adapter = std::make_unique<ScriptedAdapter>();
            adapter->transferResult = c.result;
            adapter->transferStatus = c.status;
            TI2CForm transport(std::move(adapter), &ui);
            transport.OpenAdapter();
            Bytes buffer(3, 0x11);
            if (write)
                transport.I2CWrite(0x36, 0x20, 3, buffer.data());
            else
                transport.I2CRead(0x36, 0x20, 3, buffer.data());
            EXPECT_EQ(transport.IsTransferOk(), c.ok);
            EXPECT_EQ(ui.statuses, c.ok ? std::vector<StatusShown>{} : std::vector<StatusShown>{I2cError});
            if (!write) {
                EXPECT_EQ(buffer, Bytes(3, c.result >= 0 ? 0xAB : 0x11));
            }
        }
    }
}

// Per answer: the reset error code, the user's reply, the expected start of the question, whether
// OpenAdapter throws, and whether the question is echoed to stderr.
struct HrCheckCase {
    const char* label;
    AdapterResult code;
    HrCheckAnswer answer;
    const char* messageStart;
    bool throws;
    bool toStderr;
};

class HrCheck : public ::testing::TestWithParam<HrCheckCase> {};

TEST_P(HrCheck, AnswersDecideHowTheResetGoesOn) {
    const HrCheckCase& c = GetParam();
    RecordingUi ui;
    ui.hrAnswer = c.answer;
    TI2CForm transport(FailingReset(c.code), &ui);

    ::testing::internal::CaptureStderr();
    bool thrown = false;
    try {
        // With the Yes answer, OpenAdapter throws an HrCheckError whose code and text equal the
        // failed reset's code and the single question asked.
        transport.OpenAdapter();
    } catch (const HrCheckError& error) {
        thrown = true;
        EXPECT_EQ(error.Code(), c.code);
        ASSERT_EQ(ui.hrQuestions.size(), 1u);
        EXPECT_EQ(error.what(), ui.hrQuestions[0]);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(ui.hrQuestions.size(), 1u);
    const std::string& message = ui.hrQuestions[0];
    // A code the system can name is shown with its text. -123456 has none, so it is shown as
    // 32-bit hex and decimal: 0x100000000 - 0x1E240 = FFFE1DC0.
    EXPECT_EQ(message.rfind(c.messageStart, 0), 0u) << message;
    const std::string tail = "\nPress [Y]es to terminate, [N]o to continue and [C]ancel to Debug";
    ASSERT_GE(message.size(), tail.size());
    EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
    // The place is the source file's own name and line, without the
    // folders of the machine the tool was built on.
    const size_t at = message.find(" @ ");
    ASSERT_NE(at, std::string::npos) << message;
    // The place is the text between " @ " and the fixed tail, for example "I2cunit.cpp/" followed
    // by digits.
    const std::string place = message.substr(at + 3, message.size() - tail.size() - at - 3);
    EXPECT_TRUE(std::regex_match(place, std::regex(R"(I2cunit\.cpp/[0-9]+)"))) << place;
    EXPECT_EQ(thrown, c.throws);
    // Only the Cancel answer writes "HRCHECK: ", the question and a newline to stderr.
    EXPECT_EQ(err, c.toStderr ? "HRCHECK: " + message + "\n" : "");
    // Even when the reset pulse fails, the earlier connect leaves usb connected and transfers
    // allowed, whatever the answer.
    EXPECT_TRUE(transport.IsUsbConnected()) << "the connect before the reset stands";
    EXPECT_TRUE(transport.IsTransferOk());
}

const HrCheckCase HrCheckCases[] = {
    {"YesEndsTheOperation", -EIO, HrCheckAnswer::Yes, "'ResetPulse': Input/output error @ ", true, false},
    {"NoContinues", -EIO, HrCheckAnswer::No, "'ResetPulse': Input/output error @ ", false, false},
    {"CancelContinuesAndLeavesTheDetails", -EIO, HrCheckAnswer::Cancel, "'ResetPulse': Input/output error @ ",
     false, true},
    {"CodeWithoutSystemText", -123456, HrCheckAnswer::No, "(ResetPulse) Error: FFFE1DC0 (-123456) @ ", false,
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, HrCheck, ::testing::ValuesIn(HrCheckCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Reconnect sends the reset pulse again, so a failing pulse asks the question a second time.
TEST(HrCheck, ReconnectAsksToo) {
    RecordingUi ui;
    TI2CForm transport(FailingReset(-EIO), &ui);
    transport.OpenAdapter();
    transport.Reconnect();
    EXPECT_EQ(ui.hrQuestions.size(), 2u);
}

TEST(HrCheck, SuccessfulResetAsksNothing) {
    RecordingUi ui;
    TI2CForm transport(FailingReset(0), &ui);
    transport.OpenAdapter();
    transport.Reconnect();
    EXPECT_TRUE(ui.hrQuestions.empty());
}

} // namespace
