// The PHP page: the fixed lines, the generated blocks A to D, escaping of the query and the
// captions, the page checked by php -l, and the page run by php-cli against MariaDB.
#include "app/tools/phppage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "tests/support/awkwardserver.h"
#include "tests/support/clirun.h"
#include "tests/support/demo.h"
#include "tests/support/memsources.h"

namespace morvale::test {
namespace {

using ::testing::HasSubstr;

// The lines between two markers, exclusive.
std::vector<std::string> Between(const TStringList& page, const std::string& from,
                                 const std::string& to) {
  auto a = std::find(page.begin(), page.end(), from);
  auto b = std::find(a, page.end(), to);
  EXPECT_TRUE(a != page.end() && b != page.end()) << from << " .. " << to;
  if (a == page.end()) return {};
  return {a + 1, b};
}

void Orders(TMemDataSet& ds) {
  ds.AddField("id", ftInteger);
  ds.AddField("comment", ftMemo).DisplayLabel = "Комментарий <к заказу>";
  ds.AddField("total", ftFloat);
  ds.AddField("ID", ftInteger);  // a second field of the name gives no second entry
  ds.Open();
}

TEST(PHPPage, FieldListAndEntries) {
  TMemDataSet ds;
  Orders(ds);
  TPHPFields fields = PHPFieldsOf(ds);
  EXPECT_EQ(fields, (TPHPFields{{"id", "id", true},
                                {"comment", "Комментарий <к заказу>", true},
                                {"total", "total", true}}));
  EXPECT_EQ(PHPEntryName("  A B=C"), "A");
  EXPECT_EQ(PHPEntryName("=X"), "X");
  EXPECT_EQ(PHPEntryName("  = "), "");
  EXPECT_TRUE(PHPHasEntry(fields, "ID"));
  EXPECT_FALSE(PHPHasEntry(fields, "TOTAL2"));
  EXPECT_FALSE(PHPHasEntry({{"X", "", false}}, "X"));
  EXPECT_EQ(PHPEditedLabel("  Сумма ", "total"), "Сумма");
  EXPECT_EQ(PHPEditedLabel("   ", "total"), "total");
}

TEST(PHPPage, FixedLinesAndBlocks) {
  TMemDataSet ds;
  Orders(ds);
  TPHPFields fields = PHPFieldsOf(ds);
  fields[2].Checked = false;
  fields.push_back({"AMOUNT", "AMOUNT", true});  // an added entry that names no field
  TStringList sql{"SELECT id, comment, total", "FROM orders WHERE comment <> \"$x\\y\""};
  TStringList page = BuildPHPPage(sql, fields, ds, {"db.example", "UTF-8"});

  // 163 fixed lines, one more for the link OpenThisSQL takes, and the blocks: A 3, B 8, C 3, D 2.
  EXPECT_EQ(page.Count(), 164 + 3 + 8 + 3 + 2);
  EXPECT_EQ(page[0], "");
  EXPECT_EQ(page[1], "<html>");
  EXPECT_EQ(page[3], "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">");
  EXPECT_EQ(page[page.Count() - 1], "</html>");

  // Block A: a caption per checked entry, the label shown as text.
  EXPECT_EQ(
      Between(page, "  $SHead = \"\";", "  $SHead = $SHead . \"\\n\";"),
      (std::vector<std::string>{
          "  $SHead = $SHead . \"<td align='center'><b>id</b></td>\";",
          "  $SHead = $SHead . \"<td align='center'><b>Комментарий &lt;к заказу&gt;</b></td>\";",
          "  $SHead = $SHead . \"<td align='center'><b>AMOUNT</b></td>\";"}));
  // Block B: a variable per entry, checked or not; an entry that names no field is empty.
  EXPECT_EQ(Between(page, "  while ($_row = mysqli_fetch_object($_ResSQL))",
                    "    $bgcolor = $bgcolorTdef;"),
            (std::vector<std::string>{
                "  {", "", "    $_id = htmlspecialchars((string)$_row->id, ENT_QUOTES, \"UTF-8\");",
                "    if (strlen($_id)<=0) {$_id=\"&nbsp;\";}",
                "    $_comment = htmlspecialchars((string)$_row->comment, ENT_QUOTES, \"UTF-8\");",
                "    if (strlen($_comment)<=0) {$_comment=\"&nbsp;\";}",
                "    $_total = htmlspecialchars((string)$_row->total, ENT_QUOTES, \"UTF-8\");",
                "    if (strlen($_total)<=0) {$_total=\"&nbsp;\";}", "    $_AMOUNT = \"\";",
                "    if (strlen($_AMOUNT)<=0) {$_AMOUNT=\"&nbsp;\";}", ""}));
  // Block C: a value cell per checked entry.
  EXPECT_EQ(
      Between(page, "    $SHead = \"\";", "    $SHead = $SHead . \"\\n\";"),
      (std::vector<std::string>{"    $SHead = $SHead . \"<td align='left'>$_id</td>\";",
                                "    $SHead = $SHead . \"<td align='left'>$_comment</td>\";",
                                "    $SHead = $SHead . \"<td align='left'>$_AMOUNT</td>\";"}));
  // Block D: each SQL line escaped for its double-quoted string.
  EXPECT_EQ(Between(page, "$_SQL=\"\";", ""),
            (std::vector<std::string>{
                "$_SQL=$_SQL . \"SELECT id, comment, total \";",
                "$_SQL=$_SQL . \"FROM orders WHERE comment <> \\\"\\$x\\\\y\\\" \";"}));
  EXPECT_THAT(page.Text(),
              HasSubstr("$hostName = \"db.example\"; //имя компьютера, где MySQL-сервер\n"
                        "$userName = \"root\";      //Имя Пользователя\n"
                        "$password = \"TocMur\";    //Пароль доступа\n"
                        "$DBname   = \"???\";       //Имя базы данных,для которой выполняется "
                        "SQL-запрос\n"
                        "//Connect_to_MySQL_DB($hostName, $userName, $password, $DBname);"));
  // No function PHP removed is left.
  EXPECT_THAT(page.Text(), ::testing::Not(::testing::ContainsRegex("mysql_|MYSQL_|MySQL_Close")));

  // All unchecked: no caption or value cells, but still a variable per entry.
  for (auto& f : fields) f.Checked = false;
  TStringList bare = BuildPHPPage(sql, fields, ds, {"localhost", "CP1251"});
  EXPECT_EQ(bare.Count(), 164 + 8 + 2);
  EXPECT_EQ(bare[3],
            "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
  EXPECT_THAT(bare.Text(), HasSubstr("mysqli_set_charset($_LinkMySQL, \"cp1251\");"));
  EXPECT_THAT(bare.Text(), HasSubstr("ENT_QUOTES, \"Windows-1251\");"));
}

TEST(PHPPage, NamesThatAreNoPHPLabels) {
  TMemDataSet ds;
  ds.AddField("count(*)", ftInteger);
  ds.AddField("2nd", ftString, 5);
  ds.AddField("total", ftFloat);
  ds.Open();
  TPHPFields fields = PHPFieldsOf(ds);
  // PHP's properties heed case: an entry typed TOTAL reads the query's total.
  fields.push_back({"TOTAL", "TOTAL", true});
  TStringList page = BuildPHPPage({}, fields, ds);
  EXPECT_THAT(page.Text(), HasSubstr("    $_TOTAL = htmlspecialchars((string)$_row->total,"));
  EXPECT_THAT(page.Text(),
              HasSubstr("    $_count___ = htmlspecialchars((string)$_row->{\"count(*)\"}"));
  EXPECT_THAT(page.Text(), HasSubstr("    $_2nd = htmlspecialchars((string)$_row->{\"2nd\"}"));
}

std::string WritePage(const TStringList& page, const std::string& path) {
  WriteFile(path, page.Text() + "\n");
  return path;
}

bool HavePHP() {
  std::string out;
  return RunCommand("php -v 2>&1", out) == 0;
}

TEST(PHPPage, PassesPHPLint) {
  if (!HavePHP()) GTEST_SKIP() << "php-cli is not installed";
  TMemDataSet ds;
  Orders(ds);
  TPHPFields fields = PHPFieldsOf(ds);
  fields.push_back({"count(*)", "Кол-во \"шт\" $n", true});
  std::string dir = FreshFolder("php");
  TStringList sql{"SELECT id, comment, total, count(*)", "FROM orders WHERE comment = \"{$x}\\\"",
                  "GROUP BY id"};
  std::string out;
  EXPECT_EQ(RunCommand("php -l " +
                           ShellQuote(WritePage(BuildPHPPage(sql, fields, ds), dir + "page.php")) +
                           " 2>&1",
                       out),
            0)
      << out;
}

// mysql://USER:PASSWORD@HOST:PORT/DB
struct TMySQLUrl {
  std::string user, password, host, port, db;
};

bool ParseMySQLUrl(const std::string& url, TMySQLUrl& u) {
  size_t at = url.rfind('@'), colon = url.find(':', 8), slash = url.find('/', at);
  size_t port = url.find(':', at);
  if (!url.starts_with("mysql://") || at == std::string::npos || slash == std::string::npos ||
      port == std::string::npos || colon > at)
    return false;
  u = {url.substr(8, colon - 8), url.substr(colon + 1, at - colon - 1),
       url.substr(at + 1, port - at - 1), url.substr(port + 1, slash - port - 1),
       url.substr(slash + 1)};
  return true;
}

void ReplaceLine(TStringList& page, const std::string& prefix, const std::string& line) {
  for (int i = 0; i < page.Count(); ++i)
    if (page[i].starts_with(prefix)) {
      page[i] = line;
      return;
    }
  ADD_FAILURE() << "no line starts with " << prefix;
}

// Runs the page with php-cli on the MariaDB of `u`; its HTML goes to dir/page.html. Warnings (an
// undefined property, a deprecated call) would show on standard error, and fail the test.
void RunOnMariaDB(TStringList page, const TMySQLUrl& u, const std::string& dir) {
  ReplaceLine(page, "$hostName = ", "$hostName = \"" + u.host + ":" + u.port + "\";");
  ReplaceLine(page, "$userName = ", "$userName = \"" + PHPQuoted(u.user) + "\";");
  ReplaceLine(page, "$password = ", "$password = \"" + PHPQuoted(u.password) + "\";");
  ReplaceLine(page, "$DBname   = ", "$DBname   = \"" + PHPQuoted(u.db) + "\";");
  ReplaceLine(page, "//Connect_to_MySQL_DB(",
              "Connect_to_MySQL_DB($hostName, $userName, $password, $DBname);");
  std::string php = WritePage(page, dir + "page.php"), out;
  ASSERT_EQ(
      RunCommand("php -d display_errors=stderr -d error_reporting=-1 " + ShellQuote(php) + " > " +
                     ShellQuote(dir + "page.html") + " 2> " + ShellQuote(dir + "errors.txt"),
                 out),
      0)
      << ReadFile(dir + "errors.txt") << ReadFile(dir + "page.html");
  EXPECT_EQ(ReadFile(dir + "errors.txt"), "");
}

// The page run by php-cli on MariaDB holding the demo customers prints the query's rows; the
// query holds a double quote and a '$', the values quotes, '&', '<', line breaks and Cyrillic.
TEST(PHPPage, RunsOnMariaDB) {
  const char* env = std::getenv("MORVALE_TEST_MYSQL");
  if (!env || !*env) GTEST_SKIP() << "MORVALE_TEST_MYSQL is not set: no MySQL server to run on";
  if (!HavePHP()) GTEST_SKIP() << "php-cli is not installed";
  TMySQLUrl u;
  ASSERT_TRUE(ParseMySQLUrl(env, u)) << env;
  std::string dir = FreshFolder("php");
  std::string table = "morvale_php_" + std::to_string(getpid());
  Result r = Cli({"--db",     "sqlite:" + DemoDatabase(),
                  "--table",  "customers",
                  "--type",   "sql",
                  "-o",       dir + "load.sql",
                  "--locale", "C",
                  "--fields", "id,name,city,phone,notes",
                  "--format", "null=null",
                  "--set",    "TableName=" + table,
                  "--set",    "CreateTable=true",
                  "--set",    "SQLDialect=sdMySQL"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string client = "mariadb --no-defaults --default-character-set=utf8mb4 -u " +
                       ShellQuote(u.user) + " -p" + ShellQuote(u.password) + " -h " + u.host +
                       " -P " + u.port + " " + ShellQuote(u.db) + " ";
  std::string out;
  ASSERT_EQ(RunCommand(client + "< " + ShellQuote(dir + "load.sql") + " 2>&1", out), 0) << out;
  struct TDrop {
    std::string command;
    ~TDrop() {
      std::string ignored;
      RunCommand(command, ignored);
    }
  } drop{client + "-e " + ShellQuote("DROP TABLE " + table)};

  TMemDataSet ds;
  for (const char* name : {"id", "name", "city", "phone", "notes", "tag"})
    ds.AddField(name, ftString, 40);
  ds.Open();
  TStringList sql{"SELECT id, name, city, phone, notes,", "  \"$HOME \\\\ \\\"x\\\"\" AS tag",
                  "FROM " + table, "ORDER BY id"};
  RunOnMariaDB(BuildPHPPage(sql, PHPFieldsOf(ds), ds), u, dir);
  std::string check = Python() + " " +
                      ShellQuote(std::string(MORVALE_SOURCE_DIR) + "/tests/app/tools/htmlrows.py") +
                      " " + ShellQuote(DemoDatabase()) + " " +
                      ShellQuote("SELECT id, name, city, phone, notes FROM customers ORDER BY id") +
                      " " + ShellQuote("$HOME \\ \"x\"") + " < " + ShellQuote(dir + "page.html");
  EXPECT_EQ(RunCommand(check + " 2>&1", out), 0) << out;
}

// A query written for SQLite, with its names in double quotes, runs on MariaDB from the page: the
// names are requoted with backquotes, where a double-quoted name would be a string.
TEST(PHPPage, NamesQuotedForSQLiteRunOnMariaDB) {
  TAwkwardServer server("MORVALE_TEST_MYSQL");
  if (server.Skipped()) GTEST_SKIP() << "MORVALE_TEST_MYSQL is not set: no MySQL server to run on";
  if (!HavePHP()) GTEST_SKIP() << "php-cli is not installed";
  ASSERT_EQ(server.Error(), "");
  TMySQLUrl u;
  ASSERT_TRUE(ParseMySQLUrl(server.Url, u)) << server.Url;
  const std::string dir = FreshFolder("php-names");
  TMemDataSet ds;
  for (const char* name : {"id", "it's", "Group", "Имя"}) ds.AddField(name, ftString, 40);
  ds.Open();
  TPHPPageSettings settings;
  settings.CodePage = "UTF-8";
  settings.QueryDialect = TSqlNameDialect::Standard;
  const TStringList sql{"SELECT id, \"it's\", \"Group\",", "  \"Имя\"", "FROM \"my table\"",
                        "ORDER BY \"Group\", id"};
  TStringList page = BuildPHPPage(sql, PHPFieldsOf(ds), ds, settings);
  EXPECT_THAT(page.Text(), HasSubstr("$_SQL=$_SQL . \"SELECT id, `it's`, `Group`, \";\n"
                                     "$_SQL=$_SQL . \"  `Имя` \";\n"
                                     "$_SQL=$_SQL . \"FROM `my table` \";\n"));
  RunOnMariaDB(page, u, dir);
  // The server's rows, as an SQLite table of the same rows gives them.
  const std::string copy = dir + "copy.db";
  std::string out;
  ASSERT_EQ(RunCommand("sqlite3 " + ShellQuote(copy) + " " +
                           ShellQuote("CREATE TABLE t (id, \"it's\", \"Group\", \"Имя\");"
                                      "INSERT INTO t VALUES (1, 'a', 'first', 'Пётр'),"
                                      " (2, 'b', 'second', 'Анна'), (3, NULL, NULL, NULL);"),
                       out),
            0);
  std::string check = Python() + " " +
                      ShellQuote(std::string(MORVALE_SOURCE_DIR) + "/tests/app/tools/htmlrows.py") +
                      " " + ShellQuote(copy) + " " +
                      ShellQuote("SELECT * FROM t ORDER BY \"Group\", id") + " < " +
                      ShellQuote(dir + "page.html");
  EXPECT_EQ(RunCommand(check + " 2>&1", out), 0) << out;
}

}  // namespace
}  // namespace morvale::test
