#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "cli/formats.h"
#include "export/core/codepage.h"

namespace morvale::cli {

namespace {

const char* const kFormatKinds[] = {"integer",  "float", "date",  "time", "datetime",
                                    "currency", "true",  "false", "null"};

int NonNegative(const std::string& option, const std::string& value) {
  int v = 0;
  auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  if (value.empty() || ec != std::errc() || p != value.data() + value.size() || v < 0)
    throw EUsageError("Invalid value '" + value + "' for " + option +
                      ": expected a non-negative integer");
  return v;
}

std::pair<std::string, std::string> Pair(const std::string& option, const std::string& value) {
  size_t eq = value.find('=');
  if (eq == std::string::npos || eq == 0)
    throw EUsageError("Invalid value '" + value + "' for " + option + ": expected NAME=VALUE");
  return {value.substr(0, eq), value.substr(eq + 1)};
}

std::string ReadFile(const std::string& option, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EUsageError("Cannot read the file '" + path + "' given to " + option);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads the arguments [from, to) into o, without checking what is required.
void ParseArgs(const std::vector<std::string>& args, size_t from, size_t to, TCliOptions& o,
               bool& haveSql) {
  for (size_t i = from; i < to; ++i) {
    std::string opt = args[i];
    std::string value;
    bool inlineValue = false;
    if (opt.starts_with("--")) {
      size_t eq = opt.find('=');
      if (eq != std::string::npos) {
        value = opt.substr(eq + 1);
        opt = opt.substr(0, eq);
        inlineValue = true;
      }
    }
    auto next = [&]() -> std::string {
      if (inlineValue) return value;
      if (i + 1 >= to) throw EUsageError("Missing value for " + opt);
      return args[++i];
    };
    auto flag = [&] {
      if (inlineValue) throw EUsageError("Option " + opt + " takes no value");
    };
    if (opt == "--db") {
      o.Database = next();
    } else if (opt == "--attach") {
      std::string v = next();
      size_t eq = v.find('=');
      std::string name = Trim(eq == std::string::npos ? v : v.substr(0, eq));
      std::string db = eq == std::string::npos ? name : v.substr(eq + 1);
      if (name.empty() || Trim(db).empty())
        throw EUsageError("Invalid value '" + v + "' for --attach: expected NAME=DATABASE or ALIAS");
      for (const auto& [other, unused] : o.Attach)
        if (SameText(other, name)) throw EUsageError("--attach names '" + name + "' twice");
      if (SameText(name, "main") || SameText(name, "temp"))
        throw EUsageError("--attach cannot name a database '" + name + "': SQLite keeps it");
      o.Attach.emplace_back(name, db);
    } else if (opt == "--table") {
      o.Table = next();
    } else if (opt == "--sql" || opt == "--sql-file") {
      if (haveSql) throw EUsageError("Only one of --sql and --sql-file may be given: " + opt);
      std::string v = next();
      o.Sql = opt == "--sql" ? v : ReadFile(opt, v);
      haveSql = true;
    } else if (opt == "--type") {
      o.Type = next();
    } else if (opt == "-o" || opt == "--output") {
      o.Output = next();
    } else if (opt == "--fields") {
      std::string v = next();
      std::stringstream s(v);
      std::string name;
      while (std::getline(s, name, ','))
        if (!Trim(name).empty()) o.Fields.push_back(Trim(name));
      if (o.Fields.empty()) throw EUsageError("Invalid value '" + v + "' for --fields");
    } else if (opt == "--no-captions") {
      flag();
      o.NoCaptions = true;
    } else if (opt == "--skip") {
      o.Skip = NonNegative(opt, next());
    } else if (opt == "--count") {
      o.Count = NonNegative(opt, next());
    } else if (opt == "--current-record-only") {
      flag();
      o.CurrentRecordOnly = true;
    } else if (opt == "--title") {
      o.Title = next();
      o.HasTitle = true;
    } else if (opt == "--header") {
      o.Headers.push_back(next());
    } else if (opt == "--footer") {
      o.Footers.push_back(next());
    } else if (opt == "--caption") {
      auto [field, text] = Pair(opt, next());
      o.Captions.push_back(field + "=" + text);
    } else if (opt == "--format") {
      auto kv = Pair(opt, next());
      bool known = false;
      for (const char* k : kFormatKinds) known = known || SameText(kv.first, k);
      if (!known)
        throw EUsageError("Unknown format kind '" + kv.first +
                          "' for --format: expected one of "
                          "integer, float, date, time, datetime, currency, true, false, null");
      o.Formats.push_back(kv);
    } else if (opt == "--set") {
      o.Sets.push_back(Pair(opt, next()));
    } else if (opt == "--html-template") {
      o.HtmlTemplate = next();
      // Read now, so a mistyped name is a usage error rather than a silent default.
      ReadFile(opt, o.HtmlTemplate);
    } else if (opt == "--xls-extras") {
      o.XlsExtras = next();
      ReadFile(opt, o.XlsExtras);
    } else if (opt == "--list-properties") {
      flag();
      o.ListProperties = true;
    } else if (opt == "--locale") {
      o.Locale = next();
      o.HasLocale = true;
    } else if (opt == "--encoding") {
      std::string v = next();
      TTextEncoding e;
      if (!TextEncodingByName(v, e))
        throw EUsageError("Unknown encoding '" + v +
                          "' for --encoding: expected one of system, utf-8, utf-8-bom, utf-16le, "
                          "windows-1251");
      o.Encoding = TextEncodingIdentifiers()[static_cast<size_t>(e)];
    } else if (opt == "--progress") {
      flag();
      o.Progress = true;
    } else if (opt == "--list-aliases") {
      flag();
      o.ListAliases = true;
    } else if (opt == "--list-tables") {
      flag();
      o.ListTables = true;
    } else if (opt == "--pattern") {
      o.Pattern = next();
    } else if (opt == "--options") {
      if (!o.OptionsFile.empty()) throw EUsageError("--options may be given once");
      o.OptionsFile = next();
    } else if (opt == "--save-options") {
      o.SaveOptionsFile = next();
    } else if (opt == "--help" || opt == "-h") {
      o.Help = true;
    } else {
      throw EUsageError("Unknown option '" + args[i] + "'");
    }
  }
}

}  // namespace

TCliOptions ParseOptions(const std::vector<std::string>& args) {
  TCliOptions o;
  bool haveSql = false;
  ParseArgs(args, 0, args.size(), o, haveSql);
  if (!o.OptionsFile.empty()) {
    // Where --options stands splits the command line into what the file overrides and what
    // overrides the file.
    size_t at = 0;
    while (at < args.size() && args[at] != "--options" && !args[at].starts_with("--options=")) ++at;
    size_t after = at >= args.size() ? at : at + (args[at] == "--options" ? 2 : 1);
    after = std::min(after, args.size());
    bool ignored = false;
    o.Before = std::make_shared<TCliOptions>();
    o.After = std::make_shared<TCliOptions>();
    ParseArgs(args, 0, at, *o.Before, ignored);
    ParseArgs(args, after, args.size(), *o.After, ignored);
    o.AfterArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(after), args.end());
    if (!o.SaveOptionsFile.empty())
      throw EUsageError("--save-options cannot be combined with --options");
  }
  if (o.Help || o.ListAliases) return o;
  if (!o.OptionsFile.empty()) ApplyOptionsFileDefaults(o);
  if (!o.Pattern.empty() && !o.ListTables) throw EUsageError("--pattern needs --list-tables");
  if (!o.Attach.empty() && (o.ListTables || o.ListProperties))
    throw EUsageError("--attach applies to a query only");
  if (o.ListTables) {
    if (o.Database.empty()) throw EUsageError("Missing --db for --list-tables");
    return o;
  }
  if (o.Type.empty()) throw EUsageError("Missing --type");
  const TCliExportType* type = FindExportType(o.Type);
  if (!type) throw EUsageError("Unknown export type '" + o.Type + "' for --type");
  if (!o.HtmlTemplate.empty() && !SameText(type->Name, "html"))
    throw EUsageError("--html-template does not apply to --type " + type->Name);
  if (!o.XlsExtras.empty() && !SameText(type->Name, "xls") && !SameText(type->Name, "xlsx"))
    throw EUsageError("--xls-extras does not apply to --type " + type->Name);
  if (type->WriteQuery) {
    // The SDF file always holds every field of every record in the source's own texts.
    const char* unused = o.ListProperties                           ? "--list-properties"
                         : !o.Fields.empty()                        ? "--fields"
                         : o.NoCaptions                             ? "--no-captions"
                         : o.Skip || o.Count                        ? "--skip/--count"
                         : o.CurrentRecordOnly                      ? "--current-record-only"
                         : o.HasTitle                               ? "--title"
                         : !o.Headers.empty() || !o.Footers.empty() ? "--header/--footer"
                         : !o.Captions.empty()                      ? "--caption"
                         : !o.Formats.empty()                       ? "--format"
                         : !o.Sets.empty()                          ? "--set"
                         : !o.Encoding.empty()                      ? "--encoding"
                                                                    : nullptr;
    if (unused) throw EUsageError(std::string(unused) + " does not apply to --type " + type->Name);
  }
  if (o.ListProperties) return o;
  if (o.Database.empty()) throw EUsageError("Missing --db");
  if (o.Table.empty() == !haveSql)
    throw EUsageError(haveSql ? "Only one of --table and --sql/--sql-file may be given"
                              : "Missing --table, --sql or --sql-file");
  if (!type->NeedsOutput && !o.Output.empty() && o.Output != "-")
    throw EUsageError("The type '" + type->Name + "' writes no file: leave out -o, or give -o -");
  if (o.Output.empty() && type->NeedsOutput) throw EUsageError("Missing -o");
  return o;
}

std::string UsageText() {
  std::string types;
  for (const auto& t : ExportTypes())
    types += "  " + t.Name + std::string(12 - std::min<size_t>(t.Name.size(), 11), ' ') +
             t.Description + "\n";
  return "Usage: morvale-export --db DATABASE (--table NAME | --sql TEXT | --sql-file FILE)\n"
         "                      [--attach NAME=DATABASE ...] --type TYPE -o FILE [options]\n"
         "       morvale-export --list-aliases\n"
         "       morvale-export --db DATABASE --list-tables [--pattern PATTERN]\n"
         "\n"
         "DATABASE\n"
         "  ALIAS                  an alias of the engine configuration (--list-aliases)\n"
         "  sqlite:PATH            an SQLite database file (never created)\n"
         "  dbf:FOLDER             a folder of dBASE tables (.dbf, .dbt memo files)\n"
         "  postgresql://USER:PASSWORD@HOST:PORT/DB   a PostgreSQL database\n"
         "  mysql://USER:PASSWORD@HOST:PORT/DB        a MySQL or MariaDB database\n"
         "  odbc:DSN               an ODBC data source (or a connection string)\n"
         "  A password left out is asked for on the terminal when the server wants one.\n"
         "\n"
         "Queries across databases\n"
         "  --attach NAME=DATABASE  read the tables of DATABASE (any form above) as NAME.table,\n"
         "                          or \":NAME:table\", in the same query (repeatable; at most\n"
         "                          ten databases in one query). --attach ALIAS attaches an alias\n"
         "                          under its own name. The tables of --db keep their bare names\n"
         "                          (a server --db is read as ALIAS.table, or DB.table when it is\n"
         "                          given by a URL). Simple comparisons of the WHERE clause on a\n"
         "                          server table are passed to the server.\n"
         "\n"
         "TYPE\n" +
         types +
         "\n"
         "Options\n"
         "  -o FILE                 the file to write; - writes a text format to standard output\n"
         "                          (clipboard: no -o puts the text on the clipboard)\n"
         "  --fields A,B,...        export these fields, in this order\n"
         "  --no-captions           no caption row\n"
         "  --skip N                pass over the first N records\n"
         "  --count N               export at most N records\n"
         "  --current-record-only   export one record (the first after the skip)\n"
         "  --title TEXT            document title\n"
         "  --header LINE           a line before the table (repeatable)\n"
         "  --footer LINE           a line after the table (repeatable)\n"
         "  --caption FIELD=TEXT    caption of a field (repeatable)\n"
         "  --format KIND=FMT       KIND: integer float date time datetime currency true false "
         "null\n"
         "  --set PROPERTY=VALUE    any published property of the exporter; dotted for nested\n"
         "                          objects (Options.Font.Size=12), LIST.NAME=VALUE for one line\n"
         "                          of a list property (repeatable)\n"
         "  --html-template FILE    html: colours from a template file (sections \"HTML options\"\n"
         "                          and \"Table options\"), before any --set\n"
         "  --xls-extras FILE       xls, xlsx: notes, hyperlinks, pictures, charts, extra and\n"
         "                          merged cells from an options file (sections XLS_NOTE_0, ...),\n"
         "                          before any --set\n"
         "  --list-properties       print the type's properties with their values and stop\n"
         "  --locale NAME           locale for number and date texts (default: environment)\n"
         "  --encoding NAME         text types: write the file in system (the default), utf-8,\n"
         "                          utf-8-bom, utf-16le or windows-1251\n"
         "  --progress              records, rate and elapsed time on standard error\n"
         "  --options FILE.cfg      an export dialog options file: type, target, fields, formats,\n"
         "                          captions, widths, alignments, header, footer and the type's\n"
         "                          own settings; options after it override it\n"
         "  --save-options FILE.cfg write what this command line sets as an options file, then\n"
         "                          export\n"
         "\n"
         "Listing\n"
         "  --list-aliases          print the aliases of the engine configuration and stop\n"
         "  --list-tables           print the tables of --db and stop\n"
         "  --pattern PATTERN       only the tables matching it: * and ? wildcards, or OWNER.%\n";
}

}  // namespace morvale::cli
