// The engine as the command-line exporter sees it: a database named by one text, a query over it,
// and the dataset that the exporters read.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "export/core/dataset.h"
#include "export/core/formatsettings.h"

namespace morvale {

// Opens `sql` on `database` and returns the open dataset, on its first record. The database is
// an alias name, or one of "sqlite:PATH" (an existing file, opened read-only; a missing one is an
// error, never created), "dbf:FOLDER", "postgresql://user:pass@host:port/db", "mysql://...",
// "odbc:DSN". Values render as text with `fs`. Failures raise Exception with the engine's message.
std::unique_ptr<TDataSet> OpenQuery(const std::string& database, const std::string& sql,
                                    const TFormatSettings& fs);

// One query across several databases: each of `attached` (a name and a database as above) is
// read as NAME.table, the tables of `database` by their bare names. A dBASE folder runs the query
// itself; over an SQLite database the query runs on an empty engine where that database comes
// first in the search for bare names (and is also DB.table, or ALIAS.table when named by an
// alias); a server named by `database` is read as DB.table (or ALIAS.table) only. A database that
// cannot connect raises its message, naming it.
using TAttachments = std::vector<std::pair<std::string, std::string>>;
std::unique_ptr<TDataSet> OpenQuery(const std::string& database, const TAttachments& attached,
                                    const std::string& sql, const TFormatSettings& fs);
// The schema name of a database named by `database` in such a query: the alias name, else "DB".
std::string MainSchemaName(const std::string& database);

// The SQL text that opens a whole table of `database`: the lines "SELECT *" and "FROM " + the
// table as the database's SQL names it (TableReferenceIn). Across databases (the query of
// OpenQuery with attachments) a server's table is named as ALIAS.table, or DB.table.
std::string TableQuery(const std::string& database, const std::string& table,
                       bool acrossDatabases = false);

class TConnection;
// A table the user typed as `connection`'s SQL names it. The name is looked up in the table list,
// as spelled there and then without regard to case ("orders" finds "Orders" when that is the only
// one), and written bare or quoted as the dialect needs; a name not listed but written as SQL
// ("sales.orders", "\"Orders\"") is taken as written; any other name is quoted where it needs it.
std::string TableReferenceIn(TConnection& connection, const std::string& typed);
// The ORDER BY text of a sort text on a table (its reference in `connection`'s SQL): the keys
// that name its fields written as the SQL reads them back (see QuoteSortNames).
std::string SortClause(TConnection& connection, const std::string& reference,
                       std::string_view sort);

// The aliases of every scope, sorted.
std::vector<std::string> AliasNames();
// The tables of a database (as OpenQuery names it) that match a pattern ("*.*" all, "OWNER.%").
std::vector<std::string> TableNames(const std::string& database, const std::string& pattern);

}  // namespace morvale
