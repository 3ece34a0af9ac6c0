/*
 * Holds soft-mute register 0x0F at all-muted from construction, and releases it once, on Close or
 * destruction.
 */
#include "MuteBracket.h"

TMuteBracket::TMuteBracket(TConfigDataUnit& table) : table_(table) {
    const uint8_t muted = AllMuted;
    table_.HoldRegister(SoftMuteRegister, std::span<const uint8_t>(&muted, 1));
}

TMuteBracket::~TMuteBracket() {
    Close();
}

void TMuteBracket::Close() {
    if (!open_)
        return;
    open_ = false;
    table_.ReleaseRegister(SoftMuteRegister);
}
