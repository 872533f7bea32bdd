/*
 * Turns a configuration file into a TCfgAnalysis, and that analysis into display lines.
 * AnalyseCfgFile checks that a name is given, that the file exists, that it reads whole, and that
 * its version is at least 2. Each failure leaves Content empty. Only a file that passes all four
 * checks gets ContentRead, one description per table, and a final Loadable or Refused.
 * AnalysisLines then renders that result and returns early for the outcomes that read nothing.
 */
#include "denvola/loader/CfgAnalysis.h"

#include <exception>

#include "common/MessageTables.h"
#include "common/SuiteTexts.h"
#include "platform/Paths.h"

namespace zid::denvola {
namespace {

constexpr int kInvalidFormat = 216;

std::string Suite(common::SuiteText entry, int language) {
    return common::SuiteMessage(entry, language);
}

}  // namespace

TCfgAnalysis AnalyseCfgFile(const std::string& fileName, const calib::TDescribe& describe, int language) {
    TCfgAnalysis analysis;
    analysis.FileName = fileName;
    // An empty name stays NoFile, for which AnalysisLines gives no lines at all.
    if (fileName.empty())
        return analysis;
    if (!platform::FileExists(fileName)) {
        analysis.Result = TCfgAnalysis::Missing;
        return analysis;
    }
    try {
        analysis.Content = calib::ReadConfigImage2(fileName, language);
    } catch (const std::exception& error) {
        // Content is cleared so that a half-read image cannot pass as loadable data; Error keeps
        // the reader's message for AnalysisLines to print.
        analysis.Content = {};
        analysis.Result = TCfgAnalysis::Refused;
        analysis.Error = error.what();
        return analysis;
    }
    // A file that reads without an exception but has version 0 or 1 is reported as WrongVersion,
    // with its own message, rather than as Refused.
    if (analysis.Content.Version < 2) {
        analysis.Content = {};
        analysis.Result = TCfgAnalysis::WrongVersion;
        return analysis;
    }
    analysis.ContentRead = true;
    const calib::TCollection& tables = analysis.Content.Tables;
    for (int i = 0; i < tables.Count; ++i)
        analysis.Descriptions.push_back(describe ? describe(tables.Checksums[static_cast<size_t>(i)]) : "");
    // A listed table without a readable block would be written as an empty image.
    analysis.Result = tables.Result == 3 ? TCfgAnalysis::Refused : TCfgAnalysis::Loadable;
    // Error is set only for tables result 3, so a loadable file shows no error line.
    analysis.Error = tables.Result == 3 ? tables.Message : "";
    return analysis;
}

std::vector<std::string> AnalysisLines(const TCfgAnalysis& analysis, int language) {
    std::vector<std::string> lines;
    switch (analysis.Result) {
        case TCfgAnalysis::NoFile:
            return lines;
        case TCfgAnalysis::Missing:
            return {Suite(common::SuiteText::CfgFileMissing, language)};
        case TCfgAnalysis::WrongVersion:
            return {common::MessageText(common::MessageTable::T1, kInvalidFormat, language)};
        default:
            break;
    }
    // A file refused after it was read still lists its counts and tables, with the error after
    // them; a file refused by an exception shows only the error.
    if (analysis.ContentRead) {
        const std::string pieces = Suite(common::SuiteText::CfgPieces, language);
        const calib::TCollection& tables = analysis.Content.Tables;
        lines.push_back(Suite(common::SuiteText::CfgRegisters, language) +
                        std::to_string(analysis.Content.RegisterKeys) + pieces);
        lines.push_back(Suite(common::SuiteText::CfgCalibrations, language) + std::to_string(tables.Count) +
                        pieces);
        for (int i = 0; i < tables.Count; ++i) {
            const auto index = static_cast<size_t>(i);
            // For example, the second table with checksum 12345 and description D gives "2)12345
            // [D]".
            lines.push_back(std::to_string(i + 1) + ")" + std::to_string(tables.Checksums[index]) + " [" +
                            (index < analysis.Descriptions.size() ? analysis.Descriptions[index] : "") + "]");
        }
    }
    if (!analysis.Error.empty())
        lines.push_back(analysis.Error);
    return lines;
}

}  // namespace zid::denvola
