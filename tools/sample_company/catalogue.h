#pragma once
// The payroll tables of a company as the application uses them: folder,
// file name, columns and index files with their tags.
//
// The payroll product owns its tables: a real installation holds only the
// columns the payroll product defines for each table (the "parts' columns").
// Columns this project added to the sample company (a history's event Id, a
// leave's assignment burden, ...) are marked as added: the program checks
// them before use and works without them, and `--parts-columns` writes each
// table without them.

#include <set>
#include <string>
#include <vector>

#include "platform/xbase/cdx_file.h"
#include "platform/xbase/dbf_format.h"

namespace sample {

enum class TFolder { Company, Shared, Root };

struct TIndexFileDef {
  std::string file;  // e.g. "FOCODFUN.CDX"
  std::vector<xbase::TTagDef> tags;
  // The same tags over the parts' columns only, when a key names an added
  // column (empty: `tags` serve both layouts).
  std::vector<xbase::TTagDef> partsTags;
};

struct TTableDef {
  std::string name;  // table name as the application opens it
  std::string file;  // file name written ("FUNCIONA.DBF", "ES_HINFC")
  TFolder folder = TFolder::Company;
  std::vector<xbase::TFieldDef> fields;  // every column, added ones included
  std::vector<TIndexFileDef> indexes;
  std::set<std::string> added;  // the columns this project added

  bool Added(const std::string& column) const { return added.count(column) > 0; }
  // The columns of the layout: every one, or the parts' columns only.
  std::vector<xbase::TFieldDef> Fields(bool partsOnly) const;
  // The names of the parts' columns, in table order.
  std::vector<std::string> PartsColumns() const;
  // The tags of an index file in the layout.
  const std::vector<xbase::TTagDef>& Tags(const TIndexFileDef& index, bool partsOnly) const;
};

// Every table, in creation order.
const std::vector<TTableDef>& Catalogue();
const TTableDef& TableDef(const std::string& name);

}  // namespace sample
