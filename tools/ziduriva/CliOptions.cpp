/*
 * Parses the ziduriva command line into a TCliOptions and builds the help texts. ParseCliOptions
 * walks the arguments once. The first non-option word is the command and later words are
 * positionals. Each option is looked up in one of two static tables: flags, which take no value,
 * and value options, whose setter lambdas parse, range-check and store. Once the command is known,
 * Allowed limits which options it accepts, and after the loop CheckComplete checks the positionals
 * and the options each command needs. Every refusal goes through Reject as std::invalid_argument.
 */
#include "ziduriva/CliOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace zid::cli {
namespace {

// The first non-option argument must be one of these words, matched exactly.
const std::vector<std::string> kCommands = {"probe",       "read",     "log",   "save-config",
                                            "load-config", "spectrum", "tables"};

// Marked noreturn so callers can use it where a value would otherwise have to be returned.
[[noreturn]] void Reject(const std::string& message) {
    throw std::invalid_argument(message);
}

// from_chars must use up the whole text. "96x" fails because ptr stops short of end, "" is refused
// explicitly, and "99999999999" as uint32_t fails with result_out_of_range. Leading '+' and
// leading spaces are not accepted, and neither is '-' for an unsigned type.
template <typename T>
T ParseNumber(const std::string& option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        Reject(option + ": '" + text + "' is not a valid number");
    return value;
}

uint8_t ParityCode(const std::string& text) {
    // Maps the five words to 0..4. The match is case-sensitive, so "Odd" is refused.
    static const std::map<std::string, uint8_t> codes = {
        {"none", 0}, {"odd", 1}, {"even", 2}, {"mark", 3}, {"space", 4}};
    const auto found = codes.find(text);
    if (found == codes.end())
        Reject("--parity: '" + text + "' is not one of none, odd, even, mark, space");
    return found->second;
}

using TSetter = std::function<void(TCliOptions&, const std::string&)>;

// Built once on first use. A repeated option overwrites the earlier value, except --port, which
// appends, so that probe can take several ports.
const std::map<std::string, TSetter>& ValueOptions() {
    static const std::map<std::string, TSetter> options = {
        {"--port", [](TCliOptions& o, const std::string& v) { o.ports.push_back(v); }},
        {"--baud", [](TCliOptions& o, const std::string& v) { o.baud = ParseNumber<uint32_t>("--baud", v); }},
        {"--address",
         [](TCliOptions& o, const std::string& v) {
             // The value is stored before the range check; a refusal throws out of
             // ParseCliOptions, so the half-set object never reaches the caller.
             o.address = ParseNumber<int>("--address", v);
             if (*o.address < 1 || *o.address > 247)
                 Reject("--address: a meter address is 1 to 247");
         }},
        {"--max-address",
         [](TCliOptions& o, const std::string& v) {
             o.maxAddress = ParseNumber<int>("--max-address", v);
             if (o.maxAddress < 1 || o.maxAddress > 247)
                 Reject("--max-address: a meter address is 1 to 247");
         }},
        {"--parity", [](TCliOptions& o, const std::string& v) { o.parity = ParityCode(v); }},
        {"--stop-bits",
         [](TCliOptions& o, const std::string& v) {
             const int bits = ParseNumber<int>("--stop-bits", v);
             if (bits != 1 && bits != 2)
                 Reject("--stop-bits: 1 or 2");
             // One stop bit is coded 0 and two are coded 2, the coding the header gives for the
             // port record.
             o.stopBits = bits == 1 ? 0 : 2;
         }},
        {"--answer-time",
         [](TCliOptions& o, const std::string& v) {
             o.answerTimeMs = ParseNumber<int>("--answer-time", v);
             // Because the range starts at 10, the default 0 ("by the rate") cannot be given
             // explicitly.
             if (o.answerTimeMs < 10 || o.answerTimeMs > 5000)
                 Reject("--answer-time: 10 to 5000 ms");
         }},
        {"--table",
         [](TCliOptions& o, const std::string& v) {
             o.table = ParseNumber<int>("--table", v);
             // Likewise, 0 (the active table) is only the default and cannot be written on the
             // line.
             if (o.table < 1 || o.table > 56)
                 Reject("--table: a table is 1 to 56");
         }},
        {"--interval",
         [](TCliOptions& o, const std::string& v) {
             o.interval = ParseNumber<double>("--interval", v);
             // from_chars accepts "inf" and "nan" for double, and NaN passes both comparisons, so
             // isfinite is needed. Refusing 0 also matters: CheckComplete reads an interval of 0
             // as not given.
             if (!std::isfinite(o.interval) || o.interval < 0.5 || o.interval > 86400)
                 Reject("--interval: 0.5 to 86400 seconds");
         }},
        {"--out", [](TCliOptions& o, const std::string& v) { o.out = v; }},
    };
    return options;
}

const std::map<std::string, std::function<void(TCliOptions&)>>& FlagOptions() {
    // "-h" is the only short form; any "=value" on these names is refused by the caller.
    static const std::map<std::string, std::function<void(TCliOptions&)>> flags = {
        {"--help", [](TCliOptions& o) { o.help = true; }},
        {"-h", [](TCliOptions& o) { o.help = true; }},
        {"--version", [](TCliOptions& o) { o.version = true; }},
        {"--json", [](TCliOptions& o) { o.json = true; }},
        {"--csv", [](TCliOptions& o) { o.csv = true; }},
        {"--all-rates", [](TCliOptions& o) { o.allRates = true; }},
        {"--locale", [](TCliOptions& o) { o.systemLocale = true; }},
    };
    return flags;
}

/// Options that mean something to each command; anything else is refused rather than ignored.
bool Allowed(const std::string& command, const std::string& option) {
    // Every command takes the link options and help; --version is let through separately by the
    // caller.
    static const std::vector<std::string> link = {"--port",      "--baud",        "--address", "--parity",
                                                  "--stop-bits", "--answer-time", "--help",    "-h"};
    static const std::map<std::string, std::vector<std::string>> extra = {
        {"probe", {"--max-address", "--all-rates"}},
        {"read", {"--json", "--csv", "--locale"}},
        {"log", {"--interval", "--out", "--locale"}},
        {"save-config", {}},
        {"load-config", {}},
        {"spectrum", {"--out", "--locale"}},
        {"tables", {"--table", "--locale"}},
    };
    if (std::ranges::find(link, option) != link.end())
        return true;
    const auto found = extra.find(command);
    // save-config and load-config have empty lists, so they accept only the link options.
    return found != extra.end() && std::ranges::find(found->second, option) != found->second.end();
}

void CheckComplete(const TCliOptions& o, const std::vector<std::string>& positionals) {
    // Demands exactly `count` positionals: with "read extra" and count 0, the message names
    // 'extra'.
    const auto expect = [&](size_t count, const char* what) {
        if (positionals.size() < count)
            Reject(o.command + ": " + what + " is missing (see ziduriva " + o.command + " --help)");
        if (positionals.size() > count)
            Reject(o.command + ": unexpected argument '" + positionals[count] + "'");
    };
    if (o.command == "save-config" || o.command == "load-config") {
        expect(1, "the configuration file");
    } else if (o.command == "tables") {
        expect(2, "read or write and the table file");
        // positionals[0] exists here because expect has just ensured there are two.
        if (positionals[0] != "read" && positionals[0] != "write")
            Reject("tables: '" + positionals[0] + "' is neither read nor write");
    } else {
        expect(0, "");
    }
    // Only probe may have no port or several; with none, probe's help says it tries every serial
    // device.
    if (o.command != "probe" && o.ports.size() > 1)
        Reject(o.command + ": one --port only");
    if (o.command != "probe" && o.ports.empty())
        Reject(o.command + ": --port is missing");
    // Only read allows both flags, which is why the message names read.
    if (o.json && o.csv)
        Reject("read: --json or --csv, not both");
    // An interval of 0 can only mean --interval was absent, since the setter refuses anything
    // below 0.5.
    if (o.command == "log" && o.interval == 0)
        Reject("log: --interval is missing");
    if (o.command == "spectrum" && o.out.empty())
        Reject("spectrum: --out is missing");
}

}  // namespace

TCliOptions ParseCliOptions(const std::vector<std::string>& arguments) {
    TCliOptions o;
    std::vector<std::string> positionals;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Only "--" names are split at '=': "--baud=9600" gives name "--baud" and value "9600",
        // and "--out=" gives an empty value. "-h=1" stays whole and is then unknown.
        if (const size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        // A lone "-" is not an option, so it is taken as a command or a positional.
        const bool isOption = name.rfind("-", 0) == 0 && name.size() > 1;
        if (!isOption) {
            if (o.command.empty()) {
                if (std::ranges::find(kCommands, name) == kCommands.end())
                    Reject("unknown command '" + name + "' (see ziduriva --help)");
                o.command = name;
            } else {
                positionals.push_back(name);
            }
            continue;
        }
        // Before the command word, no allow-list applies; value options are still refused below
        // while the command is empty, so only flags get through there.
        if (!o.command.empty() && !Allowed(o.command, name) && name != "--version")
            Reject(o.command + ": unknown option '" + name + "'");
        if (const auto flag = FlagOptions().find(name); flag != FlagOptions().end()) {
            // "--json=yes" is refused rather than ignoring the value.
            if (value)
                Reject(name + " takes no value");
            flag->second(o);
            continue;
        }
        const auto setter = ValueOptions().find(name);
        if (setter == ValueOptions().end() || o.command.empty())
            Reject("unknown option '" + name + "' (see ziduriva --help)");
        if (!value) {
            // The next argument is taken as it stands, even if it starts with '-': "--out -x" sets
            // out to "-x".
            if (i + 1 >= arguments.size())
                Reject(name + " needs a value");
            value = arguments[++i];
        }
        setter->second(o, *value);
    }
    // Help and version skip the completeness checks, so "ziduriva read --help" works without
    // --port.
    if (o.help || o.version)
        return o;
    if (o.command.empty())
        Reject("no command given (see ziduriva --help)");
    if (o.command == "tables" && !positionals.empty())
        o.action = positionals[0];
    if (!positionals.empty())
        o.file = positionals.back();
    CheckComplete(o, positionals);
    return o;
}

std::string CliHelpText(const std::string& command) {
    static const std::string link =
        "Link options:\n"
        "  --port NAME         serial device below /dev (ttyUSB0, pts/3) or its /dev path\n"
        "  --baud RATE         the meter's rate (default 9600)\n"
        "  --address N         the meter's MODBUS address, 1..247 (default 1)\n"
        "  --parity P          none, odd, even, mark or space (default none)\n"
        "  --stop-bits 1|2     (default 1)\n"
        "  --answer-time MS    how long to wait for an answer (default: by the rate)\n";
    static const std::map<std::string, std::string> texts = {
        {"probe",
         "Usage: ziduriva probe [--port NAME]... [--baud RATE] [--address N] [--max-address N] "
         "[--all-rates]\n"
         "Finds meters: tries the usual rates and the addresses 1..5 on every given port (with no\n"
         "--port, every serial device of the machine) and prints one line per meter found: port,\n"
         "rate, address, generation, firmware, serial number. A port stops at its first answer.\n"
         "  --max-address N     try the addresses 1..N\n"
         "  --all-rates         try every rate from 300 to 115200 baud\n"},
        {"read",
         "Usage: ziduriva read --port NAME [link options] [--json | --csv] [--locale]\n"
         "Reads one measurement: moisture, temperature, k, resonance frequency and state, as a\n"
         "table, as JSON or as CSV (a header line and a value line). The meter's generation comes\n"
         "from its firmware version.\n"
         "  --locale            CSV with the user's decimal and list separators, not '.' and ','\n"},
        {"log",
         "Usage: ziduriva log --port NAME [link options] --interval S [--out FILE] [--locale]\n"
         "Writes a measurement every S seconds as a CSV line (the columns of the programs' results\n"
         "log), appended to FILE (or standard output) and flushed line by line. When the meter stops\n"
         "answering, a comment line marks the gap and logging goes on once it answers again.\n"
         "SIGINT or SIGTERM ends it cleanly.\n"},
        {"save-config",
         "Usage: ziduriva save-config FILE --port NAME [link options]\n"
         "Reads the meter's configuration and writes it to FILE, the configuration file the\n"
         "programs write (version 1 for a first-generation meter, version 2 with the meter's\n"
         "tables for a second-generation one). A configuration of the other generation is not\n"
         "overwritten.\n"},
        {"load-config",
         "Usage: ziduriva load-config FILE --port NAME [link options]\n"
         "Writes the configuration of FILE into the meter. A file of the other generation is\n"
         "refused before anything is written.\n"},
        {"spectrum",
         "Usage: ziduriva spectrum --port NAME [link options] --out FILE [--locale]\n"
         "Reads one full sweep and writes it as CSV: frequency in MHz and the three channels\n"
         "(falling wave, reflected wave, attenuation).\n"},
        {"tables",
         "Usage: ziduriva tables read|write FILE --port NAME [link options] [--table N]\n"
         "Reads the meter's calibration tables into a calibration table file, or writes the tables\n"
         "of such a file into the meter. --table picks a second-generation meter's table (default:\n"
         "the active one).\n"},
    };
    const auto found = texts.find(command);
    // A known command's text is followed by a blank line and the link options, except probe's,
    // which lists its own options. An empty or unknown command gets the overview plus the link
    // options.
    if (found != texts.end())
        return found->second + (command == "probe" ? "" : "\n" + link);
    return "Usage: ziduriva COMMAND [options]   (ziduriva COMMAND --help for each)\n"
           "A command-line tool for moisture meters of both generations on a serial line.\n"
           "Commands:\n"
           "  probe         find meters on the serial ports\n"
           "  read          one measurement (table, --json or --csv)\n"
           "  log           a measurement every --interval seconds as CSV lines\n"
           "  save-config   the meter's configuration into a configuration file\n"
           "  load-config   a configuration file into the meter\n"
           "  spectrum      one full sweep as CSV\n"
           "  tables        calibration tables to (read) or from (write) a table file\n"
           "Exit status 0 on success; otherwise the reason is one line on standard error.\n\n" +
           link;
}

}  // namespace zid::cli
