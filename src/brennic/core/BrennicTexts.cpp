/*
 * Holds the workbench's own texts in four languages and hands them out by enum value. Each row of
 * kTexts gives one text as English, Russian, German and Chinese. Rows sit in the order of
 * TBrennicText, because a value's number is used as its row index. The plain lookup returns a
 * reference into the table. The formatting overload copies that text and fills its numbered marks,
 * so a message such as PointOutOfRange is built by passing the table and the point as strings.
 */
#include "brennic/core/BrennicTexts.h"

#include <array>

#include "common/MessageTables.h"

namespace zid::brennic {
namespace {

using Row = std::array<std::string, common::LanguageCount>;

// clang-format off
const std::array<Row, static_cast<size_t>(TBrennicText::Count_)> kTexts = {{
    {"View mode", "Просмотр", "Ansicht", "查看模式"},
    {"Edit mode", "Редактирование", "Bearbeiten", "编辑模式"},
    {"Save as...", "Сохранить как...", "Speichern unter...", "另存为..."},
    {"Identical tables", "Одинаковые таблицы", "Gleiche Tabellen", "相同的表"},
    {"File rename failed.", "Ошибка переименования файла.", "Umbenennen der Datei fehlgeschlagen.", "文件重命名失败。"},
    {"Method", "Метод", "Methode", "方法"},
    {"%1 entries added to the database from file %2", "В базу данных добавлено %1 элементов из файла %2",
     "%1 Einträge aus Datei %2 in die Datenbank übernommen", "已从文件 %2 向数据库添加 %1 项"},
    {"No calibration chosen", "Калибровка не выбрана", "Keine Kalibrierung gewählt", "未选择校准"},
    {"Choose the calibration shown", "Выбрать текущую калибровку", "Angezeigte Kalibrierung wählen", "选择当前显示的校准"},
    {"Current", "Текущая", "Aktuelle", "当前"},
    {"Unsuitable file", "Недопустимый файл", "Ungeeignete Datei", "文件不适用"},
    {"The file is not a transfer table", "Файл не является переводной таблицей", "Die Datei ist keine Übertragungstabelle",
     "该文件不是传递表"},
    {"Open results...", "Открыть результаты...", "Ergebnisse öffnen...", "打开结果..."},
    {"Save results...", "Сохранить результаты...", "Ergebnisse speichern...", "保存结果..."},
    {"Recent results files", "Последние файлы результатов", "Zuletzt geöffnete Ergebnisse", "最近的结果文件"},
    {"Tables to change", "Таблицы для изменений", "Zu ändernde Tabellen", "要修改的表"},
    {"Oil density (kg/m³)", "Плотность нефти (кг/куб.м)", "Öldichte (kg/m³)", "油密度 (kg/m³)"},
    {"Water density (kg/m³)", "Плотность воды (кг/куб.м)", "Wasserdichte (kg/m³)", "水密度 (kg/m³)"},
    {"Mixture density (kg/m³)", "Плотность смеси (кг/куб.м)", "Gemischdichte (kg/m³)", "混合物密度 (kg/m³)"},
    {"Convert mass moisture to volume moisture", "Пересчитать массовую влажность в объемную",
     "Massenfeuchte in Volumenfeuchte umrechnen", "质量水分换算为体积水分"},
    {"Convert volume moisture to mass moisture", "Пересчитать объемную влажность в массовую",
     "Volumenfeuchte in Massenfeuchte umrechnen", "体积水分换算为质量水分"},
    {"Mass moisture of the mixture (%)", "Массовая влажность смеси (%)", "Massenfeuchte des Gemischs (%)", "混合物质量水分 (%)"},
    {"Volume moisture of the mixture (%)", "Объёмная влажность смеси (%)", "Volumenfeuchte des Gemischs (%)",
     "混合物体积水分 (%)"},
    {"Calculate", "Вычислить", "Berechnen", "计算"},
    {"Calculate by volume", "Вычислить по объёму", "Nach Volumen berechnen", "按体积计算"},
    {"Calculate by mass", "Вычислить по массе", "Nach Masse berechnen", "按质量计算"},
    {"Mixture temperature (°C)", "Температура смеси (град С)", "Gemischtemperatur (°C)", "混合物温度 (°C)"},
    {"Input data", "Входные данные", "Eingabedaten", "输入数据"},
    {"Oil density", "Плотность нефти", "Öldichte", "油密度"},
    {"Mixture density", "Плотность смеси", "Gemischdichte", "混合物密度"},
    {"Density of calibration 1 (kg/m³)", "Плотность калибровки 1 (кг/куб.м)", "Dichte der Kalibrierung 1 (kg/m³)",
     "校准 1 的密度 (kg/m³)"},
    {"Density of calibration 2 (kg/m³)", "Плотность калибровки 2 (кг/куб.м)", "Dichte der Kalibrierung 2 (kg/m³)",
     "校准 2 的密度 (kg/m³)"},
    {"Calibration kind", "Тип калибровки", "Kalibrierart", "校准类型"},
    {"Volume", "Объёмная", "Volumen", "体积"},
    {"Mass", "Массовая", "Masse", "质量"},
    {"Use the temperature", "Учитывать температуру", "Temperatur berücksichtigen", "计及温度"},
    {"Moisture (%)", "Влажность (%)", "Feuchte (%)", "水分 (%)"},
    {"Mixture density 1 (kg/m³)", "Плотность смеси 1 (кг/куб.м)", "Gemischdichte 1 (kg/m³)", "混合物密度 1 (kg/m³)"},
    {"Mixture density 2 (kg/m³)", "Плотность смеси 2 (кг/куб.м)", "Gemischdichte 2 (kg/m³)", "混合物密度 2 (kg/m³)"},
    {"Moisture of the mixture (%)", "Влажность смеси (%)", "Feuchte des Gemischs (%)", "混合物水分 (%)"},
    {"Minimum", "Минимум", "Minimum", "最小值"},
    {"Maximum", "Максимум", "Maximum", "最大值"},
    {"k search interval", "Интервал поиска k", "Suchintervall für k", "k 搜索区间"},
    {"Moisture limits, %", "Пределы влажности, %", "Feuchtegrenzen, %", "水分界限, %"},
    {"For the model", "Для модели", "Für das Modell", "用于模型"},
    {"For the results", "Для результатов", "Für die Ergebnisse", "用于结果"},
    {"Polynomial", "Вид многочлена", "Polynom", "多项式"},
    {"Surface", "Поверхность", "Fläche", "曲面"},
    {"Accept", "Принять", "Übernehmen", "接受"},
    {"Table temperatures, °C", "Температуры таблиц, °C", "Tabellentemperaturen, °C", "表温度, °C"},
    {"Number of input data=", "Количество исходных данных=", "Anzahl der Eingabedaten=", "输入数据数量="},
    {"Solution:", "Решение:", "Lösung:", "解："},
    {"RMS=", "СКО=", "Mittl. quadr. Abw.=", "均方根="},
    {"Number of output data=", "Количество выходных данных=", "Anzahl der Ausgabedaten=", "输出数据数量="},
    {"Copy", "Копировать", "Kopieren", "复制"},
    {"Paste", "Вставить", "Einfügen", "粘贴"},
    {"Cut", "Вырезать", "Ausschneiden", "剪切"},
    {"Clear cells", "Очистить ячейки", "Zellen leeren", "清除单元格"},
    {"Delete rows, shift up", "Удалить строки со сдвигом вверх", "Zeilen löschen, nach oben schieben", "删除行并上移"},
    {"Delete rows, shift down", "Удалить строки со сдвигом вниз", "Zeilen löschen, nach unten schieben", "删除行并下移"},
    {"Edit values", "Править значения", "Werte bearbeiten", "编辑数值"},
    {"Edit the table", "Править таблицу", "Tabelle bearbeiten", "编辑表格"},
    {"The file %1 does not exist.", "Файл %1 не существует.", "Die Datei %1 existiert nicht.", "文件 %1 不存在。"},
    {"Error", "Ошибка", "Fehler", "错误"},
    {"The file could not be saved.", "Файл не удалось сохранить.", "Die Datei konnte nicht gespeichert werden.",
     "无法保存文件。"},
    {"Open...", "Открыть...", "Öffnen...", "打开..."},
    {"Cancel", "Отмена", "Abbrechen", "取消"},
    {"Table %1, point %2: the value would leave the range a table holds (0 to 65535).",
     "Таблица %1, точка %2: значение выйдет за пределы, допустимые в таблице (от 0 до 65535).",
     "Tabelle %1, Punkt %2: der Wert läge außerhalb des Bereichs einer Tabelle (0 bis 65535).",
     "表 %1，点 %2：该值将超出表允许的范围（0 到 65535）。"},
    {"Row %1: the value is outside the range a table holds (0 to 65535).",
     "Строка %1: значение вне пределов, допустимых в таблице (от 0 до 65535).",
     "Zeile %1: der Wert liegt außerhalb des Bereichs einer Tabelle (0 bis 65535).",
     "第 %1 行：该值超出表允许的范围（0 到 65535）。"},
    {"Densities must be greater than 0.", "Плотности должны быть больше 0.", "Dichten müssen größer als 0 sein.",
     "密度必须大于 0。"},
    {"The two densities must differ.", "Две плотности должны различаться.", "Die beiden Dichten müssen sich unterscheiden.",
     "两个密度必须不同。"},
    {"The mixture density is undefined for these values.", "Для этих значений плотность смеси не определена.",
     "Für diese Werte ist die Gemischdichte nicht definiert.", "对于这些数值，混合物密度无定义。"},
    {"A transfer table needs at least 2 points.", "Переводной таблице нужно не менее 2 точек.",
     "Eine Übertragungstabelle braucht mindestens 2 Punkte.", "传递表至少需要 2 个点。"},
    {"The chosen calibration is no transfer table.", "Выбранная калибровка не является переводной таблицей.",
     "Die gewählte Kalibrierung ist keine Übertragungstabelle.", "所选校准不是传递表。"},
}};
// clang-format on

}  // namespace

// Returns a reference into the static table, which stays valid for the whole run, so callers may
// keep it without copying.
const std::string& BrennicText(TBrennicText text, int language) {
    // at() checks the index: Count_, or any value cast from outside the enum's range, throws
    // std::out_of_range instead of reading past the table.
    const auto& row = kTexts.at(static_cast<size_t>(text));
    // A language outside 0..LanguageCount-1, such as -1, reads column 0, the English text, rather
    // than failing.
    return row[language >= 0 && language < common::LanguageCount ? static_cast<size_t>(language) : 0];
}

// Replaces the text's marks in order: the first argument goes to %1, the second to %2, and so on.
// For DescriptionsAdded with {"12", "a.txt"} in English, the result is "12 entries added to the
// database from file a.txt".
std::string BrennicText(TBrennicText text, int language, std::initializer_list<std::string> arguments) {
    // Starts from a copy, because the table entry is shared by every caller and must stay
    // unchanged.
    std::string result = BrennicText(text, language);
    int n = 1;
    // Arguments are taken in list order; an empty list returns the plain text unchanged.
    for (const std::string& argument : arguments) {
        // The mark is built anew for each argument, so with n arguments only %1..%n are looked
        // for; a mark in the text that has no argument stays as written.
        const std::string mark = "%" + std::to_string(n++);
        // Only the first occurrence of each mark is replaced; an argument whose mark the text
        // lacks is dropped without error.
        if (const size_t at = result.find(mark); at != std::string::npos)
            result.replace(at, mark.size(), argument);
    }
    return result;
}

}  // namespace zid::brennic
