/*
 * Holds the programs' interface texts in four tables and serves them by table, entry index and
 * language; each entry is given in four languages. The compile-time arrays of C strings are
 * checked for size, copied into string tables on first request, and looked up through MessageText.
 * SuiteMessage indexes the fourth table by SuiteText. MessageCount and MessageMaxLength answer
 * from the arrays and fixed limits without building anything. FormatText fills numbered
 * placeholders in a looked-up pattern, as LinkPanelHint does with a suite text.
 */
#include "common/MessageTables.h"

#include "common/SuiteTexts.h"

#include <array>
#include <iterator>
#include <vector>

namespace zid::common {

namespace {

// clang-format off

// One entry: its text in English, Russian, German and Chinese (Simplified), in language order.
using Row = std::array<const char*, LanguageCount>;

// Captions and short messages, at most 45 characters each.
constexpr Row kT1[] = {
    /*   0 */ {"MHz", "МГц", "MHz", "MHz"},
    /*   1 */ {"Mesurement result", "Результат измерения", "Messergebnis", "测量结果"},
    /*   2 */ {"Average parameters", "Усреднённые параметры", "Gemittelte Werte", "平均参数"},
    /*   3 */ {"Open", "Открыть", "Öffnen", "打开"},
    /*   4 */ {"Save", "Сохранить", "Speichern", "保存"},
    /*   5 */ {"File", "Файл", "Datei", "文件"},
    /*   6 */ {"Receive", "Приём", "Empfang", "接收"},
    /*   7 */ {"Analyze", "Анализ", "Analyse", "分析"},
    /*   8 */ {"View", "Вид", "Ansicht", "视图"},
    /*   9 */ {"Setup", "Настройка", "Einstellungen", "设置"},
    /*  10 */ {"Calibration frequency", "Частота калибровки", "Kalibrierfrequenz", "校准频率"},
    /*  11 */ {"Scan range", "Диапазон сканирования", "Scanbereich", "扫描范围"},
    /*  12 */ {"Calibration tables", "Калибровочные таблицы", "Kalibriertabellen", "校准表"},
    /*  13 */ {"Current out", "Токовый выход", "Stromausgang", "电流输出"},
    /*  14 */ {"Connection settings", "Настройки связи", "Verbindungseinstellungen", "通讯设置"},
    /*  15 */ {"Algorithm settings", "Настройки алгоритма", "Algorithmuseinstellungen", "算法设置"},
    /*  16 */ {"Colors", "Цвета", "Farben", "颜色"},
    /*  17 */ {"Load configuration from file to device", "Загрузить конфигурацию из файла в прибор",
               "Konfiguration aus Datei ins Gerät laden", "将文件中的配置载入仪器"},
    /*  18 */ {"Load configuration from device to file", "Сохранить конфигурацию прибора в файл",
               "Konfiguration aus Gerät in Datei sichern", "将仪器配置保存到文件"},
    /*  19 */ {"Close spectr", "Закрыть спектр", "Spektrum schließen", "关闭频谱"},
    /*  20 */ {"Recent files", "Последние файлы", "Zuletzt geöffnete Dateien", "最近打开的文件"},
    /*  21 */ {"Exit", "Выход", "Beenden", "退出"},
    /*  22 */ {"Print main window", "Печать главного окна", "Hauptfenster drucken", "打印主窗口"},
    /*  23 */ {"Fast spectr", "Быстрый спектр", "Schnellspektrum", "快速频谱"},
    /*  24 */ {"Redraw", "Перерисовать", "Neu zeichnen", "重绘"},
    /*  25 */ {"Clear", "Очистить", "Leeren", "清除"},
    /*  26 */ {"Moisture graph", "График влажности", "Feuchteverlauf", "水分曲线"},
    /*  27 */ {"Zoom In", "Увеличить", "Vergrößern", "放大"},
    /*  28 */ {"Zoom Out", "Уменьшить", "Verkleinern", "缩小"},
    /*  29 */ {"Show all spectr", "Показать весь спектр", "Gesamtes Spektrum anzeigen", "显示整个频谱"},
    /*  30 */ {"Show pointers", "Показать визиры", "Marker anzeigen", "显示游标"},
    /*  31 */ {"Pointer", "Визир", "Marker", "游标"},
    /*  32 */ {"Toolbar", "Панель инструментов", "Symbolleiste", "工具栏"},
    /*  33 */ {"Message window", "Окно сообщений", "Meldungsfenster", "消息窗口"},
    /*  34 */ {"Bottom", "Нижняя граница", "Untergrenze", "下限"},
    /*  35 */ {"Top", "Верхняя граница", "Obergrenze", "上限"},
    /*  36 */ {"Step", "Шаг", "Schrittweite", "步长"},
    /*  37 */ {"<F> Empty sensor calibration", "<F> Калибровка по пустому резонатору",
               "<F> Kalibrierung mit leerem Sensor", "<F> 空传感器校准"},
    /*  38 */ {"<0> \"Dry\" calibration", "<0> Калибровка по сухому веществу", "<0> Trockenkalibrierung",
               "<0> 干料校准"},
    /*  39 */ {"Start New", "Начать заново", "Neu beginnen", "重新开始"},
    /*  40 */ {"Averaging", "Усреднение", "Mittelung", "平均"},
    /*  41 */ {"Measuring time in seconds", "Время измерения в секундах", "Messzeit in Sekunden", "测量时间（秒）"},
    /*  42 */ {"Averaging factor", "Коэффициент усреднения", "Mittelungsfaktor", "平均系数"},
    /*  43 */ {"The maximum humidity", "Максимальная влажность", "Maximale Feuchte", "最大水分"},
    /*  44 */ {"Actual values", "Текущие значения", "Aktuelle Werte", "当前值"},
    /*  45 */ {"Desired values", "Новые значения", "Sollwerte", "设定值"},
    /*  46 */ {"Minimal moisture", "Минимальная влажность", "Minimale Feuchte", "最小水分"},
    /*  47 */ {"Maximal moisture", "Максимальная влажность", "Maximale Feuchte", "最大水分"},
    /*  48 */ {"COM Port", "COM-порт", "COM-Port", "串口"},
    /*  49 */ {"Baudrate", "Скорость обмена", "Baudrate", "波特率"},
    /*  50 */ {"Answer timeout (ms)", "Таймаут ответа (мс)", "Antwort-Timeout (ms)", "应答超时（ms）"},
    /*  51 */ {"MODBUS slave address", "Адрес устройства MODBUS", "MODBUS-Slave-Adresse", "MODBUS 从站地址"},
    /*  52 */ {"Apply", "Применить", "Übernehmen", "应用"},
    /*  53 */ {"Determining algorithm", "Алгоритм определения", "Bestimmungsalgorithmus", "判定算法"},
    /*  54 */ {"Averaging factor", "Коэффициент усреднения", "Mittelungsfaktor", "平均系数"},
    /*  55 */ {"Frequency hopping", "Перескок частоты", "Frequenzsprung", "跳频"},
    /*  56 */ {"Amplifying", "Усиление", "Verstärkung", "信号放大"},
    /*  57 */ {"Off-leveling", "Отстройка уровня", "Pegelausgleich", "电平校正"},
    /*  58 */ {"Minimum depth (not less)", "Глубина минимума (не менее)", "Minimumtiefe (mindestens)",
               "极小值深度（不小于）"},
    /*  59 */ {"Minimum width", "Ширина минимума", "Minimumbreite", "极小值宽度"},
    /*  60 */ {"Resonance", "Резонанс", "Resonanz", "谐振"},
    /*  61 */ {"Minimum", "Минимум", "Minimum", "最小值"},
    /*  62 */ {"Maximum", "Максимум", "Maximum", "最大值"},
    /*  63 */ {"Fcalib", "Fкалиб", "Fkalib", "校准频率"},
    /*  64 */ {"Fres", "Fрез", "Fres", "谐振频率"},
    /*  65 */ {"Addr", "Адр", "Adr", "地址"},
    /*  66 */ {"Closed", "Закрыт", "Geschlossen", "已关闭"},
    /*  67 */ {"Unable to open port", "Невозможно инициализировать порт", "Port kann nicht geöffnet werden",
               "无法打开端口"},
    /*  68 */ {"Baud", "бод", "Baud", "波特"},
    /*  69 */ {"Select calibration", "Выбор калибровки", "Kalibrierung auswählen", "选择校准"},
    /*  70 */ {"Actual calibration", "Текущая калибровка", "Aktuelle Kalibrierung", "当前校准"},
    /*  71 */ {"Add", "Добавить", "Hinzufügen", "添加"},
    /*  72 */ {"Delete", "Удалить", "Löschen", "删除"},
    /*  73 */ {"Select table", "Выбор таблицы", "Tabelle auswählen", "选择表"},
    /*  74 */ {"First table", "Первая таблица", "Erste Tabelle", "第一张表"},
    /*  75 */ {"Second table", "Вторая таблица", "Zweite Tabelle", "第二张表"},
    /*  76 */ {"Third table", "Третья таблица", "Dritte Tabelle", "第三张表"},
    /*  77 */ {"Fourth table", "Четвёртая таблица", "Vierte Tabelle", "第四张表"},
    /*  78 */ {"Mode of operation", "Режим работы", "Betriebsart", "工作模式"},
    /*  79 */ {"Read table from device", "Чтение таблицы из прибора", "Tabelle aus Gerät lesen", "从仪器读取表"},
    /*  80 */ {"Edit mode", "Режим редактирования", "Bearbeitungsmodus", "编辑模式"},
    /*  81 */ {"Mesurement units", "Единицы измерения", "Maßeinheiten", "测量单位"},
    /*  82 */ {"Dielectric permittivity", "Диэлектрическая проницаемость", "Permittivität", "介电常数"},
    /*  83 */ {"Deceleration rate", "Коэффициент замедления", "Verzögerungsfaktor", "慢波系数"},
    /*  84 */ {"Exchange axis", "Поменять оси", "Achsen tauschen", "交换坐标轴"},
    /*  85 */ {"Write calibration to device", "Записать калибровку в прибор", "Kalibrierung ins Gerät schreiben",
               "将校准写入仪器"},
    /*  86 */ {"Save calibration to file", "Сохранить калибровку в файл", "Kalibrierung in Datei speichern",
               "将校准保存到文件"},
    /*  87 */ {"Load calibration from file", "Загрузить калибровку из файла", "Kalibrierung aus Datei laden",
               "从文件载入校准"},
    /*  88 */ {"Moisture", "Влажность", "Feuchte", "水分"},
    /*  89 */ {"Number of calibrations", "Количество калибровок", "Anzahl der Kalibrierungen", "校准数量"},
    /*  90 */ {"Select", "Выбрать", "Auswählen", "选择"},
    /*  91 */ {"Correction", "Коррекция", "Korrektur", "修正"},
    /*  92 */ {"Temperature", "Температура", "Temperatur", "温度"},
    /*  93 */ {"degr", "град", "Grad", "度"},
    /*  94 */ {"Waiting for data", "Ожидание данных", "Warte auf Daten", "等待数据"},
    /*  95 */ {"Metrology", "Метрология", "Metrologie", "计量"},
    /*  96 */ {"Cut-off limit", "Порог отсечки", "Abschneideschwelle", "截止阈值"},
    /*  97 */ {"Attention", "Внимание", "Achtung", "注意"},
    /*  98 */ {"Loading process in progress", "Идёт процесс загрузки конфигурации", "Konfiguration wird geladen",
               "正在载入配置"},
    /*  99 */ {"Loading process is over", "Загрузка завершена", "Laden abgeschlossen", "载入完成"},
    /* 100 */ {"Loading process", "Ход загрузки", "Ladefortschritt", "载入进度"},
    /* 101 */ {"Mesuring resistance (ohms)", "Измерительное сопротивление (Ом)", "Messwiderstand (Ohm)",
               "测量电阻（Ω）"},
    /* 102 */ {"Wave resistance (ohms)", "Волновое сопротивление (Ом)", "Wellenwiderstand (Ohm)", "波阻抗（Ω）"},
    /* 103 */ {"Gain", "Коэффициент усиления", "Verstärkungsfaktor", "增益"},
    /* 104 */ {"Probe passport data", "Паспортные данные датчика", "Kenndaten des Sensors", "传感器出厂参数"},
    /* 105 */ {"Dielectric parameters", "Диэлектрические параметры", "Dielektrische Kennwerte", "介电参数"},
    /* 106 */ {"Real", "действительная часть", "Realteil", "实部"},
    /* 107 */ {"Imaginary", "мнимая часть", "Imaginärteil", "虚部"},
    /* 108 */ {"Dielectric loss tangent", "Тангенс угла диэлектрических потерь", "Dielektrischer Verlustfaktor",
               "介质损耗角正切"},
    /* 109 */ {"Additional", "Дополнительно", "Zusätzlich", "附加"},
    /* 110 */ {"Verification mode", "Режим поверки", "Prüfmodus", "检定模式"},
    /* 111 */ {"Leave verification mode", "Выйти из режима поверки", "Prüfmodus verlassen", "退出检定模式"},
    /* 112 */ {"Checksum", "Контрольная сумма", "Prüfsumme", "校验和"},
    /* 113 */ {"Table format error.", "Неверный формат таблицы.", "Fehler im Tabellenformat.", "表格式错误。"},
    /* 114 */ {"Missing delimiter.", "Отсутствует разделитель.", "Trennzeichen fehlt.", "缺少分隔符。"},
    // The Russian reads like entry 113; that is the text users know, so it stays.
    /* 115 */ {"Missing prefix.", "Неверный формат таблицы.", "Präfix fehlt.", "缺少前缀。"},
    /* 116 */ {"String numbering error.", "Ошибка нумерации строк.", "Fehler in der Zeilennummerierung.",
               "行编号错误。"},
    /* 117 */ {"Temperature dependence is present.", "Температурная зависимость есть.",
               "Temperaturabhängigkeit vorhanden.", "存在温度依赖性。"},
    /* 118 */ {"Temperature dependence is not present.", "Температурной зависимости нет.",
               "Keine Temperaturabhängigkeit.", "不存在温度依赖性。"},
    /* 119 */ {"Baud", "Бод", "Baud", "波特"},
    /* 120 */ {"Ver.", "Вер.", "Ver.", "版本"},
    /* 121 */ {"Error", "Ошибка", "Fehler", "错误"},
    /* 122 */ {"Actual port settings", "Текущие настройки порта", "Aktuelle Porteinstellungen", "当前端口设置"},
    /* 123 */ {"New port settings", "Новые настройки порта", "Neue Porteinstellungen", "新端口设置"},
    /* 124 */ {"Connection OK", "Связь ОК", "Verbindung OK", "连接正常"},
    /* 125 */ {"No Connection", "Нет связи", "Keine Verbindung", "无连接"},
    /* 126 */ {"Function", "Функция", "Funktion", "功能"},
    /* 127 */ {"AMP", "AMP", "AMP", "幅值"},
    /* 128 */ {"NO", "НЕТ", "NEIN", "无"},
    /* 129 */ {"Configuration files", "Файлы конфигурации", "Konfigurationsdateien", "配置文件"},
    /* 130 */ {"AutoScan", "Автосканирование", "Auto-Scan", "自动扫描"},
    /* 131 */ {"AutoRedraw", "Автоперерисовка", "Auto-Neuzeichnen", "自动重绘"},
    /* 132 */ {"Color settings", "Настройка цветов", "Farbeinstellungen", "颜色设置"},
    /* 133 */ {"Background", "Фон", "Hintergrund", "背景"},
    /* 134 */ {"Edge", "Рамка", "Rahmen", "边框"},
    /* 135 */ {"Falling wave", "Падающая волна", "Einfallende Welle", "入射波"},
    /* 136 */ {"Reflected wave", "Отражённая волна", "Reflektierte Welle", "反射波"},
    /* 137 */ {"Attenuation", "Затухание", "Dämpfung", "衰减"},
    /* 138 */ {"Text", "Текст", "Text", "文字"},
    /* 139 */ {"Grid", "Сетка", "Raster", "网格"},
    /* 140 */ {"Tools", "Инструменты", "Extras", "工具"},
    /* 141 */ {"Smooth spectr", "Сглаживание спектра", "Spektrum glätten", "频谱平滑"},
    /* 142 */ {"Back", "Назад", "Zurück", "还原"},
    /* 143 */ {"Points for smooth", "Точек сглаживания", "Glättungspunkte", "平滑点数"},
    /* 144 */ {"AutoSave", "Автосохранение", "Auto-Speichern", "自动保存"},
    /* 145 */ {"About", "О программе", "Info", "关于"},
    /* 146 */ {"Spectr autosave", "Автосохранение спектра", "Spektrum automatisch speichern", "频谱自动保存"},
    /* 147 */ {"Record control", "Управление записью", "Aufzeichnungssteuerung", "记录控制"},
    /* 148 */ {"Activate", "Включить", "Aktivieren", "启用"},
    /* 149 */ {"Period", "Период", "Intervall", "周期"},
    /* 150 */ {"Record content", "Содержание записи", "Aufzeichnungsinhalt", "记录内容"},
    /* 151 */ {"Index", "Номер", "Nummer", "序号"},
    /* 152 */ {"Date", "Дата", "Datum", "日期"},
    /* 153 */ {"Time", "Время", "Uhrzeit", "时间"},
    /* 154 */ {"Relative time", "Относительное время", "Relative Zeit", "相对时间"},
    /* 155 */ {"Resonant frequency", "Резонансная частота", "Resonanzfrequenz", "谐振频率"},
    /* 156 */ {"File for storing results", "Файл для сохранения результатов", "Ergebnisdatei", "结果保存文件"},
    /* 157 */ {"Receive spectr from moisture meter", "Приём спектра от влагомера",
               "Spektrum vom Feuchtemesser empfangen", "从水分仪接收频谱"},
    /* 158 */ {"Analize received spectrs", "Анализ принятых спектров", "Empfangene Spektren analysieren",
               "分析已接收的频谱"},
    /* 159 */ {"Electrical length", "Электрическая длина", "Elektrische Länge", "电长度"},
    /* 160 */ {"Signal level on resonance", "Уровень сигнала в резонансе", "Signalpegel bei Resonanz",
               "谐振点信号电平"},
    /* 161 */ {"Connect graph points", "Соединять точки графика", "Diagrammpunkte verbinden", "连接曲线点"},
    // Maker line and rights label of the about box.
    /* 162 */ {"Moisture meter software team", "Разработчики ПО влагомера", "Entwicklerteam Feuchtemess-Software",
               "水分仪软件开发组"},
    /* 163 */ {"All rights reserved", "Все права защищены", "Alle Rechte vorbehalten", "版权所有"},
    /* 164 */ {"AutoRecord", "Автозапись", "Auto-Aufzeichnung", "自动记录"},
    /* 165 */ {"Header content in result file csv", "Заголовок файла результатов csv",
               "Kopfzeile der CSV-Ergebnisdatei", "CSV 结果文件表头"},
    /* 166 */ {"Path to save", "Путь сохранения", "Speicherpfad", "保存路径"},
    /* 167 */ {"Save control", "Управление сохранением", "Speichersteuerung", "保存控制"},
    /* 168 */ {"sec", "сек", "s", "秒"},
    /* 169 */ {"1 stop bit", "1 стоп-бит", "1 Stoppbit", "1 个停止位"},
    // The Russian ends in a Latin "a"; it has always been shipped that way.
    /* 170 */ {"2 stop bits", "2 стоп-битa", "2 Stoppbits", "2 个停止位"},
    /* 171 */ {"Higher precision", "Повышенная точность", "Höhere Genauigkeit", "高精度"},
    /* 172 */ {"Frequency synthesizer", "Синтезатор частоты", "Frequenzsynthesizer", "频率合成器"},
    /* 173 */ {"Hardware configuration", "Конфигурация оборудования", "Hardwarekonfiguration", "硬件配置"},
    /* 174 */ {"Measuring ADC", "Измерительный АЦП", "Mess-ADC", "测量 ADC"},
    /* 175 */ {"Temperature ADC", "АЦП температуры", "Temperatur-ADC", "温度 ADC"},
    /* 176 */ {"Signal processing", "Обработка сигнала", "Signalverarbeitung", "信号处理"},
    /* 177 */ {"Change", "Изменить", "Ändern", "修改"},
    /* 178 */ {"Calibration of the temperature sensor", "Калибровка датчика температуры",
               "Kalibrierung des Temperatursensors", "温度传感器校准"},
    /* 179 */ {"Signal modulation", "Модуляция сигнала", "Signalmodulation", "信号调制"},
    /* 180 */ {"Constant of normalization", "Константа нормировки", "Normierungskonstante", "归一化常数"},
    /* 181 */ {"Serial number", "Серийный номер", "Seriennummer", "序列号"},
    /* 182 */ {"Setting correction coefficient", "Установка поправочного коэффициента", "Korrekturfaktor einstellen",
               "设置修正系数"},
    /* 183 */ {"Minimal temperature", "Минимальная температура", "Minimale Temperatur", "最低温度"},
    /* 184 */ {"Maximal temperature", "Максимальная температура", "Maximale Temperatur", "最高温度"},
    /* 185 */ {"ADC", "АЦП", "ADC", "ADC 码值"},
    /* 186 */ {"Frequency code", "Код частоты", "Frequenzcode", "频率码"},
    /* 187 */ {"Hz", "Гц", "Hz", "Hz"},
    /* 188 */ {"off", "выкл.", "aus", "关闭"},
    /* 189 */ {"permanently on", "постоянно вкл.", "dauerhaft ein", "常开"},
    /* 190 */ {"Table", "Таблица", "Tabelle", "表格"},
    /* 191 */ {"Refresh", "Обновить", "Aktualisieren", "刷新"},
    /* 192 */ {"Total data rows", "Всего строк данных", "Datenzeilen gesamt", "数据总行数"},
    /* 193 */ {"Maximum error", "Максимальная погрешность", "Maximaler Fehler", "最大误差"},
    /* 194 */ {"Middle deviation", "Среднее отклонение", "Mittlere Abweichung", "平均偏差"},
    /* 195 */ {"Medium error", "Средняя погрешность", "Mittlerer Fehler", "平均误差"},
    /* 196 */ {"Standard deviation ", "Среднеквадратичное отклонение", "Standardabweichung", "标准差"},
    /* 197 */ {"Old", "Старая", "Alte", "旧"},
    /* 198 */ {"New", "Новая", "Neue", "新"},
    /* 199 */ {"Calibration", "Калибровка", "Kalibrierung", "校准"},
    /* 200 */ {"Moisture vs time", "Влажность во времени", "Feuchte über Zeit", "水分随时间变化"},
    /* 201 */ {"Error vs mesured moisture", "Погрешность от измеренной влажности", "Fehler über gemessener Feuchte",
               "误差随测量水分变化"},
    /* 202 */ {"Error vs true moisture", "Погрешность от истинной влажности", "Fehler über wahrer Feuchte",
               "误差随真实水分变化"},
    /* 203 */ {"Error vs temperature", "Погрешность от температуры", "Fehler über Temperatur", "误差随温度变化"},
    /* 204 */ {"Calibration file", "Файл калибровки", "Kalibrierdatei", "校准文件"},
    /* 205 */ {"Moisture error", "Погрешность влажности", "Feuchtefehler", "水分误差"},
    /* 206 */ {"Prevous folder", "Предыдущая папка", "Vorheriger Ordner", "上一个文件夹"},
    /* 207 */ {"Next folder", "Следующая папка", "Nächster Ordner", "下一个文件夹"},
    /* 208 */ {"Last folders", "Последние папки", "Zuletzt verwendete Ordner", "最近的文件夹"},
    /* 209 */ {"Temperature dependence", "Температурная зависимость", "Temperaturabhängigkeit", "温度依赖性"},
    /* 210 */ {"Statistic", "Статистика", "Statistik", "统计"},
    /* 211 */ {"Extremly low freq.", "Сверхнизкая частота", "Extrem niedrige Frequenz", "极低频率"},
    /* 212 */ {"Transfer table", "Таблица переноса", "Übertragungstabelle", "传递表"},
    /* 213 */ {"Calibration shift", "Сдвиг калибровки", "Kalibrierverschiebung", "校准平移"},
    /* 214 */ {"Calibration convert", "Преобразование калибровки", "Kalibrierung umrechnen", "校准转换"},
    /* 215 */ {"YES", "ДА", "JA", "有"},
    /* 216 */ {"Invalid file format", "Неверный формат файла", "Ungültiges Dateiformat", "文件格式无效"},
    /* 217 */ {"Find Minimum", "Поиск минимума", "Minimum suchen", "查找最小值"},
    /* 218 */ {"Add to DB", "Добавить в базу", "Zur Datenbank hinzufügen", "添加到数据库"},
    /* 219 */ {"STOP", "СТОП", "STOPP", "停止"},
    /* 220 */ {"START", "СТАРТ", "START", "启动"},
    /* 221 */ {"Transform", "Преобразование", "Umrechnung", "转换"},
    /* 222 */ {"Calculator", "Калькулятор", "Rechner", "计算器"},
    /* 223 */ {"Results Panel", "Панель результатов", "Ergebnisbereich", "结果面板"},
    /* 224 */ {"Method of least squares", "Метод наименьших квадратов", "Methode der kleinsten Quadrate",
               "最小二乘法"},
    /* 225 */ {"Change coefficient by", "Изменить коэффициент на", "Koeffizient ändern um", "系数改变量"},
    /* 226 */ {"Change moisture by", "Изменить влажность на", "Feuchte ändern um", "水分改变量"},
    /* 227 */ {"for strings from", "для строк с", "für Zeilen von", "适用行：从"},
    /* 228 */ {"to", "по", "bis", "到"},
    /* 229 */ {"Two calibrations", "Две калибровки", "Zwei Kalibrierungen", "两个校准"},
    /* 230 */ {"Moisture calculator with density", "Калькулятор влажности с учётом плотности",
               "Feuchterechner mit Dichte", "计及密度的水分计算器"},
    /* 231 */ {"Mixture density calculator", "Калькулятор плотности смеси", "Rechner für Gemischdichte",
               "混合物密度计算器"},
    /* 232 */ {"Conversion of mass and volumetric moisture", "Пересчёт массовой и объёмной влажности",
               "Umrechnung Massen-/Volumenfeuchte", "质量水分与体积水分换算"},
    /* 233 */ {"Analog inputs", "Аналоговые входы", "Analogeingänge", "模拟输入"},
    /* 234 */ {"Density accounting", "Учёт плотности", "Dichtekompensation", "密度补偿"},
    /* 235 */ {"Spectr not present", "Спектр отсутствует", "Kein Spektrum vorhanden", "无频谱"},
    /* 236 */ {"Save main window as picture", "Сохранить главное окно как рисунок", "Hauptfenster als Bild speichern",
               "将主窗口保存为图片"},
    /* 237 */ {"Backup settings", "Резервировать настройки", "Einstellungen sichern", "备份设置"},
    /* 238 */ {"Restore settings", "Восстановить настройки", "Einstellungen wiederherstellen", "恢复设置"},
    /* 239 */ {"Saving", "Сохранение", "Wird gespeichert", "正在保存"},
    /* 240 */ {"Corr.W", "Корр.W", "Korr.W", "水分修正"},
    /* 241 */ {"Corr.k", "Корр.k", "Korr.k", "k 修正"},
    /* 242 */ {"Rename", "Переименовать", "Umbenennen", "重命名"},
    /* 243 */ {"New name", "Новое имя", "Neuer Name", "新名称"},
    /* 244 */ {"Processing measurements", "Обработка измерений", "Messwertverarbeitung", "测量数据处理"},
    /* 245 */ {"Warning!", "Предупреждение!", "Warnung!", "警告！"},
    /* 246 */ {"Main port", "Основной порт", "Hauptport", "主端口"},
    /* 247 */ {"Secondary port", "Дополнительный порт", "Zweiter Port", "辅助端口"},
    /* 248 */ {"Slave port", "Порт ведомого", "Slave-Port", "从站端口"},
};

// Longer confirmations and warnings, at most 80 characters each.
// The Russian of entries 8 and 9 has a Latin "e" at the end of "используйтe", as it always had.
constexpr Row kT2[] = {
    /* 0 */ {"Are you sure you want to change the sensor calibration?", "Вы уверены, что хотите изменить калибровку?",
             "Möchten Sie die Sensorkalibrierung wirklich ändern?", "确定要更改传感器校准吗？"},
    /* 1 */ {"Are you sure you want to change the device calibration?",
             "Вы уверены, что хотите изменить калибровку влагомера?",
             "Möchten Sie die Gerätekalibrierung wirklich ändern?", "确定要更改仪器校准吗？"},
    /* 2 */ {"Click graph for redraw", "Щёлкните график для перерисовки", "Zum Neuzeichnen auf das Diagramm klicken",
             "单击曲线图重新绘制"},
    /* 3 */ {"Double click for switch to calc", "Двойной щелчек чтобы переключиться на калькулятор",
             "Doppelklick wechselt zum Rechner", "双击切换到计算器"},
    /* 4 */ {"Double click for switch to description", "Двойной щелчек чтобы переключиться на описание",
             "Doppelklick wechselt zur Beschreibung", "双击切换到说明"},
    /* 5 */ {"Show/Hide graph", "Показать/скрыть график", "Diagramm ein-/ausblenden", "显示/隐藏曲线图"},
    /* 6 */ {"Korvel is designed to work with moisture meters NORDAX-Tamrik",
             "Программа Korvel предназначена для работы с влагомерами NORDAX-Tamrik",
             "Korvel ist für die Arbeit mit den Feuchtemessern NORDAX-Tamrik bestimmt",
             "Korvel 程序专用于 NORDAX-Tamrik 水分仪"},
    /* 7 */ {"In table used coefficient less then 1 !", "В таблице используется коэффициент меньше единицы !",
             "In der Tabelle wird ein Koeffizient kleiner als 1 verwendet!", "表中使用了小于 1 的系数！"},
    /* 8 */ {"For firmware versions more then 64 use \"Denvola\" application!",
             "Для версий прошивки влагомера больше чем 64 используйтe приложение \"Denvola\" !",
             "Für Firmware-Versionen über 64 das Programm „Denvola“ verwenden!",
             "固件版本高于 64 时请使用“Denvola”程序！"},
    /* 9 */ {"For firmware versions less then 65 use \"Korvel\" application!",
             "Для версий прошивки влагомера меньше чем 65 используйтe приложение \"Korvel\" !",
             "Für Firmware-Versionen unter 65 das Programm „Korvel“ verwenden!",
             "固件版本低于 65 时请使用“Korvel”程序！"},
};

// Captions of the offline tools' chart windows, at most 60 characters each.
constexpr Row kT3[] = {
    /* 0 */ {"Moisture vs. dielectric permittivity", "Зависимость влажности от диэлектрической проницаемости",
             "Feuchte über Permittivität", "水分与介电常数的关系"},
    /* 1 */ {"Dielectric permittivity vs. moisture", "Зависимость диэлектрической проницаемости от влажности",
             "Permittivität über Feuchte", "介电常数与水分的关系"},
    /* 2 */ {"Moisture vs. deceleration rate", "Зависимость влажности от коэффициента замедления",
             "Feuchte über Verzögerungsfaktor", "水分与慢波系数的关系"},
    /* 3 */ {"Deceleration rate vs. moisture", "Зависимость коэффициента замедления от влажности",
             "Verzögerungsfaktor über Feuchte", "慢波系数与水分的关系"},
    /* 4 */ {"Save calibration as picture...", "Сохранить калибровку как рисунок...",
             "Kalibrierung als Bild speichern...", "将校准保存为图片..."},
    /* 5 */ {"Save spectra as picture...", "Сохранить спектр как рисунок...", "Spektrum als Bild speichern...",
             "将频谱保存为图片..."},
    /* 6 */ {"Append calibration descriptions from file...", "Добавить описания калибровок из файла...",
             "Kalibrierbeschreibungen aus Datei hinzufügen...", "从文件追加校准说明..."},
    /* 7 */ {"Save results panel as picture...", "Сохранить панель результатов как рисунок...",
             "Ergebnisbereich als Bild speichern...", "将结果面板保存为图片..."},
};

// The suite's own texts (see SuiteTexts.h), in SuiteText order.
constexpr Row kT4[] = {
    {"Writing scan range...", "Запись границ перестройки...", "Scanbereich wird geschrieben...", "正在写入扫描范围..."},
    {"Scan range written OK!", "Запись границ перестройки ОК!", "Scanbereich geschrieben, OK!", "扫描范围写入成功！"},
    {"Writing calibration frequency...", "Запись калибровочной частоты...", "Kalibrierfrequenz wird geschrieben...", "正在写入校准频率..."},
    {"Calibration frequency written OK!", "Запись калибровочной частоты ОК!", "Kalibrierfrequenz geschrieben, OK!", "校准频率写入成功！"},
    {"Writing current output parameters...", "Запись параметров токового выхода...", "Stromausgang wird geschrieben...", "正在写入电流输出参数..."},
    {"Current output parameters written OK!", "Запись параметров токового выхода ОК!", "Stromausgang geschrieben, OK!", "电流输出参数写入成功！"},
    {"Writing algorithm parameters...", "Запись параметров алгоритма...", "Algorithmusparameter werden geschrieben...", "正在写入算法参数..."},
    {"Algorithm parameters written OK!", "Запись параметров алгоритма ОК!", "Algorithmusparameter geschrieben, OK!", "算法参数写入成功！"},
    {"Writing first table...", "Запись первой таблицы...", "Erste Tabelle wird geschrieben...", "正在写入第一个表..."},
    {"First table written OK!", "Запись первой таблицы ОК!", "Erste Tabelle geschrieben, OK!", "第一个表写入成功！"},
    {"Writing second table...", "Запись второй таблицы...", "Zweite Tabelle wird geschrieben...", "正在写入第二个表..."},
    {"Second table written OK!", "Запись второй таблицы ОК!", "Zweite Tabelle geschrieben, OK!", "第二个表写入成功！"},
    {"Writing third table...", "Запись третьей таблицы...", "Dritte Tabelle wird geschrieben...", "正在写入第三个表..."},
    {"Third table written OK!", "Запись третьей таблицы ОК!", "Dritte Tabelle geschrieben, OK!", "第三个表写入成功！"},
    {"Writing fourth table...", "Запись четвёртой таблицы...", "Vierte Tabelle wird geschrieben...", "正在写入第四个表..."},
    {"Fourth table written OK!", "Запись четвёртой таблицы ОК!", "Vierte Tabelle geschrieben, OK!", "第四个表写入成功！"},
    {"Dry-substance calibration command sent...", "Послана команда калибровки по сухому веществу...", "Befehl Trockensubstanz-Kalibrierung gesendet...", "已发送干物质校准命令..."},
    {"Dry-substance calibration done!", "Команда калибровки по сухому веществу выполнена!", "Trockensubstanz-Kalibrierung ausgeführt!", "干物质校准命令已执行！"},
    {"Empty-resonator calibration command sent...", "Послана команда калибровки по пустому резонатору...", "Befehl Leerresonator-Kalibrierung gesendet...", "已发送空谐振器校准命令..."},
    {"Empty-resonator calibration done!", "Команда калибровки по пустому резонатору выполнена!", "Leerresonator-Kalibrierung ausgeführt!", "空谐振器校准命令已执行！"},
    {"Add-calibration command sent...", "Послана команда добавления калибровки...", "Befehl Kalibrierung hinzufügen gesendet...", "已发送添加校准命令..."},
    {"Calibration added!", "Команда добавления калибровки выполнена!", "Kalibrierung hinzugefügt!", "添加校准命令已执行！"},
    {"Delete-calibration command sent...", "Послана команда удаления калибровки...", "Befehl Kalibrierung löschen gesendet...", "已发送删除校准命令..."},
    {"Calibration deleted!", "Команда удаления калибровки выполнена!", "Kalibrierung gelöscht!", "删除校准命令已执行！"},
    {"Select-calibration command sent...", "Послана команда установки калибровки...", "Befehl Kalibrierung wählen gesendet...", "已发送选择校准命令..."},
    {"Calibration selected!", "Команда установки калибровки выполнена!", "Kalibrierung gewählt!", "选择校准命令已执行！"},
    {"Hardware configuration command sent...", "Послана команда установки конфигурации...", "Befehl Hardwarekonfiguration gesendet...", "已发送硬件配置命令..."},
    {"Hardware configuration set.", "Команда установки конфигурации выполнена.", "Hardwarekonfiguration gesetzt.", "硬件配置命令已执行。"},
    {"File ", "Файл ", "Datei ", "文件 "},
    {" has a wrong format.", " неверного формата.", " hat ein falsches Format.", " 格式错误。"},
    {" opened.", " успешно открыт.", " geöffnet.", " 已成功打开。"},
    {"File ", "В файле ", "Datei ", "文件 "},
    {" has no register section.", " отсутствует секция регистров.", " hat keinen Registerabschnitt.", " 缺少寄存器部分。"},
    {" has no register list.", " нет списка регистров.", " hat keine Registerliste.", " 没有寄存器列表。"},
    {" has no spectrum.", " нет информации о спектре.", " enthält kein Spektrum.", " 没有频谱信息。"},
    {" lacks registers; it was not written to the meter.", " нет полного списка регистров; в прибор он не записан.", " ist unvollständig; er wurde nicht in das Gerät geschrieben.", " 寄存器不完整；未写入仪表。"},
    {"The port is closed: nothing was sent to the meter.", "Порт закрыт: в прибор ничего не послано.", "Der Port ist geschlossen: nichts wurde an das Gerät gesendet.", "端口已关闭：未向仪表发送任何内容。"},
    {"Another job is running: wait for it or abort it.", "Выполняется другое задание: дождитесь его или прекратите.", "Ein anderer Auftrag läuft: abwarten oder abbrechen.", "另一个任务正在运行：请等待或中止。"},
    {"Aborted: nothing more goes to the meter.", "Прервано: в прибор больше ничего не посылается.", "Abgebrochen: nichts mehr geht an das Gerät.", "已中止：不再向仪表发送任何内容。"},
    {"Aborted: the command already on the line may still take effect.", "Прервано: команда, уже посланная в линию, ещё может быть выполнена.", "Abgebrochen: der bereits gesendete Befehl kann noch wirken.", "已中止：已发送的命令仍可能生效。"},
    {"The meter did not take the values; sending again (%1 of %2).", "Прибор не принял значения; повторная отправка (%1 из %2).", "Das Gerät hat die Werte nicht übernommen; erneut gesendet (%1 von %2).", "仪表未接受这些值；重新发送（%1/%2）。"},
    {"The meter did not accept the values; the job has ended.", "Прибор не принял значения; задание прекращено.", "Das Gerät hat die Werte nicht angenommen; der Auftrag ist beendet.", "仪表不接受这些值；任务已结束。"},
    {"The meter does not answer; the job has ended.", "Прибор не отвечает; задание прекращено.", "Das Gerät antwortet nicht; der Auftrag ist beendet.", "仪表无应答；任务已结束。"},
    {"%1: %2 is outside the range %3 to %4.", "%1: %2 вне диапазона от %3 до %4.", "%1: %2 liegt außerhalb des Bereichs %3 bis %4.", "%1：%2 超出范围 %3 至 %4。"},
    {"%1 must be below %2.", "%1 должно быть меньше, чем %2.", "%1 muss kleiner als %2 sein.", "%1 必须小于 %2。"},
    {"table %1, row %2: %3", "таблица %1, строка %2: %3", "Tabelle %1, Zeile %2: %3", "表 %1，第 %2 行：%3"},
    {"table %1, header: %2", "таблица %1, заголовок: %2", "Tabelle %1, Kopfzeile: %2", "表 %1，标题行：%2"},
    {"'%1' is not a number", "'%1' не является числом", "'%1' ist keine Zahl", "'%1' 不是数字"},
    {"The tables were edited and not written to the meter. Discard the changes?", "Таблицы изменены и не записаны в прибор. Отменить изменения?", "Die Tabellen wurden geändert und nicht in das Gerät geschrieben. Änderungen verwerfen?", "表已修改但未写入仪表。放弃更改？"},
    {"Configuration files", "Файлы конфигурации", "Konfigurationsdateien", "配置文件"},
    {"Spectrum files", "Файлы спектров", "Spektrumdateien", "频谱文件"},
    {"All files", "Все файлы", "Alle Dateien", "所有文件"},
    {"Abort", "Прекратить", "Abbrechen", "中止"},
    {"Close", "Закрыть", "Schließen", "关闭"},
    {"Browse...", "Обзор...", "Durchsuchen...", "浏览..."},
    {"Monitor", "Монитор", "Monitor", "显示器"},
    {"1 stop bit", "1 стоп-бит", "1 Stoppbit", "1 个停止位"},
    {"2 stop bits", "2 стоп-бита", "2 Stoppbits", "2 个停止位"},
    {"Enable", "Включить", "Aktivieren", "启用"},
    {"Addr: ", "Адр: ", "Adr.: ", "地址: "},
    {"What to smooth", "Что сглаживать", "Was glätten", "平滑对象"},
    {"Lower", "Нижняя", "Untere", "下限"},
    {"Upper", "Верхняя", "Obere", "上限"},
    {"Vertical", "Вертикальная", "Vertikal", "垂直"},
    {"Horizontal", "Горизонтальная", "Horizontal", "水平"},
    {"Interpolation", "Интерполяция", "Interpolation", "插值"},
    {"Reversal", "Переворот", "Umkehrung", "翻转"},
    {"Save graph as picture...", "Сохранить график как рисунок...", "Diagramm als Bild speichern...", "将图表另存为图片..."},
    {"Smoothing not done: the scan step is 0.", "Сглаживание не выполнено: шаг сканирования равен 0.", "Glättung nicht ausgeführt: die Scanschrittweite ist 0.", "未执行平滑：扫描步长为 0。"},
    {"Smoothing not done: the scan range has %1 points, the smoothing window needs %2.", "Сглаживание не выполнено: точек в диапазоне сканирования %1, окну сглаживания нужно %2.", "Glättung nicht ausgeführt: der Scanbereich hat %1 Punkte, das Glättungsfenster braucht %2.", "未执行平滑：扫描范围有 %1 个点，平滑窗口需要 %2 个。"},
    {"Lower display limit", "Нижняя граница отображения", "Untere Anzeigegrenze", "显示下限"},
    {"Upper display limit", "Верхняя граница отображения", "Obere Anzeigegrenze", "显示上限"},
    {"Messages", "Сообщения", "Meldungen", "消息"},
    {"Remove messages", "Удалить сообщения", "Meldungen löschen", "删除消息"},
    {"Copy", "Копировать", "Kopieren", "复制"},
    {"Paste", "Вставить", "Einfügen", "粘贴"},
    {"Edit values", "Править значения", "Werte bearbeiten", "编辑数值"},
    {"Edit table", "Править таблицу", "Tabelle bearbeiten", "编辑表"},
    {" (table %1 received)", " (получена таблица %1)", " (Tabelle %1 empfangen)", "（已接收表 %1）"},
    {"File: ", "Файл: ", "Datei: ", "文件: "},
    {"File not found", "Файл не найден", "Datei nicht gefunden", "找不到文件"},
    {"Answer as soon as complete", "Принимать ответ сразу по завершении", "Antwort sofort nach Empfang übernehmen", "应答完整后立即接收"},
    {"on the wire: %1 ms", "на линии: %1 мс", "auf der Leitung: %1 ms", "线路传输：%1 毫秒"},
    {"Bytes of late answers discarded: %1", "Отброшено байт поздних ответов: %1", "Verworfene Bytes später Antworten: %1", "已丢弃的迟到应答字节：%1"},
    // Manager input and output dialogs.
    {"Allow changes", "Разрешить изменения", "Änderungen zulassen", "允许修改"},
    {"Value", "Значение", "Wert", "数值"},
    {"Temperature sensor", "Датчик температуры", "Temperatursensor", "温度传感器"},
    {"Current outputs", "Токовые выходы", "Stromausgänge", "电流输出"},
    {"First current output", "Первый токовый выход", "Erster Stromausgang", "第一路电流输出"},
    {"Second current output", "Второй токовый выход", "Zweiter Stromausgang", "第二路电流输出"},
    {"Source", "Источник", "Quelle", "信号源"},
    {"Signal type", "Тип сигнала", "Signaltyp", "信号类型"},
    {"Current value, mA", "Значение тока, mA", "Stromwert, mA", "电流值, mA"},
    {"Fixed current, mA", "Фиксированный ток, mA", "Fester Strom, mA", "固定电流, mA"},
    {"Setting range", "Диапазон настройки", "Einstellbereich", "设定范围"},
    {"Digital outputs", "Дискретные выходы", "Digitalausgänge", "数字输出"},
    {"Digital output 1", "Дискретный выход 1", "Digitalausgang 1", "数字输出 1"},
    {"Digital output 2", "Дискретный выход 2", "Digitalausgang 2", "数字输出 2"},
    {"Always off", "Всегда выключен", "Immer aus", "始终关闭"},
    {"Always on", "Всегда включен", "Immer ein", "始终开启"},
    {"Coefficient k", "Коэффициент k", "Koeffizient k", "系数 k"},
    {"Operating logic", "Логика работы", "Schaltlogik", "工作逻辑"},
    {"Switch off if above", "Выключить, если больше", "Aus, wenn größer", "大于时关闭"},
    {"Switch on if above", "Включить, если больше", "Ein, wenn größer", "大于时开启"},
    {"Switch on inside the interval", "Включить при попадании в интервал", "Ein innerhalb des Intervalls", "进入区间时开启"},
    {"Switch off inside the interval", "Выключить при попадании в интервал", "Aus innerhalb des Intervalls", "进入区间时关闭"},
    {"Threshold 1", "Пороговое значение 1", "Schwellwert 1", "阈值 1"},
    {"Threshold 2", "Пороговое значение 2", "Schwellwert 2", "阈值 2"},
    {"Hysteresis", "Гистерезис", "Hysterese", "回差"},
    {"Output 1", "Выход 1", "Ausgang 1", "输出 1"},
    {"Output 2", "Выход 2", "Ausgang 2", "输出 2"},
    // Manager hardware setup and density dialogs
    {"Hardware settings", "Настройки железа", "Hardware-Einstellungen", "硬件设置"},
    {"Backup", "Резервирование", "Sicherung", "备份"},
    {"Make changes", "Внести изменения", "Änderungen vornehmen", "进行修改"},
    {"Temperature source", "Источник температуры", "Temperaturquelle", "温度来源"},
    {"Temperature ADC", "Температурное АЦП", "Temperatur-ADC", "温度 ADC"},
    {"Current input 1", "Токовый вход 1", "Stromeingang 1", "电流输入 1"},
    {"Current input 2", "Токовый вход 2", "Stromeingang 2", "电流输入 2"},
    {"Forced", "Принудительно", "Fest vorgegeben", "强制设定"},
    {"Attenuation", "Ослабление", "Dämpfung", "衰减"},
    {"Transmitted wave", "Прошедшая волна", "Durchgehende Welle", "透射波"},
    {"Incident wave", "Падающая волна", "Einfallende Welle", "入射波"},
    {"Inversion", "Инверсия", "Invertierung", "反相"},
    {"Output power", "Выходная мощность", "Ausgangsleistung", "输出功率"},
    {"Digitising delay, ms", "Задержка оцифровки, мс", "Digitalisierungsverzögerung, ms", "数字化延迟，毫秒"},
    {"Without a resonance", "При отсутствии резонанса", "Ohne Resonanz", "无谐振时"},
    {"Use method 0", "Использовать 0 метод", "Methode 0 verwenden", "使用 0 号方法"},
    {"Report moisture, %", "Принять значение влажности, %", "Feuchtewert ausgeben, %", "采用水分值，%"},
    {"Moisture resolution", "Точность влажности", "Feuchteauflösung", "水分分辨率"},
    {"Step 100 kHz", "Шаг 100 кГц", "Schritt 100 kHz", "步长 100 kHz"},
    {"Step 20 kHz", "Шаг 20 кГц", "Schritt 20 kHz", "步长 20 kHz"},
    {"Density accounting", "Учет плотности", "Dichtekompensation", "密度补偿"},
    {"Density source", "Источник плотности", "Dichtequelle", "密度来源"},
    {"Do not account density", "Не учитывать плотность", "Dichte nicht berücksichtigen", "不计密度"},
    {"Density given as", "Представление плотности", "Dichte als", "密度表示"},
    {"Oil density", "Плотность нефти", "Öldichte", "油密度"},
    {"Mixture density", "Плотность смеси", "Gemischdichte", "混合物密度"},
    {"Calibration in", "Тип калибровки", "Kalibrierung als", "校准类型"},
    {"Volume moisture", "Объемная влажность", "Volumenfeuchte", "体积水分"},
    {"Mass moisture", "Массовая влажность", "Massenfeuchte", "质量水分"},
    {"Oil density set (kg/m³)", "Задание плотности нефти (кг/куб.м)", "Vorgegebene Öldichte (kg/m³)", "设定油密度（kg/m³）"},
    {"Water density assumed (kg/m³)", "Принятая плотность воды (кг/куб.м)", "Angenommene Wasserdichte (kg/m³)", "设定水密度（kg/m³）"},
    {"Computed values", "Вычисленные значения", "Berechnete Werte", "计算值"},
    {"Calibration density", "Плотность калибровки", "Kalibrierdichte", "校准密度"},
    // Manager table window
    {"Mode", "Режим работы", "Betriebsart", "工作模式"},
    {"Read from the meter", "Чтение из влагомера", "Aus dem Feuchtemesser lesen", "从水分仪读取"},
    {"Editing", "Редактирование", "Bearbeiten", "编辑"},
    {"Table", "Выбор таблицы", "Tabelle", "选择表"},
    {"Make active", "Сделать активной", "Aktiv setzen", "设为当前"},
    {"Calibrations from the meter", "Калибровки из влагомера", "Kalibrierungen aus dem Feuchtemesser", "水分仪中的校准"},
    {"Meter", "Влагомер", "Feuchtemesser", "水分仪"},
    {"Calibration loaded", "Калибровка загружена", "Kalibrierung geladen", "校准已载入"},
    {"Calibration not loaded: the meter did not accept it (code %1)", "Калибровка не загружена: влагомер её не принял (код %1)", "Kalibrierung nicht geladen: der Feuchtemesser hat sie nicht angenommen (Code %1)", "校准未载入：水分仪未接受（代码 %1）"},
    {"k correction", "Коррекция k", "k-Korrektur", "k 修正"},
    {"Density", "Плотность", "Dichte", "密度"},
    {"W correction", "Коррекция W", "W-Korrektur", "W 修正"},
    {"Meter calibration list", "Список калибровок влагомера", "Kalibrierungsliste des Feuchtemessers", "水分仪校准列表"},
    {"Comment", "Комментарий", "Kommentar", "说明"},
    {"Corr. W", "Корр. W", "Korr. W", "W 修正"},
    {"Corr. k", "Коpp. k", "Korr. k", "k 修正"},
    {"Save collection...", "Сохранить коллекцию...", "Sammlung speichern...", "保存校准集..."},
    {"Open collection...", "Открыть коллекцию...", "Sammlung öffnen...", "打开校准集..."},
    {"Load collection into the meter", "Загрузить коллекцию во влагомер", "Sammlung in den Feuchtemesser laden", "将校准集载入水分仪"},
    {"Erase all calibrations in the meter", "Стереть все калибровки во влагомере", "Alle Kalibrierungen im Feuchtemesser löschen", "清除水分仪中的所有校准"},
    {"Collection files", "Файлы коллекций", "Sammlungsdateien", "校准集文件"},
    {"Tables:", "Таблиц:", "Tabellen:", "表数："},
    {"Method", "Метод", "Methode", "方法"},
    {"No table has been read from the meter yet: there is nothing to save.", "Из влагомера ещё не прочитано ни одной таблицы: сохранять нечего.", "Es wurde noch keine Tabelle aus dem Feuchtemesser gelesen: nichts zu speichern.", "尚未从水分仪读取任何表：没有可保存的内容。"},
    {"No collection file is open: open one first. Nothing was written to the meter.", "Файл коллекции не открыт: сначала откройте его. Во влагомер ничего не записано.", "Keine Sammlungsdatei offen: zuerst eine öffnen. Nichts wurde in den Feuchtemesser geschrieben.", "未打开校准集文件：请先打开。未向水分仪写入任何内容。"},
    {"The collection file lists no table. Nothing was written to the meter.", "В файле коллекции нет ни одной таблицы. Во влагомер ничего не записано.", "Die Sammlungsdatei enthält keine Tabelle. Es wurde nichts in den Feuchtemesser geschrieben.", "校准集文件中没有表。未向水分仪写入任何内容。"},
    {"The collection is incomplete: %1. Its missing tables are shown empty.", "Коллекция неполна: %1. Недостающие таблицы показаны пустыми.", "Die Sammlung ist unvollständig: %1. Fehlende Tabellen werden leer gezeigt.", "校准集不完整：%1。缺少的表显示为空。"},
    {"The collection is incomplete: %1. Nothing was written to the meter.", "Коллекция неполна: %1. Во влагомер ничего не записано.", "Die Sammlung ist unvollständig: %1. Es wurde nichts in den Feuchtemesser geschrieben.", "校准集不完整：%1。未向水分仪写入任何内容。"},
    {"the erase command", "команда стирания", "der Löschbefehl", "清除命令"},
    {"table %1", "таблица %1", "Tabelle %1", "表 %1"},
    {"Collection load stopped: %1 was not accepted by the meter (code %2).", "Загрузка коллекции прервана: влагомер не принял: %1 (код %2).", "Laden der Sammlung abgebrochen: %1 wurde vom Feuchtemesser nicht angenommen (Code %2).", "校准集载入已中止：水分仪未接受%1（代码 %2）。"},
    {"Collection loaded: %1 tables.", "Коллекция загружена: таблиц %1.", "Sammlung geladen: %1 Tabellen.", "校准集已载入：%1 个表。"},
    {"Collection load stopped at %1: another write to the meter took its place.", "Загрузка коллекции прервана (%1): её вытеснила другая запись во влагомер.", "Laden der Sammlung bei %1 abgebrochen: ein anderer Schreibauftrag hat es verdrängt.", "校准集载入在%1处中止：被另一项写入取代。"},
    // Manager setup dialogs (link, scan range, algorithm, calibration frequency, averaging)
    {"Spectrum size= %1 points", "Размер спектра= %1 точек", "Spektrumgröße= %1 Punkte", "频谱大小= %1 点"},
    {"Sweep time= %1 ms", "Время развертки= %1 мс", "Durchlaufzeit= %1 ms", "扫描时间= %1 毫秒"},
    {"The scan step must not be 0: nothing was written to the meter.", "Шаг сканирования не может быть равен 0: в прибор ничего не записано.", "Die Scanschrittweite darf nicht 0 sein: nichts wurde in das Gerät geschrieben.", "扫描步长不能为 0：未向仪表写入任何内容。"},
    {"At this step the scan range needs more than 65535 steps: choose a larger step.", "При этом шаге диапазону сканирования нужно больше 65535 шагов: выберите больший шаг.", "Bei dieser Schrittweite braucht der Scanbereich mehr als 65535 Schritte: größeren Schritt wählen.", "在此步长下扫描范围需要超过 65535 步：请选择更大的步长。"},
    {"Degree of averaging", "Степень усреднения", "Mittelungsgrad", "平均程度"},
    {"Outlier filter", "Фильтр выпадающих значений", "Ausreißerfilter", "异常值过滤"},
    {"Allowed number of outliers", "Допустимое количество  выпадающих значений", "Zulässige Anzahl von Ausreißern", "允许的异常值个数"},
    {"Allowed frequency jump while averaging", "Допустимый перескок частоты при усреднении", "Zulässiger Frequenzsprung bei der Mittelung", "平均时允许的频率跳变"},
    {"Choose the meter's new baud rate from the list.", "Выберите новую скорость обмена прибора из списка.", "Neue Baudrate des Geräts aus der Liste wählen.", "请从列表中选择仪表的新波特率。"},
    // Manager configuration loader
    {"File path", "Путь к файлу", "Dateipfad", "文件路径"},
    {"Description", "Описание", "Beschreibung", "说明"},
    {"Load", "Загружать", "Laden", "加载内容"},
    {"Main meter settings", "Основные настройки влагомера", "Haupteinstellungen des Messgeräts", "仪表主要设置"},
    {"Calibration tables", "Калибровочные таблицы", "Kalibriertabellen", "校准表"},
    {"Moisture corrections", "Коррекция по влажности", "Feuchtekorrektur", "水分修正"},
    {"Correction coefficients", "Корректирующие коэффициенты", "Korrekturkoeffizienten", "修正系数"},
    {"Density table", "Таблица плотностей", "Dichtetabelle", "密度表"},
    {"Load", "Загрузить", "Laden", "加载"},
    {"Load progress", "Ход загрузки", "Ladefortschritt", "加载进度"},
    {"The file does not exist", "Файл не существует", "Die Datei existiert nicht", "文件不存在"},
    {"Registers: ", "Регистры: ", "Register: ", "寄存器: "},
    {" pcs.", " шт.", " St.", " 个"},
    {"Calibrations: ", "Калибровки: ", "Kalibrierungen: ", "校准: "},
    {"erasing the calibrations", "стирание калибровок", "Löschen der Kalibrierungen", "擦除校准"},
    {"calibration %1", "калибровка %1", "Kalibrierung %1", "校准 %1"},
    {"calibrations %1..%2", "калибровки %1..%2", "Kalibrierungen %1..%2", "校准 %1..%2"},
    {"the command to keep the settings", "команда сохранения настроек", "Befehl zum Übernehmen der Einstellungen", "保存设置命令"},
    {"The configuration is loaded.", "Конфигурация загружена.", "Die Konfiguration ist geladen.", "配置已加载。"},
    {"Load stopped: the meter did not confirm %1 (%2).", "Загрузка остановлена: влагомер не подтвердил шаг «%1» (%2).", "Laden abgebrochen: das Gerät hat %1 nicht bestätigt (%2).", "加载已停止：仪表未确认 %1（%2）。"},
    {"Load aborted before %1.", "Загрузка прервана перед шагом «%1».", "Laden vor %1 abgebrochen.", "加载在 %1 之前中止。"},
    {"Load stopped before %1: the request queue was cleared.", "Загрузка остановлена перед шагом «%1»: очередь запросов очищена.", "Laden vor %1 abgebrochen: die Anfragewarteschlange wurde geleert.", "加载在 %1 之前停止：请求队列已清空。"},
    {"Written: %1.", "Записано: %1.", "Geschrieben: %1.", "已写入：%1。"},
    {"Not written: %1.", "Не записано: %1.", "Nicht geschrieben: %1.", "未写入：%1。"},
    {"nothing", "ничего", "nichts", "无"},
    {"The meter's calibrations were erased; it now holds %1 of the %2 in the file.", "Калибровки влагомера стёрты; в нём теперь %1 из %2 калибровок файла.", "Die Kalibrierungen des Geräts wurden gelöscht; es hat jetzt %1 der %2 aus der Datei.", "仪表校准已被擦除；现在仅有文件中 %2 个中的 %1 个。"},
    {"no answer", "нет ответа", "keine Antwort", "无应答"},
    {"error code %1", "код ошибки %1", "Fehlercode %1", "错误代码 %1"},
    {"Load not started: %1", "Загрузка не начата: %1", "Laden nicht begonnen: %1", "未开始加载：%1"},
    {"nothing is chosen to load", "не выбрано, что загружать", "nichts zum Laden gewählt", "未选择要加载的内容"},
    {"Loading...", "Идёт загрузка...", "Wird geladen...", "正在加载..."},
    {"Perhaps written (the meter's answer did not come): %1.", "Возможно, записано (ответ влагомера не получен): %1.", "Vielleicht geschrieben (die Antwort des Geräts kam nicht): %1.", "可能已写入（未收到仪表应答）：%1。"},
};

// clang-format on

static_assert(std::size(kT1) == 249);
// These counts pin each table's size at compile time. Removing a row shifts every later index, and
// adding one changes the count, so either change fails the build until its assertion is updated
// too.
static_assert(std::size(kT2) == 10);
static_assert(std::size(kT3) == 8);
// Ties the fourth table to the SuiteText enumeration. SuiteMessage indexes rows by enumerator
// value, so each enumerator before Count needs exactly one row, in the same order. A missing or
// extra row fails compilation, though a row in the wrong place does not.
static_assert(std::size(kT4) == static_cast<std::size_t>(SuiteText::Count));

using Texts = std::vector<std::array<std::string, LanguageCount>>;

// Copies a table of C-string rows into owned strings, one array of LanguageCount strings per
// entry. Entry order is kept, so indices stay the same as in the literal arrays.
template <std::size_t N>
Texts MakeTexts(const Row (&rows)[N]) {
    // Sized up front so that every entry can be assigned by index. N comes from the array
    // argument, for example 10 for kT2.
    Texts texts(N);
    for (std::size_t entry = 0; entry < N; ++entry) {
        for (int language = 0; language < LanguageCount; ++language) {
            // Each language column of a row becomes its own string, so the stored texts no longer
            // point into the literal arrays.
            texts[entry][language] = rows[entry][language];
        }
    }
    return texts;
}

// Built on first use, so that callers running during static initialisation get the texts too.
const Texts* TextsOf(MessageTable table) {
    // Each case owns a function-local static, so a table is built once, on its first request, and
    // a table never asked for is never built. The language runs that first construction only once,
    // even when threads ask for it at the same time.
    switch (table) {
        case MessageTable::T1: {
            // The first call for T1 copies all 249 rows in every language. Later calls return the
            // same address without copying.
            static const Texts texts = MakeTexts(kT1);
            return &texts;
        }
        case MessageTable::T2: {
            static const Texts texts = MakeTexts(kT2);
            return &texts;
        }
        case MessageTable::T3: {
            static const Texts texts = MakeTexts(kT3);
            return &texts;
        }
        case MessageTable::T4: {
            static const Texts texts = MakeTexts(kT4);
            return &texts;
        }
    }
    // Reached only for a value outside the four enumerators, such as an integer cast to
    // MessageTable. MessageText turns this null into the empty text.
    return nullptr;
}

}  // namespace

// Counts come straight from the arrays' compile-time sizes, so asking for them builds no string
// table. For example, kT1 gives 249 and kT3 gives 8.
int MessageCount(MessageTable table) {
    switch (table) {
        case MessageTable::T1:
            return static_cast<int>(std::size(kT1));
        case MessageTable::T2:
            return static_cast<int>(std::size(kT2));
        case MessageTable::T3:
            return static_cast<int>(std::size(kT3));
        case MessageTable::T4:
            return static_cast<int>(std::size(kT4));
    }
    // A value outside the enumerators has no entries.
    return 0;
}

// Fixed limits per table. The first three match the maxima stated above kT1, kT2 and kT3, and the
// fourth allows 100. They are only reported; nothing in this file measures the texts against them.
int MessageMaxLength(MessageTable table) {
    switch (table) {
        case MessageTable::T1:
            return 45;
        case MessageTable::T2:
            return 80;
        case MessageTable::T3:
            return 60;
        case MessageTable::T4:
            return 100;
    }
    // Gives 0 for a value outside the enumerators, as MessageCount does.
    return 0;
}

// Returns a reference, not a copy. Both the built tables and the empty fallback are statics, so
// the reference stays valid for the rest of the program. An entry outside the table yields the
// empty text, and a language outside 0..LanguageCount-1 falls back to column 0, the English one.
const std::string& MessageText(MessageTable table, int entry, int language) {
    // Static, so that the fallback can be returned by reference like the stored texts.
    static const std::string empty;
    const Texts* texts = TextsOf(table);
    // Entries count from 0. kT2 has 10 rows, so MessageText(T2, 10, 1) and MessageText(T2, -1, 1)
    // both return the empty text, while entry 9 is its last.
    if (texts == nullptr || entry < 0 || entry >= static_cast<int>(texts->size())) {
        return empty;
    }
    if (language < 0 || language >= LanguageCount) {
        // An unknown language is not an error. With four languages, MessageText(T1, 3, 7) reads
        // column 0 and returns "Open".
        language = 0;
    }
    return (*texts)[entry][language];
}

// Suite texts live in the fourth table at the enumerator's value. The count assertion above
// ensures that every enumerator before Count finds a row.
const std::string& SuiteMessage(SuiteText entry, int language) {
    return MessageText(MessageTable::T4, static_cast<int>(entry), language);
}

// Copies pattern and replaces each %1..%9 with the matching argument, %1 being the first. Only one
// digit is read, so at most nine arguments can be used, and %10 becomes the first argument
// followed by 0. A placeholder without an argument stays as written, as do %0, %% and any other %.
// Arguments are inserted as they are and never scanned again. For example, "%1 of %2" with {"2",
// "5"} gives "2 of 5", and with only {"2"} it gives "2 of %2".
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string text;
    for (size_t pos = 0; pos < pattern.size(); ++pos) {
        // At the end of the pattern the lookahead is NUL, so a trailing % is copied as it is and
        // nothing past the end is read.
        const char next = pos + 1 < pattern.size() ? pattern[pos + 1] : '\0';
        // For a non-digit next this index is meaningless, since it wraps around as unsigned. It is
        // only used after the digit tests below have passed.
        const size_t index = static_cast<size_t>(next - '1');
        // All four conditions must hold. With two arguments, %3 fails the last test, so its % and
        // 3 are copied one character at a time.
        if (pattern[pos] == '%' && next >= '1' && next <= '9' && index < args.size()) {
            text += *(args.begin() + index);
            // Skips the digit just consumed, so the loop's own increment lands on the character
            // after the placeholder. For example, "a%1b" yields a, then the argument, then b.
            ++pos;
        } else {
            text += pattern[pos];
        }
    }
    return text;
}

}  // namespace zid::common
