/*
 * A device that chooses its cable only when it is opened. The slave port's name gets a device from
 * the slave line's factory, and every other name gets one from the meter line's factory. Every
 * later call goes to that device. Before the first Open, each call fails, returns 0 bytes or
 * reports "not open".
 */
#include "support/TwoLines.h"

namespace zid::testsupport {

class TwoLines::Device : public platform::SerialDevice {
public:
    explicit Device(TwoLines& lines) : lines_(lines) {}
    bool Open(const std::string& name) override {
        // Each Open builds a new target and destroys the previous one without calling Close on it
        // first.
        target_ = (name == lines_.slaveName_ ? lines_.slaveLine_ : lines_.meterLine_).CreateDevice();
        return target_->Open(name);
    }
    void Close() override {
        if (target_)
            target_->Close();
    }
    bool IsOpen() const override { return target_ && target_->IsOpen(); }
    bool Configure(const platform::SerialLineSettings& s) override {
        return target_ && target_->Configure(s);
    }
    bool Write(const uint8_t* data, size_t count) override { return target_ && target_->Write(data, count); }
    size_t BytesAvailable(uint32_t& errors) override { return target_ ? target_->BytesAvailable(errors) : 0; }
    bool Read(uint8_t* data, size_t count) override { return target_ && target_->Read(data, count); }
    void Purge() override {
        if (target_)
            target_->Purge();
    }
    std::string LastError() const override { return target_ ? target_->LastError() : "not open"; }

private:
    TwoLines& lines_;
    std::unique_ptr<platform::SerialDevice> target_;
};

std::unique_ptr<platform::SerialDevice> TwoLines::CreateDevice() {
    return std::make_unique<Device>(*this);
}

}  // namespace zid::testsupport
