// The sample installation as a whole: checks the options, prepares the
// folders, creates every table of the catalogue, writes the rows (each group
// of tables in its own file) and builds the indexes last, over the full tables.

#include <filesystem>
#include <stdexcept>

#include "generator.h"
#include "generator_state.h"

namespace sample {

const char kControlCipherKey[] = "OrvaloKVeSocialChaveDaCopiaInstaladaControleKVabcd";
// sizeof counts the closing null, so 51 bytes means the 50 key positions KeyPosition reads.
static_assert(sizeof(kControlCipherKey) == 51, "the control-file key has 50 letters");

namespace detail {

std::filesystem::path TGenerator::FolderOf(TFolder f) const {
  switch (f) {
    case TFolder::Root:
      return o_.root;
    case TFolder::Shared:
      return o_.root / "FIRMA0";
    default:
      // Company n lives in FIRMA<n>, e.g. company 1 in root/FIRMA1.
      return o_.root / ("FIRMA" + std::to_string(o_.company));
  }
}

// Every catalogue table is created empty before any row is written; partsColumns decides which
// column set each one gets.
void TGenerator::CreateTables() {
  for (const auto& d : Catalogue()) {
    xbase::TTable::TCreateOptions co;
    co.codePage = "CP850";
    co.exactFileName = true;
    xbase::TTable::Create(Conn(d.folder), d.file, d.Fields(o_.partsColumns), co);
  }
}

// Reopens each table that has index definitions and builds its tags; Run calls this last so the
// indexes cover every row.
void TGenerator::CreateIndexes() {
  for (const auto& d : Catalogue()) {
    if (d.indexes.empty()) continue;
    xbase::TTable t(Conn(d.folder), d.file);
    t.Open();
    for (const auto& f : d.indexes) t.CreateIndex(d.Tags(f, o_.partsColumns), f.file);
  }
}

void TGenerator::CheckOptions() {
  // Only the shape is checked here: seven characters with '/' at index 2, e.g. 03/2019.
  if (o_.month.size() != 7 || o_.month[2] != '/')
    throw std::runtime_error("mês inválido (use MM/AAAA): " + o_.month);
  month_ = std::stoi(o_.month.substr(0, 2));
  year_ = std::stoi(o_.month.substr(3));
  // Month 13 is accepted: the period becomes December (13/2019 gives 2019-12), and month_ is
  // lowered to 12 for every date written.
  if (month_ < 1 || month_ > 13) throw std::runtime_error("mês inválido: " + o_.month);
  perapur_ = std::to_string(year_) + "-" + Pad(month_ == 13 ? 12 : month_, 2);
  if (month_ == 13) month_ = 12;
  if (o_.payrollItems < 0 || o_.payrollItems > 9000)
    throw std::runtime_error("--payroll-items deve estar entre 0 e 9000");
  if (o_.copyId.size() != 5) throw std::runtime_error("a cópia deve ter 5 caracteres");
  if (o_.sharedCpf && o_.employees < 4)
    throw std::runtime_error("--shared-cpf precisa de ao menos 4 funcionários");
  // The lower limit keeps emps_[0] valid for rows that name employee 00001.
  if (o_.employees < 1 || o_.employees > kMaxEmployees)
    throw std::runtime_error(
        "número de funcionários fora de 1.." + std::to_string(kMaxEmployees) +
        " (o código do funcionário tem 5 algarismos): " + std::to_string(o_.employees));
}

// Replaces the company folder (with --force) and the shared tables; other
// companies' folders are kept.
void TGenerator::PrepareFolders() {
  auto company_dir = FolderOf(TFolder::Company);
  auto shared_dir = FolderOf(TFolder::Shared);
  std::error_code ec;
  // An existing company folder stops the run unless force is set; with force, it is removed with
  // all its contents.
  if (std::filesystem::exists(company_dir, ec)) {
    if (!o_.force)
      throw std::runtime_error("a pasta já existe: " + company_dir.string() + " (use --force)");
    std::filesystem::remove_all(company_dir);
  }
  std::filesystem::create_directories(company_dir);
  std::filesystem::create_directories(shared_dir);
  // In FIRMA0 only each shared table's .DBF, .CDX and .FPT files and its separate index files are
  // removed, so other files there are kept. Errors such as a missing file go to ec and are
  // ignored.
  for (auto* f : {"CONTROLE.KV", "FIRMA0"}) {
    std::filesystem::path p = o_.root / f;
    if (std::string(f) == "FIRMA0") {
      for (const auto& d : Catalogue()) {
        if (d.folder != TFolder::Shared) continue;
        std::filesystem::path stem = p / std::filesystem::path(d.file).stem();
        for (auto* ext : {".DBF", ".CDX", ".FPT"}) std::filesystem::remove(stem.string() + ext, ec);
        for (const auto& i : d.indexes) std::filesystem::remove(p / i.file, ec);
      }
    } else {
      std::filesystem::remove(p, ec);
    }
  }
}

void TGenerator::Run() {
  CheckOptions();
  PrepareFolders();
  root_.Connect(o_.root.string());
  company_.Connect(FolderOf(TFolder::Company).string());
  shared_.Connect(FolderOf(TFolder::Shared).string());
  for (xbase::TConnection* c : {&root_, &company_, &shared_}) c->SyncWrites = false;
  CreateTables();
  // The row builders run in this order because later ones read emps_, tsvs_ and the payroll month
  // that earlier ones fill.
  Company();
  Tables();
  ExtraPayrollItems();
  Employees();
  WorkersWithoutBond();
  Payroll();
  Periodic();
  BuilderEdgeRows();
  WorkerEventRows();
  CreateIndexes();
}

}  // namespace detail

void Generate(const TOptions& options) {
  detail::TGenerator(options).Run();
}

}  // namespace sample
