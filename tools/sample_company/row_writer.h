#pragma once
// Appends rows to one table of the sample company in one bulk load.

#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue.h"
#include "platform/xbase/table.h"

namespace sample {

// Appends rows to one table, as one bulk load written when the writer goes (a failure
// propagating leaves the table as its last batch left it). A value for an added column the
// table was written without (--parts-columns) is dropped; other unknown columns are
// catalogue mistakes.
class TWriter {
 public:
  TWriter(xbase::TConnection& c, const TTableDef& def) : def_(def), table_(c, def.file) {
    table_.Open();
    table_.BeginBulk();
  }
  TWriter(const TWriter&) = delete;
  ~TWriter() noexcept(false) {
    if (std::uncaught_exceptions() == 0) table_.EndBulk();
  }
  using TValues = std::vector<std::pair<const char*, xbase::TValue>>;
  // Values the next row takes over those its Add gives (edge rows).
  void Then(TValues values) { then_ = std::move(values); }
  void Add(std::initializer_list<std::pair<const char*, xbase::TValue>> values) {
    table_.Append();
    for (const auto& [name, v] : values) Set(name, v);
    for (const auto& [name, v] : then_) Set(name, v);
    then_.clear();
    table_.Post();
    ++rows_;
  }
  int Rows() const { return rows_; }

 private:
  void Set(const char* name, const xbase::TValue& v) {
    // Column names are the literals of the calls: looked up once each.
    auto [it, novo] = columns_.try_emplace(name, 0);
    if (novo) it->second = table_.FieldIndex(name);
    if (it->second < 0 && def_.Added(name)) return;
    if (it->second < 0) {
      table_.Cancel();
      throw std::runtime_error(std::string("coluna ") + name + " não existe em " +
                               table_.TableName());
    }
    table_.Fields(it->second).SetValue(v);
  }

  const TTableDef& def_;
  xbase::TTable table_;
  TValues then_;
  std::unordered_map<const char*, int> columns_;
  int rows_ = 0;
};

}  // namespace sample
