#pragma once
// The payroll tables of a company as the application uses them: folder,
// file name, columns and index files with their tags.

#include <string>
#include <vector>

#include "platform/xbase/cdx_file.h"
#include "platform/xbase/dbf_format.h"

namespace sample {

enum class TFolder { Company, Shared, Root };

struct TIndexFileDef {
  std::string file;  // e.g. "FOCODFUN.CDX"
  std::vector<xbase::TTagDef> tags;
};

struct TTableDef {
  std::string name;  // table name as the application opens it
  std::string file;  // file name written ("FUNCIONA.DBF", "ES_HINFC")
  TFolder folder = TFolder::Company;
  std::vector<xbase::TFieldDef> fields;
  std::vector<TIndexFileDef> indexes;
};

// Every table, in creation order.
const std::vector<TTableDef>& Catalogue();
const TTableDef& TableDef(const std::string& name);

}  // namespace sample
