// The text types of the command-line exporter: SQL scripts of the demo database loaded into real
// databases, and every other type written, read back and refused where it must be.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>

#include "app/engine/connect.h"
#include "cli/clipboard.h"
#include "cli/run.h"
#include "export/core/datetime.h"
#include "export/core/numfmt.h"
#include "tests/support/clirun.h"
#include "tests/support/demo.h"
#include "tests/support/hexrows.h"

namespace morvale {
namespace {

using test::HexRows;
using test::ReadFile;
using test::RunCommand;
using test::ShellQuote;

using test::Cli;
using test::Result;

using Row = std::vector<std::optional<std::string>>;

// ---- SQL scripts of the demo database ----

const char* kTables[] = {"customers", "products", "orders", "order_items"};

struct TSource {
  std::vector<std::string> names;
  std::vector<TFieldType> types;
  std::vector<Row> rows;
};

// The demo table as the exporter saw it: the fields' texts under the Russian locale.
TSource ReadSource(const std::string& table, const TFormatSettings& fs) {
  TSource s;
  auto ds = OpenQuery("sqlite:" + test::DemoDatabase(), "SELECT * FROM " + table, fs);
  for (int i = 0; i < ds->FieldCount(); ++i) {
    s.names.push_back(ds->Fields(i).FieldName);
    s.types.push_back(ds->Fields(i).DataType);
  }
  for (ds->First(); !ds->Eof(); ds->Next()) {
    Row r;
    for (int i = 0; i < ds->FieldCount(); ++i)
      r.push_back(ds->Fields(i).IsNull() ? std::nullopt
                                         : std::optional<std::string>(ds->Fields(i).AsString()));
    s.rows.push_back(r);
  }
  return s;
}

std::vector<std::string> ScriptArgs(const std::string& table, const std::string& target,
                                    const std::string& output, const TSource& src) {
  std::string fields;
  for (const auto& n : src.names) fields += (fields.empty() ? "" : ",") + n;
  // Memo fields are exported only when named.
  return {"--db",     "sqlite:" + test::DemoDatabase(),
          "--table",  table,
          "--type",   "sql",
          "-o",       output,
          "--locale", "ru_RU.UTF-8",
          "--fields", fields,
          "--format", "null=null",
          "--header", "BEGIN;",
          "--footer", "COMMIT;",
          "--set",    "TableName=" + target,
          "--set",    "CreateTable=true",
          "--set",    "CommitRecCount=2"};
}

// How the loading database reads values back.
enum class TLoaded { SQLite, PostgreSQL, MySQL };

// What a loaded value must read as, given the source's text: floats by value, booleans by the
// database's own words, dates as the source wrote them (SQLite keeps texts) or in ISO form.
void ExpectSameRows(const TSource& src, const std::vector<Row>& got, TLoaded loaded,
                    const TFormatSettings& fs) {
  const bool postgres = loaded == TLoaded::PostgreSQL;
  ASSERT_EQ(got.size(), src.rows.size());
  for (size_t r = 0; r < got.size(); ++r) {
    ASSERT_EQ(got[r].size(), src.names.size());
    for (size_t f = 0; f < src.names.size(); ++f) {
      SCOPED_TRACE("row " + std::to_string(r) + ", " + src.names[f]);
      const auto& s = src.rows[r][f];
      const auto& g = got[r][f];
      ASSERT_EQ(g.has_value(), s.has_value()) << (g ? *g : "NULL");
      if (!s) continue;
      const char* iso = nullptr;
      switch (src.types[f]) {
        case ftFloat:
        case ftCurrency:
        case ftBCD:
          EXPECT_DOUBLE_EQ(std::stod(*g), StrToFloat(*s, fs)) << *g;
          continue;
        case ftBoolean:
          if (*s == "True")
            EXPECT_EQ(*g, postgres ? "true" : "1");
          else
            EXPECT_EQ(*g, postgres ? "false" : "0");
          continue;
        case ftDate:
          iso = "yyyy\"-\"mm\"-\"dd";
          break;
        case ftTime:
          iso = "hh\":\"nn\":\"ss";
          break;
        case ftDateTime:
          iso = "yyyy\"-\"mm\"-\"dd hh\":\"nn\":\"ss";
          break;
        default:
          break;
      }
      if (iso && loaded != TLoaded::SQLite)
        EXPECT_EQ(*g, FormatDateTime(iso, StrToDateTime(*s, fs), fs));
      else
        EXPECT_EQ(*g, *s);
    }
  }
}

TEST(CliSql, DemoScriptsLoadIntoSQLite) {
  TFormatSettings fs = TFormatSettings::FromLocale("ru_RU.UTF-8");  // what --locale reads
  std::string dir = test::FreshFolder("sql");
  std::string target = dir + "copy.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(target.c_str(), &db), SQLITE_OK);
  for (const char* table : kTables) {
    SCOPED_TRACE(table);
    TSource src = ReadSource(table, fs);
    auto args = ScriptArgs(table, std::string(table) + "_copy", dir + table + ".sql", src);
    // SQLite knows no COMMIT WORK, and a COMMIT needs a transaction to end.
    args.insert(args.end(), {"--set", "CommitStatement=COMMIT; BEGIN;"});
    Result r = Cli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string script = ReadFile(dir + table + ".sql");
    EXPECT_NE(script.find("\r\nCOMMIT; BEGIN;\r\n"), std::string::npos);
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, &err), SQLITE_OK)
        << (err ? err : "") << "\n"
        << script;
    sqlite3_stmt* st = nullptr;
    std::string sql = "SELECT * FROM " + std::string(table) + "_copy ORDER BY rowid";
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    std::vector<Row> got;
    while (sqlite3_step(st) == SQLITE_ROW) {
      Row row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        row.push_back(t ? std::optional<std::string>(reinterpret_cast<const char*>(t))
                        : std::nullopt);
      }
      got.push_back(row);
    }
    sqlite3_finalize(st);
    ExpectSameRows(src, got, TLoaded::SQLite, fs);
  }
  sqlite3_close(db);
}

// CI runs a private PostgreSQL server (scripts/test-services) and names it in
// MORVALE_TEST_POSTGRESQL.
TEST(CliSql, DemoScriptsLoadIntoPostgreSQL) {
  const char* url = std::getenv("MORVALE_TEST_POSTGRESQL");
  if (!url || !*url)
    GTEST_SKIP() << "MORVALE_TEST_POSTGRESQL is not set: no PostgreSQL server to load into";
  TFormatSettings fs = TFormatSettings::FromLocale("ru_RU.UTF-8");  // what --locale reads
  std::string dir = test::FreshFolder("pg");
  std::string psql = "psql " + ShellQuote(url) + " -X -q -v ON_ERROR_STOP=1 ";
  std::string out;
  for (const char* table : kTables) {
    SCOPED_TRACE(table);
    std::string target = "morvale_" + std::to_string(getpid()) + "_" + table;
    TSource src = ReadSource(table, fs);
    auto args = ScriptArgs(table, target, dir + table + ".sql", src);
    args.insert(args.end(), {"--set", "CommitStatement=COMMIT WORK; BEGIN;", "--set",
                             "SQLDialect=sdPostgreSQL"});
    Result r = Cli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(RunCommand(psql + "-f " + ShellQuote(dir + table + ".sql") + " 2>&1", out), 0) << out;
    // Each value as the hex of its text, so that line breaks and separators cannot confuse the
    // split; the rows in the order they went in.
    std::string cols;
    for (const auto& n : src.names)
      cols += std::string(cols.empty() ? "" : ",'|',") + "coalesce(encode(convert_to(" + n +
              "::text,'UTF8'),'hex'),'N')";
    int status = RunCommand(psql + "-A -t -c " +
                                ShellQuote("SET DateStyle=ISO; SELECT concat(" + cols + ") FROM " +
                                           target + " ORDER BY ctid"),
                            out);
    std::string ignored;
    RunCommand(psql + "-c " + ShellQuote("DROP TABLE " + target), ignored);
    ASSERT_EQ(status, 0) << out;
    ExpectSameRows(src, HexRows(out), TLoaded::PostgreSQL, fs);
  }
}

// The same for MySQL or MariaDB: CI names its private MariaDB server in MORVALE_TEST_MYSQL.
TEST(CliSql, DemoScriptsLoadIntoMySQL) {
  const char* env = std::getenv("MORVALE_TEST_MYSQL");
  if (!env || !*env) GTEST_SKIP() << "MORVALE_TEST_MYSQL is not set: no MySQL server to load into";
  // mysql://USER:PASSWORD@HOST:PORT/DB
  std::string url = env;
  size_t at = url.rfind('@'), colon = url.find(':', 8), slash = url.find('/', at);
  size_t port = url.find(':', at);
  ASSERT_TRUE(url.starts_with("mysql://") && at != std::string::npos &&
              slash != std::string::npos && port != std::string::npos && colon < at);
  std::string client = "mariadb --no-defaults --default-character-set=utf8mb4 -u " +
                       ShellQuote(url.substr(8, colon - 8)) + " -p" +
                       ShellQuote(url.substr(colon + 1, at - colon - 1)) + " -h " +
                       url.substr(at + 1, port - at - 1) + " -P " +
                       url.substr(port + 1, slash - port - 1) + " " +
                       ShellQuote(url.substr(slash + 1)) + " ";
  TFormatSettings fs = TFormatSettings::FromLocale("ru_RU.UTF-8");
  std::string dir = test::FreshFolder("mysql");
  std::string out;
  for (const char* table : kTables) {
    SCOPED_TRACE(table);
    std::string target = "morvale_" + std::to_string(getpid()) + "_" + table;
    TSource src = ReadSource(table, fs);
    auto args = ScriptArgs(table, target, dir + table + ".sql", src);
    args.insert(args.end(),
                {"--set", "CommitStatement=COMMIT WORK; BEGIN;", "--set", "SQLDialect=sdMySQL"});
    Result r = Cli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(RunCommand(client + "< " + ShellQuote(dir + table + ".sql") + " 2>&1", out), 0)
        << out;
    // Each value as the hex of its text, the rows in the order they went in (a table without a
    // key is kept in that order). Times carry milliseconds, here all zero.
    std::string cols;
    for (const auto& n : src.names)
      cols += std::string(cols.empty() ? "" : ",") + "coalesce(hex(cast(" + n + " AS CHAR)),'N')";
    int status = RunCommand(
        client + "-N -B -e " + ShellQuote("SELECT concat_ws('|'," + cols + ") FROM " + target),
        out);
    std::string ignored;
    RunCommand(client + "-e " + ShellQuote("DROP TABLE " + target), ignored);
    ASSERT_EQ(status, 0) << out;
    std::vector<Row> got = HexRows(out);
    for (Row& row : got)
      for (auto& v : row)
        if (v && v->ends_with(".000") && v->find(':') != std::string::npos)
          v->resize(v->size() - 4);
    ExpectSameRows(src, got, TLoaded::MySQL, fs);
  }
}

// ---- The other types ----

std::vector<std::string> Demo(const std::string& table, const std::string& type,
                              const std::string& output) {
  return {"--db",     "sqlite:" + test::DemoDatabase(),
          "--table",  table,
          "--type",   type,
          "-o",       output,
          "--locale", "C"};
}

TEST(CliText, XmlHtmlTexAndSdf) {
  std::string dir = test::FreshFolder("types");
  std::string out;

  auto xml = Demo("customers", "xml", dir + "c.xml");
  xml.insert(xml.end(), {"--set", "Options.Encoding=windows-1251"});
  Result r = Cli(xml);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(RunCommand("xmllint --noout " + ShellQuote(dir + "c.xml") + " 2>&1", out), 0) << out;
  EXPECT_TRUE(
      ReadFile(dir + "c.xml")
          .starts_with("<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>\r\n"));

  // Six customers, two per page: three pages, an index, bars whose links all resolve.
  auto html = Demo("customers", "html", dir + "c.htm");
  html.insert(html.end(), {"--set", "MaxRecords=2", "--set", "GenerateIndex=true", "--set",
                           "HTMLTemplate=htGray", "--title", "Клиенты"});
  r = Cli(html);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string check =
      test::Python() + " " +
      ShellQuote(std::string(MORVALE_SOURCE_DIR) + "/tests/export/text/check_html.py");
  for (const char* page : {"c.htm", "c01.htm", "c02.htm", "c03.htm"})
    check += " " + ShellQuote(dir + page);
  ASSERT_EQ(RunCommand(check, out), 0);
  EXPECT_EQ(out,
            "c.htm captions=0 rows=0 classes= navs=0 links=3 missing= errors=\n"
            "c01.htm captions=1 rows=2 classes=OE navs=2 links=14 missing= errors=\n"
            "c02.htm captions=1 rows=2 classes=OE navs=2 links=14 missing= errors=\n"
            "c03.htm captions=1 rows=2 classes=OE navs=2 links=14 missing= errors=\n");
  EXPECT_NE(ReadFile(dir + "c02.htm").find(" <Title>Клиенты</Title>"), std::string::npos);

  r = Cli(Demo("customers", "tex", "-"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("\\documentclass[a4paper]{article}\r\n")) << r.out;
  EXPECT_NE(r.out.find("O\\textquotesingle{}Neil \\& Sons"), std::string::npos);

  // The SDF file: every field, the memo too, in the query's own texts.
  r = Cli(Demo("customers", "sdf", dir + "c.sdf"));
  ASSERT_EQ(r.status, 0) << r.err;
  std::string sdf = ReadFile(dir + "c.sdf");
  EXPECT_TRUE(
      sdf.starts_with("\"id\",\"name\",\"city\",\"phone\",\"vip\",\"since\",\"notes\"\r\n"
                      "\"1\",\"Acme Tools Ltd\",\"London\","))
      << sdf;
  EXPECT_NE(sdf.find("\"2\",\"ООО \"\"Ромашка\"\"\",\"Москва\""), std::string::npos);
  EXPECT_TRUE(sdf.ends_with("\"Blank Notes Inc\",\"\",\"\",\"False\",\"2023-12-31\",\"\"\r\n"));
  EXPECT_EQ(Cli(Demo("customers", "sdf", "-")).out, sdf);

  auto sdfSet = Demo("customers", "sdf", "-");
  sdfSet.insert(sdfSet.end(), {"--set", "TableName=X"});
  r = Cli(sdfSet);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--set does not apply to --type sdf"), std::string::npos) << r.err;

  r = Cli({"--type", "html", "--list-properties"});
  EXPECT_NE(r.out.find("\nHTMLTemplate=htClassic\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nNavigation.OnTop=True\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nTableOptions.HeadersRowBgColor="), std::string::npos);
}

// A colour template file: its colours replace the built-in template's, keys it lacks keep theirs,
// and a later --set still wins.
TEST(CliText, HtmlTemplateFile) {
  std::string dir = test::FreshFolder("html-template");
  test::WriteFile(dir + "t.ini",
                  "[HTML options]\nBackground-color=255\nFont-family=Verdana\n"
                  "[Table options]\nHeader-bgcolor=65280\n");
  auto html = Demo("customers", "html", dir + "c.htm");
  html.insert(html.end(),
              {"--html-template", dir + "t.ini", "--set", "TableOptions.HeadersRowBgColor=clBlue"});
  Result r = Cli(html);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string page = ReadFile(dir + "c.htm");
  EXPECT_NE(page.find("BODY { background: #ff0000;"), std::string::npos) << page;
  EXPECT_NE(page.find("font-family: Verdana;"), std::string::npos);
  EXPECT_NE(page.find(".ThRows { \r\n            background-color: #0000ff;"), std::string::npos);

  r = Cli({"--type", "html", "--html-template", dir + "t.ini", "--list-properties"});
  EXPECT_NE(r.out.find("\nHTMLOptions.BackgroundColor=clRed\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nTableOptions.TableBgColor=$00EC7A00\n"), std::string::npos);

  r = Cli({"--type", "html", "--html-template", dir + "none.ini", "--list-properties"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Cannot read the file"), std::string::npos) << r.err;
  r = Cli({"--type", "csv", "--html-template", dir + "t.ini", "--list-properties"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--html-template does not apply to --type csv"), std::string::npos);
}

TEST(CliText, ClipboardWithoutDisplayGoesToStandardOutput) {
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::vector<std::string> args = {"--db",     "sqlite:" + test::DemoDatabase(),
                                   "--sql",    "SELECT id, name FROM customers WHERE id < 3",
                                   "--type",   "clipboard",
                                   "--set",    "Separator=;",
                                   "--locale", "C"};
  Result r = Cli(args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "id;name;\r\n1;Acme Tools Ltd;\r\n2;ООО \"Ромашка\";\r\n");
  EXPECT_EQ(r.err, "morvale-export: no display; the text goes to standard output\n");
  args.insert(args.end(), {"-o", "file.txt"});
  r = Cli(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("writes no file"), std::string::npos) << r.err;
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

// With a display the text lands on the X clipboard, where another program reads it back.
TEST(CliText, ClipboardWithDisplay) {
  std::string xvfb = cli::FindProgram("Xvfb");
  if (xvfb.empty() || cli::FindProgram("xclip").empty())
    GTEST_SKIP() << "Xvfb and xclip are needed for a display of our own";
  int display = 90 + getpid() % 100;
  while (access(("/tmp/.X11-unix/X" + std::to_string(display)).c_str(), F_OK) == 0 ||
         access(("/tmp/.X" + std::to_string(display) + "-lock").c_str(), F_OK) == 0)
    ++display;
  pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    freopen("/dev/null", "w", stderr);
    std::string d = ":" + std::to_string(display);
    execl(xvfb.c_str(), "Xvfb", d.c_str(), "-nolisten", "tcp", nullptr);
    _exit(127);
  }
  std::string name = ":" + std::to_string(display);
  setenv("DISPLAY", name.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  std::string out;
  bool up = false;
  for (int i = 0; i < 50 && !up; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    up = access(("/tmp/.X11-unix/X" + std::to_string(display)).c_str(), F_OK) == 0;
  }
  Result r = Cli({"--db", "sqlite:" + test::DemoDatabase(), "--sql", "SELECT id FROM customers",
                  "--type", "clipboard", "--no-captions", "--count", "2", "--locale", "C"});
  // xclip takes the selection in the child it leaves behind, a moment after the export returns.
  int status = 1;
  for (int i = 0; i < 40 && status != 0; ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    status = RunCommand("xclip -o -selection clipboard 2>/dev/null", out);
  }
  // xclip keeps serving the selection from a child until the display goes.
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  unsetenv("DISPLAY");
  ASSERT_TRUE(up) << "Xvfb did not start";
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "morvale-export: the text is on the clipboard\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "1,\r\n2,\r\n");
}

}  // namespace
}  // namespace morvale
