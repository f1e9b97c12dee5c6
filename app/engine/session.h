// Sessions and databases: a session names a set of databases and gives access to the aliases;
// a database connects by an alias (or a database text such as "sqlite:PATH") and parameters.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/engine/aliases.h"
#include "app/engine/connection.h"
#include "export/core/classes.h"

namespace morvale {

class TDatabase;

class TSession : public TComponent {
 public:
  // The name must be unused; "" makes the default session's name ("Default").
  explicit TSession(std::string sessionName);
  ~TSession() override;

  const std::string& SessionName() const { return name_; }

  // False disconnects the session's databases (and drops the temporary ones); any call that needs
  // the session makes it active again.
  bool Active() const { return active_; }
  void SetActive(bool active);

  TConfigMode ConfigMode = cmAll;
  void GetAliasNames(TStringList& list);
  void GetAliasParams(const std::string& alias, TStringList& list);
  std::string GetAliasDriverName(const std::string& alias);
  bool IsAlias(const std::string& name);
  // Tables of a database of this session (connected on demand): pattern "*.*" or "OWNER.%".
  void GetTableNames(const std::string& databaseName, const std::string& pattern, bool extensions,
                     bool systemTables, TStringList& list);
  // A folder of tables; persistent (kept by SaveConfigFile) when ConfigMode holds cfmPersistent.
  void AddStandardAlias(const std::string& name, const std::string& path,
                        const std::string& defaultDriver);
  void AddAlias(const std::string& name, const std::string& driver, const TStringList& params);
  void DeleteAlias(const std::string& name);
  void SaveConfigFile();
  // Session aliases first, then the shared ones (as ConfigMode lets them be seen).
  const TAlias* FindAlias(std::string_view name) const;

  // A database of this session by its DatabaseName, connected or not.
  TDatabase* FindDatabase(std::string_view name) const;
  // The database a query names, connected: one of the session's, or a temporary one made from
  // the name (an alias or a database text), kept until the session closes.
  TDatabase& OpenDatabase(const std::string& name);
  std::vector<TDatabase*> Databases() const;

  static TSession& Default();
  // nullptr when no session has that name; "" is the default session.
  static TSession* Find(std::string_view name);

 private:
  friend class TDatabase;
  std::string name_;
  bool active_ = false;
  std::vector<TAlias> aliases_;
  std::vector<std::unique_ptr<TDatabase>> temporary_;
};

// Asked for the login of a database whose alias wants one: loginParams holds "USER NAME=..." and
// "PASSWORD=" lines to fill in. False cancels the connection.
using TLoginHandler = std::function<bool(TDatabase& database, TStringList& loginParams)>;
void SetLoginHandler(TLoginHandler handler);

class TDatabase : public TComponent {
 public:
  TDatabase();
  ~TDatabase() override;

  std::string AliasName;
  std::string DatabaseName;
  std::string SessionName;
  std::string DriverName;  // for a database without an alias
  TStringList Params;      // "USER NAME=SYSDBA", "PASSWORD=...", override the alias's lines
  bool LoginPrompt = true;

  bool Connected() const { return connection_ != nullptr; }
  void SetConnected(bool connected) { connected ? Open() : Close(); }
  void Open();
  void Close();
  bool Temporary() const { return temporary_; }

  // The driver and the parameters the database connects with (the alias's lines, then Params).
  void Resolve(TDriverKind& kind, TStringList& params) const;
  TConnection& Connection();
  const std::shared_ptr<TConnection>& SharedConnection() const { return connection_; }
  TDriverKind Kind() const { return kind_; }
  // The database file of a connected SQLITE database.
  const std::string& FilePath() const { return filePath_; }

 private:
  friend class TSession;
  std::shared_ptr<TConnection> connection_;
  TDriverKind kind_ = TDriverKind::Standard;
  std::string filePath_;
  bool temporary_ = false;
};

// A database named by text: "sqlite:PATH", "dbf:FOLDER", "postgresql://user:pass@host:port/db",
// "mysql://user:pass@host:port/db", "odbc:DSN". False for any other text.
bool ParseDatabaseText(const std::string& text, TDriverKind& kind, TStringList& params);

}  // namespace morvale
