/*
 * Models a second-generation meter behind MODBUS RTU frames. The constructor validates the
 * options, fills the registers and tables and takes a first measurement. HandleFrame drops frames
 * with a bad CRC or another address, dispatches by function code, then applies any committed
 * address or baud change, and sends no answer to broadcasts. A register write is checked as a
 * whole before anything is stored; a write that touches the command register runs the command and
 * clears it. Advance runs one physics step and one measurement for each elapsed sweep period of
 * simulated time.
 */
#include "meter-sim/GenTwoMeter.h"

#include <algorithm>

#include "link/ModbusCrc.h"
#include "meter-sim/SlaveFrames.h"
#include "meter2/Modbus2Frame.h"
#include "meter2/ValueText.h"

namespace zid::metersim {

namespace reg = meter2::reg;

namespace {

// The fixed length of read-register, read-table and spectrum-chunk requests once the CRC is cut
// off.
constexpr size_t kShortRequest = 6;  // without CRC: address, function, four bytes

// Lets validation run inside the member initialiser list, so bad options throw before physics_ is
// built.
const TGenTwoOptions& Validated(const TGenTwoOptions& options) {
    options.Validate();
    return options;
}

// Inclusive interval test: the written span start..start+count-1 against first..last, e.g. start
// 160, count 6 covers 160..165 and so hits 165..165.
bool Overlaps(int start, int count, int first, int last) {
    return start <= last && start + count - 1 >= first;
}

}  // namespace

// Registers come first and tables second because the first Measure depends on both. The next
// measurement is due one period after simulated time 0.
TGenTwoMeter::TGenTwoMeter(const TGenTwoOptions& options)
    : physics_(Validated(options).moisturePercent, options.temperatureKelvin, options.seed),
      baudIndex_(options.baudIndex),
      measurementMilliseconds_(options.measurementMilliseconds) {
    InitialiseRegisters(options);
    LoadFactoryTables();
    Measure();
    nextMeasurement_ = measurementMilliseconds_;
}

void TGenTwoMeter::InitialiseRegisters(const TGenTwoOptions& options) {
    // Unchecked store; every index used here must be below kRegisterCount.
    auto set = [this](int index, uint16_t value) { registers_[static_cast<size_t>(index)] = value; };
    set(reg::FirmwareVersion, options.FirmwareWord());
    set(reg::SerialNumber, options.serialNumber);
    set(reg::ActiveTable, 1);
    set(kSerialRegister, options.serialNumber);
    set(kAddressRegister, options.address);
    // 800.0 .. 1050.0 MHz in 100 kHz steps: 2501 points around the material's resonance.
    const uint16_t setup[] = {
        8000, 2500, 100,           // 261..263 scan range
        5,    1,    200,   1000,   // 264..267 delay, amplification, power, normalisation
        0,    10,   200,   20,     // 268..271 search: algorithm, non-horizontality, depth, peak width
        100,                       // 272 modulation
        8,    200,  3,             // 273..275 averaging
        2730, 8000, 3730,  48000,  // 276..279 temperature converter: 0 °C and 100 °C
        0,    6554, 10000, 32767,  // 280..283 input 1: 4..20 mA is 0..1000.0
        0,    6554, 1000,  32767,  // 284..287 input 2: 4..20 mA is 0..100.0
    };
    // The 27 setup words land consecutively from the scan start register, as the labels show.
    std::copy(std::begin(setup), std::end(setup), registers_.begin() + reg::ScanStartIndex);
    set(reg::ModeFlags, 0);
    set(reg::CalibrationFreq, meter2::PairHigh(1000000));  // the empty resonator, 1000 MHz
    set(reg::CalibrationFreq + 1, meter2::PairLow(1000000));
    set(reg::ForcedOilDensity, 8600);
    set(reg::ForcedTemperature, 2930);
    const uint16_t outputs[] = {
        0x0001, 0,    0,    3000,  // 296..299 current output 1: moisture 0..30 % on 4..20 mA
        0x0002, 0,    2730, 3730,  // 300..303 current output 2: temperature 0..100 °C on 4..20 mA
        0x0102, 1500, 2000, 50,    // 304..307 digital output 1: on above 15 % moisture
        0x0204, 2830, 3030, 10,    // 308..311 digital output 2: on between 10 and 30 °C
        10000,  0,                 // 312 water density, 313 default moisture
    };
    // The 18 output words run from the first output mode register through 313.
    std::copy(std::begin(outputs), std::end(outputs), registers_.begin() + reg::Out1Mode);
    for (int table = 1; table <= kTables; ++table) {
        set(reg::TableDensity(table), 8600);
        set(reg::TableChecksum(table), meter2::kEmptyTableChecksum);
    }
    // Snapshot of the setup block as just initialised; the copy length is the backup's size, which
    // is the setup block's count.
    std::copy_n(registers_.begin() + reg::SetupBlock.first, backup_.size(), backup_.begin());
    // The default sweep: bottom 8000 × 100 = 800000 kHz, 2500 steps, top 800000 + 2500 × 100 =
    // 1050000 kHz, 2501 points. Unlike SetRegister, no step of at least 1 is enforced here.
    scan_ = {registers_[reg::ScanStartIndex], registers_[reg::ScanStepCount], registers_[reg::ScanStep]};
}

std::vector<uint8_t> TGenTwoMeter::HandleFrame(const uint8_t* frame, size_t length) {
    // Four bytes is the least that holds address, function and CRC. Frames that fail are dropped
    // silently, with no exception answer.
    if (frame == nullptr || length < 4 || !link::CheckCrc(frame, length - 2))
        return {};
    // Address 0 is a broadcast: it is executed but never answered.
    const bool broadcast = frame[0] == 0;
    if (!broadcast && frame[0] != Address())
        return {};
    // Handlers get the length without the two CRC bytes.
    std::vector<uint8_t> answer = Dispatch(frame, length - 2);
    // This runs after the answer is built, so the answer still carries the old address; the new
    // address and baud index take effect for the next frame.
    ApplyLineChange();
    if (broadcast)
        return {};
    return answer;
}

std::vector<uint8_t> TGenTwoMeter::Dispatch(const uint8_t* frame, size_t length) {
    switch (frame[1]) {
        case 3:
            return ReadRegisters(frame, length);
        case 16:
            return WriteRegisters(frame, length);
        case meter2::kWriteTableFunction:
            return WriteTable(frame, length);
        case meter2::kReadTableFunction:
            return ReadTable(frame, length);
        case meter2::kSpectrumChunkFunction:
            return SpectrumChunk(frame, length);
        default:
            return ExceptionAnswer(Address(), frame[1], kIllegalFunction);
    }
}

// Value errors (length, count) are reported before address errors. start + count is computed in
// int and cannot wrap: start 960, count 2 gives 962 > 961 and an illegal-address exception.
std::vector<uint8_t> TGenTwoMeter::ReadRegisters(const uint8_t* frame, size_t length) {
    if (length != kShortRequest)
        return ExceptionAnswer(Address(), 3, kIllegalDataValue);
    const uint16_t start = BigEndianWord(frame + 2);
    const uint16_t count = BigEndianWord(frame + 4);
    if (count == 0 || count > kMaxReadCount)
        return ExceptionAnswer(Address(), 3, kIllegalDataValue);
    if (start + count > kRegisterCount)
        return ExceptionAnswer(Address(), 3, kIllegalDataAddress);
    return ReadAnswer(Address(), registers_.data() + start, count);
}

// Seven bytes is the header up to the byte count. The count must then match exactly, e.g. count 2
// needs byte count 4 and length 11.
std::vector<uint8_t> TGenTwoMeter::WriteRegisters(const uint8_t* frame, size_t length) {
    if (length < 7)
        return ExceptionAnswer(Address(), 16, kIllegalDataValue);
    const uint16_t start = BigEndianWord(frame + 2);
    const uint16_t count = BigEndianWord(frame + 4);
    const uint8_t bytes = frame[6];
    if (count == 0 || count > kMaxWriteCount || bytes != 2 * count || length != 7u + bytes)
        return ExceptionAnswer(Address(), 16, kIllegalDataValue);
    const uint8_t* values = frame + 7;
    // The whole request is vetted first, so a rejected write leaves every register unchanged.
    if (const uint8_t problem = CheckWrite(start, count, values); problem != 0)
        return ExceptionAnswer(Address(), 16, problem);
    for (int offset = 0; offset < count; ++offset)
        registers_[static_cast<size_t>(start + offset)] = BigEndianWord(values + 2 * offset);
    // The command's arguments are read after the store, so one write can set the code and its
    // arguments together.
    if (Overlaps(start, count, reg::CommandCode, reg::CommandCode)) {
        ExecuteCommand(registers_[reg::CommandCode], registers_[reg::CommandArg1],
                       registers_[reg::CommandArg2]);
        // Three registers from the command code are cleared, so a read-back shows no pending
        // command.
        std::fill_n(registers_.begin() + reg::CommandCode, 3, uint16_t{0});
    }
    Publish();
    return WriteAnswer(Address(), start, count);
}

// Measured registers, except the active-table selector, and the table checksums are rejected as
// illegal addresses. Other checks judge the registers as they would be after the write.
uint8_t TGenTwoMeter::CheckWrite(int start, int count, const uint8_t* values) const {
    // This check comes first, so every index the later lambdas read is in range.
    if (start + count > kRegisterCount)
        return kIllegalDataAddress;
    // Measured values and table checksums are the meter's own; only the active table is chosen.
    const bool measured = Overlaps(start, count, reg::MeasurementBlock.first, reg::ActiveTable - 1) ||
                          Overlaps(start, count, reg::ActiveTable + 1, reg::MeasurementBlock.Last());
    if (measured || Overlaps(start, count, reg::TableChecksumBlock.first, reg::TableChecksumBlock.Last()))
        return kIllegalDataAddress;
    // The value a register would have after the write: the incoming word inside the written span,
    // otherwise the current register.
    auto written = [&](int index) {
        return index >= start && index < start + count ? BigEndianWord(values + 2 * (index - start))
                                                       : registers_[static_cast<size_t>(index)];
    };
    if (Overlaps(start, count, reg::ActiveTable, reg::ActiveTable)) {
        const uint16_t table = written(reg::ActiveTable);
        // Table slots count from 1, so 0 is refused as well as anything above kTables.
        if (table < 1 || table > kTables)
            return kIllegalDataValue;
    }
    if (!Overlaps(start, count, reg::CommandCode, reg::CommandCode))
        return 0;
    const uint16_t code = written(reg::CommandCode);
    switch (code) {
        case meter2::cmd::Commit:
        case meter2::cmd::CalibrateEmpty:
        case meter2::cmd::EraseTables:
        case meter2::cmd::BackupSettings:
        case meter2::cmd::RestoreDefaults:
        case meter2::cmd::CalibrateDry:
            break;
        case meter2::cmd::SetLink: {
            const uint16_t address = written(reg::CommandArg1);
            // 1..247 is the unicast address range; 0 would make the meter a broadcast listener.
            if (address < 1 || address > 247 || written(reg::CommandArg2) > meter2::kMaxMeterBaudIndex)
                return kIllegalDataValue;
            break;
        }
        default:
            return kIllegalDataValue;
    }
    if (code == meter2::cmd::Commit) {
        // The scan range the commit takes over must make sense.
        const uint64_t step = written(reg::ScanStep);
        // Computed in 64 bits because 16-bit words can exceed 32 bits: (65535 + 65535) × 65535 is
        // about 8.6e9. The default gives (8000 + 2500) × 100 = 1050000. The limit keeps kHz values
        // within uint32.
        const uint64_t top = (uint64_t{written(reg::ScanStartIndex)} + written(reg::ScanStepCount)) * step;
        if (step == 0 || written(reg::ScanStepCount) == 0 || top > 0xFFFFFFFFull)
            return kIllegalDataValue;
    }
    return 0;
}

void TGenTwoMeter::ApplyLineChange() {
    if (newAddress_)
        registers_[kAddressRegister] = *newAddress_;
    if (newBaudIndex_)
        baudIndex_ = *newBaudIndex_;
    // Both are cleared unconditionally, so a committed change is applied once.
    newAddress_.reset();
    newBaudIndex_.reset();
}

std::vector<uint8_t> TGenTwoMeter::WriteTable(const uint8_t* frame, size_t length) {
    // The constant includes the CRC, hence the minus two. Exceptions echo the request's function
    // code.
    if (length != meter2::kTableFrameLength - 2)
        return ExceptionAnswer(Address(), frame[1], kIllegalDataValue);
    const uint8_t table = frame[3];
    if (table < 1 || table > kTables)
        return ExceptionAnswer(Address(), frame[1], kIllegalDataAddress);
    meter2::TTableImage image;
    std::copy_n(frame + 4, image.size(), image.begin());
    // StoreTable sets the checksum register that the reply then reports.
    StoreTable(table, image);
    Publish();
    return meter2::TableWriteReply(Address(), table,
                                   registers_[static_cast<size_t>(reg::TableChecksum(table))]);
}

std::vector<uint8_t> TGenTwoMeter::ReadTable(const uint8_t* frame, size_t length) {
    if (length != kShortRequest)
        return ExceptionAnswer(Address(), frame[1], kIllegalDataValue);
    const uint8_t table = frame[3];
    if (table < 1 || table > kTables)
        return ExceptionAnswer(Address(), frame[1], kIllegalDataAddress);
    return meter2::TableReadReply(Address(), table, Table(table));
}

std::vector<uint8_t> TGenTwoMeter::SpectrumChunk(const uint8_t* frame, size_t length) {
    if (length != kShortRequest)
        return ExceptionAnswer(Address(), frame[1], kIllegalDataValue);
    // Restarts at 0 if the scan shrank below the saved position.
    if (chunkIndex_ >= scan_.Points())
        chunkIndex_ = 0;
    const uint32_t first = chunkIndex_;
    // With the default 2501 points and 41 per chunk, 61 chunks cover the sweep exactly. The last
    // one starts at 2460 and the next request wraps to 0.
    const uint32_t count = std::min<uint32_t>(meter2::kMaxChunkPoints, scan_.Points() - first);
    std::vector<meter2::TChunkPoint> points(count);
    for (uint32_t v = 0; v < count; ++v) {
        for (int channel = 1; channel <= 3; ++channel)
            points[v].channel[channel - 1] = SpectrumValue(channel, first + v);
    }
    // After the final chunk the index wraps to 0 for the next request.
    chunkIndex_ = first + count >= scan_.Points() ? 0 : first + count;
    return meter2::SpectrumReply(Address(), static_cast<uint16_t>(first),
                                 static_cast<uint16_t>(scan_.stepKHz), points);
}

uint16_t TGenTwoMeter::SpectrumValue(int channel, uint32_t index) const {
    // Point index 10 of the default scan: 800000 + 10 × 100 = 801000 kHz, passed as 801.0 MHz and
    // as kHz.
    const uint32_t kiloHertz = scan_.BottomKHz() + index * scan_.stepKHz;
    return sweep_.ValueAt(channel, kiloHertz / 1000.0, kiloHertz);
}

// Each due measurement runs at its own time. With a 250 ms period starting at 0, Advance(600)
// measures at 250 and 500, leaves the next due at 750 and sets now_ to 600. Non-positive spans are
// ignored.
void TGenTwoMeter::Advance(int milliseconds) {
    if (milliseconds <= 0)
        return;
    const int64_t end = now_ + milliseconds;
    while (nextMeasurement_ <= end) {
        now_ = nextMeasurement_;
        physics_.Step(measurementMilliseconds_);
        Measure();
        nextMeasurement_ += measurementMilliseconds_;
    }
    now_ = end;
}

void TGenTwoMeter::SetRegister(int index, uint16_t value) {
    // Bounds-checked; an index outside the registers throws std::out_of_range.
    registers_.at(static_cast<size_t>(index)) = value;
    // The scan is rebuilt at once and the step is forced to at least 1, so SpectrumValue never
    // sweeps with a zero step.
    scan_ = {registers_[reg::ScanStartIndex], registers_[reg::ScanStepCount],
             std::max<uint32_t>(registers_[reg::ScanStep], 1)};
    Publish();
}

void TGenTwoMeter::SetMoisture(double percent) {
    physics_.SetMoisture(percent);
    // Old sweep samples are dropped so the new value is not averaged with readings taken before
    // the jump.
    samples_.clear();
    Measure();
}

void TGenTwoMeter::SetTemperature(double kelvin) {
    physics_.SetTemperature(kelvin);
    samples_.clear();
    Measure();
}

}  // namespace zid::metersim
