#pragma once

#include "Configdataunit.h"

#include <cstdint>

// Keeps every output quiet while an action rewrites many processing
// registers, without changing which channels end up muted.
//
// Opening the bracket sends the soft-mute register 0x0F = 0xFF to the device
// but leaves the table's 0x0F as it was; while the bracket is open, writes of
// 0x0F only change the table (a configuration file's own 0x0F, a panel's
// mute boxes refreshed meanwhile) and nothing unmutes midway. Closing it
// sends the table's 0x0F: the value from before the bracket, or the one the
// action stored. When a transfer failed meanwhile the transport sends nothing
// more, so the device stays muted; the table then says so (0x0F = 0xFF) and
// the mute boxes show what the device holds.
//
// Brackets nest: only the outermost one mutes and unmutes.
class TMuteBracket {
public:
    static constexpr int SoftMuteRegister = 0x0F;
    static constexpr uint8_t AllMuted = 0xFF;

    explicit TMuteBracket(TConfigDataUnit& table);
    ~TMuteBracket();
    TMuteBracket(const TMuteBracket&) = delete;
    TMuteBracket& operator=(const TMuteBracket&) = delete;

    // Ends the bracket now instead of at the end of the scope.
    void Close();

private:
    TConfigDataUnit& table_;
    bool open_ = true;
};
