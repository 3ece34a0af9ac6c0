/*
 * Keeps the tool's copy of the device registers in 256 slots and moves their bytes between the
 * slots, the bus and the recorder. The slotOf_ index maps each sub-address to the highest slot
 * holding it, so every by-sub-address call goes through FindEntry. SetData reports the old bytes
 * to the recorder. WriteRegister and NoteSent report the bytes sent and any failed transfer.
 * HoldRegister and ReleaseRegister form the mute bracket: between them a write of the held
 * register is only stored, and the outermost release sends it.
 */
#include "Configdataunit.h"

#include <algorithm>

// Every sub-address starts with no slot until SetSubAddress gives it one.
TConfigDataUnit::TConfigDataUnit() {
    slotOf_.fill(-1);
}

uint8_t TConfigDataUnit::DeviceAddress() const {
    return addressSource_ ? addressSource_->GetDeviceAddress() : DefaultDeviceAddress;
}

// The highest slot holding the sub-address: when a map names a register
// twice, the later slot is the one used.
int TConfigDataUnit::FindEntry(int subAddress) const {
    // An out-of-range or unmapped sub-address gives -1, which GetSize turns into 0, GetData into
    // no bytes and GetName into "0".
    if (subAddress < 0 || subAddress > 0xFF)
        return -1;
    return slotOf_[static_cast<size_t>(subAddress)];
}

int TConfigDataUnit::GetSize(int subAddress) const {
    const int i = FindEntry(subAddress);
    return i < 0 ? 0 : slots_[i].size;
}

std::vector<uint8_t> TConfigDataUnit::GetData(int subAddress) const {
    return DataAt(FindEntry(subAddress));
}

void TConfigDataUnit::SetData(int subAddress, std::span<const uint8_t> bytes) {
    const int i = FindEntry(subAddress);
    if (i < 0)
        return;
    CElements& slot = slots_[i];
    // The recorder sees the slot's bytes before the copy, which is how a step keeps the value from
    // before it.
    if (recorder_)
        recorder_->Storing(subAddress, std::span<const uint8_t>(slot.data.data(), static_cast<size_t>(slot.size)));
    // At most the slot's size is copied. Two bytes stored into a four-byte slot change only the
    // first two and leave the rest as they were.
    const size_t n = std::min<size_t>(static_cast<size_t>(slot.size), bytes.size());
    std::copy_n(bytes.begin(), n, slot.data.begin());
}

std::string TConfigDataUnit::GetName(int subAddress) const {
    return NameAt(FindEntry(subAddress));
}

void TConfigDataUnit::SetName(int subAddress, const std::string& name) {
    const int i = FindEntry(subAddress);
    if (i >= 0)
        slots_[i].name = name;
}

void TConfigDataUnit::WriteRegister(int subAddress) {
    const uint8_t address = DeviceAddress();
    const int i = FindEntry(subAddress);
    if (i < 0 || slots_[i].size <= 0 || !bus_)
        return;
    // The write is recorded before the hold check, so a held register still counts as written by
    // the step even though it is only stored.
    if (recorder_)
        recorder_->Written(subAddress,
                           std::span<const uint8_t>(slots_[i].data.data(), static_cast<size_t>(slots_[i].size)));
    if (IsHeld(subAddress))
        return;
    bus_->I2CWrite(address, static_cast<uint8_t>(subAddress), slots_[i].size, slots_[i].data.data());
    if (recorder_ && !bus_->IsTransferOk())
        recorder_->Refused(subAddress);
}

void TConfigDataUnit::NoteSent(int subAddress) {
    const int i = FindEntry(subAddress);
    if (!recorder_ || i < 0 || slots_[i].size <= 0)
        return;
    recorder_->Written(subAddress,
                       std::span<const uint8_t>(slots_[i].data.data(), static_cast<size_t>(slots_[i].size)));
    if (bus_ && !bus_->IsTransferOk())
        recorder_->Refused(subAddress);
}

void TConfigDataUnit::HoldRegister(int subAddress, std::span<const uint8_t> deviceBytes) {
    // While one register is held, a hold of another register does nothing. Its matching release
    // then does nothing either, because the sub-address differs.
    if (holdDepth_ > 0) {
        // Only one register is ever held; an inner bracket of it just nests.
        if (subAddress == heldSubAddress_)
            ++holdDepth_;
        return;
    }
    const int i = FindEntry(subAddress);
    if (i < 0 || slots_[i].size <= 0)
        return;
    heldSubAddress_ = subAddress;
    holdDepth_ = 1;
    if (recorder_)
        recorder_->Bracketed();
    // The held bytes are sized to the slot; a shorter deviceBytes leaves zeros in the rest.
    heldBytes_.assign(static_cast<size_t>(slots_[i].size), 0);
    std::copy_n(deviceBytes.begin(), std::min(deviceBytes.size(), heldBytes_.size()), heldBytes_.begin());
    heldBytesSent_ = false;
    if (bus_) {
        bus_->I2CWrite(DeviceAddress(), static_cast<uint8_t>(subAddress), slots_[i].size, heldBytes_.data());
        heldBytesSent_ = bus_->IsTransferOk();
        if (recorder_ && !heldBytesSent_)
            recorder_->Refused(subAddress);
    }
}

void TConfigDataUnit::ReleaseRegister(int subAddress) {
    // Only the release that brings the depth to zero goes on.
    if (holdDepth_ <= 0 || subAddress != heldSubAddress_ || --holdDepth_ > 0)
        return;
    // This is cleared before WriteRegister below, so IsHeld is false there and the table's bytes
    // are really sent.
    heldSubAddress_ = -1;
    // The table takes the held bytes only if they reached the device, so table and device agree.
    // That SetData is also reported to the recorder as a store.
    if (bus_ && !bus_->IsTransferOk()) {
        // Nothing more reaches the device: it holds what the hold sent.
        if (heldBytesSent_)
            SetData(subAddress, heldBytes_);
        return;
    }
    WriteRegister(subAddress);
}

void TConfigDataUnit::ReadRegisters(uint8_t first, uint8_t last) {
    if (!bus_)
        return;
    const uint8_t address = DeviceAddress();
    // The loop counter is an int so it cannot wrap. For first 0x40 and last 0x42 it reads 0x40,
    // 0x41 and 0x42, stopping early at the first failed transfer. An unmapped sub-address gives an
    // empty buffer, so a zero-byte read.
    for (int s = first;; ++s) {
        // The buffer starts as the slot's current contents, so a read that the
        // transport skips or the device refuses leaves the register as it was
        // instead of filling it with whatever the failed call left behind.
        std::vector<uint8_t> buffer = GetData(s);
        bus_->I2CRead(address, static_cast<uint8_t>(s), static_cast<int>(buffer.size()), buffer.data());
        if (bus_->IsTransferOk())
            SetData(s, buffer);
        if (s + 1 > last || s + 1 >= 0xFF || !bus_->IsTransferOk())
            break;
    }
}

std::optional<std::vector<uint8_t>> TConfigDataUnit::ReadBack(int subAddress) {
    const int size = GetSize(subAddress);
    if (!bus_ || size <= 0)
        return std::nullopt;
    // The buffer is separate from the slot, so the table is never touched.
    std::vector<uint8_t> buffer(static_cast<size_t>(size), 0);
    bus_->I2CRead(DeviceAddress(), static_cast<uint8_t>(subAddress), size, buffer.data());
    if (!bus_->IsTransferOk())
        return std::nullopt;
    return buffer;
}

void TConfigDataUnit::SetSubAddress(int index, int subAddress) {
    if (!ValidIndex(index))
        return;
    const int before = slots_[index].subAddress;
    // A sub-address outside 0..0xFF leaves the slot undefined.
    const int after = subAddress >= 0 && subAddress <= 0xFF ? subAddress : CElements::Undefined;
    slots_[index].subAddress = after;
    if (before == after)
        return;
    // For example, if slots 3 and 9 both hold 0x51 and slot 9 changes, the search finds slot 3,
    // which becomes the entry.
    if (before != CElements::Undefined && slotOf_[static_cast<size_t>(before)] == index) {
        // The slot held the highest copy: the next lower one, if any, takes over.
        int lower = index - 1;
        while (lower >= 0 && slots_[lower].subAddress != before)
            --lower;
        slotOf_[static_cast<size_t>(before)] = static_cast<int16_t>(lower);
    }
    // The entry only moves upward: a higher slot already holding the sub-address stays the one
    // used.
    if (after != CElements::Undefined && slotOf_[static_cast<size_t>(after)] < index)
        slotOf_[static_cast<size_t>(after)] = static_cast<int16_t>(index);
}

void TConfigDataUnit::ClearSlot(int index) {
    if (!ValidIndex(index))
        return;
    // This runs before the slot is reset, so slotOf_ is updated while the old sub-address is still
    // known.
    SetSubAddress(index, CElements::Undefined);
    slots_[index] = CElements{};
}

void TConfigDataUnit::SetSize(int index, int size) {
    // The size is kept within 0..MaxBytes, so DataAt never reads past the slot's data.
    if (ValidIndex(index))
        slots_[index].size = std::clamp(size, 0, CElements::MaxBytes);
}

int TConfigDataUnit::SubAddressAt(int index) const {
    return ValidIndex(index) ? slots_[index].subAddress : 0;
}

int TConfigDataUnit::SizeAt(int index) const {
    return ValidIndex(index) ? slots_[index].size : 0;
}

std::vector<uint8_t> TConfigDataUnit::DataAt(int index) const {
    if (!ValidIndex(index))
        return {};
    const CElements& slot = slots_[index];
    return {slot.data.begin(), slot.data.begin() + slot.size};
}

std::string TConfigDataUnit::NameAt(int index) const {
    return ValidIndex(index) ? slots_[index].name : "0";
}

bool TConfigDataUnit::IsExcludedFromSave(int s) {
    return (s >= 0x00 && s <= 0x02) || (s >= 0x24 && s <= 0x3F) || (s >= 0xB2 && s <= 0xCE) ||
           (s >= 0xE1 && s <= 0xFF);
}
