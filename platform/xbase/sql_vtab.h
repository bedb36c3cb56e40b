#pragma once
// The SQLite virtual-table module "xbase": each virtual table reads one DBF of the
// engine's connection as it is on disk at each query (see sql_engine.h for the column
// types), answering an equality on a column through a CDX tag that keys on it exactly.

#include <sqlite3.h>

namespace xbase {

// The module; its client data is the TSqlEngine whose connection the tables open on.
const sqlite3_module& XBaseSqlModule();

}  // namespace xbase
