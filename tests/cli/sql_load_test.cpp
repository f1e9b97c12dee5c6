// The SQL script of every table and view of the awkward database and of the demo, in every
// dialect, loaded by the database's own shell with stop-on-error (sqlite3 -bail, psql -v
// ON_ERROR_STOP=1, the mariadb client in batch mode) and read back by that shell value by value.
// The source is read through SQLite's own library, not through the program's engine.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "tests/support/awkward.h"
#include "tests/support/clirun.h"
#include "tests/support/demo.h"
#include "tests/support/hexrows.h"

namespace morvale {
namespace {

using test::Cli;
using test::Result;
using test::RunCommand;
using test::ShellQuote;
using test::Unhex;

using Row = std::vector<std::optional<std::string>>;

// What a column holds, by its declared type in the source.
enum class TKind { Integer, Number, Boolean, Date, Time, DateTime, Bytes, Text };

TKind KindOf(std::string decl) {
  for (char& c : decl) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto has = [&decl](const char* word) { return decl.find(word) != std::string::npos; };
  if (has("BOOL")) return TKind::Boolean;
  if (decl.starts_with("DATETIME") || decl.starts_with("TIMESTAMP")) return TKind::DateTime;
  if (decl == "DATE") return TKind::Date;
  if (decl.starts_with("TIME")) return TKind::Time;
  if (has("INT")) return TKind::Integer;
  if (has("BLOB")) return TKind::Bytes;
  if (has("NUMERIC") || has("DECIMAL") || has("REAL") || has("DOUBLE") || has("FLOAT") ||
      has("MONEY"))
    return TKind::Number;
  return TKind::Text;
}

std::string Hex(const void* data, int size) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < size; ++i) {
    const unsigned char b = static_cast<const unsigned char*>(data)[i];
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

bool IsDigits(const std::string& s, size_t at, size_t n) {
  if (at + n > s.size()) return false;
  for (size_t i = at; i < at + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// One value in one spelling per kind, so that what each database shows can be compared with the
// source: dates and times in ISO form to the second (a generic script keeps the source's
// dd.mm.yyyy text; MySQL shows milliseconds), a date-time holding a bare date at midnight,
// Booleans as 1 and 0, bytes in upper-case hex. Numbers stay texts and are compared as numbers.
std::string Normal(TKind kind, std::string v) {
  auto isoDate = [&v] {
    if (IsDigits(v, 0, 2) && v[2] == '.' && IsDigits(v, 3, 2) && v[5] == '.' && IsDigits(v, 6, 4))
      v = v.substr(6, 4) + "-" + v.substr(3, 2) + "-" + v.substr(0, 2) + v.substr(10);
  };
  auto wholeSeconds = [&v] {
    if (v.ends_with(".000")) v.resize(v.size() - 4);
  };
  auto twoDigitHour = [](std::string t) { return t.size() == 7 && t[1] == ':' ? "0" + t : t; };
  switch (kind) {
    case TKind::Boolean:
      return v == "1" || v == "true" || v == "t"    ? "1"
             : v == "0" || v == "false" || v == "f" ? "0"
                                                    : v;
    case TKind::Date:
      isoDate();
      return v;
    case TKind::Time:
      wholeSeconds();
      return twoDigitHour(v);
    case TKind::DateTime:
      isoDate();
      wholeSeconds();
      if (v.size() == 10) v += " 00:00:00";
      if (v.size() > 11 && v[10] == ' ') v = v.substr(0, 11) + twoDigitHour(v.substr(11));
      return v;
    case TKind::Bytes:
      for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return v;
    default:
      return v;
  }
}

std::string QuoteName(const std::string& name, char q = '"') {
  std::string r(1, q);
  for (char c : name) {
    if (c == q) r += q;
    r += c;
  }
  return r + q;
}

struct TTable {
  std::string database, name, fields;
  std::vector<std::string> columns;
  std::vector<TKind> kinds;
  std::vector<Row> rows;
};

// The table or view as SQLite's own library reads it.
TTable ReadSource(const std::string& database, const std::string& name) {
  TTable t{database, name, "", {}, {}, {}};
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  const std::string sql = "SELECT * FROM " + QuoteName(name);
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  for (int i = 0; i < sqlite3_column_count(st); ++i) {
    t.columns.push_back(sqlite3_column_name(st, i));
    const char* decl = sqlite3_column_decltype(st, i);
    t.kinds.push_back(KindOf(decl ? decl : ""));
    t.fields += (i ? "," : "") + t.columns.back();
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    Row row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      if (sqlite3_column_type(st, i) == SQLITE_NULL) {
        row.push_back(std::nullopt);
      } else if (t.kinds[i] == TKind::Bytes) {
        const void* p = sqlite3_column_blob(st, i);
        row.push_back(Hex(p, sqlite3_column_bytes(st, i)));
      } else {
        const unsigned char* p = sqlite3_column_text(st, i);
        row.push_back(Normal(t.kinds[i], std::string(reinterpret_cast<const char*>(p),
                                                     sqlite3_column_bytes(st, i))));
      }
    }
    t.rows.push_back(row);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return t;
}

std::vector<TTable> Sources() {
  std::vector<TTable> all;
  for (const auto& name : test::AwkwardTables())
    all.push_back(ReadSource(test::AwkwardDatabase(), name));
  for (const auto& name : test::AwkwardViews())
    all.push_back(ReadSource(test::AwkwardDatabase(), name));
  for (const char* name : {"customers", "products", "orders", "order_items"})
    all.push_back(ReadSource(test::DemoDatabase(), name));
  return all;
}

// Writes the script of a whole table, every column named (memo and BLOB columns are left out
// otherwise). The commit settings vary from table to table, so that every named dialect is loaded
// with commits after some rows, after the script, both and neither; the generic script's COMMIT
// WORK is no statement SQLite knows.
void WriteScript(const TTable& t, size_t index, const std::string& dialect,
                 const std::string& tableName, const std::string& path) {
  const bool commits = dialect != "sdGeneric";
  Result r = Cli(
      {"--db",     "sqlite:" + t.database,
       "--sql",    "SELECT * FROM " + QuoteName(t.name),
       "--type",   "sql",
       "-o",       path,
       "--locale", "ru_RU.UTF-8",
       "--fields", t.fields,
       "--set",    "CreateTable=true",
       "--set",    "SQLDialect=" + dialect,
       "--set",    "TableName=" + tableName,
       "--set",    "CommitRecCount=" + std::to_string(commits ? index % 3 : 0),
       "--set",    std::string("CommitAfterScript=") + (commits && index % 2 ? "true" : "false")});
  ASSERT_EQ(r.status, 0) << r.err;
}

// A text of thousands of characters shown by its ends and its length.
std::string Abbreviated(const std::string& s) {
  if (s.size() <= 120) return "\"" + s + "\"";
  return "\"" + s.substr(0, 50) + "\" ... \"" + s.substr(s.size() - 50) + "\" (" +
         std::to_string(s.size()) + " bytes)";
}

void ExpectSameRows(const TTable& t, const std::vector<Row>& hexRows) {
  ASSERT_EQ(hexRows.size(), t.rows.size()) << "row count";
  for (size_t r = 0; r < t.rows.size(); ++r) {
    ASSERT_EQ(hexRows[r].size(), t.columns.size());
    for (size_t c = 0; c < t.columns.size(); ++c) {
      SCOPED_TRACE("row " + std::to_string(r + 1) + ", " + t.columns[c]);
      const auto& want = t.rows[r][c];
      const auto& hex = hexRows[r][c];
      ASSERT_EQ(hex.has_value(), want.has_value()) << (hex ? Unhex(*hex) : "NULL");
      if (!want) continue;
      const TKind kind = t.kinds[c];
      const std::string got = Normal(kind, kind == TKind::Bytes ? *hex : Unhex(*hex));
      if (kind == TKind::Number)
        EXPECT_DOUBLE_EQ(std::strtod(got.c_str(), nullptr), std::strtod(want->c_str(), nullptr))
            << got << " for " << *want;
      else if (got != *want)
        ADD_FAILURE() << Abbreviated(got) << " for " << Abbreviated(*want);
    }
  }
}

// ---- SQLite ----

std::vector<Row> ReadSQLite(const std::string& db, const TTable& t) {
  std::string cols;
  for (const auto& c : t.columns)
    cols += std::string(cols.empty() ? "" : "||'|'||") + "CASE WHEN " + QuoteName(c) +
            " IS NULL THEN 'N' ELSE hex(" + QuoteName(c) + ") END";
  std::string out;
  EXPECT_EQ(RunCommand("sqlite3 " + ShellQuote(db) + " " +
                           ShellQuote("SELECT " + cols + " FROM " + QuoteName(t.name) +
                                      " ORDER BY rowid") +
                           " 2>&1",
                       out),
            0)
      << out;
  return test::HexRows(out, false);
}

void LoadIntoSQLite(const std::string& dialect) {
  const std::string dir = test::FreshFolder("sql-load-" + dialect);
  const std::string db = dir + "loaded.db";
  const std::vector<TTable> sources = Sources();
  for (size_t i = 0; i < sources.size(); ++i) {
    const TTable& t = sources[i];
    SCOPED_TRACE(dialect + ": " + t.name);
    const std::string script = dir + std::to_string(i) + ".sql";
    WriteScript(t, i, dialect, t.name, script);
    std::string out;
    // Without a sync at every commit, which only the disk would notice.
    ASSERT_EQ(RunCommand("sqlite3 -bail -cmd 'PRAGMA synchronous=OFF' " + ShellQuote(db) + " < " +
                             ShellQuote(script) + " 2>&1",
                         out),
              0)
        << out << test::ReadFile(script);
    ExpectSameRows(t, ReadSQLite(db, t));
  }
}

TEST(CliSqlLoad, EveryTableLoadsIntoSqlite3InTheSQLiteDialect) {
  LoadIntoSQLite("sdSQLite");
}

// The generic script: the source's own types and texts, which SQLite takes as they are.
TEST(CliSqlLoad, EveryTableLoadsIntoSqlite3InTheGenericDialect) {
  LoadIntoSQLite("sdGeneric");
}

// ---- PostgreSQL: CI's private server, named in MORVALE_TEST_POSTGRESQL ----

class PostgreSQL {
 public:
  explicit PostgreSQL(const std::string& url)
      : schema_("morvale_load_" + std::to_string(getpid())),
        // Every unqualified name lands in a schema of this run's own.
        psql_("PGOPTIONS=" + ShellQuote("-c search_path=" + schema_) + " psql " + ShellQuote(url) +
              " -X -q -v ON_ERROR_STOP=1 ") {
    std::string out;
    Run("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " + schema_, out);
  }
  ~PostgreSQL() {
    std::string out;
    Run("DROP SCHEMA " + schema_ + " CASCADE", out);
  }
  const std::string& Schema() const { return schema_; }
  int Run(const std::string& sql, std::string& out) const {
    return RunCommand(psql_ + "-A -t -c " + ShellQuote(sql) + " 2>&1", out);
  }
  int Load(const std::string& script, std::string& out) const {
    return RunCommand(psql_ + "-f " + ShellQuote(script) + " 2>&1", out);
  }
  std::vector<Row> Read(const std::string& table, const TTable& t) const {
    std::string cols;
    for (size_t i = 0; i < t.columns.size(); ++i) {
      const std::string c = QuoteName(t.columns[i]);
      cols += std::string(cols.empty() ? "" : ",'|',") + "coalesce(" +
              (t.kinds[i] == TKind::Bytes ? "encode(" + c + ",'hex')"
                                          : "encode(convert_to(" + c + "::text,'UTF8'),'hex')") +
              ",'N')";
    }
    std::string out;
    EXPECT_EQ(
        Run("SET DateStyle=ISO; SELECT concat(" + cols + ") FROM " + table + " ORDER BY ctid", out),
        0)
        << out;
    return test::HexRows(out, false);
  }

 private:
  std::string schema_, psql_;
};

TEST(CliSqlLoad, EveryTableLoadsIntoPostgreSQL) {
  const char* url = std::getenv("MORVALE_TEST_POSTGRESQL");
  if (!url || !*url)
    GTEST_SKIP() << "MORVALE_TEST_POSTGRESQL is not set: no PostgreSQL server to load into";
  const PostgreSQL pg(url);
  const std::string dir = test::FreshFolder("sql-load-pg");
  const std::vector<TTable> sources = Sources();
  std::string out;
  for (size_t i = 0; i < sources.size(); ++i) {
    const TTable& t = sources[i];
    SCOPED_TRACE(t.name);
    const std::string script = dir + std::to_string(i) + ".sql";
    WriteScript(t, i, "sdPostgreSQL", t.name, script);
    ASSERT_EQ(pg.Load(script, out), 0) << out << test::ReadFile(script);
    // Read by its name in quotes: the table is spelt as the source spells it, capitals included.
    ExpectSameRows(t, pg.Read(QuoteName(t.name), t));
  }

  // A name the user qualified or quoted himself is written as he typed it.
  const TTable& t = sources[0];
  for (const std::string& typed : {pg.Schema() + ".plain_copy", std::string("\"Typed Copy\"")}) {
    SCOPED_TRACE(typed);
    WriteScript(t, 1, "sdPostgreSQL", typed, dir + "typed.sql");
    EXPECT_NE(test::ReadFile(dir + "typed.sql").find("INSERT INTO " + typed + "\r\n"),
              std::string::npos);
    ASSERT_EQ(pg.Load(dir + "typed.sql", out), 0) << out;
    ExpectSameRows(t, pg.Read(typed, t));
  }
}

// ---- MySQL or MariaDB: CI's private server, named in MORVALE_TEST_MYSQL ----

class MariaDB {
 public:
  // mysql://USER:PASSWORD@HOST:PORT/DB
  explicit MariaDB(const std::string& url) {
    size_t at = url.rfind('@'), colon = url.find(':', 8), slash = url.find('/', at);
    size_t port = url.find(':', at);
    ok_ = url.starts_with("mysql://") && at != std::string::npos && slash != std::string::npos &&
          port != std::string::npos && colon < at;
    if (!ok_) return;
    database_ = url.substr(slash + 1);
    // Batch mode (input not a terminal) ends at the first failing statement with a non-zero
    // status; --force would go on.
    server_ = "mariadb --no-defaults --batch --default-character-set=utf8mb4 -u " +
              ShellQuote(url.substr(8, colon - 8)) + " -p" +
              ShellQuote(url.substr(colon + 1, at - colon - 1)) + " -h " +
              url.substr(at + 1, port - at - 1) + " -P " + url.substr(port + 1, slash - port - 1) +
              " ";
    client_ = server_ + ShellQuote(database_) + " ";
  }
  // Moves to a database of the test's own, named after the given one, when the server lets the
  // user make it: the other server tests, run at the same time, create tables of the same names.
  void UseOwnDatabase(const std::string& suffix) {
    const std::string own = database_ + "_" + suffix;
    std::string out;
    if (RunCommand(server_ + "-e " +
                       ShellQuote("CREATE DATABASE IF NOT EXISTS `" + own + "`; ALTER DATABASE `" +
                                  own + "` CHARACTER SET utf8mb4") +
                       " 2>&1",
                   out) != 0)
      return;
    database_ = own;
    client_ = server_ + ShellQuote(database_) + " ";
  }
  bool Ok() const { return ok_; }
  const std::string& Database() const { return database_; }
  int Run(const std::string& sql, std::string& out) const {
    return RunCommand(client_ + "-N -e " + ShellQuote(sql) + " 2>&1", out);
  }
  int Load(const std::string& script, std::string& out) const {
    return RunCommand(client_ + "< " + ShellQuote(script) + " 2>&1", out);
  }
  std::vector<Row> Read(const std::string& table, const TTable& t) const {
    std::string cols;
    for (size_t i = 0; i < t.columns.size(); ++i) {
      const std::string c = QuoteName(t.columns[i], '`');
      cols += std::string(cols.empty() ? "" : ",") + "coalesce(" +
              (t.kinds[i] == TKind::Bytes ? "hex(" + c + ")" : "hex(cast(" + c + " AS CHAR))") +
              ",'N')";
    }
    std::string out;
    // A table without a key gives its rows in the order they went in.
    EXPECT_EQ(Run("SELECT concat_ws('|'," + cols + ") FROM " + table, out), 0) << out;
    return test::HexRows(out, false);
  }
  void Drop(const std::string& tables) const {
    std::string out;
    Run("DROP TABLE IF EXISTS " + tables, out);
  }

 private:
  bool ok_ = false;
  std::string database_, server_, client_;
};

TEST(CliSqlLoad, EveryTableLoadsIntoMariaDB) {
  const char* url = std::getenv("MORVALE_TEST_MYSQL");
  if (!url || !*url) GTEST_SKIP() << "MORVALE_TEST_MYSQL is not set: no MySQL server to load into";
  MariaDB my(url);
  ASSERT_TRUE(my.Ok()) << url;
  my.UseOwnDatabase("load");
  const std::string dir = test::FreshFolder("sql-load-mysql");
  const std::vector<TTable> sources = Sources();
  std::string tables;
  for (const TTable& t : sources) tables += (tables.empty() ? "" : ",") + QuoteName(t.name, '`');
  my.Drop(tables);
  std::string out;
  for (size_t i = 0; i < sources.size(); ++i) {
    const TTable& t = sources[i];
    SCOPED_TRACE(t.name);
    const std::string script = dir + std::to_string(i) + ".sql";
    WriteScript(t, i, "sdMySQL", t.name, script);
    ASSERT_EQ(my.Load(script, out), 0) << out << test::ReadFile(script);
    ExpectSameRows(t, my.Read(QuoteName(t.name, '`'), t));
  }
  my.Drop(tables);

  const TTable& t = sources[0];
  for (const std::string& typed : {my.Database() + ".plain_copy", std::string("`Typed Copy`")}) {
    SCOPED_TRACE(typed);
    my.Drop(typed);
    WriteScript(t, 1, "sdMySQL", typed, dir + "typed.sql");
    ASSERT_EQ(my.Load(dir + "typed.sql", out), 0) << out;
    ExpectSameRows(t, my.Read(typed, t));
    my.Drop(typed);
  }
}

// The loads above prove something only because each shell stops at the first failing statement
// and says so in its status; a script whose third statement fails leaves one row.
TEST(CliSqlLoad, EachShellStopsAtTheFirstError) {
  const std::string dir = test::FreshFolder("sql-load-stop");
  test::WriteFile(dir + "stop.sql",
                  "CREATE TABLE stopcheck (i INTEGER);\nINSERT INTO stopcheck VALUES (1);\n"
                  "INSERT INTO stopcheck_missing VALUES (2);\nINSERT INTO stopcheck VALUES (3);\n");
  std::string out;
  EXPECT_NE(RunCommand("sqlite3 -bail " + ShellQuote(dir + "stop.db") + " < " +
                           ShellQuote(dir + "stop.sql") + " 2>&1",
                       out),
            0);
  RunCommand("sqlite3 " + ShellQuote(dir + "stop.db") + " 'SELECT count(*) FROM stopcheck'", out);
  EXPECT_EQ(out, "1\n");
  if (const char* url = std::getenv("MORVALE_TEST_POSTGRESQL"); url && *url) {
    const PostgreSQL pg(url);
    EXPECT_NE(pg.Load(dir + "stop.sql", out), 0) << out;
    ASSERT_EQ(pg.Run("SELECT count(*) FROM stopcheck", out), 0) << out;
    EXPECT_EQ(out, "1\n");
  }
  if (const char* url = std::getenv("MORVALE_TEST_MYSQL"); url && *url) {
    const MariaDB my(url);
    ASSERT_TRUE(my.Ok());
    my.Drop("stopcheck");
    EXPECT_NE(my.Load(dir + "stop.sql", out), 0) << out;
    ASSERT_EQ(my.Run("SELECT count(*) FROM stopcheck", out), 0) << out;
    EXPECT_EQ(out, "1\n");
    my.Drop("stopcheck");
  }
}

}  // namespace
}  // namespace morvale
