#pragma once
// The two-folder fixture of the write-unit tests: HIST (tags on NUMERO and
// RECIBO, a memo; OBS, a plain column no index reads, when asked for) in the
// company folder, CLIENTE in the shared one, each with `linhas` rows.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/xbase/table.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace xbtest {

struct TPastasHistCliente {
  kvtest::ScratchDir dir;
  std::filesystem::path empresa = dir.path() / "FIRMA1";
  std::filesystem::path comum = dir.path() / "FIRMA0";

  TPastasHistCliente(const char* prefixo, int linhas, bool comObs) : dir(prefixo) {
    using xbase::TTable;
    std::filesystem::create_directories(empresa);
    std::filesystem::create_directories(comum);
    xbase::TConnection e(empresa.string()), c(comum.string());
    e.SyncWrites = c.SyncWrites = false;
    std::vector<xbase::TFieldDef> campos = {{"NUMERO", 'N', 8}, {"RECIBO", 'C', 20}};
    if (comObs) campos.push_back({"OBS", 'C', 20});
    campos.push_back({"TEXTO", 'M'});
    TTable::Create(e, "HIST", campos, {});
    TTable h(e, "HIST");
    h.Open();
    h.CreateIndex(
        {{"HNUM", "NUMERO", "", "", false, false}, {"HREC", "RECIBO", "", "", false, false}});
    TTable::Create(c, "CLIENTE", {{"CODIGO", 'C', 5}, {"CDES_REG", 'N', 8}}, {});
    TTable t(c, "CLIENTE");
    t.Open();
    for (int i = 1; i <= linhas; ++i) {
      h.Append();
      h.FieldByName("NUMERO").SetAsInteger(i);
      h.FieldByName("TEXTO").SetAsString("linha " + std::to_string(i));
      h.Post();
      t.Append();
      t.FieldByName("CODIGO").SetAsString(std::to_string(10000 + i));
      t.Post();
    }
  }
};

// A file's bytes, to tell a table left exactly as it was.
inline std::string Bytes(const std::filesystem::path& p) {
  return kvtest::FileText(p);
}

}  // namespace xbtest
