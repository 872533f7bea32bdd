/*
 * Keeps the calibration library's messages in four languages, with one row per TCalibText in
 * declaration order and one column per language. CalibText picks the row by the enum's value and
 * falls back to English for any language outside 0..3. LineText puts the localised word for "line"
 * and the line number in front of a message.
 */
#include "calib/CalibTexts.h"

#include <array>

namespace zid::calib {
namespace {

using Texts = std::array<std::string, 4>;

// The rows must stay in TCalibText order, because the enum's value is the row index; the 15 rows
// match the 15 enumerators.
const std::array<Texts, 15> kTexts = {{
    {"the file holds no table", "в файле нет таблицы", "die Datei enthält keine Tabelle", "文件中没有表格"},
    {"a table header starts with F or R", "заголовок таблицы должен начинаться с F или R",
     "eine Tabellenkopfzeile beginnt mit F oder R", "表头必须以 F 或 R 开头"},
    {"the table header is empty", "пустой заголовок таблицы", "die Tabellenkopfzeile ist leer", "表头为空"},
    {"missing delimiter", "нет разделителя", "Trennzeichen fehlt", "缺少分隔符"},
    {"the point number is outside 1..15", "номер точки вне 1..15", "die Punktnummer liegt außerhalb 1..15",
     "点号超出 1..15"},
    {"a point of the table is missing", "в таблице пропущена точка", "ein Punkt der Tabelle fehlt",
     "表格缺少一个点"},
    {"the table ends too early", "таблица обрывается", "die Tabelle endet zu früh", "表格提前结束"},
    {"the table temperatures do not ascend", "температуры таблиц не возрастают",
     "die Tabellentemperaturen steigen nicht an", "表格温度未递增"},
    {"a transfer table must be the only table of its file",
     "переводная таблица должна быть единственной в файле",
     "eine Übertragungstabelle muss die einzige Tabelle der Datei sein", "换算表必须是文件中唯一的表格"},
    {"not a number", "не число", "keine Zahl", "不是数字"},
    {"no configuration section or version", "нет секции конфигурации или версии",
     "kein Konfigurationsabschnitt oder keine Version", "缺少配置节或版本"},
    {"unknown configuration version", "неизвестная версия конфигурации", "unbekannte Konfigurationsversion",
     "未知的配置版本"},
    {"no register section", "нет секции регистров", "kein Registerabschnitt", "缺少寄存器节"},
    {"the active calibration is not in the file", "активной калибровки нет в файле",
     "die aktive Kalibrierung fehlt in der Datei", "文件中没有当前校准"},
    {"the points do not determine the model", "точки не определяют модель",
     "die Punkte bestimmen das Modell nicht", "这些点不能确定模型"},
}};

}  // namespace

const std::string& CalibText(TCalibText text, int language) {
    const Texts& texts = kTexts[static_cast<size_t>(text)];
    // Returns a reference into a namespace-scope table, so it stays valid for the life of the
    // program.
    return texts[language >= 0 && language < 4 ? static_cast<size_t>(language) : 0];
}

std::string LineText(int line, TCalibText text, int language) {
    static const Texts kLine = {"line", "строка", "Zeile", "行"};
    const std::string& word = kLine[language >= 0 && language < 4 ? static_cast<size_t>(language) : 0];
    return word + " " + std::to_string(line) + ": " + CalibText(text, language);
}

}  // namespace zid::calib
