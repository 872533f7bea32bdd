/*
 * Checks saving and loading spectrum files and the backup image. A file is a run of 8-byte
 * records, each four little-endian 16-bit words: code, falling, reflected, attenuation. Saving
 * writes only points that have a falling value. Loading replaces the live image (indexed by code)
 * and fills the backup in file order. It skips records with a bad falling value or code and
 * ignores a cut-off tail. It reads no more records than the image holds, and it throws FileError
 * when the file cannot be read or written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDirectory.h"
#include "meter1/SpectrumFile.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Errors.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::meter1 {
namespace {

// Low byte first: 9000 = 0x2328 is written as 0x28 then 0x23.
std::string Record(uint16_t code, uint16_t falling, uint16_t reflected, uint16_t attenuation) {
    std::string bytes;
    for (uint16_t value : {code, falling, reflected, attenuation}) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    }
    return bytes;
}

class SpectrumFileTest : public ::testing::Test {
protected:
    test::TempDirectory directory;
    platform::VirtualTimers timers;
    testsupport::MemoryLine line;
    TZidurivaComm comm{line, timers};
};

TEST_F(SpectrumFileTest, RoundTripWritesLittleEndianRecordsOfMeasuredPointsOnly) {
    comm.LiveSpectrum.Store(9000, SpectrumChannel::Falling, 1834);
    comm.LiveSpectrum.Store(9000, SpectrumChannel::Reflected, 2210);
    comm.LiveSpectrum.Store(9000, SpectrumChannel::Attenuation, 917);
    comm.LiveSpectrum.Store(11999, SpectrumChannel::Falling, 4095);
    comm.LiveSpectrum.Store(500, SpectrumChannel::Reflected, 7);  // no falling wave: not written
    comm.SaveSpectrumFile(directory.PathOf("a.daz"));

    // Point 11999 had only its falling value, so the other two channels are written as 0xFFFF.
    EXPECT_EQ(directory.Read("a.daz"), Record(9000, 1834, 2210, 917) + Record(11999, 4095, 0xFFFF, 0xFFFF));

    TZidurivaComm other{line, timers};
    other.LiveSpectrum.Store(100, SpectrumChannel::Falling, 1);  // replaced by the file
    other.LoadSpectrumFile(directory.PathOf("a.daz"));
    TSpectrumImage expected = comm.LiveSpectrum;
    // Point 500 was not saved, so the loaded image must lack it, while the loaded file clears
    // other's point 100.
    expected[500] = TSpectrumPoint{};
    EXPECT_EQ(other.LiveSpectrum, expected);
}

TEST_F(SpectrumFileTest, EmptyFileClearsAndMissingFileLeavesTheImage) {
    comm.LiveSpectrum.Store(100, SpectrumChannel::Falling, 1);
    // A file that does not exist leaves the image as it was, without throwing.
    comm.LoadSpectrumFile(directory.PathOf("missing.daz"));
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 1);

    directory.Write("empty.daz", "");
    comm.LoadSpectrumFile(directory.PathOf("empty.daz"));
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 0);
}

TEST_F(SpectrumFileTest, AFileThatCannotBeReadKeepsBothImages) {
    comm.LiveSpectrum.Store(100, SpectrumChannel::Falling, 1);
    comm.SaveBackup();
    comm.LiveSpectrum.Store(200, SpectrumChannel::Falling, 2);
    // A directory opens by name but cannot be read, so the load must fail before it clears either
    // image.
    std::filesystem::create_directory(directory.PathOf("folder.daz"));
    EXPECT_THROW(comm.LoadSpectrumFile(directory.PathOf("folder.daz")), platform::FileError);
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 2);
    EXPECT_EQ(comm.BackupSpectrum.MeasuredCount(), 1);
}

TEST_F(SpectrumFileTest, BackupHoldsTheRecordsInFileOrder) {
    comm.LiveSpectrum.Store(1, SpectrumChannel::Falling, 1);
    comm.SaveBackup();  // the previous spectrum must not survive in the backup
    directory.Write("order.daz", Record(300, 30, 31, 32) + Record(200, 20, 21, 22));
    comm.LoadSpectrumFile(directory.PathOf("order.daz"));

    // The backup is indexed by record order, 300 then 200, while the live image is indexed by
    // code.
    EXPECT_EQ(comm.BackupSpectrum[0], (TSpectrumPoint{300, 30, 31, 32}));
    EXPECT_EQ(comm.BackupSpectrum[1], (TSpectrumPoint{200, 20, 21, 22}));
    EXPECT_EQ(comm.BackupSpectrum.MeasuredCount(), 2);
    EXPECT_EQ(comm.LiveSpectrum[200], (TSpectrumPoint{200, 20, 21, 22}));
    EXPECT_EQ(comm.LiveSpectrum[300], (TSpectrumPoint{300, 30, 31, 32}));
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 2);
}

TEST_F(SpectrumFileTest, SkipsValuesAndCodesOutsideTheImage) {
    // Falling values of 4096 and 0xFFFF fail the 12-bit limit, and codes 12000 and 65535 lie
    // outside the image.
    directory.Write("bad.daz", Record(10, 4096, 0, 0) + Record(11, 0xFFFF, 0, 0) + Record(12000, 5, 5, 5) +
                                   Record(65535, 5, 5, 5) + Record(13, 4095, 0xFFFF, 4096));
    comm.LoadSpectrumFile(directory.PathOf("bad.daz"));
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 1);
    EXPECT_EQ(comm.LiveSpectrum[13], (TSpectrumPoint{13, 4095, 0xFFFF, 4096}));  // only falling is judged
}

TEST_F(SpectrumFileTest, TruncatedRecordIsIgnored) {
    const std::string whole = Record(10, 1, 2, 3);
    // Cuts of 1 to 7 bytes leave a partial second record that must neither land in the live image
    // nor fill backup slot 1.
    for (size_t cut = 1; cut < kSpectrumRecordSize; ++cut) {
        directory.Write("cut.daz", whole + Record(20, 4, 5, 6).substr(0, cut));
        comm.LoadSpectrumFile(directory.PathOf("cut.daz"));
        EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 1) << cut;
        EXPECT_EQ(comm.LiveSpectrum[10], (TSpectrumPoint{10, 1, 2, 3}));
        EXPECT_EQ(comm.BackupSpectrum[1], TSpectrumPoint{});
    }
}

TEST_F(SpectrumFileTest, OversizedFileReadsOnlyAsManyRecordsAsTheImageHolds) {
    std::string bytes;
    for (int i = 0; i < kSpectrumPoints; ++i)
        bytes += Record(static_cast<uint16_t>(i), 100, 200, 300);
    // If the limit were missing, this extra record would replace point 0's values with 999.
    bytes += Record(0, 999, 999, 999);  // record 12001 would overwrite point 0
    directory.Write("big.daz", bytes);
    comm.LoadSpectrumFile(directory.PathOf("big.daz"));
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), kSpectrumPoints);
    EXPECT_EQ(comm.LiveSpectrum[0], (TSpectrumPoint{0, 100, 200, 300}));
}

TEST_F(SpectrumFileTest, UnwritablePlaceThrowsFileError) {
    // Missing parent directories are not created, so the save throws.
    EXPECT_THROW(comm.SaveSpectrumFile(directory.PathOf("no/such/dir/a.daz")), platform::FileError);
}

}  // namespace
}  // namespace zid::meter1
