// One query read in ranges by several processes, through the built morvale-export: --jobs 4 gives
// the bytes of --jobs 1 for every type that joins (PostgreSQL by pages, MariaDB by its primary
// key, SQLite by rowids), the parts of a --plan started one by one give the same, a writer that
// commits or holds a transaction open during the run never shows in it half, stale and foreign
// plans are refused, a failing part leaves the previous file as it was, and a query that cannot
// be split runs as one job with a note saying why.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/jobs.h"
#include "tests/support/demo.h"

namespace morvale {
namespace {

using test::ReadFile;
using test::RunCommand;
using test::ShellQuote;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kBigRows = 100000;  // the sanitizers' build reads ten times slower
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kBigRows = 100000;
#else
constexpr int kBigRows = 1000000;
#endif
#else
constexpr int kBigRows = 1000000;
#endif

struct TRun {
  int status;
  std::string err;
};

// The program with `args`, its standard error kept.
TRun Export(const std::vector<std::string>& args, const std::string& dir) {
  std::string command = ShellQuote(MORVALE_EXPORT_PROGRAM);
  for (const std::string& a : args) command += " " + ShellQuote(a);
  std::string out;
  const int status = RunCommand(command + " 2>" + ShellQuote(dir + "err.txt"), out);
  return {status, ReadFile(dir + "err.txt")};
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string Listing(const std::string& dir) {
  std::string out;
  RunCommand("ls -A " + ShellQuote(dir) + " | grep -v '^err.txt$'", out);
  return out;
}

// ---- PostgreSQL ---------------------------------------------------------------------------------

const char* Server() {
  return std::getenv("MORVALE_TEST_POSTGRESQL");
}

std::string Psql() {
  return "psql " + ShellQuote(Server()) + " -X -q -v ON_ERROR_STOP=1 ";
}

// A table as real ones are: quotes, commas and Cyrillic in names, NULLs, a long text now and
// then, dates and decimals.
std::string MakeTableSql(const std::string& name, int rows) {
  return "CREATE TABLE " + name +
         " AS SELECT i AS id, 'Ёжик \"' || i || '\", ООО' AS \"имя клиента\", "
         "CASE WHEN i % 7 = 0 THEN NULL ELSE i * 1.25 END AS amount, "
         "DATE '2020-01-01' + (i % 1000) AS day, "
         "CASE WHEN i % 50000 = 3 THEN repeat('ж', 3000) ELSE 'О''Брайен & <Co>' END AS note "
         "FROM generate_series(1, " +
         std::to_string(rows) + ") i";
}

// The table the tests only read, made once whichever test comes first.
const std::string& BigTable() {
  static const std::string name = [] {
    const std::string table = "jobs_big_" + std::to_string(kBigRows);
    std::string out;
    RunCommand(Psql() + "-c " +
                   ShellQuote("BEGIN; SELECT pg_advisory_xact_lock(4207); " +
                              MakeTableSql("IF NOT EXISTS " + table, kBigRows) + "; COMMIT") +
                   " 2>&1",
               out);
    return table;
  }();
  return name;
}

std::vector<std::string> PgArgs(const std::string& table, const std::string& output,
                                std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--db", Server(), "--table", table,      "--type",
                                   "csv",  "-o",     output,    "--locale", "C"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

#define NEED_POSTGRESQL() \
  if (!Server()) GTEST_SKIP() << "MORVALE_TEST_POSTGRESQL is not set: no PostgreSQL server"

TEST(JobsPostgreSql, FourJobsGiveTheBytesOfOne) {
  NEED_POSTGRESQL();
  const std::string dir = test::FreshFolder("pg");
  ASSERT_EQ(Export(PgArgs(BigTable(), dir + "one.csv"), dir).status, 0);
  const TRun four = Export(PgArgs(BigTable(), dir + "four.csv", {"--jobs", "4"}), dir);
  ASSERT_EQ(four.status, 0) << four.err;
  EXPECT_EQ(four.err, "");
  const std::string one = ReadFile(dir + "one.csv");
  EXPECT_TRUE(one == ReadFile(dir + "four.csv"));
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), kBigRows + 1);
  // Nothing of the jobs is left beside the file.
  EXPECT_EQ(Listing(dir), "four.csv\none.csv\n");

  // By an integer key, sorted by it: the same rows in the key's order.
  const std::string sql =
      "SELECT id, amount, note FROM " + BigTable() + " WHERE id % 3 <> 0 ORDER BY id";
  std::vector<std::string> bySql = {"--db",   Server(), "--sql",    sql,
                                    "--type", "csv",    "--locale", "C"};
  auto with = [&bySql](std::vector<std::string> more) {
    std::vector<std::string> a = bySql;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  ASSERT_EQ(Export(with({"-o", dir + "sorted1.csv"}), dir).status, 0);
  const TRun keyed =
      Export(with({"-o", dir + "sorted3.csv", "--jobs", "3", "--split-by", "id"}), dir);
  ASSERT_EQ(keyed.status, 0) << keyed.err;
  EXPECT_EQ(keyed.err, "");
  EXPECT_TRUE(ReadFile(dir + "sorted1.csv") == ReadFile(dir + "sorted3.csv"));
}

// A plan and its parts started one by one, as machines of their own would start them.
TEST(JobsPostgreSql, PartsOfAPlanStartedSeparately) {
  NEED_POSTGRESQL();
  const std::string dir = test::FreshFolder("plan");
  ASSERT_EQ(Export(PgArgs(BigTable(), dir + "one.csv"), dir).status, 0);
  const std::string plan = dir + "plan.json";
  std::string ignored;
  // The coordinator holds the snapshot in the background until the parts have reported.
  RunCommand("(" + ShellQuote(MORVALE_EXPORT_PROGRAM) + " --db " + ShellQuote(Server()) +
                 " --table " + BigTable() + " --type csv --locale C -o " +
                 ShellQuote(dir + "t.csv") + " --manifest --plan 4 --plan-file " +
                 ShellQuote(plan) + " --plan-timeout 120 >/dev/null 2>" +
                 ShellQuote(dir + "plan.err") + "; echo $? >" + ShellQuote(dir + "plan.st") +
                 " && mv " + ShellQuote(dir + "plan.st") + " " + ShellQuote(dir + "plan.status") +
                 ") >/dev/null 2>&1 &",
             ignored);
  for (int i = 0; i < 300 && !Exists(plan); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(Exists(plan));
  for (int k = 4; k >= 1; --k) {
    const TRun part = Export({"--db", Server(), "--table", BigTable(), "--type", "csv", "--locale",
                              "C", "--part", std::to_string(k) + "/4", "--plan-file", plan},
                             dir);
    ASSERT_EQ(part.status, 0) << part.err;
  }
  for (int i = 0; i < 300 && !Exists(dir + "plan.status"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(ReadFile(dir + "plan.status"), "0\n") << ReadFile(dir + "plan.err");
  std::string joined;
  for (int k = 1; k <= 4; ++k) joined += ReadFile(dir + "t.part00" + std::to_string(k) + ".csv");
  EXPECT_TRUE(joined == ReadFile(dir + "one.csv"));
  // The coordinator's manifest, checked by Python's hashlib.
  std::string out;
  EXPECT_EQ(RunCommand(test::Python() + " -c " +
                           ShellQuote("import json, hashlib, sys, os\n"
                                      "d = sys.argv[1]\n"
                                      "m = json.load(open(d + 't.csv.manifest.json'))\n"
                                      "for f in m['files']:\n"
                                      "  b = open(d + f['name'], 'rb').read()\n"
                                      "  assert hashlib.sha256(b).hexdigest() == f['sha256']\n"
                                      "  assert len(b) == f['bytes']\n"
                                      "print(len(m['files']), m['rows'])") +
                           " " + ShellQuote(dir) + " 2>&1",
                       out),
            0)
      << out;
  EXPECT_EQ(out, "4 " + std::to_string(kBigRows) + "\n");

  // The coordinator has gone, and its snapshot with it.
  const TRun stale = Export({"--db", Server(), "--table", BigTable(), "--type", "csv", "--part",
                             "2/4", "--plan-file", plan},
                            dir);
  EXPECT_EQ(stale.status, 1);
  EXPECT_NE(stale.err.find("is no longer there (its --plan run has ended or timed out): make a "
                           "new plan"),
            std::string::npos)
      << stale.err;
  // A plan of another query, of another type, of another count, or one edited by hand.
  const TRun foreign = Export({"--db", Server(), "--sql", "SELECT id FROM " + BigTable(), "--type",
                               "csv", "--part", "2/4", "--plan-file", plan},
                              dir);
  EXPECT_EQ(foreign.status, 2);
  EXPECT_NE(foreign.err.find("was made for another query"), std::string::npos) << foreign.err;
  const TRun type = Export({"--db", Server(), "--table", BigTable(), "--type", "xml", "--part",
                            "2/4", "--plan-file", plan},
                           dir);
  EXPECT_NE(type.err.find("was made for --type csv, not xml"), std::string::npos) << type.err;
  const TRun count = Export({"--db", Server(), "--table", BigTable(), "--type", "csv", "--part",
                             "2/3", "--plan-file", plan},
                            dir);
  EXPECT_NE(count.err.find("has 4 parts, not 3"), std::string::npos) << count.err;
  std::string text = ReadFile(plan);
  text.replace(text.find("ctid < "), 7, "ctid <=");
  test::WriteFile(plan, text);
  const TRun edited = Export({"--db", Server(), "--table", BigTable(), "--type", "csv", "--part",
                              "1/4", "--plan-file", plan},
                             dir);
  EXPECT_EQ(edited.status, 2);
  EXPECT_NE(edited.err.find("was changed after --plan wrote it"), std::string::npos) << edited.err;
}

// Writers at work while the parts read: one commits changes after the plan was made, one holds
// its changes uncommitted across the whole run. The parts show the table as it was when the
// plan was made, which is what one COPY taken then gives.
TEST(JobsPostgreSql, WritersNeverShowHalf) {
  NEED_POSTGRESQL();
  const std::string dir = test::FreshFolder("writers");
  const int rows = kBigRows / 4;
  const std::string table = "jobs_written";
  std::string out;
  ASSERT_EQ(RunCommand(
                Psql() + "-c " +
                    ShellQuote("DROP TABLE IF EXISTS " + table + "; " + MakeTableSql(table, rows)) +
                    " 2>&1",
                out),
            0)
      << out;
  // At the plan's moment, by psql's own COPY.
  ASSERT_EQ(RunCommand(
                Psql() + "-c " +
                    ShellQuote("\\copy (SELECT id FROM " + table + ") TO '" + dir + "before.txt'") +
                    " 2>&1",
                out),
            0)
      << out;
  const std::string plan = dir + "plan.json";
  RunCommand("(" + ShellQuote(MORVALE_EXPORT_PROGRAM) + " --db " + ShellQuote(Server()) +
                 " --sql " + ShellQuote("SELECT id FROM " + table) + " --type csv --no-captions " +
                 "-o " + ShellQuote(dir + "t.csv") + " --plan 3 --plan-file " + ShellQuote(plan) +
                 " --plan-timeout 120 >/dev/null 2>&1 &)",
             out);
  for (int i = 0; i < 300 && !Exists(plan); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(Exists(plan));
  // Committed: rows deleted, inserted, and moved to other pages by updates.
  ASSERT_EQ(RunCommand(Psql() + "-c " +
                           ShellQuote("BEGIN; DELETE FROM " + table + " WHERE id % 10 = 1; " +
                                      "INSERT INTO " + table + " (id) SELECT -i FROM " +
                                      "generate_series(1, 5000) i; UPDATE " + table +
                                      " SET id = id WHERE id % 10 = 2; COMMIT") +
                           " 2>&1",
                       out),
            0)
      << out;
  // Uncommitted: held open while the parts read, then rolled back.
  RunCommand("(" + Psql() + "-c " +
                 ShellQuote("BEGIN; DELETE FROM " + table + " WHERE id % 10 = 3; INSERT INTO " +
                            table + " (id) VALUES (-99999); SELECT pg_sleep(8); ROLLBACK") +
                 " >/dev/null 2>&1 &)",
             out);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::string joined;
  for (int k = 1; k <= 3; ++k) {
    const TRun part =
        Export({"--db", Server(), "--sql", "SELECT id FROM " + table, "--type", "csv",
                "--no-captions", "--part", std::to_string(k) + "/3", "--plan-file", plan},
               dir);
    ASSERT_EQ(part.status, 0) << part.err;
    joined += ReadFile(dir + "t.part00" + std::to_string(k) + ".csv");
  }
  std::string expected;
  for (const char c : ReadFile(dir + "before.txt")) {
    if (c == '\n')
      expected += "\"\r\n";
    else if (expected.empty() || expected.back() == '\n')
      expected += std::string("\"") + c;
    else
      expected += c;
  }
  EXPECT_EQ(joined.size(), expected.size());
  EXPECT_TRUE(joined == expected);

  // And --jobs while a writer moves rows between pages again and again: no row twice, none
  // missing (the updates change no value).
  RunCommand("(for i in 1 2 3 4 5 6 7 8; do " + Psql() + "-c " +
                 ShellQuote("UPDATE " + table + " SET id = id WHERE id % 10 = 4") +
                 "; done >/dev/null 2>&1 &)",
             out);
  const TRun jobs = Export({"--db", Server(), "--sql", "SELECT id FROM " + table, "--type", "csv",
                            "--no-captions", "-o", dir + "jobs.csv", "--jobs", "3"},
                           dir);
  ASSERT_EQ(jobs.status, 0) << jobs.err;
  ASSERT_EQ(RunCommand("sort " + ShellQuote(dir + "jobs.csv") + " | uniq -d | wc -l", out), 0);
  EXPECT_EQ(out, "0\n");
  const std::string got = ReadFile(dir + "jobs.csv");
  EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), rows - rows / 10 + 5000);
}

TEST(JobsPostgreSql, AFailingPartLeavesThePreviousFile) {
  NEED_POSTGRESQL();
  const std::string dir = test::FreshFolder("fail");
  test::WriteFile(dir + "t.csv", "the previous export\n");
  // Only the range that holds the row divides by zero.
  const TRun run = Export(
      {"--db", Server(), "--sql",
       "SELECT id, 1000 / (id - " + std::to_string(kBigRows * 9 / 10) + ") AS q FROM " + BigTable(),
       "--type", "csv", "-o", dir + "t.csv", "--jobs", "4"},
      dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("part 4/4 failed: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("division by zero"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(dir + "t.csv"), "the previous export\n");
  EXPECT_EQ(Listing(dir), "t.csv\n");

  // Stopped by SIGTERM while the jobs read (as soon as a job's share is there: a fixed pause
  // outlasts the whole run on a fast machine): they stop too, and nothing of theirs is left.
  std::string out;
  RunCommand(ShellQuote(MORVALE_EXPORT_PROGRAM) + " --db " + ShellQuote(Server()) + " --table " +
                 BigTable() + " --type csv -o " + ShellQuote(dir + "t.csv") + " --jobs 4 2>" +
                 ShellQuote(dir + "err.txt") + " & pid=$!; i=0; until ls -A " + ShellQuote(dir) +
                 " | grep -q 'part[0-9]*$' || [ $i -ge 2000 ]; do sleep 0.005; i=$((i+1)); " +
                 "done; kill -TERM $pid; wait $pid; echo $?",
             out);
  EXPECT_EQ(out, "143\n") << ReadFile(dir + "err.txt");
  EXPECT_NE(ReadFile(dir + "err.txt").find("the export was cancelled"), std::string::npos);
  // Compared as a flag: a failure must not print the whole million-row file.
  EXPECT_TRUE(ReadFile(dir + "t.csv") == "the previous export\n");
  EXPECT_EQ(Listing(dir), "t.csv\n");
}

TEST(JobsPostgreSql, AQueryThatCannotBeSplitRunsAsOneJob) {
  NEED_POSTGRESQL();
  const std::string dir = test::FreshFolder("one");
  const std::string sql = "SELECT day, count(*) AS n FROM " + BigTable() + " GROUP BY day";
  const TRun run = Export(
      {"--db", Server(), "--sql", sql, "--type", "csv", "-o", dir + "t.csv", "--jobs", "4"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "morvale-export: --jobs 4 runs as one job: the query computes aggregates (count)\n");
  const std::string text = ReadFile(dir + "t.csv");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1001);
  const TRun plan = Export(
      {"--db", Server(), "--sql", sql, "--type", "csv", "-o", dir + "p.csv", "--plan", "2"}, dir);
  EXPECT_EQ(plan.status, 1);
  EXPECT_EQ(plan.err,
            "morvale-export: the query cannot be read in ranges: the query computes "
            "aggregates (count)\n");
}

// ---- MySQL/MariaDB --------------------------------------------------------------------------

const char* MySqlServer() {
  return std::getenv("MORVALE_TEST_MYSQL");
}

// The mariadb client of the server's database, for statements of the tests' own.
std::string MySqlClient() {
  const std::string url = MySqlServer();  // mysql://USER:PASSWORD@HOST:PORT/DB
  const size_t colon = url.find(':', 8), at = url.rfind('@'), port = url.find(':', at),
               slash = url.find('/', at);
  return "mariadb --no-defaults --batch -N --default-character-set=utf8mb4 -u " +
         ShellQuote(url.substr(8, colon - 8)) + " -p" +
         ShellQuote(url.substr(colon + 1, at - colon - 1)) + " -h " +
         url.substr(at + 1, port - at - 1) + " -P " + url.substr(port + 1, slash - port - 1) + " " +
         ShellQuote(url.substr(slash + 1)) + " ";
}

std::string MySql(const std::string& sql) {
  std::string out;
  EXPECT_EQ(RunCommand(MySqlClient() + "-e " + ShellQuote(sql) + " 2>&1", out), 0) << out;
  return out;
}

// A table of 6000 rows as real ones are, its primary key every third integer; one per test and
// process, so that the plain and the sanitizers' runs of the suite may share the server.
std::string MakeMySqlTable() {
  const std::string table =
      "`клиенты " + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
      " " + std::to_string(::getpid()) + "`";
  MySql("SET SESSION max_recursive_iterations = 100000; DROP TABLE IF EXISTS " + table +
        "; CREATE TABLE " + table +
        " (id INT PRIMARY KEY, `имя клиента` VARCHAR(80), city VARCHAR(60), "
        "balance DECIMAL(12,2), created DATETIME, note TEXT) CHARACTER SET utf8mb4; "
        "INSERT INTO " +
        table +
        " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
        "SELECT i * 3, CONCAT('Ёжик \"', i, '\", ООО'), CASE WHEN i % 4 = 0 THEN NULL ELSE "
        "CONCAT('Санкт-Петербург; ', CHAR(10), 'Невский') END, i * 10.25 - 100, "
        "TIMESTAMP('2024-01-01 08:30:00') + INTERVAL i MINUTE, CASE WHEN i % 997 = 7 THEN "
        "REPEAT('ж', 3000) ELSE 'О''Брайен & <Co>' END FROM n");
  return table;
}

std::vector<std::string> MySqlArgs(const std::string& sql, std::vector<std::string> more) {
  std::vector<std::string> args = {"--db",   MySqlServer(), "--sql",    sql,
                                   "--type", "csv",         "--locale", "C"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Starts `args` (a --plan run) in the background and waits for its plan file.
void StartPlan(const std::vector<std::string>& args, const std::string& dir) {
  std::string command = ShellQuote(MORVALE_EXPORT_PROGRAM);
  for (const std::string& a : args) command += " " + ShellQuote(a);
  std::string ignored;
  // The status is renamed into place whole: a file that is there is a status written.
  RunCommand("(" + command + " >/dev/null 2>" + ShellQuote(dir + "plan.err") + "; echo $? >" +
                 ShellQuote(dir + "plan.st") + " && mv " + ShellQuote(dir + "plan.st") + " " +
                 ShellQuote(dir + "plan.status") + ") >/dev/null 2>&1 &",
             ignored);
  for (int i = 0; i < 300 && !Exists(dir + "plan.json"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

std::string PlanStatus(const std::string& dir) {
  for (int i = 0; i < 300 && !Exists(dir + "plan.status"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return ReadFile(dir + "plan.status");
}

#define NEED_MYSQL() \
  if (!MySqlServer()) GTEST_SKIP() << "MORVALE_TEST_MYSQL is not set: no MariaDB server"

// By the primary key: --jobs 3, and a plan's three parts started one by one, give the bytes of
// one job; a part started once the plan's run has seen them all start is refused.
TEST(JobsMySql, ThreeJobsAndThreePartsGiveTheBytesOfOne) {
  NEED_MYSQL();
  const std::string dir = test::FreshFolder("mysql");
  const std::string table = MakeMySqlTable(), sql = "SELECT * FROM " + table;
  ASSERT_EQ(Export(MySqlArgs(sql, {"-o", dir + "one.csv", "--jobs", "1"}), dir).status, 0);
  const TRun three = Export(MySqlArgs(sql, {"-o", dir + "three.csv", "--jobs", "3"}), dir);
  ASSERT_EQ(three.status, 0) << three.err;
  EXPECT_EQ(three.err, "");
  const std::string one = ReadFile(dir + "one.csv");
  EXPECT_TRUE(one == ReadFile(dir + "three.csv"));
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 1 + 6000 + 4500);  // one city in two lines
  std::string longNote;
  for (int i = 0; i < 3000; ++i) longNote += "ж";
  EXPECT_NE(one.find("\r\n\"21\",\"Ёжик \"\"7\"\", ООО\",\"Санкт-Петербург; \nНевский\","
                     "\"-28.25\",\"2024-01-01 08:37:00\",\"" +
                     longNote + "\"\r\n\"24\",\"Ёжик \"\"8\"\", ООО\",\"\",\"-18.00\""),
            std::string::npos);
  EXPECT_EQ(Listing(dir), "one.csv\nthree.csv\n");

  StartPlan(MySqlArgs(sql, {"-o", dir + "t.csv", "--plan", "3", "--plan-file", dir + "plan.json",
                            "--plan-timeout", "120"}),
            dir);
  ASSERT_TRUE(Exists(dir + "plan.json"));
  for (int k = 3; k >= 1; --k) {
    const TRun part = Export(
        MySqlArgs(sql, {"--part", std::to_string(k) + "/3", "--plan-file", dir + "plan.json"}),
        dir);
    ASSERT_EQ(part.status, 0) << part.err;
  }
  EXPECT_EQ(PlanStatus(dir), "0\n") << ReadFile(dir + "plan.err");
  std::string joined;
  for (int k = 1; k <= 3; ++k) joined += ReadFile(dir + "t.part00" + std::to_string(k) + ".csv");
  EXPECT_TRUE(joined == one);
  const TRun late =
      Export(MySqlArgs(sql, {"--part", "2/3", "--plan-file", dir + "plan.json"}), dir);
  EXPECT_EQ(late.status, 1);
  EXPECT_NE(late.err.find("The moment of the plan '" + dir + "plan.json' is gone"),
            std::string::npos)
      << late.err;
  MySql("DROP TABLE " + table);
}

// Each part has a snapshot of its own; the plan's run holds the table until all have theirs, so
// a writer's commit falls before all of them or after all of them.
TEST(JobsMySql, WritersNeverShowHalf) {
  NEED_MYSQL();
  const std::string dir = test::FreshFolder("mywriters");
  const std::string table = MakeMySqlTable(), sql = "SELECT id FROM " + table;
  const std::string before = MySql("SELECT id FROM " + table + " ORDER BY id");
  StartPlan(MySqlArgs(sql, {"--no-captions", "-o", dir + "t.csv", "--plan", "3", "--plan-file",
                            dir + "plan.json", "--plan-timeout", "120"}),
            dir);
  ASSERT_TRUE(Exists(dir + "plan.json"));
  // Deletes, inserts, and rows moved from the first range to the last, in one transaction that
  // waits for the table.
  std::string out;
  RunCommand(
      "(" + MySqlClient() + "-e " +
          ShellQuote("BEGIN; DELETE FROM " + table + " WHERE id % 10 = 1; INSERT INTO " + table +
                     " (id) SELECT id + 100000 FROM " + table + " WHERE id < 3000; UPDATE " +
                     table + " SET id = id + 200000 WHERE id % 10 = 2; COMMIT") +
          " >" + ShellQuote(dir + "writer.out") + " 2>&1; echo $? >" +
          ShellQuote(dir + "writer.status") + ") >/dev/null 2>&1 &",
      out);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(Exists(dir + "writer.status"));  // held back by the plan
  std::string joined;
  for (int k = 1; k <= 3; ++k) {
    const TRun part = Export(MySqlArgs(sql, {"--no-captions", "--part", std::to_string(k) + "/3",
                                             "--plan-file", dir + "plan.json"}),
                             dir);
    ASSERT_EQ(part.status, 0) << part.err;
    joined += ReadFile(dir + "t.part00" + std::to_string(k) + ".csv");
  }
  EXPECT_EQ(PlanStatus(dir), "0\n") << ReadFile(dir + "plan.err");
  for (int i = 0; i < 300 && !Exists(dir + "writer.status"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(ReadFile(dir + "writer.status"), "0\n") << ReadFile(dir + "writer.out");
  std::string expected;
  for (const char c : before) {
    if (c == '\n')
      expected += "\"\r\n";
    else if (expected.empty() || expected.back() == '\n')
      expected += std::string("\"") + c;
    else
      expected += c;
  }
  EXPECT_EQ(joined.size(), expected.size());
  EXPECT_TRUE(joined == expected);

  // And --jobs while a writer moves the first row to the last range, again and again: no row
  // twice, none missing.
  const size_t rows = std::stoul(MySql("SELECT count(*) FROM " + table));
  RunCommand("(while [ ! -e " + ShellQuote(dir + "stop") + " ]; do " + MySqlClient() + "-e " +
                 ShellQuote("UPDATE " + table + " SET id = id + 1000000 WHERE id = (SELECT m " +
                            "FROM (SELECT min(id) AS m FROM " + table + ") x)") +
                 "; done; echo >" + ShellQuote(dir + "stopped") + ") >/dev/null 2>&1 &",
             out);
  for (int run = 0; run < 3; ++run) {
    const TRun jobs =
        Export(MySqlArgs(sql, {"--no-captions", "-o", dir + "jobs.csv", "--jobs", "3"}), dir);
    ASSERT_EQ(jobs.status, 0) << jobs.err;
    ASSERT_EQ(RunCommand("sort " + ShellQuote(dir + "jobs.csv") + " | uniq -d | wc -l", out), 0);
    EXPECT_EQ(out, "0\n");
    const std::string got = ReadFile(dir + "jobs.csv");
    EXPECT_EQ(static_cast<size_t>(std::count(got.begin(), got.end(), '\n')), rows);
  }
  test::WriteFile(dir + "stop", "");
  for (int i = 0; i < 100 && !Exists(dir + "stopped"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GT(std::stoul(MySql("SELECT count(*) FROM " + table + " WHERE id > 1000000")), 0u);
  MySql("DROP TABLE " + table);
}

TEST(JobsMySql, OneJobWithItsNoteAndAFailingPart) {
  NEED_MYSQL();
  const std::string dir = test::FreshFolder("myone");
  const std::string table = MakeMySqlTable();
  const TRun grouped =
      Export(MySqlArgs("SELECT city, count(*) AS n FROM " + table + " GROUP BY city",
                       {"-o", dir + "g.csv", "--jobs", "3"}),
             dir);
  ASSERT_EQ(grouped.status, 0) << grouped.err;
  EXPECT_EQ(grouped.err,
            "morvale-export: --jobs 3 runs as one job: the query computes aggregates (count)\n");
  EXPECT_EQ(ReadFile(dir + "g.csv").substr(0, 12), "\"city\",\"n\"\r\n");
  const std::string keyless = "`без ключа " + std::to_string(::getpid()) + "`";
  MySql("DROP TABLE IF EXISTS " + keyless + "; CREATE TABLE " + keyless +
        " (name VARCHAR(20)); INSERT INTO " + keyless + " VALUES ('О''Брайен')");
  const TRun noKey = Export({"--db", MySqlServer(), "--table", keyless, "--type", "csv", "-o",
                             dir + "k.csv", "--jobs", "2"},
                            dir);
  ASSERT_EQ(noKey.status, 0) << noKey.err;
  EXPECT_EQ(noKey.err, "morvale-export: --jobs 2 runs as one job: " + keyless +
                           " has no primary key (a view, or a table without one): give --split-by "
                           "COLUMN\n");
  EXPECT_EQ(ReadFile(dir + "k.csv"), "\"name\"\r\n\"О'Брайен\"\r\n");

  // Only the last range reads the row whose value the server cannot compute.
  test::WriteFile(dir + "t.csv", "the previous export\n");
  const TRun failed = Export(MySqlArgs("SELECT id, EXP(IF(id = 17001, 1000, 1)) AS q FROM " + table,
                                       {"-o", dir + "t.csv", "--jobs", "3"}),
                             dir);
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("part 3/3 failed: DOUBLE value is out of range"), std::string::npos)
      << failed.err;
  EXPECT_EQ(ReadFile(dir + "t.csv"), "the previous export\n");
  EXPECT_EQ(Listing(dir), "g.csv\nk.csv\nt.csv\n");
  MySql("DROP TABLE " + table + "; DROP TABLE " + keyless);
}

// The plan's run waits for nothing forever: a part whose connection goes without a report ends
// it, and so does its time running out; either way the table is free for writers again.
TEST(JobsMySql, ALostPartOrTheTimeEndsThePlan) {
  NEED_MYSQL();
  const std::string dir = test::FreshFolder("mylost");
  const std::string table = MakeMySqlTable(), sql = "SELECT * FROM " + table;
  auto plan = [&](const char* seconds) {
    std::remove((dir + "plan.json").c_str());
    std::remove((dir + "plan.status").c_str());
    StartPlan(MySqlArgs(sql, {"-o", dir + "t.csv", "--plan", "2", "--plan-file", dir + "plan.json",
                              "--plan-timeout", seconds}),
              dir);
    const std::string text = ReadFile(dir + "plan.json");
    return text.substr(text.find("\"id\": \"") + 7, 16);
  };
  const std::string id = plan("60");
  // A session that announces part 1 and goes, as a part whose connection drops would.
  MySql("SELECT GET_LOCK('morvale-" + id + "-1', 0), SLEEP(1)");
  EXPECT_EQ(PlanStatus(dir), "1\n");
  EXPECT_NE(ReadFile(dir + "plan.err")
                .find("part 1/2 ended without a report this run could read (its connection was "
                      "lost, or it ran as another user)"),
            std::string::npos)
      << ReadFile(dir + "plan.err");
  MySql("SET SESSION lock_wait_timeout = 5; DELETE FROM " + table + " WHERE id = 3");

  plan("1");
  EXPECT_EQ(PlanStatus(dir), "1\n");
  EXPECT_NE(ReadFile(dir + "plan.err").find("the plan timed out before parts 1, 2 reported"),
            std::string::npos)
      << ReadFile(dir + "plan.err");
  MySql("SET SESSION lock_wait_timeout = 5; DELETE FROM " + table + " WHERE id = 6");

  // A writer whose transaction stays open keeps the table from being locked: the plan goes on
  // without the lock, and says what its parts then give.
  std::string out;
  RunCommand("(" + MySqlClient() + "-e " +
                 ShellQuote("BEGIN; DELETE FROM " + table + " WHERE id = 9; SELECT SLEEP(8)") +
                 " >/dev/null 2>&1 &)",
             out);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  plan("1");
  EXPECT_EQ(PlanStatus(dir), "1\n");
  EXPECT_NE(ReadFile(dir + "plan.err")
                .find("morvale-export: the table could not be locked while the parts start (Lock "
                      "wait timeout exceeded; try restarting transaction): each part reads in a "
                      "snapshot of its own"),
            std::string::npos)
      << ReadFile(dir + "plan.err");
  const std::string kill = MySql(
      "SELECT CONCAT('KILL ', ID) FROM information_schema.PROCESSLIST WHERE INFO = 'SELECT "
      "SLEEP(8)'");
  if (!kill.empty()) MySql(kill);
  MySql("DROP TABLE " + table);
}

// ---- SQLite ---------------------------------------------------------------------------------

const std::string& SqliteDatabase() {
  static const std::string path = [] {
    const std::string db = test::FreshFolder("jobsdb") + "shop.db";
    std::string out;
    RunCommand("sqlite3 " + ShellQuote(db) + " " +
                   ShellQuote("CREATE TABLE \"клиенты магазина\"(id INTEGER PRIMARY KEY, "
                              "\"имя клиента\" VARCHAR(80), city VARCHAR(40), "
                              "balance NUMERIC(12,2), note TEXT);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 5000) INSERT INTO \"клиенты магазина\" SELECT i * 3, "
                              "'Ёжик \"' || i || '\", ООО', CASE WHEN i % 4 = 0 THEN NULL ELSE "
                              "'Санкт-Петербург; ' || char(10) || 'Невский' END, "
                              "i * 10.25 - 100, CASE WHEN i = 7 THEN printf('%.*c', 3000, 'ж') "
                              "ELSE 'О''Брайен & <Co>' END FROM n;"),
               out);
    return db;
  }();
  return path;
}

std::vector<std::string> SqliteArgs(const std::string& type, const std::string& output,
                                    std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--db",     "sqlite:" + SqliteDatabase(),
                                   "--table",  "\"клиенты магазина\"",
                                   "--type",   type,
                                   "-o",       output,
                                   "--locale", "C"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Every type that joins: the shares written one after the other are the one job's file.
TEST(JobsSqlite, EveryJoiningTypeGivesTheBytesOfOneJob) {
  const std::string dir = test::FreshFolder("types");
  for (const char* type : {"csv", "jsonl", "sql", "xml"}) {
    SCOPED_TRACE(type);
    const std::string one = dir + "one." + type, three = dir + "three." + type;
    ASSERT_EQ(Export(SqliteArgs(type, one), dir).status, 0);
    const TRun run = Export(SqliteArgs(type, three, {"--jobs", "3"}), dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(ReadFile(one) == ReadFile(three)) << ReadFile(three).substr(0, 300);
  }
  EXPECT_EQ(
      Export(SqliteArgs("csv", dir + "k1.csv", {"--jobs", "3", "--split-by", "id"}), dir).status,
      0);
  EXPECT_TRUE(ReadFile(dir + "one.csv") == ReadFile(dir + "k1.csv"));
}

// --progress draws the records of every job on one line, and ends on the counts they wrote down:
// what the window's progress shows a line a part from.
TEST(JobsSqlite, ProgressShowsTheRecordsOfEachJob) {
  const std::string dir = test::FreshFolder("progress");
  const TRun run = Export(SqliteArgs("csv", dir + "t.csv", {"--jobs", "3", "--progress"}), dir);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.back(), '\n');
  const std::string last = run.err.substr(run.err.rfind('\r') + 1);
  long long a = 0, b = 0, c = 0, total = 0;
  ASSERT_EQ(std::sscanf(last.c_str(), "%lld records exported by 3 jobs (%lld + %lld + %lld)",
                        &total, &a, &b, &c),
            4)
      << last;
  EXPECT_EQ(total, 5000);
  EXPECT_EQ(a + b + c, 5000);
  EXPECT_TRUE(a > 0 && b > 0 && c > 0) << last;
  EXPECT_EQ(Listing(dir), "t.csv\n");
}

// An options file is read by every job (as the export dialog's parallel reading runs them); one
// that skips records cannot be read in ranges, and the run says so and writes nothing.
TEST(JobsSqlite, OptionsFilesGoToEveryJob) {
  const std::string dir = test::FreshFolder("options");
  ASSERT_EQ(Export(SqliteArgs("csv", dir + "one.csv",
                              {"--format", "null=<нет>", "--save-options", dir + "f.cfg"}),
                   dir)
                .status,
            0);
  TRun run = Export(
      SqliteArgs("csv", dir + "three.csv", {"--options", dir + "f.cfg", "--jobs", "3"}), dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadFile(dir + "one.csv") == ReadFile(dir + "three.csv"));
  EXPECT_NE(ReadFile(dir + "three.csv").find("\"<нет>\""), std::string::npos);
  ASSERT_EQ(
      Export(SqliteArgs("csv", dir + "one.csv", {"--skip", "5", "--save-options", dir + "s.cfg"}),
             dir)
          .status,
      0);
  run = Export(SqliteArgs("csv", dir + "s.csv", {"--options", dir + "s.cfg", "--jobs", "2"}), dir);
  EXPECT_EQ(run.status, 1);
  // Whichever job reads the file first says so.
  EXPECT_NE(run.err.find("/2 failed: The options file '" + dir + "s.cfg' skips or counts records"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Listing(dir), "f.cfg\none.csv\ns.cfg\nthree.csv\n");
}

// Parquet is written as part files and a manifest; DuckDB-free check: Python reads the manifest
// and the files' digests, and the parts hold every row once.
TEST(JobsSqlite, ParquetPartsWithAManifest) {
  const std::string dir = test::FreshFolder("parquet");
  const TRun run = Export(SqliteArgs("parquet", dir + "t.parquet", {"--jobs", "2"}), dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Listing(dir), "t.parquet.manifest.json\nt.part001.parquet\nt.part002.parquet\n");
  std::string out;
  EXPECT_EQ(RunCommand(test::Python() + " -c " +
                           ShellQuote("import json, hashlib, sys\n"
                                      "d = sys.argv[1]\n"
                                      "m = json.load(open(d + 't.parquet.manifest.json'))\n"
                                      "for f in m['files']:\n"
                                      "  b = open(d + f['name'], 'rb').read()\n"
                                      "  assert b[:4] == b'PAR1' and b[-4:] == b'PAR1'\n"
                                      "  assert hashlib.sha256(b).hexdigest() == f['sha256']\n"
                                      "print(len(m['files']), m['rows'])") +
                           " " + ShellQuote(dir) + " 2>&1",
                       out),
            0)
      << out;
  EXPECT_EQ(out, "2 5000\n");
}

TEST(JobsSqlite, StalePlansAndWalModeAreRefused) {
  const std::string dir = test::FreshFolder("stale");
  const std::string db = dir + "copy.db";
  std::string out;
  RunCommand("cp " + ShellQuote(SqliteDatabase()) + " " + ShellQuote(db), out);
  auto args = [&db](std::vector<std::string> more) {
    std::vector<std::string> a = {"--db",   "sqlite:" + db, "--table", "\"клиенты магазина\"",
                                  "--type", "csv"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  // The plan holds the file's lock for a second, then lets it go; a write follows.
  const TRun plan = Export(args({"-o", dir + "t.csv", "--plan", "2", "--plan-file",
                                 dir + "plan.json", "--plan-timeout", "1"}),
                           dir);
  ASSERT_EQ(plan.status, 0) << plan.err;
  ASSERT_EQ(RunCommand("sqlite3 " + ShellQuote(db) +
                           " \"UPDATE \\\"клиенты магазина\\\" SET city = 'Тверь' WHERE id = 3\"",
                       out),
            0);
  const TRun part = Export(args({"--part", "1/2", "--plan-file", dir + "plan.json"}), dir);
  EXPECT_EQ(part.status, 1);
  EXPECT_NE(part.err.find("The database changed after the plan"), std::string::npos) << part.err;
  EXPECT_FALSE(Exists(dir + "t.part001.csv"));

  ASSERT_EQ(RunCommand("sqlite3 " + ShellQuote(db) + " 'PRAGMA journal_mode=WAL'", out), 0);
  const TRun wal = Export(args({"-o", dir + "t.csv", "--jobs", "2"}), dir);
  ASSERT_EQ(wal.status, 0) << wal.err;
  EXPECT_EQ(wal.err,
            "morvale-export: --jobs 2 runs as one job: the SQLite database is in WAL "
            "mode, where processes cannot share one read snapshot\n");
}

// A run killed outright (SIGKILL) leaves its hidden shares; the next run beside the same target
// removes those of runs that are gone, and nothing else.
TEST(JobsSqlite, LeftoversOfAKilledRunAreRemoved) {
  const std::string dir = test::FreshFolder("leftovers");
  std::string gone;
  ASSERT_EQ(RunCommand("sh -c 'echo $$'", gone), 0);
  gone.pop_back();  // a process that has ended
  const std::string alive = std::to_string(::getpid());
  for (const std::string& name :
       {".t.csv.jobs-" + gone, ".t.csv.jobs-" + gone + ".part1",
        ".t.csv.jobs-" + gone + ".part1.rows", ".t.csv.jobs-" + gone + ".plan.json",
        ".t.csv.jobs-" + alive + ".part2", ".t.csv.jobs-" + gone + "x", std::string(".t.csv.jobs-"),
        ".u.csv.jobs-" + gone + ".part1"})
    test::WriteFile(dir + name, "share\n");
  const TRun run = Export(SqliteArgs("csv", dir + "t.csv", {"--jobs", "2"}), dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Listing(dir), ".t.csv.jobs-\n.t.csv.jobs-" + alive + ".part2\n.t.csv.jobs-" + gone +
                              "x\n.u.csv.jobs-" + gone + ".part1\nt.csv\n");
}

// ---- the command line ----------------------------------------------------------------------

TEST(JobsOptions, RefusedCombinations) {
  auto message = [](std::vector<std::string> more) {
    std::vector<std::string> args = {"--db", "sqlite:x.db", "--table", "t", "--type", "csv"};
    args.insert(args.end(), more.begin(), more.end());
    try {
      cli::ParseOptions(args);
    } catch (const cli::EUsageError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message({"-o", "a.csv", "--part", "3/2", "--plan-file", "p"}),
            "Invalid value '3/2' for --part: expected K/N, 1 <= K <= N");
  EXPECT_EQ(message({"--part", "1/x", "--plan-file", "p"}),
            "Invalid value '1/x' for --part: expected K/N, 1 <= K <= N");
  EXPECT_EQ(message({"--part", "1/2"}), "--part needs --plan-file");
  EXPECT_EQ(message({"-o", "a.csv", "--part", "1/2", "--plan-file", "p"}),
            "--part writes the file its plan names: leave out -o");
  EXPECT_EQ(message({"--part", "1/2", "--plan-file", "p"}), "no error");
  EXPECT_EQ(message({"-o", "a.csv", "--jobs", "2", "--plan", "2"}),
            "Only one of --jobs, --plan and --part may be given");
  EXPECT_EQ(message({"-o", "-", "--jobs", "2"}).substr(0, 60),
            "--jobs, --plan and --part export one query of --db to files:");
  EXPECT_EQ(message({"-o", "a.csv", "--jobs", "2", "--count", "5"}).substr(0, 40),
            "--skip, --count and --current-record-onl");
  EXPECT_EQ(message({"-o", "a.csv", "--split-by", "id"}), "--split-by needs --jobs or --plan");
  EXPECT_EQ(message({"-o", "a.csv", "--jobs", "2", "--compress", "gzip"}).substr(0, 50),
            "--split-rows, --split-size and --compress do not c");
  EXPECT_EQ(message({"-o", "a.csv", "--jobs", "2", "--manifest"}),
            "--manifest does not apply to --jobs with --type csv: the shares are joined into one "
            "file");
  EXPECT_EQ(message({"-o", "a.csv", "--jobs", "0"}),
            "Invalid value '0' for --jobs: expected a positive integer");
  // The jobs are started with the command line less what only the coordinator reads.
  EXPECT_EQ(cli::ArgsWithout({"--jobs=4", "-o", "a.csv", "--sql", "-o", "--output=b", "--split-by",
                              "id", "--progress", "--type", "csv"},
                             {"--jobs", "-o", "--split-by", "--progress"}),
            (std::vector<std::string>{"--sql", "-o", "--type", "csv"}));
}

// ---- the query's shape ------------------------------------------------------------------------

TEST(JobsShape, WhatSplitsAndWhy) {
  using cli::ShapeOf;
  const cli::TQueryShape plain =
      ShapeOf("select a, \"b c\"\nfrom \"Orders\" o where x = ';' ;", "");
  EXPECT_FALSE(plain.Why);
  EXPECT_EQ(plain.Select, "select a, \"b c\"");
  EXPECT_EQ(plain.From, "\"Orders\" o");
  EXPECT_EQ(plain.Table, "\"Orders\"");
  EXPECT_EQ(plain.Where, "x = ';'");
  EXPECT_EQ(cli::RangeQuery(plain, "id < 5"),
            "select a, \"b c\"\nFROM \"Orders\" o\nWHERE (x = ';') AND id < 5");

  const std::pair<const char*, const char*> refused[] = {
      {"SELECT * FROM a JOIN b ON a.id = b.id", "the query joins tables"},
      {"SELECT * FROM a, b", "the query joins tables"},
      {"SELECT DISTINCT city FROM a", "the query has DISTINCT"},
      {"SELECT city FROM a GROUP BY city", "the query groups rows"},
      {"SELECT max(id) FROM a", "the query computes aggregates (max)"},
      {"SELECT * FROM a LIMIT 5", "the query has LIMIT"},
      {"SELECT * FROM a ORDER BY name",
       "the query is sorted (ORDER BY): give --split-by with its sort column"},
      {"SELECT * FROM a WHERE id IN (SELECT id FROM b)", "the query has a subquery"},
      {"SELECT * FROM a UNION SELECT * FROM b", "the query combines queries (UNION)"},
      {"WITH x AS (SELECT 1) SELECT * FROM x", "the query has a WITH clause"},
      {"UPDATE a SET x = 1", "the statement is not a SELECT"},
      {"SELECT row_number() OVER () FROM a", "the query has window functions (OVER)"},
      {"SELECT 1", "the query reads no table"},
  };
  for (const auto& [sql, why] : refused)
    EXPECT_EQ(cli::SplitReasonText(ShapeOf(sql, "").Why), why) << sql;
  // Names in quotes and comments are no keywords.
  EXPECT_FALSE(ShapeOf("SELECT \"join\", 'a, b' -- group by\nFROM t /* limit */", "").Why);
  // Sorted by the split column: kept in each part.
  const cli::TQueryShape sorted = ShapeOf("SELECT * FROM t ORDER BY \"Id\" ASC", "\"Id\"");
  EXPECT_FALSE(sorted.Why);
  EXPECT_EQ(cli::RangeQuery(sorted, "\"Id\" >= 3"),
            "SELECT *\nFROM t\nWHERE \"Id\" >= 3\nORDER BY \"Id\" ASC");
  EXPECT_EQ(cli::SplitReasonText(ShapeOf("SELECT * FROM t ORDER BY name", "id").Why),
            "the query is sorted (ORDER BY) by other than the --split-by column");
}

// A program that runs the command line reads the kind back from its words, names and all: every
// kind, names with the words of another kind inside, and words of no kind.
TEST(JobsShape, ReasonsReadBackFromTheirWords) {
  using K = cli::TSplitReasonKind;
  const cli::TSplitReason reasons[] = {
      {K::NotSelect, "", ""},
      {K::WithClause, "", ""},
      {K::ManyStatements, "", ""},
      {K::Subquery, "", ""},
      {K::Aggregates, "", "string_agg"},
      {K::WindowFunctions, "", ""},
      {K::Distinct, "", ""},
      {K::Joins, "", ""},
      {K::Groups, "", ""},
      {K::Clause, "", "LIMIT"},
      {K::Combines, "", "EXCEPT"},
      {K::NoTable, "", ""},
      {K::ReadsSubquery, "", ""},
      {K::Sorted, "", ""},
      {K::SortedByOther, "", ""},
      {K::TypeNotInShares, "", "txt"},
      {K::Server, "", ""},
      {K::NotPlainTable, "public.\"Отчёт (вид)\"", ""},
      {K::NoRowid, "\"v\"", ""},
      {K::Wal, "", ""},
      {K::NoPrimaryKey, "`Заказы клиентов`", ""},
      {K::CompositeKey, "`a b`", ""},
      {K::KeyNotInteger, "`k is not an integer (x)`", "varchar"},
  };
  for (const cli::TSplitReason& r : reasons) {
    const std::string text = cli::SplitReasonText(r);
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(cli::SplitReasonFromText(text) == r) << text;
  }
  EXPECT_FALSE(cli::SplitReasonFromText("the query has"));
  EXPECT_FALSE(cli::SplitReasonFromText("the server went away"));
  EXPECT_FALSE(cli::SplitReasonFromText(""));
}

TEST(JobsShape, SplitPointsCoverTheRange) {
  EXPECT_EQ(cli::SplitPoints(1, 100, 4), (std::vector<int64_t>{26, 51, 76}));
  EXPECT_EQ(cli::SplitPoints(0, 0, 3), (std::vector<int64_t>{0, 0}));
  // The widest range does not overflow.
  const auto wide = cli::SplitPoints(INT64_MIN, INT64_MAX, 2);
  EXPECT_EQ(wide, (std::vector<int64_t>{0}));
}

}  // namespace
}  // namespace morvale
