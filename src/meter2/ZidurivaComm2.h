#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "meter2/Modbus2.h"
#include "meter2/RegisterMap.h"
#include "meter2/Request.h"
#include "meter2/TableImage.h"

namespace zid::meter2 {

/// The second-generation meter protocol object: the 961-register image, a first-in-first-out
/// queue of requests sent one at a time with three attempts each on a 50 ms queue tick, and the
/// store of calibration table images. Windows read the meter only through the image and change it
/// only by queueing; results come back as events from the poll tick. When replies are taken as
/// soon as they are complete (TMODBUS2::AnswersWhenComplete), a waiting request goes out as soon
/// as the one before it is done, and a request queued while none is in flight at once, instead of
/// at the next queue tick.
class TZidurivaComm2 : public TMODBUS2 {
public:
    static constexpr int kQueueInterval = 50;  ///< ms between looks at the queue
    static constexpr uint8_t kReplyCapacity = 125;
    static constexpr uint8_t kTries = 3;
    static constexpr int kTableSlots = reg::kMaxTables + 1;  ///< slot 0 takes every table read

    /// `watches` may be null: then replies are found by the polls and requests go out on the ticks.
    TZidurivaComm2(std::unique_ptr<platform::SerialDevice> device, platform::TimerService& timers,
                   platform::InputWatchService* watches = nullptr);
    TZidurivaComm2(platform::SerialDeviceFactory& devices, platform::TimerService& timers,
                   platform::InputWatchService* watches = nullptr);
    ~TZidurivaComm2() override;

    /// Purges the port, clears the current function and lets the queue run.
    void Start();
    /// Stops the queue; a request in flight still completes, and the queue stays stopped.
    void Stop();
    /// Forgets every queued request (their OnFailed gets code 0); one in flight is finished when
    /// its reply or error comes.
    void ClearQueue();
    /// Queued requests, the one in flight included while it is queued.
    size_t QueueCount() const { return queue_.size(); }
    /// Between Start and Stop.
    bool IsRunning() const { return running_; }

    // Enqueue operations: each appends one request with three tries and sends nothing itself.
    void ReadMeasurements();
    void ReadSetup();
    void ReadTableCorrections();
    void ReadMoistureShifts();
    void ReadTableChecksums();
    void RequestSpectrumChunk();
    /// Tables are 1..56; another number throws platform::RangeError and queues nothing.
    void RequestTable(int table);
    /// Every write's `onFailed` is called if the request is given up (see TFailEvent).
    void WriteTable(int table, const TTableImage& image, TDoneEvent onDone = {}, TFailEvent onFailed = {});
    void WriteCalibrationFrequency(uint32_t kiloHertz, TDoneEvent onDone = {}, TFailEvent onFailed = {});
    void WriteScanRange(uint16_t startIndex, uint16_t stepCount, uint16_t step, TDoneEvent onDone = {},
                        TFailEvent onFailed = {});
    void WriteHardware(uint16_t delay, uint16_t amplification, uint16_t power, uint16_t normalization,
                       TDoneEvent onDone = {}, TFailEvent onFailed = {});
    void WriteAlgorithm(uint16_t algorithm, uint16_t nonHorizontality, uint16_t depth, int16_t peakWidth,
                        TDoneEvent onDone = {}, TFailEvent onFailed = {});
    void WriteAveraging(uint16_t count, uint16_t jump, uint16_t outliers, TDoneEvent onDone = {},
                        TFailEvent onFailed = {});
    void WriteTemperatureInput(uint16_t tempMin, uint16_t adcMin, uint16_t tempMax, uint16_t adcMax,
                               TDoneEvent onDone = {}, TFailEvent onFailed = {});
    void WriteCurrentInput1(uint16_t minValue, uint16_t minCode, uint16_t maxValue, uint16_t maxCode,
                            TDoneEvent onDone = {}, TFailEvent onFailed = {});
    void WriteCurrentInput2(uint16_t minValue, uint16_t minCode, uint16_t maxValue, uint16_t maxCode,
                            TDoneEvent onDone = {}, TFailEvent onFailed = {});
    void WriteCurrentOutput1(uint16_t mode, uint16_t fixedCode, uint16_t min, uint16_t max,
                             TDoneEvent onDone = {}, TFailEvent onFailed = {});
    void WriteCurrentOutput2(uint16_t mode, uint16_t fixedCode, uint16_t min, uint16_t max,
                             TDoneEvent onDone = {}, TFailEvent onFailed = {});
    void WriteDigitalOutput1(uint16_t mode, uint16_t level1, uint16_t level2, uint16_t hysteresis,
                             TDoneEvent onDone = {}, TFailEvent onFailed = {});
    void WriteDigitalOutput2(uint16_t mode, uint16_t level1, uint16_t level2, uint16_t hysteresis,
                             TDoneEvent onDone = {}, TFailEvent onFailed = {});
    /// Register 0..960 (platform::RangeError otherwise).
    void WriteRegister(uint16_t index, uint16_t value, TDoneEvent onDone = {}, TFailEvent onFailed = {});
    /// source[first..last], copied now; first <= last <= 960, at most 123 registers and within
    /// `source` (platform::RangeError otherwise).
    void WriteRegisterRange(const TArrayOfRegisters& source, uint16_t first, uint16_t last,
                            TDoneEvent onDone = {}, TFailEvent onFailed = {});
    void SendCommand(uint16_t code, uint16_t arg1, uint16_t arg2, TDoneEvent onDone = {},
                     TFailEvent onFailed = {});

    /// The register image, index = register number; filled only by the read blocks.
    TArrayOfRegisters RegisterImage;
    /// Slot 0 receives every table read, slots 1..56 the last image read of each table.
    std::array<TTableImage, kTableSlots> TableStore{};

    /// The points are readable through ReplyRegister(3 × v + channel), channel 0..2.
    std::function<void(uint16_t firstIndex, uint16_t step, uint8_t count)> OnSpectrumChunk;
    std::function<void(int table, const TTableImage& image)> OnTableReceived;

protected:
    void HandleReply(size_t length) override;
    void DoError(uint8_t function, uint8_t code) override;
    void DoRegistersRead(uint16_t start, uint16_t count) override;
    void DoRegistersWritten(uint16_t start, uint16_t count) override;

private:
    void Enqueue(uint8_t kind, uint16_t start, uint16_t count, TArrayOfRegisters values, TDoneEvent onDone,
                 TFailEvent onFailed = {});
    void WriteBlock(uint16_t start, std::initializer_list<uint16_t> values, TDoneEvent onDone,
                    TFailEvent onFailed = {});
    void QueueTick();
    void Send(const TRequest& request);
    /// The request in flight is done: out of the queue (if still there) and forgotten.
    void FinishRequest();
    void ResumeQueue();
    void NextAtOnce();
    void TableWritten(const uint8_t* frame);
    void TableRead(const uint8_t* frame);
    void ChunkArrived(const uint8_t* frame);

    std::deque<std::shared_ptr<TRequest>> queue_;
    std::shared_ptr<TRequest> inFlight_;
    std::unique_ptr<platform::Timer> queueTimer_;
    /// Sends the next request on the event loop's next turn when replies are taken when complete.
    std::unique_ptr<platform::Timer> nextTimer_;
    bool running_ = false;
};

}  // namespace zid::meter2
