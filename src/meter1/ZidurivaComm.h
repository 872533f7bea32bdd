#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "link/Modbus.h"
#include "meter1/ConfigFile.h"
#include "meter1/SpectrumImage.h"
#include "meter1/StreamPacket.h"
#include "platform/Timer.h"

namespace zid::meter1 {

/// The first-generation meter protocol object. On the one UI thread it runs
/// - the exchange cycle: eleven MODBUS requests in a ring that keep the meter image current,
///   carry at most one pending command per round and pull the spectrum 45 points at a time;
/// - the job machine: a 1000 ms tick that turns a job number into commands and waits until the
///   cycle has read back registers that prove the result, repeating the command until they do;
/// - the fast stream: the cycle stopped, spectrum packets read on a fast timer.
/// Windows record commands or set JobState and hear back only through the callbacks.
class TZidurivaComm : public link::TMODBUS {
public:
    static constexpr uint8_t kCapacity = 48;  ///< registers per request
    static constexpr int kJobIntervalMs = 1000;
    static constexpr int kCycleSteps = 11;

    /// `watches` (may be null) lets the link take an answer as soon as it is complete.
    TZidurivaComm(platform::SerialDeviceFactory& devices, platform::TimerService& timers,
                  platform::InputWatchService* watches = nullptr);
    TZidurivaComm(std::unique_ptr<platform::SerialDevice> device, platform::TimerService& timers,
                  platform::InputWatchService* watches = nullptr);
    ~TZidurivaComm() override;

    // ---- Images. 234 registers each, never resized (the slave port keeps a reference). ----
    link::TArrayOfRegisters MeterImage;   ///< last read from the meter, or loaded from a file
    link::TArrayOfRegisters TargetImage;  ///< what a job writes; dialogs fill it before they set JobState
    TSpectrumImage LiveSpectrum;
    TSpectrumImage BackupSpectrum;  ///< undo copy; also the .daz reader's read buffer
    /// Points per calibration table (low byte of register 4, at most 15) as last read.
    uint8_t TablePoints() const { return tablePoints_; }

    // ---- Derived values of the meter image and spectrum operations. ----
    double CoefficientValue() const;
    double MinCoefficientValue() const;
    double TemperatureValue() const;
    std::string FirmwareVersionText() const;
    void ClearSpectrum();
    void SaveBackup();     ///< LiveSpectrum into BackupSpectrum
    void RestoreBackup();  ///< BackupSpectrum into LiveSpectrum

    // ---- Commands: each only records itself (replacing a pending one); the cycle sends it. ----
    void SetScanRange(uint16_t start, uint16_t end, uint16_t step);
    void SetCalibrationFreq(uint16_t frequencyCode, uint16_t minCoefficientCode);
    void SetCurrentOutput(uint16_t minMoisture, uint16_t maxMoisture);
    void SetAlgorithm(const std::array<uint16_t, 8>& values);      ///< registers 155..162
    void SetConfiguration(const std::array<uint16_t, 9>& values);  ///< registers 214..222
    /// `values`: header and 2N points words (2N + 1); more than a table holds are cut off, a table
    /// number outside 1..4 records nothing.
    void WriteTable(int table, std::span<const uint16_t> values);
    void SetMeterAddress(uint8_t address);
    /// `code`: baud index 0..11, plus kBaudOneStopBit for one stop bit.
    void SetMeterBaud(uint8_t code);
    void AddCalibration();
    void DryCalibration();
    void DeleteCalibration();
    void SelectCalibration(uint16_t number);
    void EmptyCalibration();

    /// Starts the cycle at step 1 and sends its request now (after port settings were applied,
    /// and when the fast stream ends). A request still outstanding is forgotten.
    void RestartCycle();

    // ---- Job machine. ----
    uint8_t JobState() const { return jobState_; }
    /// Starts a job (1, 9, 17, 19, 21, 23, 25, 27, 101, 105, 108, 111) or, with 0, aborts it; a
    /// command already recorded is still sent.
    void SetJobState(uint8_t state) { jobState_ = state; }

    // ---- Fast stream. ----
    void StartFastStream();
    /// Writes the access code and the stream command without awaiting the answer.
    void SendStreamCommand();
    void StopFastStream();
    bool Streaming() const;
    /// The packet last raised by OnStreamPacket (its body is in FrameBuffer).
    TStreamPacket StreamPacket() const;

    // ---- Files. ----
    /// Writes the meter image and the measured spectrum points into a configuration file, keeping
    /// every other key and section of an existing one; atomic. Throws platform::FileError.
    void SaveConfigFile(const std::string& appVersion, const std::string& fileName);
    /// Reads a configuration file: view mode (`toMeter` false) into the meter image with every
    /// block callback raised, or into the target image with job 1 started. Problems are reported
    /// through OnMessage; a key or value that is not a number throws platform::ConvertError.
    TConfigLoadResult LoadConfigFile(const std::string& fileName, bool toMeter);
    /// Binary spectrum file; both throw platform::FileError. Loading a missing file does nothing.
    void SaveSpectrumFile(const std::string& fileName);
    void LoadSpectrumFile(const std::string& fileName);

    // ---- State, for windows and tests. ----
    int CycleStep() const { return cycleStep_; }  ///< 1..11 outstanding; 0 before RestartCycle
    uint8_t CommandKind() const { return command_.kind; }
    const std::vector<uint16_t>& CommandParams() const { return command_.params; }
    bool LinkOk() const { return linkOk_; }
    uint8_t WaitStep() const { return waitStep_; }
    uint8_t SpectrumRequest() const { return spectrumRequest_; }  ///< 0 idle, 1 requested, 2 received
    int ChunkStart() const { return chunkStart_; }
    uint8_t ChunkChannel() const { return chunkChannel_; }
    bool LastChunk() const { return lastChunk_; }
    uint8_t TableIndex() const { return tableIndex_; }

    // ---- Callbacks, empty until bound. ----
    std::function<void()> OnMeasurement;         ///< registers 0..21 read (steps 1, 5, 7)
    std::function<void()> OnScanBlock;           ///< registers 22..30 read
    std::function<void()> OnAlgorithmBlock;      ///< registers 155..166 read
    std::function<void()> OnConfigurationBlock;  ///< registers 214..233 read
    std::function<void(int table)> OnTable;      ///< one calibration table (1..4) read
    /// One spectrum point stored: the meter's answer code (81..83) and the point's frequency code.
    std::function<void(uint16_t answerCode, int frequencyCode)> OnSpectrumPoint;
    std::function<void(const std::string& text)> OnMessage;
    std::function<void(int percent)> OnProgress;
    std::function<void()> OnStreamPacket;  ///< a packet with a right checksum is in FrameBuffer

protected:
    void DoError(uint8_t functionCode, uint8_t resultCode) override;
    void DoRegistersRead(uint16_t start, uint16_t count) override;
    void DoRegistersWritten(uint16_t start, uint16_t count) override;

private:
    struct TPendingCommand {
        uint8_t kind = 0;
        std::vector<uint16_t> params;
        int dataStart = -1;  ///< first register step 1 writes, -1 when step 1 only reads
        uint16_t codeRegister = 0;
        uint16_t codeValue = 0;
        uint32_t serial = 0;  ///< tells a replaced command from the one step 1 carried
    };
    // Cycle (ZidurivaComm.cpp).
    void SendStep();
    void NextStep();
    void SendCommandData();
    void SendCommandCode();
    void WriteBlock(uint16_t start, std::span<const uint16_t> values);
    bool CarriesPendingCommand() const;
    void StoreRead(uint16_t start, uint16_t count);
    void HandleBlockRead();
    void RestartSweepIfScanChanged();
    void HandleSpectrumWindow();
    void StoreChunk(uint16_t answerCode, int start, int step);
    void AdvanceChunk(int step);
    void HandleTableRead();
    void ReleaseWait(int step);
    void Raise(const std::function<void()>& callback) const;

    // Commands and jobs (ZidurivaJobs.cpp).
    void Record(uint8_t kind, std::vector<uint16_t> params);
    std::vector<uint16_t> TargetRange(int first, int count) const;
    int StageCount(int count) const;
    void JobTick();
    void SendStage(int stage, uint8_t checkState);
    void CheckStage(int stage, uint8_t sendState, uint8_t matchState);
    bool StageMatches(int stage) const;
    void Message(const std::string& text) const;
    void Progress(int percent) const;

    // Fast stream (ZidurivaStream.cpp).
    void StreamTick();

    std::unique_ptr<platform::Timer> jobTimer_;
    std::unique_ptr<platform::Timer> streamTimer_;

    int cycleStep_ = 0;
    TPendingCommand command_;
    uint32_t nextSerial_ = 1;
    uint32_t carriedSerial_ = 0;  ///< serial of the command step 1 of this round carried, else 0
    bool linkOk_ = false;
    uint8_t jobState_ = 0;
    uint8_t waitStep_ = 0;
    uint8_t spectrumRequest_ = 0;
    int chunkStart_ = 0;
    uint8_t chunkChannel_ = 1;
    bool lastChunk_ = false;
    uint8_t tableIndex_ = 1;
    uint8_t tablePoints_ = 0;
};

}  // namespace zid::meter1
