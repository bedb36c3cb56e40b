#pragma once
// Copies the answered history rows of a company (ES_HIST rows with a return
// code and no ST_WEB mark) to the installation's MySQL mirror, at the main
// window's first activation and at its close, in production only.
//
// Rows go in batches, each in one server transaction; a batch's rows are
// marked ST_WEB = "S" only after the server committed it. A row copied but
// left unmarked (a failure between the two) is written over its own mirror
// row next time, found by the company's registration and COD_REG, so nothing
// is duplicated. A lost server costs the rows not yet committed a later try,
// never the program its run.

#include <cstddef>
#include <string>

#include "app/mysql_mirror/mirror_settings.h"
#include "platform/xbase/table.h"

namespace mirror {

// What the export shows; the window supplies it (tests record it).
class TMirrorObserver {
 public:
  virtual ~TMirrorObserver() = default;
  // The wait window with one line while rows are copied, and its end.
  virtual void ShowWait(const std::string& line) {}
  virtual void CloseWait() {}
  virtual void ShowMessage(const std::string& text) {}
  // After each batch committed on the server and marked in ES_HIST.
  virtual void RowsCommitted(size_t rowsSoFar) {}
};

struct TMirrorRequest {
  xbase::TTable* history = nullptr;  // ES_HIST, open; none: nothing to do
  bool production = false;           // the company's environment is production
  std::string registration;          // the employer's CNPJ or CPF
  std::string companyName;
  std::string copyId;  // installation copy identifier
  TMirrorSettings settings;
  size_t rowsPerTransaction = 100;
};

enum class TMirrorOutcome {
  Skipped,        // not production, no mirror set, or nothing pending: no server contacted
  Copied,         // every pending row committed on the server
  InvalidCopyId,  // the copy identifier cannot name a table
  Unreachable,    // no connection within the time-out (or refused)
  Failed,         // stopped part way; the batches committed before stay marked
};

struct TMirrorResult {
  TMirrorOutcome outcome = TMirrorOutcome::Skipped;
  size_t pending = 0;
  size_t copied = 0;    // committed on the server
  size_t marked = 0;    // ST_WEB set in ES_HIST
  std::string message;  // shown through the observer as well; empty when all went well
};

constexpr const char* kExportWaitLine = "Aguarde Exportando Protocolos/Recibos Web";

// Never raises.
TMirrorResult ExportaBDMysql(const TMirrorRequest& request, TMirrorObserver& observer);

}  // namespace mirror
