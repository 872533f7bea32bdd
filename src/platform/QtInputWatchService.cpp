/*
 * Wraps a serial device's descriptor in a QSocketNotifier, so Ready() runs on the Qt event loop
 * whenever the descriptor becomes readable. The notifier is made when the watch is first enabled
 * and remade when the device's descriptor changes.
 */
#include "platform/QtInputWatchService.h"

#include <QSocketNotifier>

namespace zid::platform {
namespace {

class QtInputWatch : public InputWatch {
public:
    explicit QtInputWatch(SerialDevice& device) : device_(device) {}
    void SetEnabled(bool enabled) override {
        // Disabling keeps the notifier, so enabling again on the same descriptor reuses it.
        if (!enabled) {
            if (notifier_)
                notifier_->setEnabled(false);
            return;
        }
        const int handle = device_.Handle();
        // For a closed device the notifier is dropped, so Enabled() then reports false.
        if (handle < 0) {
            notifier_.reset();
            return;
        }
        // A reopened port has a new descriptor; a notifier watches only the one it was made for.
        if (!notifier_ || notifier_->socket() != handle) {
            notifier_ = std::make_unique<QSocketNotifier>(handle, QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Ready(); });
        }
        notifier_->setEnabled(true);
    }
    bool Enabled() const override { return notifier_ && notifier_->isEnabled(); }

private:
    SerialDevice& device_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

std::unique_ptr<InputWatch> QtInputWatchService::CreateWatch(SerialDevice& device) {
    return std::make_unique<QtInputWatch>(device);
}

}  // namespace zid::platform
