#pragma once

#include <cstdint>
#include <span>
#include <string>

// Told by the register table what one user action does to the registers, so
// that the action can be taken back. The table calls it only while one is
// attached (between the start and the end of an action); otherwise the write
// path pays one pointer test.
class IRegisterRecorder {
public:
    virtual ~IRegisterRecorder() = default;
    // The table is about to replace the bytes of a register; `current` is
    // what it holds now.
    virtual void Storing(int subAddress, std::span<const uint8_t> current) = 0;
    // The table sends (or, for a held register, keeps for sending) `bytes`.
    virtual void Written(int subAddress, std::span<const uint8_t> bytes) = 0;
    // The transfer of a register failed or was skipped after an earlier failure.
    virtual void Refused(int subAddress) = 0;
    // The action muted every output around its writes (the mute bracket).
    virtual void Bracketed() = 0;
    // A name a person reads for the action, from the code that knows best.
    virtual void Name(const std::string& name) = 0;
};
