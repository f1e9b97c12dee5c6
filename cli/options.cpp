#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>

#include "cli/formats.h"
#include "cli/jobs.h"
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

// What a declaration's action may change: the options, and whether a query was given already.
struct TParseState {
  TCliOptions& o;
  bool& haveSql;
  const std::string& opt;  // the name as written: "--sql" or "--sql-file"
};

// One option of the command line: its names, the name of its value (none for a flag), its lines
// of help, and what it does. The parser and --help both read this table, so an option cannot be
// accepted without being listed.
struct TOptionDecl {
  const char* Section;             // the --help section it is listed in
  std::vector<std::string> Names;  // "-o", "--output"
  const char* Value;               // nullptr: a flag, which refuses "--flag=value"
  const char* Help;                // lines separated by \n
  std::function<void(TParseState&, const std::string& value)> Apply;
  bool ValueIgnored = false;  // a flag that also takes "--flag=anything" (--help)
};

const char* const kQueries = "Queries across databases";
const char* const kOptions = "Options";
const char* const kListing = "Listing";
const char* const kRanges = "Reading in ranges (PostgreSQL, SQLite)";

void ParseAttach(TCliOptions& o, const std::string& v) {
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
}

void ParseSql(TParseState& s, const std::string& v) {
  if (s.haveSql) throw EUsageError("Only one of --sql and --sql-file may be given: " + s.opt);
  s.o.Sql = s.opt == "--sql" ? v : ReadFile(s.opt, v);
  s.haveSql = true;
}

void ParseFields(TCliOptions& o, const std::string& v) {
  std::stringstream s(v);
  std::string name;
  while (std::getline(s, name, ','))
    if (!Trim(name).empty()) o.Fields.push_back(Trim(name));
  if (o.Fields.empty()) throw EUsageError("Invalid value '" + v + "' for --fields");
}

void ParseTables(TCliOptions& o, const std::string& v) {
  std::stringstream s(v);
  std::string pattern;
  while (std::getline(s, pattern, ','))
    if (!Trim(pattern).empty()) o.Tables.push_back(Trim(pattern));
  if (o.Tables.empty()) throw EUsageError("Invalid value '" + v + "' for --tables");
}

void ParseFormat(TCliOptions& o, const std::string& v) {
  auto kv = Pair("--format", v);
  bool known = false;
  for (const char* k : kFormatKinds) known = known || SameText(kv.first, k);
  if (!known)
    throw EUsageError("Unknown format kind '" + kv.first +
                      "' for --format: expected one of "
                      "integer, float, date, time, datetime, currency, true, false, null");
  o.Formats.push_back(kv);
}

void ParseEncoding(TCliOptions& o, const std::string& v) {
  TTextEncoding e;
  if (!TextEncodingByName(v, e))
    throw EUsageError("Unknown encoding '" + v +
                      "' for --encoding: expected one of system, utf-8, utf-8-bom, utf-16le, "
                      "windows-1251");
  o.Encoding = TextEncodingIdentifiers()[static_cast<size_t>(e)];
}

int64_t PositiveCount(const std::string& option, const std::string& value) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  if (value.empty() || ec != std::errc() || p != value.data() + value.size() || v <= 0)
    throw EUsageError("Invalid value '" + value + "' for " + option +
                      ": expected a positive integer");
  return v;
}

void ParseSplitSize(TCliOptions& o, const std::string& v) {
  if (!ParseByteSize(v, o.Parts.SplitSize))
    throw EUsageError("Invalid value '" + v +
                      "' for --split-size: expected a size such as 500000, 64K, 100M or 1G");
}

int Positive(const std::string& option, const std::string& value) {
  const int64_t v = PositiveCount(option, value);
  if (v > 1000000) throw EUsageError("Invalid value '" + value + "' for " + option + ": too large");
  return static_cast<int>(v);
}

void ParsePart(TCliOptions& o, const std::string& v) {
  const size_t slash = v.find('/');
  int k = 0, n = 0;
  if (slash != std::string::npos) {
    std::string_view a(v.data(), slash), b(v.data() + slash + 1, v.size() - slash - 1);
    auto [pa, ea] = std::from_chars(a.data(), a.data() + a.size(), k);
    auto [pb, eb] = std::from_chars(b.data(), b.data() + b.size(), n);
    if (ea != std::errc() || pa != a.data() + a.size() || eb != std::errc() ||
        pb != b.data() + b.size() || a.empty() || b.empty())
      k = n = 0;
  }
  if (k < 1 || n < 1 || k > n)
    throw EUsageError("Invalid value '" + v + "' for --part: expected K/N, 1 <= K <= N");
  o.Part = k;
  o.PartOf = n;
}

void ParseCompress(TCliOptions& o, const std::string& v) {
  if (!CompressionByName(v, o.Parts.Compression))
    throw EUsageError("Unknown compression '" + v + "' for --compress: expected gzip or zstd");
}

// A setter for the common case: the action changes one member of the options.
template <class F>
std::function<void(TParseState&, const std::string&)> On(F f) {
  return [f](TParseState& s, const std::string& v) { f(s.o, v); };
}

const std::vector<TOptionDecl>& OptionDecls() {
  using O = TCliOptions;
  using V = const std::string&;
  static const std::vector<TOptionDecl> decls = {
      {kQueries,
       {"--attach"},
       "NAME=DATABASE",
       "read the tables of DATABASE (any form above) as NAME.table,\n"
       "or \":NAME:table\", in the same query (repeatable; at most\n"
       "ten databases in one query). --attach ALIAS attaches an alias\n"
       "under its own name. The tables of --db keep their bare names\n"
       "(a server --db is read as ALIAS.table, or DB.table when it is\n"
       "given by a URL). Simple comparisons of the WHERE clause on a\n"
       "server table are passed to the server.",
       On(ParseAttach)},
      {kOptions,
       {"--db"},
       "DATABASE",
       "the database to read (see DATABASE above)",
       On([](O& o, V v) { o.Database = v; })},
      {kOptions,
       {"--table"},
       "NAME",
       "export this table of --db, named as --list-tables prints it",
       On([](O& o, V v) { o.Table = v; })},
      {kOptions,
       {"--tables"},
       "PATTERN,...",
       "export every table (and view) of --db the patterns name,\n"
       "each with the same settings: * and ? wildcards ('*' is all);\n"
       "-o names a folder, or a pattern (below); one line per table\n"
       "on standard error, exit 1 when any failed, the others written",
       On(ParseTables)},
      {kOptions, {"--sql"}, "TEXT", "export what this query returns", ParseSql},
      {kOptions, {"--sql-file"}, "FILE", "export what the query in FILE returns", ParseSql},
      {kOptions, {"--type"}, "TYPE", "the type of the output (see TYPE above)", On([](O& o, V v) {
         o.Type = v;
       })},
      {kOptions,
       {"-o", "--output"},
       "FILE",
       "the file to write; - writes a text format to standard output\n"
       "(clipboard: no -o puts the text on the clipboard). The name\n"
       "may hold ${table}, ${type} (the --type word), ${date}\n"
       "(yyyy-mm-dd), ${time} (hhnnss), ${timestamp}\n"
       "(yyyymmdd-hhnnss) and ${n} (the table's number in the run)",
       On([](O& o, V v) { o.Output = v; })},
      {kOptions, {"--fields"}, "A,B,...", "export these fields, in this order", On(ParseFields)},
      {kOptions, {"--no-captions"}, nullptr, "no caption row", On([](O& o, V) {
         o.NoCaptions = true;
       })},
      {kOptions, {"--skip"}, "N", "pass over the first N records", On([](O& o, V v) {
         o.Skip = NonNegative("--skip", v);
       })},
      {kOptions, {"--count"}, "N", "export at most N records", On([](O& o, V v) {
         o.Count = NonNegative("--count", v);
       })},
      {kOptions,
       {"--current-record-only"},
       nullptr,
       "export one record (the first after the skip)",
       On([](O& o, V) { o.CurrentRecordOnly = true; })},
      {kOptions, {"--title"}, "TEXT", "document title", On([](O& o, V v) {
         o.Title = v;
         o.HasTitle = true;
       })},
      {kOptions, {"--header"}, "LINE", "a line before the table (repeatable)", On([](O& o, V v) {
         o.Headers.push_back(v);
       })},
      {kOptions, {"--footer"}, "LINE", "a line after the table (repeatable)", On([](O& o, V v) {
         o.Footers.push_back(v);
       })},
      {kOptions, {"--caption"}, "FIELD=TEXT", "caption of a field (repeatable)", On([](O& o, V v) {
         auto [field, text] = Pair("--caption", v);
         o.Captions.push_back(field + "=" + text);
       })},
      {kOptions,
       {"--format"},
       "KIND=FMT",
       "KIND: integer float date time datetime currency true false null",
       On(ParseFormat)},
      {kOptions,
       {"--set"},
       "PROPERTY=VALUE",
       "any published property of the exporter; dotted for nested\n"
       "objects (Options.Font.Size=12), LIST.NAME=VALUE for one line\n"
       "of a list property (repeatable)",
       On([](O& o, V v) { o.Sets.push_back(Pair("--set", v)); })},
      {kOptions,
       {"--html-template"},
       "FILE",
       "html: colours from a template file (sections \"HTML options\"\n"
       "and \"Table options\"), before any --set",
       On([](O& o, V v) {
         o.HtmlTemplate = v;
         // Read now, so a mistyped name is a usage error rather than a silent default.
         ReadFile("--html-template", v);
       })},
      {kOptions,
       {"--xls-extras"},
       "FILE",
       "xls, xlsx: notes, hyperlinks, pictures, charts, extra and\n"
       "merged cells from an options file (sections XLS_NOTE_0, ...),\n"
       "before any --set",
       On([](O& o, V v) {
         o.XlsExtras = v;
         ReadFile("--xls-extras", v);
       })},
      {kOptions,
       {"--list-properties"},
       nullptr,
       "print the type's properties with their values and stop",
       On([](O& o, V) { o.ListProperties = true; })},
      {kOptions,
       {"--locale"},
       "NAME",
       "locale for number and date texts (default: environment)",
       On([](O& o, V v) {
         o.Locale = v;
         o.HasLocale = true;
       })},
      {kOptions,
       {"--encoding"},
       "NAME",
       "text types: write the file in system (the default), utf-8,\n"
       "utf-8-bom, utf-16le or windows-1251",
       On(ParseEncoding)},
      {kOptions,
       {"--split-rows"},
       "N",
       "text types: write parts of at most N rows each, every part a\n"
       "whole file with its caption row (name.part001.csv, ...; a\n"
       "${part} in -o names them instead)",
       On([](O& o, V v) { o.Parts.SplitRows = PositiveCount("--split-rows", v); })},
      {kOptions,
       {"--split-size"},
       "SIZE",
       "text types: end a part at the row that takes it to SIZE bytes\n"
       "(before compression): 500000, 64K, 100M, 1G; KB, MB, GB are\n"
       "powers of 1000",
       On(ParseSplitSize)},
      {kOptions,
       {"--compress"},
       "gzip|zstd",
       "text types: compress the file (each part), adding .gz or .zst",
       On(ParseCompress)},
      {kOptions,
       {"--manifest"},
       nullptr,
       "text types: also write NAME.manifest.json, listing every file\n"
       "written with its rows, bytes and SHA-256",
       On([](O& o, V) { o.Parts.Manifest = true; })},
      {kOptions,
       {"--progress"},
       nullptr,
       "records, rate and elapsed time on standard error",
       On([](O& o, V) { o.Progress = true; })},
      {kOptions,
       {"--options"},
       "FILE.cfg",
       "an export dialog options file: type, target, fields, formats,\n"
       "captions, widths, alignments, header, footer and the type's\n"
       "own settings; options after it override it",
       On([](O& o, V v) {
         if (!o.OptionsFile.empty()) throw EUsageError("--options may be given once");
         o.OptionsFile = v;
       })},
      {kOptions,
       {"--save-options"},
       "FILE.cfg",
       "write what this command line sets as an options file, then\n"
       "export",
       On([](O& o, V v) { o.SaveOptionsFile = v; })},
      {kRanges,
       {"--jobs"},
       "N",
       "read the query's table in N ranges on N connections at once,\n"
       "all in one snapshot; csv, jsonl, sql and xml are joined\n"
       "into the one file -o names (the same bytes as one job),\n"
       "parquet and xlsx are written as N part files and a manifest.\n"
       "A query that cannot be split runs as one job, with a note",
       On([](O& o, V v) { o.Jobs = Positive("--jobs", v); })},
      {kRanges,
       {"--plan"},
       "N",
       "open the snapshot, print the plan of N parts as JSON (or\n"
       "write it to --plan-file) and hold the snapshot until every\n"
       "part has reported or --plan-timeout has passed",
       On([](O& o, V v) { o.Plan = Positive("--plan", v); })},
      {kRanges,
       {"--part"},
       "K/N",
       "export part K of the plan in --plan-file, inside its\n"
       "snapshot, to the plan's name for the part",
       On(ParsePart)},
      {kRanges,
       {"--plan-file"},
       "FILE",
       "the plan of --part (or where --plan writes it)",
       On([](O& o, V v) { o.PlanFile = v; })},
      {kRanges,
       {"--split-by"},
       "COLUMN",
       "split by ranges of this integer column (as the query's SQL\n"
       "writes it) instead of the table's pages or rowids",
       On([](O& o, V v) { o.SplitBy = Trim(v); })},
      {kRanges,
       {"--plan-timeout"},
       "SECONDS",
       "how long --plan holds the snapshot at most (default 3600)",
       On([](O& o, V v) { o.PlanTimeout = Positive("--plan-timeout", v); })},
      {kListing,
       {"--list-aliases"},
       nullptr,
       "print the aliases of the engine configuration and stop",
       On([](O& o, V) { o.ListAliases = true; })},
      {kListing, {"--list-tables"}, nullptr, "print the tables of --db and stop", On([](O& o, V) {
         o.ListTables = true;
       })},
      {kListing,
       {"--pattern"},
       "PATTERN",
       "only the tables matching it: * and ? wildcards, or OWNER.%",
       On([](O& o, V v) { o.Pattern = v; })},
      {kListing,
       {"-h", "--help"},
       nullptr,
       "print this text and stop",
       On([](O& o, V) { o.Help = true; }),
       true},
  };
  return decls;
}

const TOptionDecl* FindOption(const std::string& name) {
  for (const TOptionDecl& d : OptionDecls())
    for (const std::string& n : d.Names)
      if (n == name) return &d;
  return nullptr;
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
    const TOptionDecl* decl = FindOption(opt);
    if (!decl) throw EUsageError("Unknown option '" + args[i] + "'");
    if (!decl->Value) {
      if (inlineValue && !decl->ValueIgnored)
        throw EUsageError("Option " + opt + " takes no value");
      value.clear();
    } else if (!inlineValue) {
      if (i + 1 >= to) throw EUsageError("Missing value for " + opt);
      value = args[++i];
    }
    TParseState state{o, haveSql, opt};
    decl->Apply(state, value);
  }
}

// One section of --help: each option's names and value, then its help lines in a column.
std::string OptionsHelp(const char* section) {
  const size_t column = 24;
  std::string text;
  for (const TOptionDecl& d : OptionDecls()) {
    if (d.Section != section) continue;
    std::string syntax;
    for (const std::string& n : d.Names) syntax += (syntax.empty() ? "" : ", ") + n;
    if (d.Value) syntax += std::string(" ") + d.Value;
    std::string pad = syntax.size() < column ? std::string(column - syntax.size(), ' ') : " ";
    std::stringstream lines(d.Help);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
      text += "  " + (first ? syntax + pad : std::string(column, ' ')) + line + "\n";
      first = false;
    }
  }
  return text;
}

}  // namespace

TCliOptions ParseOptions(const std::vector<std::string>& args) {
  TCliOptions o;
  bool haveSql = false;
  ParseArgs(args, 0, args.size(), o, haveSql);
  o.Args = args;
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
  if (!o.Attach.empty() && (o.ListTables || o.ListProperties || !o.Tables.empty()))
    throw EUsageError("--attach applies to a query only");
  if (o.ListTables) {
    if (o.Database.empty()) throw EUsageError("Missing --db for --list-tables");
    return o;
  }
  if (o.Type.empty()) throw EUsageError("Missing --type");
  const TCliExportType* type = FindExportType(o.Type);
  if (!type) throw EUsageError("Unknown export type '" + o.Type + "' for --type");
  if (!o.HtmlTemplate.empty() && !(type->Info && type->Info->Type == aeHTML))
    throw EUsageError("--html-template does not apply to --type " + type->Name);
  if (!o.XlsExtras.empty() && !(type->Info && type->Info->OptionsPage == dpXLS))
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
  const int sources = !o.Table.empty() + !o.Tables.empty() + haveSql;
  if (sources != 1)
    throw EUsageError(sources > 1
                          ? "Only one of --table, --tables and --sql/--sql-file may be given"
                          : "Missing --table, --tables, --sql or --sql-file");
  if (o.Parts.Active() && !type->TextParts)
    throw EUsageError(
        "--split-rows, --split-size, --compress and --manifest do not apply to --type " +
        type->Name);
  if ((o.Parts.Splits() || o.Parts.Manifest) && o.Output == "-")
    throw EUsageError("--split-rows, --split-size and --manifest write files: give -o a file name");
  if (!o.Tables.empty() && (!type->NeedsOutput || o.Output == "-"))
    throw EUsageError("--tables writes files: give -o a folder or a file name pattern");
  if (!type->NeedsOutput && !o.Output.empty() && o.Output != "-")
    throw EUsageError("The type '" + type->Name + "' writes no file: leave out -o, or give -o -");
  const int ranged = (o.Jobs > 0) + (o.Plan > 0) + (o.Part > 0);
  if (ranged > 1) throw EUsageError("Only one of --jobs, --plan and --part may be given");
  // An options file is read by every part alike (the export dialog's parallel reading runs so);
  // what in it does not combine with ranges is refused when it is loaded (cli/run.cpp).
  if (ranged && (!o.Tables.empty() || !o.Attach.empty() || !type->NeedsOutput || type->WriteQuery ||
                 (o.Output == "-" && !o.Part)))
    throw EUsageError(
        "--jobs, --plan and --part export one query of --db to files: not with --tables, "
        "--attach, standard output or --type " +
        type->Name);
  if (ranged && (o.Skip || o.Count || o.CurrentRecordOnly))
    throw EUsageError(
        "--skip, --count and --current-record-only read the rows in one order: "
        "not with --jobs, --plan or --part");
  if (ranged && (o.Parts.Splits() || o.Parts.Compression != cmpNone))
    throw EUsageError(
        "--split-rows, --split-size and --compress do not combine with --jobs, "
        "--plan and --part: the ranges are the parts");
  if (o.Jobs && o.Parts.Manifest && TypeJoins(type->Name))
    throw EUsageError("--manifest does not apply to --jobs with --type " + type->Name +
                      ": the shares are joined into one file");
  if (o.Part && o.PlanFile.empty()) throw EUsageError("--part needs --plan-file");
  if (o.Part && !o.Output.empty())
    throw EUsageError("--part writes the file its plan names: leave out -o");
  if (!o.PlanFile.empty() && !o.Part && !o.Plan)
    throw EUsageError("--plan-file needs --plan or --part");
  if (!o.SplitBy.empty() && !o.Jobs && !o.Plan)
    throw EUsageError("--split-by needs --jobs or --plan");
  if (o.Output.empty() && type->NeedsOutput && !o.Part) throw EUsageError("Missing -o");
  return o;
}

std::vector<std::string> ArgsWithout(const std::vector<std::string>& args,
                                     const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string opt = args[i];
    const size_t eq = opt.starts_with("--") ? opt.find('=') : std::string::npos;
    if (eq != std::string::npos) opt.resize(eq);
    const TOptionDecl* decl = FindOption(opt);
    const bool takesNext = decl && decl->Value && eq == std::string::npos;
    bool drop = false;
    if (decl)
      for (const std::string& name : names)
        drop = drop || std::find(decl->Names.begin(), decl->Names.end(), name) != decl->Names.end();
    if (!drop) kept.push_back(args[i]);
    if (takesNext && i + 1 < args.size()) {
      ++i;
      if (!drop) kept.push_back(args[i]);
    }
  }
  return kept;
}

std::string UsageText() {
  std::string types;
  for (const auto& t : ExportTypes())
    types += "  " + t.Name + std::string(12 - std::min<size_t>(t.Name.size(), 11), ' ') +
             t.Description + "\n";
  return "Usage: morvale-export --db DATABASE (--table NAME | --sql TEXT | --sql-file FILE)\n"
         "                      [--attach NAME=DATABASE ...] --type TYPE -o FILE [options]\n"
         "       morvale-export --db DATABASE --tables PATTERN,... --type TYPE -o FOLDER\n"
         "       morvale-export ... --jobs N | --plan N | --part K/N --plan-file PLAN\n"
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
         "\n" +
         std::string(kQueries) + "\n" + OptionsHelp(kQueries) +
         "\n"
         "TYPE\n" +
         types + "\n" + kOptions + "\n" + OptionsHelp(kOptions) + "\n" + kRanges + "\n" +
         OptionsHelp(kRanges) + "\n" + kListing + "\n" + OptionsHelp(kListing);
}

}  // namespace morvale::cli
