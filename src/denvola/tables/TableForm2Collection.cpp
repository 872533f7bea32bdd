/*
 * Manages table collections in the table window: saving the tables read from the meter to a .clc
 * file, opening a collection file into the list, switching the list back to the meter, and writing
 * a whole collection into the meter. The load is a chain of queued meter requests: an erase, then
 * one WriteTable per place, and each success callback calls LoadStep again with the job number.
 * load_ holds that job, the step count and the images. A callback whose job no longer matches
 * load_ does nothing, so EndLoad or a newer load silently ends an older chain. Messages from the
 * chain are shown later through InformLater.
 */
#include <QMetaObject>
#include <filesystem>

#include "common/DescriptMenager.h"
#include "denvola/QxManageMainForm.h"
#include "denvola/tables/CalibrationList2.h"
#include "denvola/tables/TableForm2.h"
#include "meter2/RegisterMap.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace zid::denvola {
namespace {

using common::SuiteText;

// Message numbers (T1).
constexpr int kSave = 4;
constexpr int kConfigurationFiles = 129;
constexpr int kCalibrationTables = 12;

std::string Text(SuiteText entry, int language) {
    return common::SuiteMessage(entry, language);
}

}  // namespace

void TTableForm2::SaveCollectionBtnClick() {
    // Only the tables read since the start are in the store; the collection ends at the first
    // place not yet read.
    const std::vector<calib::TCalibration::TImage> images(Comm().TableStore.begin() + 1,
                                                          Comm().TableStore.end());
    // Element 0 of TableStore is left out because places count from 1, as CurrentTableChanged
    // indexes it by place. If the first place still has the empty table's checksum, nothing has
    // been read yet.
    if (meter2::TableChecksum(images.front()) == meter2::kEmptyTableChecksum) {
        ShowError(Text(SuiteText::TablesNoneRead, Language()));
        return;
    }
    const std::optional<std::string> file = Main().Context().Dialogs.SaveFile(
        common::T1(kSave, Language()).toStdString(), TableDir(),
        Text(SuiteText::TablesCollectionFiles, Language()) + " (*.clc)", "clc");
    if (!file)
        return;
    try {
        // Each checksum in the file gets its description text from the main form's description
        // store.
        calib::WriteCollectionFile(*file, images, [this](uint16_t checksum) {
            return Main().Descriptions().TableDescription(checksum);
        });
    } catch (const platform::FileError& error) {
        ShowError(error.what());
        return;
    }
    // The directory is remembered only after a successful write, so the next dialog starts there.
    Main().Config().TableDir = std::filesystem::path(*file).parent_path().string();
}

void TTableForm2::OpenCollectionBtnClick() {
    const std::optional<std::string> file = Main().Context().Dialogs.OpenFile(
        common::T1(kCalibrationTables, Language()).toStdString(), TableDir(),
        Text(SuiteText::TablesCollectionFiles, Language()) + " (*.clc);;" +
            common::T1(kConfigurationFiles, Language()).toStdString() + " (*.cfg)");
    if (!file)
        return;
    calib::TCollection collection;
    try {
        // A read error leaves file_, fileName_ and the list as they were.
        collection = calib::ReadCollection(platform::ReadFileBytes(*file), Language());
    } catch (const platform::FileError& error) {
        ShowError(error.what());
        return;
    }
    file_ = std::move(collection);
    fileName_ = *file;
    Main().Config().TableDir = std::filesystem::path(*file).parent_path().string();
    // From here RefreshList and LoadCollectionBtnClick use file_ rather than the meter's values.
    listFromFile_ = true;
    list_->SetSource(QString::fromStdString(Text(SuiteText::FileCaption, Language()) + fileName_));
    list_->SetCount(file_->Count);
    RefreshList();
    // A place whose block is missing keeps an empty image; the user learns which.
    if (file_->Result == 3)
        ShowError(common::FormatText(Text(SuiteText::TablesIncomplete, Language()), {file_->Message}));
}

void TTableForm2::DeviceColBtnClick() {
    listFromFile_ = false;
    RefreshList();
    list_->SetSource(QString::fromStdString(Text(SuiteText::TablesMeter, Language())));
    // The count stays empty until BlockRead sets it from the next checksum block read from the
    // meter.
    list_->SetCount(std::nullopt);
}

void TTableForm2::LoadCollectionBtnClick() {
    // Only tables read from a collection file go to the meter, and only a whole collection:
    // the load erases the meter's tables first.
    std::string refusal;
    if (!listFromFile_ || !file_)
        refusal = Text(SuiteText::TablesNoFileOpen, Language());
    else if (file_->Count == 0)
        refusal = Text(SuiteText::TablesFileEmpty, Language());
    else if (file_->Result != 0)
        refusal = common::FormatText(Text(SuiteText::TablesIncompleteLoad, Language()), {file_->Message});
    if (!refusal.empty()) {
        ShowError(refusal);
        return;
    }
    // The new job number makes callbacks of any earlier load that are still queued fail the job
    // check in LoadStep and LoadFailed.
    load_ = TLoad{++loadJobs_, 0, file_->Images};
    list_->SetProgress(0);
    const int job = load_->Job;
    Comm().ClearQueue();
    // The erase comes first. Its failure reaches LoadFailed as table 0, and its success starts
    // LoadStep.
    Comm().SendCommand(
        meter2::cmd::EraseTables, 0, 0, [this, job](int, int) { LoadStep(job); },
        [this, job](uint8_t code) { LoadFailed(job, 0, code); });
}

void TTableForm2::LoadStep(int job) {
    if (!load_ || load_->Job != job)
        return;
    const int count = static_cast<int>(load_->Images.size());
    const int steps = ++load_->Steps;
    // The erase counts as one of count + 1 steps. With 3 images, after the erase steps is 1 (25%)
    // and table 1 is written, then come 50% and table 2, then 75% and table 3. At steps 4 the bar
    // shows 100% and the load ends.
    list_->SetProgress(steps * 100 / (count + 1));
    if (steps > count) {
        EndLoad();
        InformLater(
            common::FormatText(Text(SuiteText::TablesCollectionLoaded, Language()), {std::to_string(count)}),
            false);
        return;
    }
    // One table at a time: a refused one ends the load before anything else is written.
    const int table = steps;
    // Table numbers start at 1, so image table - 1 goes to place table.
    Comm().WriteTable(
        table, load_->Images[static_cast<size_t>(table - 1)], [this, job](int, int) { LoadStep(job); },
        [this, job, table](uint8_t code) { LoadFailed(job, table, code); });
}

void TTableForm2::LoadFailed(int job, int table, uint8_t code) {
    if (!load_ || load_->Job != job)
        return;
    EndLoad();
    // Table 0 names the erase step; any other number names the table being written.
    const std::string step = table == 0 ? Text(SuiteText::TablesEraseStep, Language())
                                        : common::FormatText(Text(SuiteText::TablesTableStep, Language()),
                                                             {std::to_string(table)});
    // Code 0: not refused but forgotten, when another window cleared the queue for its own write.
    const std::string text =
        code == 0 ? common::FormatText(Text(SuiteText::TablesCollectionCancelled, Language()), {step})
                  : common::FormatText(Text(SuiteText::TablesCollectionStopped, Language()),
                                       {step, std::to_string(code)});
    InformLater(text, true);
}

void TTableForm2::EndLoad() {
    // With load_ empty, every callback still queued for the chain returns at its job check.
    load_.reset();
    list_->SetProgress(std::nullopt);
}

void TTableForm2::InformLater(const std::string& text, bool error) {
    // The queued call shows the message from the event loop after the current meter callback has
    // returned.
    QMetaObject::invokeMethod(
        this,
        [this, text, error] {
            if (error)
                ShowError(text);
            else
                Main().Context().Dialogs.Inform(windowTitle().toStdString(), text);
        },
        Qt::QueuedConnection);
}

void TTableForm2::BtnEraseAllClick() {
    // Every table of the meter goes at one click: the user says yes first.
    if (!Main().Context().Dialogs.Confirm(windowTitle().toStdString(),
                                          Text(SuiteText::TablesEraseAll, Language()) + "?"))
        return;
    // EndLoad stops a running collection load before the erase, whose outcome is not reported.
    EndLoad();
    Comm().ClearQueue();
    Comm().SendCommand(meter2::cmd::EraseTables, 0, 0);
}

}  // namespace zid::denvola
