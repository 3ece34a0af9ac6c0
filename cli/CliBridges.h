#pragma once

#include "KernelI2c.h"

#include <memory>
#include <string>
#include <vector>

class TConfigDataUnit;

// A USB-to-I2C bridge the kernel shows, as the adapters command reports it:
// whether its device node opens (and why not), how much one transfer through
// it carries, and which registers of the map are too long for that.
struct TBridgeReport {
    int bus = 0;         // 3, as --bus chooses it
    std::string device;  // "/dev/i2c-3"
    std::string busName; // the name its driver gave the bus
    std::string chip;    // "CP2112"
    bool opens = false;
    std::string problem; // why it does not open
    int maxWrite = 0, maxRead = 0;
    std::vector<int> tooLong; // sub-addresses that cannot be sent or read through it

    std::string Line() const;
};

// Every bridge among the kernel's buses, in bus order. Only opens and closes
// the device nodes: nothing is sent. `table` may be null (no map at hand).
std::vector<TBridgeReport> DescribeBridges(IKernelI2c& kernel, const TConfigDataUnit* table);

// The kernel's I2C services with one bus only in sight: the bridge adapter
// then looks at /dev/i2c-<bus> and nothing else (--bus).
class TOneBusKernel : public IKernelI2c {
public:
    TOneBusKernel(std::unique_ptr<IKernelI2c> kernel, int bus) : kernel_(std::move(kernel)), bus_(bus) {}
    std::vector<I2cBusEntry> ListBuses() override;
    int Open(const std::string& devicePath) override { return kernel_->Open(devicePath); }
    int Transfer(int descriptor, std::span<i2c_msg> messages) override {
        return kernel_->Transfer(descriptor, messages);
    }
    void Close(int descriptor) override { kernel_->Close(descriptor); }

private:
    std::unique_ptr<IKernelI2c> kernel_;
    int bus_;
};
